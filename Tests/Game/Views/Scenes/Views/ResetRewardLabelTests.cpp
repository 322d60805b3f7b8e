/*
 * Drives a ResetRewardLabel inside a running game and compares its texts, its two objects and its
 * map command with expected values. The fixture builds the game data, the player's progress and a
 * label on an inactive object; each test activates that object, changes the stage or stat 39, and
 * then refreshes the label, raises an event or calls ShowResetOnMap. ResetMapRoute stands in the
 * route registry for the real map command and records its arguments and the announcements. The
 * registry, the events and the localized texts are static state shared between tests, so TearDown
 * must put back what a test installed.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/Creatures/Routes/RouteRegistry.h"
#include "Game/Model/Scenes/Progress/BoostItemModel.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/Stats/StatEntry.h"
#include "Game/Model/TapLoop/LevelledEntriesModel.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Game/Views/Scenes/Views/ResetRewardLabel.h"
#include "Game/Views/Scenes/WorldMap/WorldMap.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace reset_reward_label_tests
{
using KestrumEngine::GameObject;

corvane::String* LabelText(const char* text)
{
    return corvane::String::New(text);
}

// The world map's command as a route that notes what it was given.
class ResetMapRoute : public Route
{
    // The route has to be a class known to the runtime, because Make creates it through its class
    // and OnNavigated is looked up by name.
    CORVANE_CLASS(ResetMapRoute, Route)

public:
    static ResetMapRoute* Make()
    {
        return static_cast<ResetMapRoute*>(corvane::NewObject(corvane::ClassOf<ResetMapRoute>()));
    }
    corvane::String* GetName() override { return corvane::String::New(ResetRewardLabel::kMapCommand); }
    void Execute(corvane::Array<corvane::String*>* parts) override
    {
        // The parts are copied into plain strings, so the recorded calls can be compared later
        // without holding on to runtime objects.
        std::vector<std::string> texts;
        for (corvane::String* part : *parts)
            texts.push_back(part->ToUtf8());
        s_Calls.push_back(texts);
    }
    static void OnNavigated() { ++s_Navigations; }

    // Both records are static because OnNavigated has no instance to write to. They outlive a
    // test, so the test that reads them clears them first.
    static inline std::vector<std::vector<std::string>> s_Calls;
    static inline int s_Navigations = 0;
};

// A running game whose reset needs stage 60, texts for the reward key and a second key, and the
// label with its two objects and texts, enabled.
class ResetRewardLabelTest : public kestrum::test::GameFixture
{
protected:
    // The order matters: texts and game data are installed before the progress is created, and the
    // progress is made the running one before the label exists. The stage starts at 59, one short
    // of the 60 written into the growth row, so every test begins with no reset allowed.
    void SetUp() override
    {
        GameFixture::SetUp();
        auto* texts = Localization::Texts::New();
        // The amount takes the place of {0}, so a reward of 90 reads "90 gems". The second key has
        // a different wording, which lets a test tell from the text alone which key was used.
        texts->set_Item(LabelText(ResetRewardLabel::kRewardKey), LabelText("{0} gems"));
        texts->set_Item(LabelText("reset.next"), LabelText("+{0} next stage"));
        kestrum::test::UseLocalizedTexts(texts);
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        (*m_Installed->values->rows)[Progression::kRepeatedGrowthStartRow]->value = 60.0;
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        SetStage(59);
        m_Host = GameObject::New(LabelText("Reset Reward"));
        // With the object inactive, adding the component does not enable it yet. Its objects and
        // texts are filled in first, and the test's SetActive(true) then enables a complete label.
        m_Host->SetActive(false);
        m_Label = m_Host->AddComponent<ResetRewardLabel>();
        m_Label->availableObjectA = GameObject::New(LabelText("Portal Glow"));
        m_Label->availableObjectB = GameObject::New(LabelText("Badge"));
        m_Label->rewardText = GameObject::New(LabelText("Reward"))->AddComponent<::Text>();
        m_Label->nextGainText = GameObject::New(LabelText("Next"))->AddComponent<::Text>();
    }
    void TearDown() override
    {
        // Routes and the Navigated callback are static and would otherwise still be there for the
        // next test.
        RouteRegistry::Clear();
        RouteRegistry::Navigated = nullptr;
        // The whole list is read through m_Label before the loop destroys its first element, so
        // destroying the host first does not disturb the later entries.
        for (GameObject* made : {m_Host, m_Label->availableObjectA, m_Label->availableObjectB,
                                 m_Label->rewardText->get_gameObject(), m_Label->nextGainText->get_gameObject()})
            KestrumEngine::Object::DestroyImmediate(made);
        // The models are released while their progress is still the running one; only then is the
        // progress withdrawn and the installed data dropped.
        m_Progress->get_TapModel()->Release();
        m_Progress->get_Heroes()->Release();
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        kestrum::test::ForgetLocalization();
        GameFixture::TearDown();
    }
    void SetStage(int32_t stage) { m_Progress->get_StageProgress()->currentStage = stage; }
    // Replaces entry 39, which multiplies the reward: at stage 60 the values 1, 2 and 3 give 90,
    // 180 and 270.
    void SetStat39(float value) { m_Progress->get_Stats()->SetEntry(StatEntry::New(39, value, 0.0f, true)); }
    static std::string Shown(::Text* text) { return text->get_text()->ToUtf8(); }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    GameObject* m_Host = nullptr;
    ResetRewardLabel* m_Label = nullptr;
};

// The next gain is worked out separately from the shown reward. At stage 59 the reward is 0 and
// the gain reads 20, although stage 60 already gives 90. From stage 60 to 61 the two agree: 90 +
// 23 = 113. Doubling stat 39 doubles the reward to 180 but lifts the gain only from 23 to 25.
TEST_F(ResetRewardLabelTest, TheLabelShowsTheRewardAndTheNextStagesGainAndItsObjectsOnlyWhileAResetIsAllowed)
{
    m_Host->SetActive(true);
    const struct
    {
        int32_t stage;
        float stat39;
        bool allowed;
        const char* reward;
        const char* next;
    } cases[] = {
        {59, 1.0f, false, "0 gems", "20 gems"},
        {60, 1.0f, true, "90 gems", "23 gems"},
        {61, 1.0f, true, "113 gems", "23 gems"},
        {60, 2.0f, true, "180 gems", "25 gems"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "stage " << c.stage << ", stat 39 " << c.stat39);
        SetStage(c.stage);
        SetStat39(c.stat39);
        m_Label->Refresh();
        EXPECT_EQ(m_Label->availableObjectA->get_activeSelf(), c.allowed);
        EXPECT_EQ(m_Label->availableObjectB->get_activeSelf(), c.allowed);
        EXPECT_EQ(ResetRewardLabel::CanResetNow(), c.allowed);
        EXPECT_EQ(Shown(m_Label->rewardText), c.reward);
        EXPECT_EQ(Shown(m_Label->nextGainText), c.next);
    }
}

// The replacement is written back into the field when the label is enabled, so the first check
// reads the field and not the shown text. A key set later survives a refresh, and the same gain of
// 23 then appears in that key's wording.
TEST_F(ResetRewardLabelTest, AnEmptyNextGainKeyIsReplacedByTheRewardKeyOnceAndAGivenOneIsKept)
{
    m_Label->nextGainKey = LabelText("");
    m_Host->SetActive(true);
    ASSERT_NE(m_Label->nextGainKey, nullptr);
    EXPECT_EQ(m_Label->nextGainKey->ToUtf8(), ResetRewardLabel::kRewardKey);
    m_Label->Refresh();
    EXPECT_EQ(m_Label->nextGainKey->ToUtf8(), ResetRewardLabel::kRewardKey) << "stays replaced";

    m_Label->nextGainKey = LabelText("reset.next");
    SetStage(60);
    SetStat39(1.0f);
    m_Label->Refresh();
    EXPECT_EQ(Shown(m_Label->nextGainText), "+23 next stage");
    EXPECT_EQ(m_Label->nextGainKey->ToUtf8(), "reset.next");
}

TEST_F(ResetRewardLabelTest, TheLabelFollowsTheEntryAndBoostEventsWhileEnabledOnly)
{
    m_Host->SetActive(true);
    // No Refresh has been called here, so enabling the label must fill in the texts by itself.
    EXPECT_EQ(Shown(m_Label->rewardText), "0 gems");
    SetStage(60);
    SetStat39(1.0f);
    // Stat 39 gets a new value before each event, so each expected text can only come from the
    // refresh which that event caused.
    LevelledEntriesModel::EntryLevelled->Invoke(nullptr);
    EXPECT_EQ(Shown(m_Label->rewardText), "90 gems") << "an entry levelled";
    SetStat39(2.0f);
    BoostItem::Changed->Invoke(nullptr);
    EXPECT_EQ(Shown(m_Label->rewardText), "180 gems") << "a boost item changed";
    SetStat39(3.0f);
    LevelledEntriesModel::EntryReset->Invoke(nullptr);
    EXPECT_EQ(Shown(m_Label->rewardText), "270 gems") << "an entry reset";

    m_Host->SetActive(false);
    SetStat39(1.0f);
    // An event without subscribers is null, which is also why the next one is checked before it is
    // raised.
    EXPECT_EQ(LevelledEntriesModel::EntryTaken, nullptr) << "nothing stays subscribed";
    if (BoostItem::Changed != nullptr)
        BoostItem::Changed->Invoke(nullptr);
    // A refresh would have shown 90 here, since stat 39 is back at 1; the old 270 proves that none
    // happened.
    EXPECT_EQ(Shown(m_Label->rewardText), "270 gems") << "disabled, it no longer follows";
}

TEST_F(ResetRewardLabelTest, ShowingTheResetOnTheMapRunsTheMapsCommandOnlyWhileAllowedAndAnnouncesATakenOne)
{
    RouteRegistry::Clear();
    ResetMapRoute::s_Calls.clear();
    ResetMapRoute::s_Navigations = 0;
    // A delegate on a static method takes a null target. The method is found by its name and its
    // parameter count of 0.
    RouteRegistry::Navigated = static_cast<System::Action*>(System::MulticastDelegate::New(
        corvane::ClassOf<System::Action>(), nullptr, *corvane::ClassOf<ResetMapRoute>().FindMethod("OnNavigated", 0)));
    m_Host->SetActive(true);

    // Without a route for the command: the registry's error, and no announcement.
    SetStage(60);
    // The recorder is created just before the call whose error it has to catch. The stage is
    // already 60, so the missing route is the only reason for the command to fail.
    kestrum::test::LogEntryRecorder log;
    m_Label->ShowResetOnMap();
    EXPECT_EQ(ResetMapRoute::s_Navigations, 0);
    bool unknownLogged = false;
    for (const auto& entry : log.Entries())
        unknownLogged = unknownLogged || entry.message.find(RouteRegistry::kUnknownBefore) != std::string::npos;
    EXPECT_TRUE(unknownLogged);

    // From here on the route exists, so at stage 59 the refusal can only come from the reset not
    // being allowed.
    RouteRegistry::Register(ResetMapRoute::Make());
    SetStage(59);
    m_Label->ShowResetOnMap();
    EXPECT_TRUE(ResetMapRoute::s_Calls.empty()) << "no reset allowed: nothing runs";
    EXPECT_EQ(ResetMapRoute::s_Navigations, 0);

    SetStage(60);
    m_Label->ShowResetOnMap();
    // The argument is the world map's own action for its portal, so the map turns to it.
    const std::vector<std::vector<std::string>> expected = {{"map", WorldMap::kPortalAction}};
    // The parts handed to the route start with the command word "map" itself, followed by its
    // argument. Exactly one call is expected, as the attempt at stage 59 left no record.
    EXPECT_EQ(ResetMapRoute::s_Calls, expected) << "the command with the reset portal's name";
    EXPECT_EQ(ResetMapRoute::s_Navigations, 1);
}
}

// OnNavigated has to be listed here for FindMethod to find it; the test dereferences that result
// without a check.
CORVANE_DEFINE_CLASS(reset_reward_label_tests::ResetMapRoute, GameAssembly, "Tests", "ResetMapRoute",
                     corvane::kClassPublic, CORVANE_METHOD(OnNavigated))

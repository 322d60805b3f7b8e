/*
 * Plays the entry guide from its intro to its end by giving it, one at a time, the conditions it
 * waits for: a view in play, a list at its start, an unlocked slot, a levelled entry, and screens
 * that open and go. The step finds most of its targets by registered name and shows its progress
 * through the shared hint pointer and input focus, which is what the tests read. Frames drive it,
 * so a test changes the state, runs frames until the expected target is pointed at, and then
 * changes the next thing. The hint, the focus and its lock are global and are released in
 * TearDown.
 */
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Game/Model/Creatures/Common/NamedObjectCheck.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Views/NamedObjectRegistry.h"
#include "Game/Model/Screens/HintPointer.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/TapLoop/LevelledEntriesModel.h"
#include "Game/Views/Creatures/Guides/EntryGuideStep.h"
#include "Game/Views/Creatures/HeroViews/HeroDetailScreen.h"
#include "Game/Views/Creatures/HeroViews/HeroTierScreen.h"
#include "Game/Views/Scenes/Views/NamedObject.h"
#include "Game/Views/Screens/StateFlagComponent.h"
#include "Game/Views/Services/ScrollList.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace entry_guide_tests
{
using KestrumEngine::GameObject;

corvane::String* GuideWord(const char* text)
{
    return corvane::String::New(text);
}

// A running game whose scene holds everything the entry guide points at, each registered under its
// name: the entry list scrolled away from its start, the slot's flag and unlock button, the first
// entry (a child to tap and a second element), the level button, the detail screen's close button
// and the finishing button. No slot is unlocked yet.
class EntryGuideStepTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // Counted before the progress exists, so that TearDown can tell whether the test left a
        // handler behind.
        m_ResetHandlersBefore = kestrum::test::CountResetHandlers();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Progress->get_LevelledEntries()->slots = 0;

        m_Intro = Element("Intro", nullptr);
        // The guide is expected to show the intro itself once it starts.
        m_Intro->SetActive(false);
        m_FirstTarget = Element("First Target", m_Intro);
        // Left without its registered name on purpose: PlayToTheUnlockButton adds the name later,
        // and that is what tells the guide that the view is in play.
        m_EntriesView = Element("Entries View", nullptr);
        m_List = Named(Element("Entry List", nullptr), EntryGuideStep::kEntryListName)->AddComponent<ScrollList>();
        // Away from the start, so the guide has to wait at the list until a test sets the position
        // to 0.
        m_List->set_Position(2);
        m_SlotFlag =
            Named(Element("Slot Flag", nullptr), EntryGuideStep::kSlotFlagName)->AddComponent<StateFlagComponent>();
        m_SlotButton = Named(Element("Slot Button", nullptr), EntryGuideStep::kSlotButtonName);
        GameObject* entry = Named(Element("First Entry", nullptr), EntryGuideStep::kFirstEntryName);
        m_Entry = entry->AddComponent<StateFlagComponent>();
        m_EntryChild = Element("Entry Card", entry);
        m_Entry->secondElement = Element("Entry Second", entry)->GetComponent<KestrumEngine::RectTransform>();
        m_LevelButton = Named(Element("Level Button", nullptr), EntryGuideStep::kLevelButtonName);
        m_Close = Named(Element("Detail Close", nullptr), EntryGuideStep::kDetailCloseName);
        m_Finish = Named(Element("Finish", nullptr), EntryGuideStep::kFinishButtonName);

        GameObject* host = DestroyedAtTearDown(GameObject::New(GuideWord("Entry Guide")));
        // The host stays inactive while the step's references are filled in, so the component does
        // not wake with them empty.
        host->SetActive(false);
        m_Step = host->AddComponent<EntryGuideStep>();
        m_Step->introObject = m_Intro;
        m_Step->firstTarget = m_FirstTarget->get_transform();
        host->SetActive(true);
    }
    void TearDown() override
    {
        // The step lets go of what it holds while the game still runs.
        KestrumEngine::Object::DestroyImmediate(m_Step->get_gameObject());
        // The delegate is static; a handler left on it would be called in later tests.
        LevelledEntriesModel::EntryLevelled = nullptr;
        HintPointer::Hide();
        InputFocus::Release();
        InputFocus::set_Locked(false);
        // The models let go of their own reset handlers first, so the count below shows just what
        // was left over.
        kestrum::test::ReleaseModels(m_Progress);
        EXPECT_LE(kestrum::test::CountResetHandlers(), m_ResetHandlersBefore) << "a handler is left on the reset";
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        ScreenFixture::TearDown();
    }

    GameObject* Element(const char* name, GameObject* parent)
    {
        GameObject* object = GameObject::New(GuideWord(name));
        object->AddComponent<KestrumEngine::RectTransform>();
        // A child goes with its parent, so just an object without a parent is put on the list for
        // destruction.
        if (parent != nullptr)
            object->get_transform()->SetParent(parent->get_transform(), false);
        else
            DestroyedAtTearDown(object);
        return object;
    }
    // Gives the object back so that registering and adding a component can be written as one
    // expression.
    static GameObject* Named(GameObject* object, const char* name)
    {
        NamedObject::Attach(object, GuideWord(name));
        return object;
    }
    // The object the hint points at now, null for none.
    static GameObject* Pointed()
    {
        // There may be no request, or a request without a target; both count as pointing at
        // nothing.
        HintRequest* request = HintPointer::get_Pending();
        return request != nullptr && request->target != nullptr ? request->target->get_gameObject() : nullptr;
    }
    static std::string PointedText()
    {
        HintRequest* request = HintPointer::get_Pending();
        return request != nullptr && request->text != nullptr ? request->text->ToUtf8() : "";
    }
    // Frames until the condition holds; false when it did not within the limit.
    bool RunUntil(const std::function<bool()>& condition, int limit = 20)
    {
        // The condition is looked at before each frame, so one that already holds costs no frame.
        // At the default limit of 20 there are at most 20 frames and a last look after them.
        for (int i = 0; i < limit; ++i)
        {
            if (condition())
                return true;
            Frame();
        }
        return condition();
    }
    // Starts the guide and plays it up to the slot's unlock button being pointed at.
    void PlayToTheUnlockButton()
    {
        // A failed ASSERT leaves just this helper, not the test that called it.
        ASSERT_TRUE(m_Step->TryStart());
        for (int i = 0; i < 3; ++i)
            Frame();
        EXPECT_TRUE(m_Intro->get_activeSelf());
        EXPECT_EQ(InputFocus::Owner, m_Intro);
        EXPECT_EQ(Pointed(), m_FirstTarget) << "until the entries' view is in play";
        // Registering the name brings the view into play and lets the guide move on to the list.
        Named(m_EntriesView, NamedObjectCheck::kName);
        ASSERT_TRUE(RunUntil([this] { return InputFocus::Owner == m_List->get_gameObject(); }));
        // Three frames with the list still at position 2 show that the guide really waits for it.
        for (int i = 0; i < 3; ++i)
            Frame();
        EXPECT_EQ(HintPointer::get_Pending(), nullptr) << "the list is still away from its start";
        m_List->set_Position(0);
        ASSERT_TRUE(RunUntil([this] { return Pointed() == m_SlotButton; }));
        EXPECT_TRUE(m_SlotFlag->get_Flag());
        EXPECT_EQ(InputFocus::Owner, m_SlotButton);
        EXPECT_EQ(PointedText(), EntryGuideStep::kUnlockTextKey);
    }

    // The number of reset handlers before the test, used as the upper limit in TearDown.
    int32_t m_ResetHandlersBefore = 0;
    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    GameObject* m_Intro = nullptr;
    GameObject* m_EntriesView = nullptr;
    GameObject* m_FirstTarget = nullptr;
    ScrollList* m_List = nullptr;
    StateFlagComponent* m_SlotFlag = nullptr;
    GameObject* m_SlotButton = nullptr;
    StateFlagComponent* m_Entry = nullptr;
    // The element pointed at for the entry while the entry's flag is off; with the flag on it is
    // secondElement.
    GameObject* m_EntryChild = nullptr;
    GameObject* m_LevelButton = nullptr;
    GameObject* m_Close = nullptr;
    GameObject* m_Finish = nullptr;
    EntryGuideStep* m_Step = nullptr;
};

TEST_F(EntryGuideStepTest, APlayerWithAnUnlockedSlotPassesTheUnlockAfterOneFrame)
{
    // The slot is unlocked before the guide starts, yet the unlock button is still pointed at
    // first, for one frame.
    m_Progress->get_LevelledEntries()->slots = 1;
    PlayToTheUnlockButton();
    Frame();
    EXPECT_EQ(Pointed(), m_EntryChild) << "one frame after the unlock button was pointed at";
    EXPECT_EQ(InputFocus::Owner, m_EntryChild);
}

TEST_F(EntryGuideStepTest, TheGuideWalksTheEntryThroughToTheEndOnlyOnceAnEntryIsLevelled)
{
    PlayToTheUnlockButton();
    // With slots still at 0 the hint must not move, however many frames pass.
    for (int i = 0; i < 4; ++i)
        Frame();
    EXPECT_EQ(Pointed(), m_SlotButton) << "waits for an unlocked slot";
    m_Progress->get_LevelledEntries()->slots = 1;
    ASSERT_TRUE(RunUntil([this] { return Pointed() == m_EntryChild; }));
    EXPECT_EQ(PointedText(), EntryGuideStep::kChooseTextKey);

    m_Entry->set_Flag(true);
    ASSERT_TRUE(RunUntil([this] { return Pointed() == m_Entry->secondElement->get_gameObject(); }));
    EXPECT_EQ(InputFocus::Owner, m_Entry->secondElement->get_gameObject());
    // Turning the flag off leads back to the same child as before, so the text is what tells the
    // two stages apart.
    m_Entry->set_Flag(false);
    ASSERT_TRUE(RunUntil([this] { return Pointed() == m_EntryChild; }));
    EXPECT_EQ(PointedText(), EntryGuideStep::kOpenTextKey);

    // Each screen opens through the loader: its scene loads and the screen arrives.
    ScreenLoader::Open(HeroDetailScreen::get_StaticSceneName(), nullptr);
    // The guide reacts to the screen's component, so a bare object carrying it is enough; no scene
    // content is needed.
    GameObject* detail = DestroyedAtTearDown(GameObject::New(GuideWord("Detail Screen")));
    detail->AddComponent<HeroDetailScreen>();
    ASSERT_TRUE(RunUntil([this] { return Pointed() == m_LevelButton; }));
    EXPECT_EQ(PointedText(), EntryGuideStep::kLevelTextKey);
    for (int i = 0; i < 6; ++i)
        Frame();
    EXPECT_EQ(Pointed(), m_LevelButton) << "nothing moves on before an entry is levelled";

    // Raised by hand in place of levelling an entry; the guide has its handler on the delegate by
    // now.
    LevelledEntriesModel::EntryLevelled->Invoke(nullptr);
    Frame();
    EXPECT_TRUE(InputFocus::get_Locked()) << "locked between the levelling and the close button";
    EXPECT_FALSE(InputFocus::get_HasOwner());
    EXPECT_EQ(HintPointer::get_Pending(), nullptr);
    // Starts at 1 for the frame already run since the levelling. The limit of 10 keeps a lock that
    // is not lifted from hanging the test.
    int lockedFrames = 1;
    while (InputFocus::get_Locked() && lockedFrames < 10)
    {
        EXPECT_EQ(HintPointer::get_Pending(), nullptr);
        Frame();
        ++lockedFrames;
    }
    EXPECT_FALSE(InputFocus::get_Locked());
    // 0.5 s at 0.25 s a frame makes 2 frames; more are accepted, fewer are not.
    EXPECT_GE(lockedFrames, 2) << "half a second of 0.25 s frames";
    EXPECT_EQ(Pointed(), m_Close) << "unlocked as the close button is pointed at";
    EXPECT_EQ(InputFocus::Owner, m_Close);

    // The last screen is up while the finishing button is pointed at.
    HeroDefinition* owned = kestrum::test::NewHeroDefinition("Aldric");
    // The tier screen is opened with this hero as its argument, so the hero is owned first.
    m_Progress->get_Heroes()->AddHero(owned, 1);
    ScreenLoader::Open(HeroTierScreen::get_StaticSceneName(), HeroTierScreen::Args::New(owned));
    GameObject* last = DestroyedAtTearDown(GameObject::New(GuideWord("Tier Screen")));
    last->AddComponent<HeroTierScreen>();
    // The detail screen goes after the last screen has come, so there is a screen up throughout.
    KestrumEngine::Object::DestroyImmediate(detail);
    ASSERT_TRUE(RunUntil([this] { return Pointed() == m_Finish; }));
    EXPECT_EQ(InputFocus::Owner, m_Finish);
    for (int i = 0; i < 3; ++i)
        Frame();
    EXPECT_TRUE(m_Step->get_IsRunning()) << "until the last screen goes";
    KestrumEngine::Object::DestroyImmediate(last);
    ASSERT_TRUE(RunUntil([this] { return !m_Step->get_IsRunning(); }));
    EXPECT_EQ(HintPointer::get_Pending(), nullptr);
    EXPECT_FALSE(InputFocus::get_HasOwner());
    // Reaching the end records the kind as done, besides stopping the step.
    EXPECT_TRUE(StepBehaviour::IsDone(EntryGuideStep::kKind));
}
}

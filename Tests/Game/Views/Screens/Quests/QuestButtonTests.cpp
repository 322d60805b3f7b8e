/*
 * Tests the quest panel against a running game: how the current encounter changes its opacity and
 * tap handling, when its marker shows, how often its intro callback runs, and when a tap loads the
 * quests screen. Two small classes registered with the runtime give the tests control: an
 * encounter whose busy state is a plain field, and a listener that counts calls in a static. The
 * fixture wires the panel while its object is inactive and then activates it. Tests that read the
 * panel's look change the shared ActiveContent or the progress and run a frame first. The last
 * test builds a quests screen of its own to check which arguments it keeps.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/TapLoop/Challenge.h"
#include "Game/Model/TapLoop/ChallengeModel.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/SceneFlow/PanelVisibility.h"
#include "Game/Views/Screens/Quests/QuestButton.h"
#include "Game/Views/Screens/Quests/QuestSlotView.h"
#include "Game/Views/Screens/Quests/QuestsScreen.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/UI/CanvasGroup.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace quest_button_tests
{
using KestrumEngine::GameObject;

// An encounter that reports itself busy when asked to.
class BusyEncounter : public Encounter
{
    CORVANE_CLASS(BusyEncounter, Encounter)

public:
    bool IsBusy() override { return busy; }
    bool busy = false;
};

// Counts the ends of the quest panel's introduction.
class IntroListener : public corvane::Object
{
    CORVANE_CLASS(IntroListener, corvane::Object)

public:
    static void OnIntroEnded() { ++s_Ends; }
    // Static because the callback has no instance to count on. The value therefore outlives a
    // test, and SetUp sets it back to zero.
    static inline int s_Ends = 0;
};
}

CORVANE_DEFINE_CLASS(quest_button_tests::BusyEncounter, GameAssembly, "Tests", "QuestPanelBusyEncounter",
                     corvane::kClassPublic)
CORVANE_DEFINE_CLASS(quest_button_tests::IntroListener, GameAssembly, "Tests", "QuestPanelIntroListener",
                     corvane::kClassPublic, CORVANE_METHOD(OnIntroEnded))

namespace quest_button_tests
{
corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

// A running game with the quest panel (no slots) on the game scene, its marker hidden.
class QuestButtonTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // The order matters: game data first, then the progress, then the panel, so that the panel
        // wakes up in a game that is already running.
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        GameObject* host = DestroyedAtTearDown(GameObject::New(Str("Quest Panel")));
        // Inactive while its fields are filled in, so that the panel comes alive at the
        // SetActive(true) below with slots, canvas group and marker already set.
        host->SetActive(false);
        m_Button = host->AddComponent<QuestButton>();
        // Empty rather than null, so the panel has an array to walk even with no slots.
        m_Button->slots = corvane::Array<QuestSlotView*>::New(0);
        m_Button->canvasGroup = host->AddComponent<KestrumEngine::CanvasGroup>();
        GameObject* marker = GameObject::New(Str("Marker"));
        marker->get_transform()->SetParent(host->get_transform(), false);
        // Hidden at the start, so a marker that a test later finds shown was shown by the panel.
        marker->SetActive(false);
        m_Button->marker = marker->AddComponent<PanelVisibility>();
        host->SetActive(true);
        IntroListener::s_Ends = 0;
    }
    void TearDown() override
    {
        // ActiveContent is global. The encounter is cleared and the instance dropped, or the next
        // test would begin with this test's boss or busy enemy.
        ActiveContent::get_Instance()->SetCurrent(nullptr);
        ActiveContent::instance = nullptr;
        // Released while the progress is still the running one; the installed data goes last,
        // after nothing runs on it any more.
        m_Progress->get_TapModel()->Release();
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        ScreenFixture::TearDown();
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    QuestButton* m_Button = nullptr;
};

TEST_F(QuestButtonTest, TheEncounterDecidesWhetherThePanelIsOpaqueAndTakesTaps)
{
    const struct
    {
        const char* what;
        bool encounter;
        bool boss;
        bool busy;
        // The one expectation behind all four checks: true unless the encounter is a boss or busy.
        bool allowed;
    } cases[] = {
        {"no encounter", false, false, false, true},
        {"a boss", true, true, false, false},
        {"a busy enemy", true, false, true, false},
        {"an idle enemy", true, false, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Stays null in the first case, so SetCurrent also gets tried with no encounter at all.
        BusyEncounter* encounter = nullptr;
        if (c.encounter)
        {
            encounter = static_cast<BusyEncounter*>(corvane::NewObject(corvane::ClassOf<BusyEncounter>()));
            encounter->isBoss = c.boss;
            encounter->busy = c.busy;
        }
        ActiveContent::get_Instance()->SetCurrent(encounter);
        // The panel gets a frame to carry the new encounter over to its canvas group. One panel
        // serves all the cases, so the idle enemy after two blocked cases also shows that alpha
        // climbs back from kBlockedAlpha to 1.
        Frame();
        EXPECT_EQ(QuestButton::CanOpenQuests(), c.allowed);
        EXPECT_FLOAT_EQ(m_Button->canvasGroup->get_alpha(), c.allowed ? 1.0f : QuestButton::kBlockedAlpha);
        EXPECT_EQ(m_Button->canvasGroup->get_interactable(), c.allowed);
        EXPECT_EQ(m_Button->canvasGroup->get_blocksRaycasts(), c.allowed);
    }
}

TEST_F(QuestButtonTest, TheMarkerShowsForAReachedChallengeWithNoClaimableQuest)
{
    Frame();
    EXPECT_FALSE(m_Button->marker->get_IsShown()) << "nothing to claim yet";
    // The panel has no slots, so no quest can light the marker; the completed challenge is the one
    // thing that changes between the two frames.
    auto* challenge = static_cast<Challenge*>(corvane::NewObject(corvane::ClassOf<Challenge>()));
    challenge->completed = true;
    m_Progress->get_Challenge()->set_Current(challenge);
    Frame();
    EXPECT_TRUE(m_Button->marker->get_IsShown());
    // Checked besides the shown state because SetUp left the marker's object inactive, and showing
    // it has to activate that object too.
    EXPECT_TRUE(m_Button->marker->get_gameObject()->get_activeSelf());
    m_Progress->get_Challenge()->set_Current(nullptr);
}

TEST_F(QuestButtonTest, TheIntroCallbackRunsAtEveryEndOfTheIntroUntilReplaced)
{
    m_Button->OnIntroDone();
    EXPECT_EQ(IntroListener::s_Ends, 0) << "no callback kept yet";
    // The target is null because OnIntroEnded is static. The lookup goes by name and argument
    // count and its result is dereferenced, so the string must match the method registered with
    // CORVANE_METHOD above.
    auto* callback = static_cast<System::Action*>(System::MulticastDelegate::New(
        corvane::ClassOf<System::Action>(), nullptr, *corvane::ClassOf<IntroListener>().FindMethod("OnIntroEnded", 0)));
    m_Button->PlayIntro(callback);
    EXPECT_EQ(IntroListener::s_Ends, 0) << "the intro has only begun";
    // Two ends in a row make the count 2: the callback is kept after its first run, not used up by
    // it.
    m_Button->OnIntroDone();
    m_Button->OnIntroDone();
    EXPECT_EQ(IntroListener::s_Ends, 2);
    // Null replaces the kept callback, so the next end of the intro leaves the count at 2.
    m_Button->PlayIntro(nullptr);
    m_Button->OnIntroDone();
    EXPECT_EQ(IntroListener::s_Ends, 2);
}

TEST_F(QuestButtonTest, ATapOpensTheQuestsScreenOnlyWhenNoBossRuns)
{
    auto* boss = static_cast<BusyEncounter*>(corvane::NewObject(corvane::ClassOf<BusyEncounter>()));
    boss->isBoss = true;
    ActiveContent::get_Instance()->SetCurrent(boss);
    // Called directly, past the canvas group that would block a real tap, so the refusal has to
    // come from the click handler itself.
    m_Button->OnClick();
    EXPECT_EQ(m_SceneLoads.LoadsOf(QuestsScreen::kSceneName), 0);
    ActiveContent::get_Instance()->SetCurrent(nullptr);
    m_Button->OnClick();
    // The count is cumulative: 0 after the refused tap and 1 now, so the refused tap was not saved
    // up for later.
    EXPECT_EQ(m_SceneLoads.LoadsOf(QuestsScreen::kSceneName), 1);
}

TEST_F(QuestButtonTest, TheQuestsScreenKeepsOnlyItsOwnArgumentsAndLeavesAssetsLoadedOnClose)
{
    GameObject* host = DestroyedAtTearDown(GameObject::New(Str(QuestsScreen::kSceneName)));
    auto* screen = host->AddComponent<QuestsScreen>();
    EXPECT_FALSE(screen->unloadUnusedAssets);
    QuestsScreenArgs* own = QuestsScreenArgs::New();
    screen->SetArgs(own);
    EXPECT_EQ(screen->args, own);
    // An argument of a kind the screen does not know clears the field; the earlier argument does
    // not stay behind.
    screen->SetArgs(ScreenArgs::New());
    EXPECT_EQ(screen->args, nullptr) << "an argument of another kind";
    // Set again so that the field is not null beforehand and the clearing by null can be seen.
    screen->SetArgs(own);
    screen->SetArgs(nullptr);
    EXPECT_EQ(screen->args, nullptr);
}
}

// The first session's guide: the scripted first run walked frame by frame with the intro's
// signal, finished encounters, tap upgrades and the first hero; a restart from the stored step
// flags; completion in the middle of a step; and the later hints and the stage reminder.

#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Common/InputFocus.h"
#include "Game/Model/Creatures/Heroes/HeroCatalog.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/FirstEventsModel.h"
#include "Game/Model/Screens/HintPointer.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Screens/TapUpgrade.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/Creatures/Guides/GuidedSteps.h"
#include "Game/Views/SceneFlow/PanelVisibility.h"
#include "Game/Views/Scenes/Views/AttachToAnchor.h"
#include "Game/Views/Scenes/Views/ObjectSignal.h"
#include "Game/Views/Screens/HintOverlay/HintOverlay.h"
#include "Game/Views/Screens/Locations/LocationCameraRig.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/UI/RectTransform.h"
#include "Tests/Support/CoinTestSupport.h"
#include "Tests/Support/FixedScreen.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace guided_steps_tests
{
using KestrumEngine::GameObject;

corvane::String* GuidedWord(const char* text)
{
    return corvane::String::New(text);
}

// A running game with three heroes (Aldric and Brenna at 10 coins, Corwin at 20) in the catalogue,
// none owned, no coins, the tap upgrade at level 1 and a guide on an inactive host with its
// message, buttons, pointer targets and an anchored pointer prefab. Step flags a test presets are
// stored before the host wakes.
class GuidedStepsTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // Kept so that TearDown can put the former screen manager back.
        m_PreviousScreen = GetScreenManager();
        m_Screen.emplace(640, 1136);
        SetScreenManager(&*m_Screen);
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>(12, 3);
        m_CoinTypes = std::make_unique<kestrum::test::InstalledCoinTypes>(std::initializer_list<int>{0, 3, 6});
        m_Installed->SetHeroTiers({10, 25, 50}, {4.0, 10.0}, 3.0);
        // The first two heroes share the cost of 10 coins, which gives the hint test its tie; the
        // third, at 20, is out of reach there.
        m_Installed->SetHeroRow(0, 10.0, 1.25f, 10.0, 2.0, {});
        m_Installed->SetHeroRow(1, 10.0, 1.25f, 10.0, 2.0, {});
        m_Installed->SetHeroRow(2, 20.0, 1.25f, 10.0, 2.0, {});
        auto* catalog = KestrumEngine::ScriptableObject::CreateInstance<HeroCatalog>();
        catalog->definitions = corvane::Array<HeroDefinition*>::New(3);
        const char* ids[] = {"Aldric", "Brenna", "Corwin"};
        for (int i = 0; i < 3; ++i)
            (*catalog->definitions)[i] = kestrum::test::NewHeroDefinition(ids[i]);
        HeroCatalog::instance = catalog;
        // Cleared with each change of catalogue, so that no index built over other definitions is
        // used with this one.
        HeroCatalog::definitionIndex = nullptr;
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        // The guide's steps read and the tests set this upgrade's level, so one is put in when the
        // new progress has none.
        if (m_Progress->get_TapModel()->get_TapUpgrade() == nullptr)
            m_Progress->get_TapModel()->set_TapUpgrade(TapUpgrade::New());
        HintPointer::Hide();

        m_Host = DestroyedAtTearDown(GameObject::New(GuidedWord("Guide")));
        // Inactive until a test activates it, which leaves time to fill in the references and to
        // preset flags.
        m_Host->SetActive(false);
        m_Guide = m_Host->AddComponent<GuidedSteps>();
        m_Guide->messageText = Element("Message")->AddComponent<::Text>();
        m_Guide->messagePanel = Element("Message Panel")->AddComponent<PanelVisibility>();
        m_Guide->upgradeButton = Element("Upgrade Button")->GetComponent<KestrumEngine::RectTransform>();
        m_Guide->heroButton = Element("Hero Button")->GetComponent<KestrumEngine::RectTransform>();
        m_Guide->extraHighlight = Element("Highlight")->GetComponent<KestrumEngine::RectTransform>();
        m_Guide->upgradePointerTarget = Element("Upgrade Target")->get_transform();
        m_Guide->heroPointerTarget = Element("Hero Target")->get_transform();
        m_Guide->pointerParent = Element("Pointers")->get_transform();
        GameObject* prefab = Element("Pointer Prefab");
        prefab->AddComponent<AttachToAnchor>();
        m_Guide->pointerPrefab = prefab;
        // The position in this array is the prefab number that the pointer kind table in
        // PointerKindsAndAnnouncedCosts checks against.
        m_Guide->pointerPrefabs = corvane::Array<GameObject*>::New(5);
        for (int i = 0; i < 5; ++i)
            (*m_Guide->pointerPrefabs)[i] = Element(("Kind Pointer " + std::to_string(i)).c_str());
    }
    void TearDown() override
    {
        // The guide goes first, while the progress, the catalogue and the screen it may use still
        // stand.
        KestrumEngine::Object::DestroyImmediate(m_Host);
        ObjectSignal::Raised = nullptr;
        // The view's blend values are static, and the first run leaves them changed.
        CameraViewportFitter::fullScreen = false;
        CameraViewportFitter::blend = false;
        CameraViewportFitter::blendAmount = 0.0f;
        HintPointer::Hide();
        InputFocus::Release();
        kestrum::test::ReleaseModels(m_Progress);
        HeroCatalog::instance = nullptr;
        HeroCatalog::definitionIndex = nullptr;
        kestrum::test::InstalledGameData::Run(nullptr);
        m_CoinTypes.reset();
        m_Installed.reset();
        // The former manager is put back before the fixed screen is destroyed, since until then
        // the global pointer leads into m_Screen.
        SetScreenManager(m_PreviousScreen);
        m_Screen.reset();
        ScreenFixture::TearDown();
    }

    GameObject* Element(const char* name)
    {
        // Every element is an object of its own without a parent, so each is listed for
        // destruction.
        GameObject* object = DestroyedAtTearDown(GameObject::New(GuidedWord(name)));
        object->AddComponent<KestrumEngine::RectTransform>();
        return object;
    }
    // Marks steps as already taken. To count as stored progress the flags have to be set before
    // the host is activated.
    void Preset(std::initializer_list<int32_t> flags)
    {
        for (int32_t flag : flags)
            m_Progress->get_FirstEvents()->TryMark(flag);
    }
    bool Flag(int32_t flag) { return m_Progress->get_FirstEvents()->IsMarked(flag); }
    bool RunUntil(const std::function<bool()>& condition, int limit = 60)
    {
        // Looks before each frame and once more after the last, so a condition that holds at the
        // outset runs no frame.
        for (int i = 0; i < limit && !condition(); ++i)
            Frame();
        return condition();
    }
    void Frames(int count)
    {
        for (int i = 0; i < count; ++i)
            Frame();
    }
    // Sets the balance outright instead of adding to it.
    void SetCoins(double amount) { m_Progress->get_Wallet()->get_Coins()->amount = amount; }
    // Stands in for buying the upgrade: the level changes and no coins are taken.
    void SetTapLevel(int32_t level) { m_Progress->get_TapModel()->get_TapUpgrade()->level = level; }
    bool Locked() { return !m_Progress->get_GameplayLocks()->get_IsUnlocked(); }
    // In catalogue order: 0 is Aldric, 1 is Brenna, 2 is Corwin.
    HeroDefinition* Hero(int i) { return (*HeroCatalog::instance->definitions)[i]; }
    std::string Message() { return m_Guide->messageText->get_text()->ToUtf8(); }
    static KestrumEngine::RectTransform* Pointed()
    {
        // Sees a request just while it is pending. Once a loaded overlay has taken it this gives
        // null, which is why the overlay test looks at the overlay instead.
        HintRequest* request = HintPointer::get_Pending();
        return request != nullptr ? request->target : nullptr;
    }

    ScreenManager* m_PreviousScreen = nullptr;
    // Optional because it is made in SetUp and destroyed in TearDown at a chosen moment, not with
    // the fixture.
    std::optional<kestrum::test::FixedScreen> m_Screen;
    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    std::unique_ptr<kestrum::test::InstalledCoinTypes> m_CoinTypes;
    PlayerProgress* m_Progress = nullptr;
    GameObject* m_Host = nullptr;
    GuidedSteps* m_Guide = nullptr;
};

TEST_F(GuidedStepsTest, TheFirstRunWalksEveryStepAndRecordsItsFlags)
{
    // With step 2 marked beforehand the walk goes from step 1 straight to step 3.
    Preset({2});
    m_Host->SetActive(true);
    Frames(3);

    // Step 1: the intro holds gameplay until its animation signals its end.
    EXPECT_TRUE(Locked());
    // A signal with another name must not end the intro. Raised is not null here, as the intro has
    // put its handler on it.
    ObjectSignal::Raised->Invoke(GuidedWord("SomethingElse"));
    Frames(2);
    EXPECT_FALSE(Flag(1));
    ObjectSignal::Raised->Invoke(GuidedWord(GuidedSteps::kIntroDoneSignal));
    ASSERT_TRUE(RunUntil([this] { return Flag(1); }));
    EXPECT_EQ(m_Guide->introHandler, nullptr) << "the intro's handler is gone";

    // Step 3: two finished fights, then coins, then the view blends into its layout.
    ASSERT_TRUE(RunUntil([this] { return Message() == GuidedSteps::kFirstFightsKey; }));
    EXPECT_FALSE(Locked());
    // Raising the event by hand counts as one finished fight; no encounter is needed.
    Encounter::Deactivated->Invoke(nullptr);
    // The first fight is told from the second by this id flag and by the message being cleared.
    ASSERT_TRUE(RunUntil([this] { return m_Progress->get_IdFlags()->Contains(6); }));
    EXPECT_EQ(Message(), "");
    Encounter::Deactivated->Invoke(nullptr);
    // Just the beginning is compared, because the message may go on after the key.
    ASSERT_TRUE(RunUntil([this] { return Message().rfind(GuidedSteps::kUpgradeCostKey, 0) == 0; }));
    // Both conditions are needed: the fights are done, but the step stays open until there are
    // coins.
    Frames(5);
    EXPECT_FALSE(Flag(3)) << "two fights and no coins";
    SetCoins(5.0);
    // The blend flag is on just during the change of layout, so it is caught here first, before
    // the step's end turns it off again.
    ASSERT_TRUE(RunUntil([] { return CameraViewportFitter::blend; }));
    ASSERT_TRUE(RunUntil([this] { return Flag(3); }));
    EXPECT_FLOAT_EQ(CameraViewportFitter::blendAmount, 1.0f);
    EXPECT_FALSE(CameraViewportFitter::blend);
    EXPECT_EQ(m_Guide->encounterHandler, nullptr) << "the fights' handler is gone";

    // Step 4: the first tap upgrade is pointed at, with focus and lock, until it is bought.
    ASSERT_TRUE(RunUntil([this] { return Pointed() == m_Guide->upgradeButton; }));
    EXPECT_EQ(InputFocus::Owner, m_Guide->upgradeButton->get_gameObject());
    EXPECT_TRUE(Locked());
    // Asserted because the next line reads the first element.
    ASSERT_NE(HintPointer::get_Pending()->extraTargets, nullptr);
    EXPECT_EQ((*HintPointer::get_Pending()->extraTargets)[0]->target, m_Guide->extraHighlight);
    // The upgrade starts at level 1: level 2 ends step 4, and level 3 below ends step 5.
    SetTapLevel(2);
    ASSERT_TRUE(RunUntil([this] { return Flag(4); }));
    EXPECT_EQ(m_Guide->pointerParent->get_childCount(), 1) << "the pointer effect at the bought upgrade";

    // Step 5: the second upgrade; then step 6 waits for the first hero.
    ASSERT_TRUE(RunUntil([this] { return Pointed() == m_Guide->upgradeButton; }));
    SetTapLevel(3);
    ASSERT_TRUE(RunUntil([this] { return Flag(5); }));
    Frames(5);
    // Coins alone are not the condition here: step 6 ends with a hero owned, whatever the tap
    // level.
    EXPECT_FALSE(Flag(6));
    EXPECT_FALSE(Locked()) << "nothing is held while the guide waits for the hero";
    // Ample for Aldric, who costs 10.
    SetCoins(100.0);
    ASSERT_TRUE(m_Progress->get_Heroes()->Unlock(Hero(0), false));
    ASSERT_TRUE(RunUntil([this] { return Flag(6); }));
    // These ids belong to another set than the step flags: id 7 is present here while the step
    // flag 7 is still to come.
    EXPECT_TRUE(m_Progress->get_IdFlags()->Contains(7));
    EXPECT_TRUE(m_Progress->get_IdFlags()->Contains(8));

    // Step 7: the hero's level-up, announced at its cost rounded up to a multiple of 5.
    ASSERT_TRUE(RunUntil([this] { return Pointed() == m_Guide->heroButton; }));
    EXPECT_EQ(InputFocus::Owner, m_Guide->heroButton->get_gameObject());
    // Raising the level directly stands in for the level-up the guide is waiting for.
    m_Progress->get_Heroes()->GetHero(Hero(0))->level = 2;
    ASSERT_TRUE(RunUntil([] { return StepBehaviour::IsDone(StepKind::FirstRunGuide); }, 40));
    EXPECT_TRUE(Flag(7));
    EXPECT_FALSE(Locked());
    // The end of the guide must leave nothing held: no lock, no focus, no pointer and no handler.
    EXPECT_EQ(InputFocus::Owner, nullptr);
    EXPECT_FALSE(HintPointer::get_Exists());
    EXPECT_EQ(m_Guide->heroHandler, nullptr) << "the hero's handler is gone";
}

TEST_F(GuidedStepsTest, ARestartGoesOnFromTheStoredFlagsAndGameStateSkipsWhatIsDone)
{
    // A player past stage 1 with both upgrades and the first hero at level 2: the steps that are
    // left pass at their first check, without a pointer.
    Preset({1, 2});
    // This state answers in advance what the remaining steps ask for: a later stage, tap level 3
    // and a hero at level 2.
    m_Progress->get_StageProgress()->currentStage = 2;
    SetCoins(50.0);
    SetTapLevel(3);
    m_Progress->get_Heroes()->AddHero(Hero(0), 2);
    m_Host->SetActive(true);
    // Gathered at every look, because a pointer shown for a single step would be gone again by the
    // end.
    bool pointed = false;
    ASSERT_TRUE(RunUntil(
        [&] {
            pointed = pointed || HintPointer::get_Exists();
            return StepBehaviour::IsDone(StepKind::FirstRunGuide);
        },
        40));
    EXPECT_FALSE(pointed);
    // Steps passed by without waiting are marked all the same, so no flag is missing.
    for (int32_t flag = 1; flag <= 7; ++flag)
        EXPECT_TRUE(Flag(flag)) << flag;

    // The flags are in the progress store: a new progress over it reads them back.
    m_Progress->WriteAll();
    // Built over the same stores, so a flag found here must have been written and read back, not
    // just kept in memory.
    PlayerProgress* again = PlayerProgress::CreatePassive(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore);
    for (int32_t flag = 1; flag <= 7; ++flag)
        EXPECT_TRUE(again->get_FirstEvents()->IsMarked(flag)) << flag;
}

TEST_F(GuidedStepsTest, CompletingInTheMiddleOfAStepLetsGoOfLockFocusAndPointer)
{
    // Flags 1 to 3 put the guide at step 4, where it holds lock, focus and pointer all at once.
    Preset({1, 2, 3});
    m_Host->SetActive(true);
    ASSERT_TRUE(RunUntil([this] { return Pointed() == m_Guide->upgradeButton; }));
    ASSERT_TRUE(Locked());
    ASSERT_NE(InputFocus::Owner, nullptr);

    m_Guide->Complete();
    EXPECT_FALSE(Locked());
    EXPECT_EQ(InputFocus::Owner, nullptr);
    EXPECT_FALSE(HintPointer::get_Exists());
    // Level 2 would have ended step 4 had the routine still been running; 20 frames leave it time
    // to do so.
    SetTapLevel(2);
    Frames(20);
    EXPECT_FALSE(Flag(4)) << "the routine is gone";
    // Complete ends the routine but does not by itself record the first run as done.
    EXPECT_FALSE(StepBehaviour::IsDone(StepKind::FirstRunGuide));
}

// With the hint overlay already loaded, each hint is taken by the overlay as soon as it is asked
// for: the guide goes on past both tap upgrades instead of waiting for a request that is gone.
TEST_F(GuidedStepsTest, TheTapUpgradeHintsPassWhenTheOverlayIsAlreadyLoaded)
{
    GameObject* scene = DestroyedAtTearDown(GameObject::New(GuidedWord("Hint Overlay")));
    auto* overlay = scene->AddComponent<HintOverlay>();
    // The root is a child of the scene object, so it is destroyed along with it.
    overlay->root = GameObject::New(GuidedWord("Root"));
    overlay->root->get_transform()->SetParent(scene->get_transform(), false);
    // The overlay counts as loaded after its first frame, and that has to be so before the guide
    // asks for a hint.
    Frames(1);
    ASSERT_TRUE(HintOverlay::IsLoaded());
    // The target the overlay really shows: null without a current hint and also while its root is
    // hidden, even if a hint is still set.
    const auto shown = [overlay] {
        return overlay->current != nullptr && overlay->root->get_activeSelf() ? overlay->current->target : nullptr;
    };

    Preset({1, 2, 3});
    SetCoins(100.0);
    m_Host->SetActive(true);
    ASSERT_TRUE(RunUntil([&] { return shown() == m_Guide->upgradeButton; }));
    // Nothing is pending although the hint is on screen, so a guide that waited on the pending
    // request would stop here.
    EXPECT_EQ(HintPointer::get_Pending(), nullptr) << "the overlay took the hint";
    SetTapLevel(2);
    ASSERT_TRUE(RunUntil([this] { return Flag(4); }));
    EXPECT_EQ(m_Guide->pointerParent->get_childCount(), 1) << "the pointer effect at the bought upgrade";
    ASSERT_TRUE(RunUntil([&] { return shown() == m_Guide->upgradeButton; }));
    SetTapLevel(3);
    ASSERT_TRUE(RunUntil([this] { return Flag(5); }));
    EXPECT_FALSE(overlay->root->get_activeSelf()) << "the overlay hides once the second upgrade is bought";
    // The instance is static and would otherwise lead to the destroyed overlay.
    HintOverlay::instance = nullptr;
}

TEST_F(GuidedStepsTest, PointerKindsAndAnnouncedCosts)
{
    struct KindCase
    {
        int32_t kind;
        int32_t prefab;
    };
    // The kinds are not in prefab order: kind 0 takes prefab 1 and kind 2 takes prefab 0. A kind
    // outside 0 to 4, such as -1 or 7, falls back to prefab 0.
    const KindCase kinds[] = {{0, 1}, {1, 3}, {2, 0}, {3, 4}, {4, 2}, {-1, 0}, {7, 0}};
    for (const KindCase& c : kinds)
    {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(m_Guide->GetPointerPrefab(c.kind), (*m_Guide->pointerPrefabs)[c.prefab]);
    }
    // Costs go up to the next multiple of 5: 12 / 5 = 2.4 becomes 3, so 15. 20 is a multiple
    // already and stays, 20.5 gives 25 and 0.2 gives 5.
    const std::pair<double, double> costs[] = {{12.0, 15.0}, {20.0, 20.0}, {20.5, 25.0}, {0.2, 5.0}};
    for (const auto& [cost, shown] : costs)
    {
        SCOPED_TRACE(cost);
        EXPECT_DOUBLE_EQ(GuidedSteps::AnnouncedCost(cost), shown);
    }
}

// The guide after the first run: its kind is done before the host wakes.
class GuidedStepsLaterTest : public GuidedStepsTest
{
protected:
    void SetUp() override
    {
        GuidedStepsTest::SetUp();
        StepBehaviour::MarkDone(StepKind::FirstRunGuide);
        m_Host->SetActive(true);
        // One frame lets the activated guide start before a test calls its methods directly.
        Frame();
    }
};

TEST_F(GuidedStepsLaterTest, FromStageSevenTheGuideRemindsOfStageTenAndWaitsForIt)
{
    // One short of the stage from which the reminder is given.
    m_Progress->get_StageProgress()->currentStage = 6;
    m_Guide->OnProgress();
    Frames(3);
    EXPECT_FALSE(m_Guide->suspended) << "stage 6 does nothing";

    m_Progress->get_StageProgress()->currentStage = 7;
    // Set by hand to look like a routine under way, so the test can see OnProgress stop it.
    m_Guide->routineRunning = true;
    m_Guide->OnProgress();
    EXPECT_FALSE(m_Guide->routineRunning) << "a running routine is stopped";
    EXPECT_TRUE(m_Guide->suspended);
    ASSERT_TRUE(RunUntil([this] { return Message().rfind(GuidedSteps::kReachStageKey, 0) == 0; }));
    // Called again at the same stage: the suspended guide must neither start a second reminder nor
    // alter the text.
    m_Guide->OnProgress();
    EXPECT_EQ(Message(), GuidedSteps::kReachStageKey) << "nothing more while suspended";

    // At the stage already: no message, and the guide stays suspended.
    m_Guide->messageText->set_text(GuidedWord(""));
    // The routine is started directly with its stage already reached; the emptied text would show
    // a message if one were written.
    m_Progress->get_StageProgress()->currentStage = 10;
    m_Guide->StartCoroutine(m_Guide->WaitForStageRoutine(10));
    Frames(3);
    EXPECT_EQ(Message(), "");
    EXPECT_TRUE(m_Guide->suspended);
}

// Once the player reaches the stage, the reminder to reach it goes away instead of staying on
// the battle for good.
TEST_F(GuidedStepsLaterTest, TheStageReminderIsTakenAwayOnceTheStageIsReached)
{
    // Short of stage 10, so the routine has something to wait for.
    m_Progress->get_StageProgress()->currentStage = 8;
    m_Guide->StartCoroutine(m_Guide->WaitForStageRoutine(10));
    ASSERT_TRUE(RunUntil([this] { return Message().rfind(GuidedSteps::kReachStageKey, 0) == 0; }));
    EXPECT_TRUE(m_Guide->messagePanel->get_IsShown());
    m_Progress->get_StageProgress()->currentStage = 9;
    // Progress that does not reach the stage must not take the reminder away.
    Frames(3);
    EXPECT_TRUE(m_Guide->messagePanel->get_IsShown()) << "stage 9 still short of it";

    m_Progress->get_StageProgress()->currentStage = 10;
    // The text is emptied and the panel hidden; both are checked, as either could remain without
    // the other.
    ASSERT_TRUE(RunUntil([this] { return Message().empty(); }));
    EXPECT_FALSE(m_Guide->messagePanel->get_IsShown());
    EXPECT_TRUE(m_Guide->suspended) << "the guide stays suspended";
}

TEST_F(GuidedStepsLaterTest, TheHintGoesToTheCheapestAffordableUnownedHeroTheEarlierOnTies)
{
    // No coins: nothing; 10 coins: Aldric, the earlier of the two at 10.
    m_Guide->CheckHeroHint();
    EXPECT_FALSE(m_Guide->routineRunning);
    // Exactly the cost of Aldric and Brenna, so the hint also shows that a hero counts as
    // affordable at the full price.
    SetCoins(10.0);
    m_Guide->CheckHeroHint();
    EXPECT_TRUE(m_Guide->routineRunning);
    Frames(14);
    ASSERT_TRUE(RunUntil([this] { return Message().rfind(GuidedSteps::kHeroHintKey, 0) == 0; }));
    EXPECT_EQ(m_Guide->pointerParent->get_childCount(), 1) << "the kind's pointer effect";
    // Owning the hinted hero is what ends the routine.
    ASSERT_TRUE(m_Progress->get_Heroes()->Unlock(Hero(0), false));
    ASSERT_TRUE(RunUntil([this] { return !m_Guide->routineRunning; }));
    // The pointer's destruction takes effect with a further frame, so the children are counted
    // after it.
    Frame();
    EXPECT_EQ(m_Guide->pointerParent->get_childCount(), 0) << "destroyed once the hero is owned";
    EXPECT_EQ(Message(), "");

    // Every hero owned: nothing to hint at; an owned hero's hint ends at once.
    m_Progress->get_Heroes()->AddHero(Hero(1), 1);
    m_Progress->get_Heroes()->AddHero(Hero(2), 1);
    // Plenty for any of them, so it is ownership and not a lack of coins that keeps the hint away.
    SetCoins(1000.0);
    m_Guide->CheckHeroHint();
    EXPECT_FALSE(m_Guide->routineRunning);
    // No frame is run before the check: for an owned hero the routine ends within the start
    // itself.
    m_Guide->StartCoroutine(m_Guide->HeroHintRoutine(Hero(1)));
    EXPECT_FALSE(m_Guide->routineRunning);
}
}

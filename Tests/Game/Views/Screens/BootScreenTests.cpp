// The boot screen's start-up sequence over the game's engine: screens arrive as their scenes' behaviours,
// scene loads finish in the frame they start, and the sign-in, waits and notices are scripted per test.

#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/LegacySaveImport.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/PlatformServices/GameCenterService.h"
#include "Game/Model/PlatformServices/LoginFlow.h"
#include "Game/Model/PlatformServices/WaitTracker.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Progress/StageRangeTable.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Screens/ScreenEntry.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Views/Creatures/Guides/GuidedSteps.h"
#include "Game/Views/PlatformServices/ErrorPopup.h"
#include "Game/Views/Screens/BootScreen.h"
#include "Game/Views/Screens/BusyOverlay.h"
#include "Game/Views/Screens/GiftNoticeScreen.h"
#include "Game/Views/Screens/MessageScreen.h"
#include "Game/Views/Screens/StepBehaviour.h"
#include "Game/Views/Stats/AppBootstrap.h"
#include "Game/Views/Stats/AppSettings.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"
#include "Runtime/CoreServices/Threads/AsyncOperation.h"
#include "Runtime/ObjectModel/Scenes/Scene.h"
#include "Runtime/ObjectModel/Scenes/SceneManagerServices.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ScriptableObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/UI/CanvasGroup.h"
#include "Tests/Support/GameCenterTestSupport.h"
#include "Tests/Support/LocalizationTestSupport.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/SceneManagerTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Text/Text.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace boot_screen_tests
{
using kestrum::test::NotingScreen;
using KestrumEngine::GameObject;
using KestrumEngine::Object;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

// Every scene load finishes at once and marks its scene loaded; notes the scenes it loaded.
class InstantSceneLoader : public kestrum::test::InstalledSceneLoader
{
public:
    // Gives back the reference that QueueSceneLoad took on each operation.
    ~InstantSceneLoader() override
    {
        for (kestrum::test::FinishedSceneLoad* load : m_Loads)
            load->Release();
    }
    // The scene is marked loaded before the operation is returned, so a caller that looks at the
    // scene straight away finds it ready and no frame passes in between.
    AsyncOperation* QueueSceneLoad(Scene& scene, const char*, SceneLoadMode, bool) override
    {
        auto* load = new kestrum::test::FinishedSceneLoad;
        // Keeps the operation alive until the loader itself goes, however soon the caller drops
        // it.
        load->Retain();
        m_Loads.push_back(load);
        scene.SetLoadState(SceneLoadState::kLoaded);
        m_Loaded.push_back(scene.GetName().c_str());
        return load;
    }
    void WaitForAllAsyncOperationsToComplete() override {}

    corvane::RootedVector<kestrum::test::FinishedSceneLoad*> m_Loads;
    std::vector<std::string> m_Loaded;
};

// Holds what one start-up needs: stores, game data with its world table, the player's progress and
// a busy overlay. Much of the state the boot screen touches is static, so it is cleared both
// before and after a test.
class BootScreenTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        // An overlay gives way to one already registered, so the old pointer must be cleared
        // before the new component is added.
        BusyOverlay::instance = nullptr;
        GameObject* busyHost = GameObject::New(Str("Busy Overlay"));
        busyHost->AddComponent<BusyOverlay>();
        ClearServices();
        m_GameData = std::make_unique<kestrum::test::InstalledGameData>(20);
        // Worlds cover stages 1 to 8, 9, 10 to 14 and 15 to 20. The table goes into the game data
        // made on the line before, so the two cannot change places.
        InstallWorlds({1, 9, 10, 15}, 20);
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        // The boot screen finds its settings store by this name; the tests read the same store
        // directly through m_LocalStore.
        StoreRegistry::Register(Str(StoreRegistry::kSettingsStoreName), m_LocalStore);
    }
    void TearDown() override
    {
        // A start-up that ran to its end has already destroyed the screen, and some tests never
        // make one; both cases read as false here.
        if (Object::op_Implicit(m_Boot))
            Object::DestroyImmediate(m_Boot->get_gameObject());
        if (Object::op_Implicit(BusyOverlay::instance))
            Object::DestroyImmediate(BusyOverlay::instance->get_gameObject());
        BusyOverlay::instance = nullptr;
        kestrum::test::InstalledGameData::Run(nullptr);
        m_GameData.reset();
        ClearServices();
        ScreenFixture::TearDown();
    }
    // Also called between the cases of a loop, so one case's waits, popups, listeners and import
    // mark do not reach the next.
    static void ClearServices()
    {
        kestrum::test::ResetGameCenter();
        WaitTracker::Clear();
        if (Object::op_Implicit(BusyOverlay::instance))
            BusyOverlay::instance->spinnerCount = 0;
        ErrorPopup::Clear();
        LoginFlow::LoginFailed = nullptr;
        BootScreen::loginErrorListener = nullptr;
        LegacySaveImport::imported = false;
        kestrum::test::ForgetLocalization();
    }
    // Worlds starting at the given stages, the last one ending at `last`.
    void InstallWorlds(std::initializer_list<int32_t> firsts, int32_t last)
    {
        auto* table = KestrumEngine::ScriptableObject::CreateInstance<StageRangeTable>();
        table->rows = corvane::Array<StageRange*>::New(firsts.size());
        std::vector<int32_t> starts(firsts);
        for (size_t i = 0; i < starts.size(); ++i)
        {
            auto* world = static_cast<StageRange*>(corvane::NewObject(corvane::ClassOf<StageRange>()));
            world->index = static_cast<int32_t>(i);
            world->firstStage = starts[i];
            // A world ends where the next begins: with starts 1, 9, 10, 15 and a last stage of 20
            // the counts are 9 - 1 = 8, 1, 5 and 21 - 15 = 6. The final world uses last + 1 as its
            // end, because the last stage itself belongs to it.
            world->stageCount = (i + 1 < starts.size() ? starts[i + 1] : last + 1) - starts[i];
            table->rows->UncheckedAt(i) = world;
        }
        m_GameData->data->stageRangeTable = table;
    }

    // The boot screen of the start scene with its overlay, its covered content and its hidden object.
    BootScreen* MakeBoot(float fadeSeconds = 0.25f)
    {
        GameObject* host = GameObject::New(Str("Boot Screen"));
        m_Content = GameObject::New(Str("Content"));
        m_Hidden = GameObject::New(Str("Hidden"));
        m_Boot = host->AddComponent<BootScreen>();
        m_Boot->canvasGroup = host->AddComponent<KestrumEngine::CanvasGroup>();
        m_Boot->contentObject = m_Content->get_transform();
        m_Boot->startHiddenObject = m_Hidden->get_transform();
        m_Boot->fadeOutSeconds = fadeSeconds;
        return m_Boot;
    }
    // The screen destroys its own object when the sequence ends; the pointer stays set, so the
    // engine's check is asked rather than a comparison with null.
    bool BootGone() { return !Object::op_Implicit(m_Boot); }
    // Frames last a quarter of a second, so 40 of them give the sequence 10 s. False means it was
    // still running then, which the busy-wait test expects for its waiting cases.
    bool RunUntilGone(int frames = 40)
    {
        return RunFramesUntil([this] { return BootGone(); }, frames);
    }
    // Runs until the screen's scene was asked for, then lets its screen arrive and take its
    // arguments.
    NotingScreen* ScreenArrives(const char* sceneName)
    {
        const bool asked = RunFramesUntil(
            [&] {
                ScreenEntry* entry = ScreenLoader::GetEntry(Str(sceneName), false);
                return entry != nullptr && entry->loading;
            },
            20);
        // Null tells the caller that 20 frames, 5 s, passed without a request; tests assert on it
        // before they use the screen.
        if (!asked)
            return nullptr;
        NotingScreen* screen = Arrive(sceneName);
        DestroyedAtTearDown(screen->get_gameObject());
        Frame();
        return screen;
    }
    static ScreenArgs* ArgsOf(const char* sceneName)
    {
        return ScreenLoader::GetEntry(Str(sceneName), true)->currentArgs;
    }
    // Reads the store itself, not the registry, so it still answers in the test that empties the
    // registry.
    bool StoredAcceptance() { return m_LocalStore->Get<bool>(Str(BootScreen::NoticeAcceptedKey), false); }
    void AcceptNoticeEarlier() { m_LocalStore->Set<bool>(Str(BootScreen::NoticeAcceptedKey), true); }
    std::string LoadedScenes()
    {
        std::string joined;
        for (const std::string& scene : m_Loader.m_Loaded)
            joined += (joined.empty() ? "" : " ") + scene;
        return joined;
    }

    kestrum::test::ScopedEmptySceneManager m_Scenes;
    // A scene left out of this list counts as missing from the build, so a screen or target scene
    // that a test lets load has to be named here.
    kestrum::test::TestSceneBuildList m_Build{{"Assets/Scenes/Boot.scene", "Assets/Scenes/WorldMap.scene",
                                               "Assets/Scenes/Stage.scene", "Assets/Scenes/MessageScreen.scene",
                                               "Assets/Scenes/GiftNoticeScreen.scene"}};
    InstantSceneLoader m_Loader;
    std::unique_ptr<kestrum::test::InstalledGameData> m_GameData;
    PlayerProgress* m_Progress = nullptr;
    BootScreen* m_Boot = nullptr;
    GameObject* m_Content = nullptr;
    GameObject* m_Hidden = nullptr;
};

TEST_F(BootScreenTest, APlayerWhoAcceptedTheNoticeAndGotNoGiftSeesNoScreenAndReachesTheFirstScene)
{
    AcceptNoticeEarlier();
    MakeBoot();
    EXPECT_TRUE(RunUntilGone());
    EXPECT_EQ(ScreenLoader::GetEntry(Str(MessageScreen::kSceneName), false), nullptr) << "no notice";
    EXPECT_EQ(ScreenLoader::GetEntry(Str(GiftNoticeScreen::kSceneName), false), nullptr) << "no gift notice";
    EXPECT_EQ(LoadedScenes(), "WorldMap");
    EXPECT_TRUE(m_Content->get_activeSelf());
    EXPECT_FALSE(m_Hidden->get_activeSelf()) << "hidden on every start, a new player's too";
    EXPECT_EQ(EntriesContaining(BootScreen::kElapsedBefore), 1);
    EXPECT_EQ(EntriesContaining(LoginFlow::kOfflineMessage), 1) << "no backend: the game plays on its local save";
    EXPECT_FALSE(WaitTracker::get_IsAnyWaiting());
}

TEST_F(BootScreenTest, TheNoticeCoversTheContentUntilItsButtonIsPressedWhichStoresTheAcceptanceFirst)
{
    MakeBoot();
    NotingScreen* notice = ScreenArrives(MessageScreen::kSceneName);
    ASSERT_NE(notice, nullptr);
    auto* args = dynamic_cast<MessageScreen::Args*>(ArgsOf(MessageScreen::kSceneName));
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(args->title->ToUtf8(), BootScreen::kNoticeTitleKey) << "no language table: the key shows";
    EXPECT_EQ(args->message->ToUtf8(), BootScreen::kNoticeTextKey);
    EXPECT_EQ(args->confirmLabel->ToUtf8(), BootScreen::kNoticeButtonKey);
    EXPECT_FALSE(args->showExtra);
    EXPECT_FALSE(args->showCancel) << "either button only closes the notice";
    EXPECT_FALSE(m_Content->get_activeSelf());

    // Five more frames without an answer must neither end the sequence nor store anything.
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_FALSE(BootGone()) << "the sequence waits for the notice";
    EXPECT_FALSE(StoredAcceptance());

    // No frame runs between the close and the next check, so the acceptance has to be written
    // inside the close call itself.
    notice->CloseAnimated(true);
    EXPECT_TRUE(StoredAcceptance()) << "stored before the sequence goes on";
    EXPECT_TRUE(RunUntilGone());
    EXPECT_TRUE(m_Content->get_activeSelf());
    EXPECT_EQ(LoadedScenes(), "MessageScreen WorldMap");
}

TEST_F(BootScreenTest, TheNoticeShowsAgainOnTheNextStartUntilItWasAccepted)
{
    MakeBoot();
    ASSERT_NE(ScreenArrives(MessageScreen::kSceneName), nullptr);
    // The first start ends with its notice unanswered. The registry is reset too, so what
    // ScreenArrives finds afterwards belongs to the second start.
    Object::DestroyImmediate(m_Boot->get_gameObject());
    ResetRegistry();
    MakeBoot();
    EXPECT_NE(ScreenArrives(MessageScreen::kSceneName), nullptr) << "never accepted: shown again";
}

TEST_F(BootScreenTest, WithoutTheSettingsStoreTheNoticeIsShownNothingIsWrittenAndTheStartUpGoesOn)
{
    // Only the registration goes; m_LocalStore lives on, which lets the check after the run show
    // that nothing was written to it.
    StoreRegistry::Clear();
    MakeBoot();
    NotingScreen* notice = ScreenArrives(MessageScreen::kSceneName);
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(ErrorsContaining(BootScreen::kNoStoreError), 1);
    notice->CloseAnimated(true);
    EXPECT_TRUE(RunUntilGone());
    EXPECT_FALSE(StoredAcceptance());
    EXPECT_EQ(LoadedScenes(), "MessageScreen WorldMap");
}

TEST_F(BootScreenTest, AStartGiftIsShownWithItsAmountAndTheSequenceWaitsForItsClose)
{
    AcceptNoticeEarlier();
    m_Progress->set_StartGiftGranted(true);
    MakeBoot();
    NotingScreen* gift = ScreenArrives(GiftNoticeScreen::kSceneName);
    ASSERT_NE(gift, nullptr);
    auto* args = dynamic_cast<GiftNoticeArgs*>(ArgsOf(GiftNoticeScreen::kSceneName));
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(args->amount, PlayerProgress::StartGiftAmount);
    EXPECT_FALSE(m_Content->get_activeSelf());
    Frame();
    EXPECT_FALSE(BootGone());
    // Closed with false, unlike the message notice above: the sequence waits for the close and not
    // for a particular answer.
    gift->CloseAnimated(false);
    EXPECT_TRUE(RunUntilGone());
    EXPECT_TRUE(m_Content->get_activeSelf());
}

TEST_F(BootScreenTest, TheGiftNoticeClosesItselfWithFalseWhenItsArgumentsAreForeign)
{
    kestrum::test::TaggedArgs::s_Heard.clear();
    ScreenLoader::Open(GiftNoticeScreen::get_StaticSceneName(), kestrum::test::TaggedArgs::New("foreign"));
    auto* screen = DestroyedAtTearDown(GameObject::New(Str("Gift")))->AddComponent<GiftNoticeScreen>();
    screen->unloadUnusedAssets = false;
    screen->keepSceneLoaded = true;
    Frame();
    // The entry is the tag followed by the result, so the foreign arguments were told of the close
    // with false.
    EXPECT_THAT(kestrum::test::TaggedArgs::s_Heard, ::testing::ElementsAre("foreign false"));
    EXPECT_EQ(screen->args, nullptr);
    EXPECT_EQ(ErrorsContaining(GiftNoticeScreen::kForeignArgsMessage), 1);

    auto* label = DestroyedAtTearDown(GameObject::New(Str("Label")))->AddComponent<Text>();
    screen->label = label;
    // The screen is still there and takes the new arguments within Open, as no frame runs before
    // the label is read; 2000 becomes +2000.
    ScreenLoader::Open(GiftNoticeScreen::get_StaticSceneName(), GiftNoticeArgs::New(2000, nullptr));
    EXPECT_EQ(label->get_text()->ToUtf8(), "+2000");
}

TEST_F(BootScreenTest, ScreensAndScenesMissingFromTheBuildAreLoggedByNameAndTheStartUpGoesOn)
{
    // For this test the build holds the boot scene alone, so both notices and the world map fail
    // to open. The gift mark below makes the sequence try the second notice too.
    kestrum::test::TestSceneBuildList onlyBoot{{"Assets/Scenes/Boot.scene"}};
    m_Progress->set_StartGiftGranted(true);
    MakeBoot();
    EXPECT_TRUE(RunUntilGone());
    for (const char* scene : {MessageScreen::kSceneName, GiftNoticeScreen::kSceneName, "WorldMap"})
        EXPECT_EQ(ErrorsContaining(std::string("\"") + scene + "\""), 1) << scene;
    EXPECT_FALSE(StoredAcceptance()) << "a notice never shown is never accepted";
    EXPECT_EQ(LoadedScenes(), "");
}

// The busy wait: with only the sign-in running and the tutorial done (by the progress count an
// earlier save kept, or by the first-run guide's completion) the overlay is popped once and the
// sequence goes on; otherwise it waits for every named wait to end.
TEST_F(BootScreenTest, OnlyTheSignInWaitIsPassedAndOnlyOnceTheTutorialIsDone)
{
    struct Case
    {
        bool tutorialCounted;
        bool guideCompleted;
        bool secondWait;
        bool passesWhileSigningIn;
    };
    // The first two cases have the sign-in as their single wait and a finished tutorial, once by
    // count and once by guide. The third lacks the tutorial and the fourth adds a second wait, so
    // both must hold until the waits end.
    for (const Case& c : {Case{true, false, false, true}, Case{false, true, false, true},
                          Case{false, false, false, false}, Case{true, false, true, false}})
    {
        SCOPED_TRACE(testing::Message() << "tutorial counted " << c.tutorialCounted << ", guide completed "
                                        << c.guideCompleted << ", second wait " << c.secondWait);
        // The cases share one fixture: waits, screen entries, loaded names and progress of the
        // case before would otherwise decide this one.
        ClearServices();
        ResetRegistry();
        m_Loader.m_Loaded.clear();
        AcceptNoticeEarlier();
        if (c.tutorialCounted && !m_Progress->get_ProgressCounts()->HasCount(BootScreen::kTutorialDoneCount))
            m_Progress->get_ProgressCounts()->CountUp(BootScreen::kTutorialDoneCount);
        if (!c.tutorialCounted)
            m_Progress->get_ProgressCounts()->Delete();
        if (c.guideCompleted)
            StepBehaviour::MarkDone(GuidedSteps::get_StepKind());
        else
            StepBehaviour::ResetDone(GuidedSteps::get_StepKind());
        kestrum::test::StartUnansweredGameCenterSignIn();
        if (c.secondWait)
            WaitTracker::Begin(Str("Other"));
        ASSERT_EQ(BusyOverlay::instance->spinnerCount, c.secondWait ? 2 : 1) << "each running wait shows the spinner";
        MakeBoot();
        EXPECT_EQ(RunUntilGone(), c.passesWhileSigningIn);
        if (c.passesWhileSigningIn)
        {
            EXPECT_EQ(BusyOverlay::instance->spinnerCount, 0) << "popped once";
            EXPECT_TRUE(GameCenterService::get_IsAuthenticating()) << "not waited for";
            // The late answer ends a wait whose spinner was already popped; the overlay must not
            // count that pop below 0.
            GameCenterService::OnAuthenticated(true);
            EXPECT_EQ(BusyOverlay::instance->spinnerCount, 0) << "never below 0";
            continue;
        }
        EXPECT_EQ(LoadedScenes(), "") << "still waiting";
        // From here the same boot screen goes on. A sign-in answered with false ends its wait too,
        // and the other wait has to end as well before the sequence moves.
        GameCenterService::OnAuthenticated(false);
        if (c.secondWait)
            WaitTracker::End(Str("Other"));
        EXPECT_TRUE(RunUntilGone());
        EXPECT_EQ(LoadedScenes(), "WorldMap");
        EXPECT_EQ(BusyOverlay::instance->spinnerCount, 0);
    }
}

TEST_F(BootScreenTest, TheFirstSceneIsChosenByTheLastWorldMarkTheStageAndTheGoalCount)
{
    struct Case
    {
        const char* what;
        bool lastWorldDone;
        int32_t stage;
        bool stageActive;
        bool goalReached;
        bool imported;
        const char* scene;
    };
    // With worlds starting at 9 and 10 and a last stage of 20, stage 21 is one past the end.
    // Stages 9 and 10 are both world starts, yet with the goal reached 9 leads to the map and 10
    // to the stage; at 9 the goal count decides, and an active stage turns 10 to the map.
    const Case cases[] = {
        {"no mark", false, 21, false, false, false, "WorldMap"},
        {"past the last stage", true, 21, false, true, false, "Stage"},
        {"stage 10 at a world start", true, 10, false, true, false, "Stage"},
        {"stage 10, a stage active", true, 10, true, true, false, "WorldMap"},
        {"stage 9 at a world start, goal reached", true, 9, false, true, false, "WorldMap"},
        {"stage 9 at a world start, goal not reached", true, 9, false, false, false, "Stage"},
        {"stage 12 inside a world, goal not reached", true, 12, false, false, false, "Stage"},
        {"an imported save", true, 21, false, false, true, "WorldMap"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_Progress->get_IdFlags()->get_Ids()->Base::Clear();
        if (c.lastWorldDone)
            m_Progress->get_IdFlags()->Add(BootScreen::kLastWorldCompletedId);
        StageProgressModel* stages = m_Progress->get_StageProgress();
        stages->currentStage = c.stage;
        stages->zoneRunActive = c.stageActive;
        m_Progress->get_KeyedCounts()->Delete();
        // The goal is read from the reset count against the number already seen: 0 against 0
        // stands for reached, 1 against 0 for not reached.
        stages->seenResetCount = 0;
        if (!c.goalReached)
            m_Progress->get_KeyedCounts()->CountUp(StageProgressModel::kResetCountKey);
        // The import outranks the rest: the last case has the last-world mark and an unreached
        // goal, which led to Stage for stages 9 and 12. It is set in one case, hence the single
        // log entry checked after the loop.
        LegacySaveImport::imported = c.imported;
        EXPECT_EQ(BootScreen::ChooseScene(m_Progress)->ToUtf8(), c.scene);
    }
    EXPECT_EQ(EntriesContaining(BootScreen::kImportedText), 1);
}

TEST_F(BootScreenTest, TheFadeTakesItsLengthPlusTwoFramesAndANonPositiveLengthDropsAlphaAtOnce)
{
    struct Case
    {
        float seconds;
        // One alpha for each frame the screen survives. Over 1 s a frame takes off 0.25 / 1,
        // giving 0.75, 0.5, 0.25 and 0; one more frame stays at 0 and the sixth removes the
        // screen. With 0 or less the first frame is at 0 and the second removes it.
        std::vector<float> alphas;
    };
    // The fixture's frames are a quarter of a second.
    for (const Case& c : {Case{1.0f, {0.75f, 0.5f, 0.25f, 0.0f, 0.0f}}, Case{0.0f, {0.0f}}, Case{-1.0f, {0.0f}}})
    {
        SCOPED_TRACE(c.seconds);
        AcceptNoticeEarlier();
        BootScreen* boot = MakeBoot(c.seconds);
        // The log keeps the entries of earlier cases, so the wait looks for one more than before
        // instead of for any.
        const int before = EntriesContaining(BootScreen::kElapsedBefore);
        ASSERT_TRUE(RunFramesUntil([&] { return EntriesContaining(BootScreen::kElapsedBefore) > before; }, 40));
        std::vector<float> alphas;
        while (Object::op_Implicit(boot) && alphas.size() < 10)
        {
            Frame();
            // The frame just run may have destroyed the screen, and then there is no alpha to
            // read.
            if (Object::op_Implicit(boot))
                alphas.push_back(boot->canvasGroup->get_alpha());
        }
        EXPECT_FALSE(Object::op_Implicit(boot));
        // Quarters are exact in binary floating point, so comparing the floats for equality holds.
        EXPECT_EQ(alphas, c.alphas);
    }
}

TEST_F(BootScreenTest, LoginErrorsAreLoggedWithoutTheirTokensAndRaiseTheErrorNotice)
{
    AcceptNoticeEarlier();
    MakeBoot();
    // The screen is gone before a login error is raised, so the listener it installed has to
    // outlive it.
    EXPECT_TRUE(RunUntilGone());
    // The notice needs the start-up component and the settings that name the popup's scene.
    auto* startup = GameObject::New(Str("Start-up"))->AddComponent<AppBootstrap>();
    auto* settings = GameObject::New(Str("Settings"))->AddComponent<AppSettings>();
    settings->data = static_cast<AppSettingsData*>(corvane::NewObject(corvane::ClassOf<AppSettingsData>()));
    settings->data->popupSceneName = Str("ErrorPopup");
    AppSettings::s_Instance = settings;
    const char* token = "eyJhbGciOiJIUzI1NiJ9.c2VjcmV0LXBheWxvYWQ.sig";
    LoginFlow::RaiseLoginFailed(Str((std::string("sign-in refused for token ") + token + " (code 401)").c_str()));
    EXPECT_EQ(EntriesContaining(token), 0);
    EXPECT_EQ(ErrorsContaining("The login failed: sign-in refused for token [removed] (code 401)"), 1);
    EXPECT_EQ(ErrorPopup::get_QueuedCount(), 1);
    LoginFlow::RaiseLoginFailed(nullptr);
    EXPECT_EQ(ErrorsContaining(std::string("The login failed: ") + BootScreen::kNoMessageText), 1);
    EXPECT_EQ(ErrorPopup::get_QueuedCount(), 2) << "the second waits for the first to close";

    const std::string longMessage(400, 'a');
    // A run of 400 letters without a break is taken for a token and replaced whole, leaving the
    // blank and the x.
    const std::string described = BootScreen::DescribeLoginError(Str((longMessage + " x").c_str()))->ToUtf8();
    EXPECT_EQ(described, std::string(BootScreen::kRemovedText) + " x");
    std::string words;
    for (int i = 0; i < 100; ++i)
        words += "word ";
    const std::string bounded = BootScreen::DescribeLoginError(Str(words.c_str()))->ToUtf8();
    // 100 words of five characters with their blank make 500, none long enough to be replaced; the
    // text is cut at the limit and three dots are added.
    EXPECT_EQ(bounded.size(), static_cast<size_t>(BootScreen::kLoggedMessageLimit) + 3);
    EXPECT_EQ(bounded.substr(bounded.size() - 3), "...");
    // Cleared before the object goes, so the static pointer does not outlast its component.
    AppSettings::s_Instance = nullptr;
    KestrumEngine::Object::DestroyImmediate(settings->get_gameObject());
    KestrumEngine::Object::DestroyImmediate(startup->get_gameObject());
}
}

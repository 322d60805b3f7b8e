// The session's synchronisation over a scripted stand-in of the backend's download: which copy
// wins a conflict, what is saved where, the notices and the restored popup and when they come.

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/DictionaryBackend.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/SceneFlow/CloudSyncEntry.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Screens/ScreenEntry.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Views/SceneFlow/SyncMessageScreen.h"
#include "Game/Views/Stats/AppSettings.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Runtime/ObjectModel/Scenes/RuntimeSceneManager.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Game/Views/Scenes/Session/GameSessionFixture.h"
#include "Tests/Support/GameCenterTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game_session_sync_tests
{
using Entries = DictionaryBackend::Entries;

// A server copy that raises on every read once it is armed.
class BreakingCopy : public DictionaryBackend
{
    CORVANE_CLASS(BreakingCopy, DictionaryBackend)

public:
    static BreakingCopy* New()
    {
        // The object is made from its class and not through DictionaryBackend::New, so the entries
        // have to be set here before the first read or write.
        auto* copy = static_cast<BreakingCopy*>(corvane::NewObject(corvane::ClassOf<BreakingCopy>()));
        copy->m_Entries = Entries::New();
        return copy;
    }
    int32_t GetInt(corvane::String* key, int32_t fallback) override
    {
        Check();
        return DictionaryBackend::GetInt(key, fallback);
    }
    corvane::String* GetString(corvane::String* key, corvane::String* fallback) override
    {
        Check();
        return DictionaryBackend::GetString(key, fallback);
    }
    // The progress just loaded was read from the copies: what reads them next breaks.
    void Arm(PlayerProgress*) { armed = true; }
    // Called by both overrides before they delegate, so an armed copy raises without returning a
    // value, even for a key that is present.
    void Check()
    {
        if (armed)
            corvane::Raise(nullptr);
    }
    // Starts off, so the copy can be filled and compared like an ordinary one. Nothing sets it
    // back, so a copy that has been armed stays broken and a new test needs a new one.
    bool armed = false;
};

// The backend's side of a synchronisation as a test scripts it: the copies handed to the three
// entries, the download errors and the state the download ends in (or none: it stays running).
class ScriptedCloud : public corvane::Object
{
    CORVANE_CLASS(ScriptedCloud, corvane::Object)

public:
    using Copies = System::Collections::Generic::List<DictionaryBackend*>;

    // Takes the place of the real download. Copies and errors are matched to the entries by
    // position, and either list may be shorter than the entries: an entry past the end, or with a
    // null copy, is left without a download.
    static void Download()
    {
        ++s_Downloads;
        CloudStoreSync::EntryList* entries = CloudStoreSync::get_Entries();
        for (int32_t i = 0; i < entries->get_Count(); ++i)
        {
            CloudSyncEntry* entry = entries->get_Item(i);
            DictionaryBackend* copy =
                s_Copies != nullptr && i < s_Copies->get_Count() ? s_Copies->get_Item(i) : nullptr;
            // The second argument tells the entry whether its copy is empty, judged by the number
            // of stored keys. The conflict table uses this with a second copy that holds nothing.
            if (copy != nullptr)
                entry->SetDownloaded(copy, copy->get_Entries()->get_Count() == 0);
            // An empty text stands for no error, so a script can put an error on a later entry
            // alone. The bounds check comes first because the list may have one text for three
            // entries.
            if (static_cast<size_t>(i) < s_Errors.size() && !s_Errors[static_cast<size_t>(i)].empty())
                entry->SetError(corvane::String::New(s_Errors[static_cast<size_t>(i)].c_str()));
        }
        // Finishing happens inside the download call, so the session's whole reaction has run by
        // the time StartSync returns. With s_Finishes off the synchronisation stays running, which
        // the refusal test needs.
        if (s_Finishes)
            CloudStoreSync::Finish(s_Outcome);
    }
    static void Install()
    {
        // The method is looked up by name and argument count, so Download must stay listed in the
        // class definition at the end. The target is null because the method is static.
        CloudStoreSync::s_Downloader = static_cast<System::Action*>(System::MulticastDelegate::New(
            corvane::ClassOf<System::Action>(), nullptr, *corvane::ClassOf<ScriptedCloud>().FindMethod("Download", 0)));
    }
    // Back to a download that succeeds at once but brings no copies. StartFresh does not call
    // this, so a test looping over cases must set whatever each case relies on, and s_Downloads
    // keeps counting across sessions of one test.
    static void Forget()
    {
        s_Copies = nullptr;
        s_Errors.clear();
        s_Outcome = CloudSyncState::Succeeded;
        s_Finishes = true;
        s_Downloads = 0;
    }

    static inline Copies* s_Copies = nullptr;
    static inline std::vector<std::string> s_Errors;
    static inline CloudSyncState s_Outcome = CloudSyncState::Succeeded;
    static inline bool s_Finishes = true;
    static inline int s_Downloads = 0;
};

// Whatever the game's events said, in order.
class HeardEvents : public corvane::Object
{
    CORVANE_CLASS(HeardEvents, corvane::Object)

public:
    static void Started(bool flag) { s_Heard.push_back(std::string("started ") + (flag ? "true" : "false")); }
    // The state is written as its number, so the expected texts read 2 for Succeeded, 3 for Failed
    // and 4 for Aborted.
    static void Finished(bool success, CloudSyncState state)
    {
        s_Heard.push_back(std::string("finished ") + (success ? "true " : "false ") +
                          std::to_string(static_cast<int>(state)));
    }
    // The handler of the gameplay reset event: it adds a line and does not empty the list.
    static void Reset() { s_Heard.emplace_back("gameplay reset"); }
    // Assigns the three events and does not add to them, so handlers attached earlier are
    // replaced. It is therefore called after the session has started, and again for each new
    // session, because ForgetTheGame clears the events.
    static void Listen()
    {
        const corvane::Class& self = corvane::ClassOf<HeardEvents>();
        Game::SyncStarted = static_cast<GameSyncStarted*>(System::MulticastDelegate::New(
            corvane::ClassOf<GameSyncStarted>(), nullptr, *self.FindMethod("Started", 1)));
        Game::SyncFinished = static_cast<GameSyncFinished*>(System::MulticastDelegate::New(
            corvane::ClassOf<GameSyncFinished>(), nullptr, *self.FindMethod("Finished", 2)));
        Game::GameplayReset = static_cast<GameGameplayReset*>(System::MulticastDelegate::New(
            corvane::ClassOf<GameGameplayReset>(), nullptr, *self.FindMethod("Reset", 0)));
    }
    static inline std::vector<std::string> s_Heard;
};

// What decides a comparison: progress resets, stage, the heroes' levels and the coins.
struct Standing
{
    // Kept as keyed count 0 of the progress; the other three values come from the stage model, the
    // sum over the hero roster and the wallet.
    int32_t resets;
    int32_t stage;
    int32_t levels;
    double coins;
};

// Brings an existing progress to the standing through its models, without saving. What the stores
// hold changes only when the caller or the session writes afterwards.
void Fill(PlayerProgress* progress, const Standing& standing)
{
    // Counts up from the present value, so a new progress at 0 gets two calls for a standing of 2
    // resets. A count already above the standing is left as it is, so a progress that has been
    // filled cannot be lowered this way.
    for (int32_t i = progress->get_KeyedCounts()->GetOrDefault(0); i < standing.resets; ++i)
        progress->get_KeyedCounts()->CountUp(0);
    progress->get_StageProgress()->currentStage = standing.stage;
    // The roster is emptied and given a single hero carrying the whole level figure, so the sum
    // over the roster equals standing.levels.
    progress->get_Heroes()->get_Heroes()->Clear();
    progress->get_Heroes()->get_Heroes()->Add(HeroState::New(standing.levels));
    Currency* coins = progress->get_Wallet()->get_Coins();
    // Adds the difference and not the amount, so coins already there do not distort the result: a
    // wallet holding 20 and a standing of 500 adds 480.
    coins->Add(standing.coins - coins->get_Amount());
}

class GameSessionSyncTest : public kestrum::test::GameSessionFixture
{
protected:
    void SetUp() override
    {
        // The engine's first start installs the player's scene list over the noted loads: they come back.
        SceneBuildList* testList = GetSceneBuildList();
        // Both are read before the base set-up, which replaces them, and are set again after it.
        // In the other order the test would keep the player's loader, and notices would no longer
        // stay as requests.
        SceneLoader* testLoader = GetSceneLoader();
        GameSessionFixture::SetUp();
        SetSceneBuildList(testList);
        SetSceneLoader(testLoader);
        ScriptedCloud::Forget();
        HeardEvents::s_Heard.clear();
    }
    void TearDown() override
    {
        // Clears the static state this file's tests touch and ForgetTheGame does not cover, such
        // as the settings and the screen loader. The base tear-down comes last, since it ends the
        // session.
        ScriptedCloud::Forget();
        AppSettings::s_Instance = nullptr;
        ScreenLoader::entries = nullptr;
        ScreenLoader::pendingRequests = nullptr;
        ScreenLoader::openScreens = nullptr;
        ScreenLoader::subscribed = false;
        SessionClock::LateTicked = nullptr;
        GameSessionFixture::TearDown();
    }

    // A new session over new local stores, with the scripted download installed.
    GameSession* StartFresh()
    {
        // The old session is unsubscribed while Game still points to it; the wipe on the next line
        // loses that pointer.
        if (Game::get_Session() != nullptr)
            Game::get_Session()->Unsubscribe();
        ForgetTheGame();
        // Without this a notice requested in one case would still be found by Notice in the next,
        // where none may be expected.
        ScreenLoader::entries = nullptr;
        // The numbers given to the back ends tell them apart in the noted saves: 0 is the wallet,
        // 1 the progress and 2 the extra store. The local and the older store are not renewed, so
        // their contents last through all sessions of one test.
        m_WalletStore = KeyValueStore::New(kestrum::test::NotingDictionaryBackend::New(0));
        m_ProgressStore = KeyValueStore::New(kestrum::test::NotingDictionaryBackend::New(1));
        m_ExtraStore = KeyValueStore::New(kestrum::test::NotingDictionaryBackend::New(2));
        // The registry still holds the previous stores, so it is emptied and filled again from the
        // members just replaced. This has to be done before StartSession, so that the session
        // starts over the new stores.
        StoreRegistry::Clear();
        RegisterStores();
        Game::StartSession();
        ScriptedCloud::Install();
        // Cleared and hooked up after the session's start, so the list begins with the first
        // synchronisation and a test can compare it as a whole.
        HeardEvents::s_Heard.clear();
        HeardEvents::Listen();
        return Game::get_Session();
    }

    // Server copies of the three synchronised stores holding the standing.
    static ScriptedCloud::Copies* CopiesOf(const Standing& standing, DictionaryBackend* second = nullptr)
    {
        // The order is that of the synchronised entries: wallet, progress, extra. The optional
        // second back end takes the progress place, so a test can put its own kind of copy there.
        auto* copies = ScriptedCloud::Copies::New();
        copies->Add(DictionaryBackend::New(Entries::New()));
        copies->Add(second != nullptr ? second : DictionaryBackend::New(Entries::New()));
        copies->Add(DictionaryBackend::New(Entries::New()));
        PlayerProgress* theirs = PlayerProgress::New(
            KeyValueStore::New(copies->get_Item(0)), KeyValueStore::New(copies->get_Item(1)),
            KeyValueStore::New(copies->get_Item(2)), KeyValueStore::New(DictionaryBackend::New(Entries::New())), true);
        // Filled and written through a real progress, so the copies use the same keys and formats
        // as a device's save. The fourth store is a throwaway and is not among the returned
        // copies.
        Fill(theirs, standing);
        theirs->WriteAll();
        return copies;
    }

    // The standing the three stores hold, read back as a progress of its own.
    static Standing Read(KeyValueStore* wallet, KeyValueStore* progress, KeyValueStore* extra)
    {
        // The fourth store is new and empty, so the result depends on the three given stores
        // alone.
        PlayerProgress* read = PlayerProgress::CreatePassive(
            wallet, progress, extra, KeyValueStore::New(DictionaryBackend::New(Entries::New())));
        return Standing{read->get_KeyedCounts()->GetOrDefault(0), read->get_StageProgress()->currentStage,
                        HeroRoster::SumLevels(read->get_Heroes()), read->get_Wallet()->get_Coins()->get_Amount()};
    }
    // Reads whatever back ends the script holds now, including ones a test has swapped in, and
    // needs all three present. As the sync writes the winner into these same objects, calling it
    // afterwards shows what the server would receive.
    static Standing ReadCopies()
    {
        return Read(KeyValueStore::New(ScriptedCloud::s_Copies->get_Item(0)),
                    KeyValueStore::New(ScriptedCloud::s_Copies->get_Item(1)),
                    KeyValueStore::New(ScriptedCloud::s_Copies->get_Item(2)));
    }
    Standing ReadLocal()
    {
        // The stores themselves carry the attached copies; only the device's own back ends are read.
        return Read(KeyValueStore::New(BackendOf(m_WalletStore)), KeyValueStore::New(BackendOf(m_ProgressStore)),
                    KeyValueStore::New(BackendOf(m_ExtraStore)));
    }
    static Standing InMemory(PlayerProgress* progress)
    {
        return Standing{progress->get_KeyedCounts()->GetOrDefault(0), progress->get_StageProgress()->currentStage,
                        HeroRoster::SumLevels(progress->get_Heroes()),
                        progress->get_Wallet()->get_Coins()->get_Amount()};
    }

    // The arguments the screen of the scene was last asked to open with, or null.
    template<class Args>
    static Args* Requested(corvane::String* sceneName)
    {
        // Null covers two cases: no entry for the scene, or pending arguments of another type,
        // which the cast turns into null.
        ScreenEntry* entry = ScreenLoader::GetEntry(sceneName, false);
        return entry != nullptr ? dynamic_cast<Args*>(entry->pendingArgs) : nullptr;
    }
    static SyncMessageScreen::Args* Notice()
    {
        return Requested<SyncMessageScreen::Args>(SyncMessageScreen::get_StaticSceneName());
    }

    // Each call makes a new settings object. StartFresh does not remove it, so a test that varies
    // the switch calls this for every case; TearDown clears the instance.
    void UseSettings(bool overrideSwitch)
    {
        auto* host = KestrumEngine::GameObject::New(corvane::String::New("Settings"));
        AppSettings::s_Instance = host->AddComponent<AppSettings>();
        AppSettings::s_Instance->data =
            static_cast<AppSettingsData*>(corvane::NewObject(corvane::ClassOf<AppSettingsData>()));
        AppSettings::s_Instance->data->syncOverrideSwitch = overrideSwitch;
    }

    // The scene loads count every screen as built, so a notice's open is kept as a request.
    kestrum::test::NotedSceneLoads m_SceneLoads;
};

bool Same(const Standing& a, const Standing& b)
{
    // Coins are compared exactly. The standings in these tests use whole numbers, which a double
    // holds without rounding.
    return a.resets == b.resets && a.stage == b.stage && a.levels == b.levels && a.coins == b.coins;
}

std::string Show(const Standing& s)
{
    return std::to_string(s.resets) + "/" + std::to_string(s.stage) + "/" + std::to_string(s.levels) + "/" +
           std::to_string(s.coins);
}

// Each case fills the local progress with 1 reset, stage 10 and 500 coins, scripts a server copy
// and runs one whole synchronisation. Resets decide first, then the stage, then the coins: a copy
// with 0 resets loses despite stage 12 and nine million coins, while one with 2 resets wins with
// stage 1 and a single coin. A full tie keeps the local side.
TEST_F(GameSessionSyncTest, TheConflictTableDecidesTheWinnerWhichBothCopiesThenHold)
{
    // The stand-in heroes carry no definition, so their levels are not stored: the hero-level step
    // of the comparison is shown by the progress's own comparison tests.
    const Standing local{1, 10, 0, 500.0};
    const struct
    {
        const char* what;
        Standing remote;
        bool restoreMarker;
        bool overrideSwitch;
        bool emptySecond;
        bool downloadWins;
    } cases[] = {
        {"behind by resets", {0, 12, 0, 9e6}, false, false, false, false},
        {"equal", local, false, false, false, false},
        {"ahead by resets", {2, 1, 0, 1.0}, false, false, false, true},
        {"equal resets, ahead by stage", {1, 11, 0, 1.0}, false, false, false, true},
        {"equal resets and stage, behind by coins", {1, 10, 0, 499.0}, false, false, false, false},
        {"equal resets and stage, ahead by coins", {1, 10, 0, 501.0}, false, false, false, true},
        {"behind, but marked for restore", {1, 3, 0, 3.0}, true, false, false, true},
        {"behind, but the override switch is on", {1, 4, 0, 4.0}, false, true, false, true},
        {"ahead, but the second copy is empty", {5, 12, 0, 50.0}, false, false, true, false},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.what);
        GameSession* session = StartFresh();
        UseSettings(test.overrideSwitch);
        Fill(session->get_Progress(), local);
        ScriptedCloud::s_Copies = CopiesOf(test.remote);
        // Swapped in after the copies were filled, so the server still has 5 resets' worth of data
        // in the other places. One empty copy is enough for the local side to win, and the winner
        // is then written into the empty one too.
        if (test.emptySecond)
            ScriptedCloud::s_Copies->set_Item(1, DictionaryBackend::New(Entries::New()));
        // The marker lives in the second copy, the one for the progress store, and makes the
        // download win although stage 3 is behind the local stage 10.
        if (test.restoreMarker)
            ScriptedCloud::s_Copies->get_Item(1)->SetString(corvane::String::New(GameSession::kConflictMarkerKey),
                                                            corvane::String::New(GameSession::kMarkerRestore));
        // Taken before the sync so that the check below is on the increase, which must be exactly
        // one whichever side wins.
        const int32_t resolvedBefore =
            session->get_Progress()->get_KeyedCounts()->GetOrDefault(GameSession::kResolvedSyncCount);

        session->StartSync(false);

        const Standing winner = test.downloadWins ? test.remote : local;
        // Memory, device and server copy are checked one by one, because a winner could reach the
        // models without being saved, or be saved without being sent back.
        EXPECT_TRUE(Same(InMemory(session->get_Progress()), winner)) << Show(InMemory(session->get_Progress()));
        EXPECT_TRUE(Same(ReadLocal(), winner)) << "the device saved " << Show(ReadLocal());
        EXPECT_TRUE(Same(ReadCopies(), winner)) << "the server copy holds " << Show(ReadCopies());
        EXPECT_FALSE(CloudStoreSync::get_UploadPaused());
        EXPECT_EQ(CloudStoreSync::get_State(), CloudSyncState::Succeeded);
        EXPECT_EQ(session->get_Progress()->get_KeyedCounts()->GetOrDefault(GameSession::kResolvedSyncCount),
                  resolvedBefore + 1);
        EXPECT_EQ(RestoredPopup() != nullptr, test.downloadWins)
            << "without a sign-in running the restored popup opens at once, and only for a download that wins";
        EXPECT_EQ(Notice(), nullptr);
        if (test.restoreMarker)
        {
            // Read with null as the fallback, so a marker that was removed fails the assertion
            // instead of passing for one that was set back.
            corvane::String* marker = ScriptedCloud::s_Copies->get_Item(1)->GetString(
                corvane::String::New(GameSession::kConflictMarkerKey), nullptr);
            ASSERT_NE(marker, nullptr);
            EXPECT_EQ(marker->ToUtf8(), GameSession::kMarkerDefault) << "the marker is set back";
        }
        EXPECT_EQ(HeardEvents::s_Heard, (std::vector<std::string>{"finished true 2", "started false"}))
            << "the stand-in finishes inside the start, before the start is announced";
    }
}

TEST_F(GameSessionSyncTest, TheRestoredPopupWaitsOnlyWhileASignInRunsAndItsCloseClearsTheLocks)
{
    GameSession* session = StartFresh();
    Fill(session->get_Progress(), {0, 2, 0, 1.0});
    ScriptedCloud::s_Copies = CopiesOf({1, 9, 0, 9.0});
    // Started after StartFresh, which resets Game Center, and before the sync, so the sign-in is
    // already running when the popup is due.
    kestrum::test::StartUnansweredGameCenterSignIn();
    ASSERT_TRUE(GameCenterService::get_IsAuthenticating());

    session->StartSync(false);
    EXPECT_EQ(InMemory(session->get_Progress()).stage, 9) << "the models are reloaded at once";
    m_Loop->RunFrames(11);
    EXPECT_EQ(RestoredPopup(), nullptr) << "2.75 s of a running sign-in: still waiting";
    // A frame lasts 0.25 s here: eleven make 2.75 s, still short of the 3 s limit, and two more
    // make 3.25 s, just past it.
    m_Loop->RunFrames(2);
    SceneLoadCompleted* popup = RestoredPopup();
    ASSERT_NE(popup, nullptr) << "after the 3 s the popup comes although the sign-in still runs";

    GameplayLocks* locks = session->get_Progress()->get_GameplayLocks();
    // A lock is taken first so that its release can be seen; without it the check below would hold
    // whatever the callback did.
    locks->Acquire(corvane::String::New("sync"));
    HeardEvents::s_Heard.clear();
    popup->Invoke(false);
    EXPECT_FALSE(locks->get_IsLocked()) << "the scene's coming up, whatever the result, clears the locks";
    EXPECT_EQ(HeardEvents::s_Heard, std::vector<std::string>{"gameplay reset"});

    // A sign-in that ends before the delay lets the popup come in the next frame.
    session = StartFresh();
    // The new local progress is left unfilled with no resets, so the copy with 1 reset wins and a
    // popup is due again.
    ScriptedCloud::s_Copies = CopiesOf({1, 9, 0, 9.0});
    kestrum::test::StartUnansweredGameCenterSignIn();
    session->StartSync(false);
    // Two frames are 0.5 s and the one after the sign-in ends makes 0.75 s, far from the 3 s
    // limit, so the popup can only be due to the sign-in having ended.
    m_Loop->RunFrames(2);
    EXPECT_EQ(RestoredPopup(), nullptr);
    GameCenterService::OnAuthenticated(true);
    m_Loop->RunFrames(1);
    EXPECT_NE(RestoredPopup(), nullptr);
}

// The server copy has 0 resets against 3 local ones and would lose an ordinary comparison. A final
// stage of 12 therefore means the local side was kept, 2 that the copy was taken over, and 1 that
// both sides were wiped to the starting stage.
TEST_F(GameSessionSyncTest, TheOverrideWipesTheLocalProgressOnlyWhenTheSwitchAndTheAccountFlagAreBothSet)
{
    const struct
    {
        bool overrideSwitch;
        bool debugAccount;
        bool wiped;
    } cases[] = {{false, false, false}, {false, true, false}, {true, false, false}, {true, true, true}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(std::string("switch ") + (test.overrideSwitch ? "on" : "off") + ", debug account " +
                     (test.debugAccount ? "yes" : "no"));
        GameSession* session = StartFresh();
        UseSettings(test.overrideSwitch);
        // Set after StartFresh, because the wipe there clears the account record.
        AccountRecord::s_Instance = static_cast<AccountRecord*>(corvane::NewObject(corvane::ClassOf<AccountRecord>()));
        AccountRecord::s_Instance->debugAccount = test.debugAccount;
        Fill(session->get_Progress(), {3, 12, 0, 3.0});
        ScriptedCloud::s_Copies = CopiesOf({0, 2, 0, 2.0});
        // Emptied right before the sync, so saves from starting and filling the session are not
        // counted.
        kestrum::test::NotingDictionaryBackend::s_Saves.clear();
        session->StartSync(false);
        int progressSaves = 0;
        // Back end 1 belongs to the progress store, so the loop counts saves of that store and
        // passes over the wallet and the extra one.
        for (const auto& save : kestrum::test::NotingDictionaryBackend::s_Saves)
            progressSaves += save.backend == 1 ? 1 : 0;
        EXPECT_EQ(progressSaves, test.wiped ? 2 : 1) << "the wipe saves the stores once more before the take-over";
        // The switch alone takes the server's copy over; with the debug account the wipe also
        // reached the attached server copy, so both start over.
        EXPECT_EQ(InMemory(session->get_Progress()).stage, test.wiped ? 1 : test.overrideSwitch ? 2 : 12);
        EXPECT_EQ(ReadCopies().stage, test.wiped ? 1 : test.overrideSwitch ? 2 : 12);
    }
}

TEST_F(GameSessionSyncTest, AModelThatFailsToReloadLeavesTheLocalDataAndPausesTheUploads)
{
    GameSession* session = StartFresh();
    const Standing local{0, 7, 0, 70.0};
    Fill(session->get_Progress(), local);
    // Saved before the sync so that the device holds the same standing as the memory; otherwise
    // the later read of the stores would have nothing to compare with.
    session->SaveAll();
    BreakingCopy* broken = BreakingCopy::New();
    // With 4 resets against 0 the copy wins the comparison, which is needed to reach the reload at
    // all. It is filled here, before the Loaded event is hooked, so building it cannot arm it.
    ScriptedCloud::s_Copies = CopiesOf({4, 11, 0, 40.0}, broken);
    // The comparison reads the copies first; the reload after it is what breaks.
    PlayerProgress::Loaded = static_cast<ProgressLoaded*>(System::MulticastDelegate::New(
        corvane::ClassOf<ProgressLoaded>(), broken, *corvane::ClassOf<BreakingCopy>().FindMethod("Arm", 1)));

    session->StartSync(false);

    EXPECT_GT(ErrorsContaining(GameSession::kApplyFailed), 0);
    EXPECT_TRUE(Same(InMemory(session->get_Progress()), local)) << Show(InMemory(session->get_Progress()));
    EXPECT_TRUE(Same(ReadLocal(), local)) << "nothing was saved over the device's data: " << Show(ReadLocal());
    EXPECT_TRUE(CloudStoreSync::get_UploadPaused());
    for (CloudSyncEntry* entry : *CloudStoreSync::get_Entries())
    {
        EXPECT_TRUE(entry->get_Paused());
        // The one back end left is the device's own; an attached server copy would make it two.
        EXPECT_EQ(entry->get_Store()->get_Backends()->get_Count(), 1) << "the copy is detached";
    }
    EXPECT_EQ(RestoredPopup(), nullptr);
    SyncMessageScreen::Args* notice = Notice();
    ASSERT_NE(notice, nullptr) << "the failure notice, at once without a sign-in";
    // Second mode without a retry sets this notice apart from the one for a failed download, where
    // secondMode is false.
    EXPECT_TRUE(notice->secondMode);
    EXPECT_FALSE(notice->retryAllowed);
    EXPECT_EQ(notice->message->ToUtf8(), "");
}

// The server copies have 9 resets and would win if they were looked at, so a stage still at 5
// shows that a failed sync applies nothing. Equal error texts are shown once and different ones
// are joined by a line break; an aborted sync shows none of the texts its entries hold.
TEST_F(GameSessionSyncTest, FailedSyncsShowTheirNoticeAndReportTheirState)
{
    const struct
    {
        const char* what;
        CloudSyncState outcome;
        std::vector<std::string> errors;
        bool afterLogin;
        const char* message;
        const char* finished;
    } cases[] = {
        {"a server error", CloudSyncState::Failed, {"HTTP 500", "HTTP 500", ""}, false, "HTTP 500", "finished false 3"},
        {"two distinct errors",
         CloudSyncState::Failed,
         {"", "malformed JSON", "HTTP 500"},
         false,
         "malformed JSON\nHTTP 500",
         "finished false 3"},
        {"aborted", CloudSyncState::Aborted, {"ignored"}, false, "", "finished false 4"},
        {"a server error after a login", CloudSyncState::Failed, {"HTTP 500"}, true, "HTTP 500", "finished false 3"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.what);
        GameSession* session = StartFresh();
        Fill(session->get_Progress(), {0, 5, 0, 5.0});
        // Puts stage 5 on the device, so the later read of the stores can tell an untouched save
        // from an overwritten one.
        session->SaveAll();
        ScriptedCloud::s_Copies = CopiesOf({9, 9, 0, 9.0});
        ScriptedCloud::s_Errors = test.errors;
        ScriptedCloud::s_Outcome = test.outcome;
        if (test.afterLogin)
            session->StartSyncAfterLogin();
        else
            session->StartSync(false);
        // The first event is the finish, as the scripted download ends inside the start; the
        // start's own announcement follows it.
        EXPECT_EQ(HeardEvents::s_Heard.front(), test.finished);
        SyncMessageScreen::Args* notice = Notice();
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->message->ToUtf8(), test.message);
        EXPECT_FALSE(notice->secondMode);
        EXPECT_EQ(notice->retryAllowed, !test.afterLogin) << "no retry is offered after a login's sync";
        EXPECT_EQ(InMemory(session->get_Progress()).stage, 5) << "the local progress is untouched";
        EXPECT_EQ(ReadLocal().stage, 5);
        // An abort is also logged as an error, which is checked for this outcome alone.
        if (test.outcome == CloudSyncState::Aborted)
        {
            EXPECT_GT(ErrorsContaining(GameSession::kSyncAborted), 0);
        }
    }
}

TEST_F(GameSessionSyncTest, TheRetryOfANoticeStartsTheSyncAgain)
{
    GameSession* session = StartFresh();
    ScriptedCloud::s_Outcome = CloudSyncState::Failed;
    ScriptedCloud::s_Errors = {"HTTP 500"};
    session->StartSync(false);
    SyncMessageScreen::Args* notice = Notice();
    ASSERT_NE(notice, nullptr);
    ASSERT_NE(notice->retry, nullptr);
    // The script is unchanged, so the second run fails as well: the count of downloads reaches 2
    // and the same pair of events is heard twice.
    notice->retry->Invoke();
    EXPECT_EQ(ScriptedCloud::s_Downloads, 2);
    EXPECT_EQ(HeardEvents::s_Heard,
              (std::vector<std::string>{"finished false 3", "started false", "finished false 3", "started false"}));
}

TEST_F(GameSessionSyncTest, ASyncStartedWhileOneRunsIsRefusedButStillAnnounced)
{
    GameSession* session = StartFresh();
    // Leaves the first sync running, so the second start meets it. One download shows that the
    // second was refused, while the two announcements carry each call's own flag, true and then
    // false.
    ScriptedCloud::s_Finishes = false;
    session->StartSync(true);
    session->StartSync(false);
    EXPECT_EQ(ScriptedCloud::s_Downloads, 1);
    EXPECT_EQ(HeardEvents::s_Heard, (std::vector<std::string>{"started true", "started false"}));
    EXPECT_GT(EntriesContaining(CloudStoreSync::kRefusedRunning), 0);
}

TEST_F(GameSessionSyncTest, ASuccessWithoutEveryCopyKeepsTheLocalData)
{
    GameSession* session = StartFresh();
    Fill(session->get_Progress(), {0, 6, 0, 6.0});
    ScriptedCloud::s_Copies = CopiesOf({9, 9, 0, 9.0});
    // The third entry gets no download, yet the scripted state is still Succeeded. The copy's 9
    // resets would beat the local 0, so stage 6 shows that an incomplete set is not compared at
    // all.
    ScriptedCloud::s_Copies->set_Item(2, nullptr);
    session->StartSync(false);
    EXPECT_GT(ErrorsContaining(GameSession::kMissingDownloads), 0);
    EXPECT_EQ(InMemory(session->get_Progress()).stage, 6);
    EXPECT_EQ(RestoredPopup(), nullptr);
    // The finish reports the state of the download and not whether its data was used, so it is a
    // success here too.
    EXPECT_EQ(HeardEvents::s_Heard.front(), "finished true 2");
}

TEST_F(GameSessionSyncTest, ALoginStartsASyncAndComingBackLetsASucceededOneRunAgain)
{
    GameSession* session = StartFresh();
    Fill(session->get_Progress(), {1, 6, 0, 6.0});
    ScriptedCloud::s_Copies = CopiesOf({0, 1, 0, 1.0});
    // ForgetTheGame set this event to null and the session's start attached its handler, so the
    // call needs a started session.
    LoginFlow::LoginCompleted->Invoke();
    EXPECT_TRUE(session->syncAfterLogin);
    EXPECT_EQ(CloudStoreSync::get_State(), CloudSyncState::Succeeded);
    session->OnActivated(false);
    EXPECT_EQ(CloudStoreSync::get_State(), CloudSyncState::Succeeded) << "the first start touches no sync";
    // Coming back turns the finished sync into an aborted one, and the start below is then let
    // through: one download from the login and one from here make 2.
    session->OnActivated(true);
    EXPECT_EQ(CloudStoreSync::get_State(), CloudSyncState::Aborted);
    session->StartSync(false);
    EXPECT_EQ(ScriptedCloud::s_Downloads, 2);
}

// Hears which stores the downloaded copies were handed for.
class HeardDownloads : public corvane::Object
{
    CORVANE_CLASS(HeardDownloads, corvane::Object)

public:
    // Notes the store of each entry in the order given, so a test can check both which entries
    // came and their order.
    static void Ready(corvane::Array<CloudSyncEntry*>* entries)
    {
        for (int32_t i = 0; i < entries->get_Length(); ++i)
            s_Stores.push_back((*entries)[i]->get_Store());
    }
    // The fixture does not clear this list; a test using it empties it first.
    static inline std::vector<KeyValueStore*> s_Stores;
};

TEST_F(GameSessionSyncTest, TheCopiesAreHandedOnAndASaveWithUploadsPausedKeepsThePauseAsItWas)
{
    GameSession* session = StartFresh();
    ScriptedCloud::s_Copies = CopiesOf({0, 2, 0, 2.0});
    // With no copy for the second store, the wallet and the extra store are the ones to be handed
    // on.
    ScriptedCloud::s_Copies->set_Item(1, nullptr);
    // The sync is left running, so the copies have arrived but no conflict has been resolved when
    // they are asked for.
    ScriptedCloud::s_Finishes = false;
    session->StartSync(false);
    HeardDownloads::s_Stores.clear();
    session->DownloadAll(static_cast<CloudDownloadsReady*>(System::MulticastDelegate::New(
        corvane::ClassOf<CloudDownloadsReady>(), nullptr, *corvane::ClassOf<HeardDownloads>().FindMethod("Ready", 1))));
    EXPECT_EQ(HeardDownloads::s_Stores, (std::vector<KeyValueStore*>{m_WalletStore, m_ExtraStore}))
        << "only the stores whose copy came";

    kestrum::test::NotingDictionaryBackend::s_Saves.clear();
    // Set to a known value first, so the check after the save shows that the pause used during it
    // was taken back.
    CloudStoreSync::set_UploadPaused(false);
    session->SaveWithUploadPaused();
    EXPECT_FALSE(CloudStoreSync::get_UploadPaused());
    // Proves that the save took place; an untouched pause alone would also be seen if nothing had
    // been written.
    EXPECT_FALSE(kestrum::test::NotingDictionaryBackend::s_Saves.empty());
}
}

// These definitions make the classes known to the runtime. FindMethod searches by name and
// argument count, so each method a test hooks to a delegate must be listed here, and a renamed one
// has to change both here and in the text passed to FindMethod.
CORVANE_DEFINE_CLASS(game_session_sync_tests::BreakingCopy, GameAssembly, "Tests", "BreakingCopy",
                     corvane::kClassPublic, CORVANE_FIELD(armed, corvane::kFieldPrivate), CORVANE_METHOD(Arm))
CORVANE_DEFINE_CLASS(game_session_sync_tests::ScriptedCloud, GameAssembly, "Tests", "ScriptedCloud",
                     corvane::kClassPublic, CORVANE_STATIC_FIELD(s_Copies, corvane::kFieldPrivate),
                     CORVANE_METHOD(Download))
CORVANE_DEFINE_CLASS(game_session_sync_tests::HeardDownloads, GameAssembly, "Tests", "HeardDownloads",
                     corvane::kClassPublic, CORVANE_METHOD(Ready))
CORVANE_DEFINE_CLASS(game_session_sync_tests::HeardEvents, GameAssembly, "Tests", "HeardEvents", corvane::kClassPublic,
                     CORVANE_METHOD(Started), CORVANE_METHOD(Finished), CORVANE_METHOD(Reset))

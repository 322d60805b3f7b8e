// The session's synchronisation end to end: the real download and uploads of the three stores
// through the backend client and its HTTP transport, against the local test backend on the
// loopback address.

#include "Game/Base/SaveData/DictionaryBackend.h"
#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/HttpTransport.h"
#include "Game/Model/Backend/ServerStoreApi.h"
#include "Game/Model/Backend/ServerSyncedBackend.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/SceneFlow/CloudStoreSyncDownload.h"
#include "Game/Model/SceneFlow/CloudSyncEntry.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Screens/ScreenEntry.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Views/SceneFlow/SyncMessageScreen.h"
#include "Game/Views/Stats/AppSettings.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Backend/TestBackend.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Game/Model/Backend/BackendTestSupport.h"
#include "Tests/Game/Views/Scenes/Session/GameSessionFixture.h"
#include "Tests/Support/ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace game_session_cloud_round_trip_tests
{
using testbackend::ScriptedAnswer;
using testbackend::TestBackend;

// Resets, stage and coins: what decides which progress is ahead.
struct CloudStanding
{
    int32_t resets;
    int32_t stage;
    double coins;
};

void FillCloudStanding(PlayerProgress* progress, const CloudStanding& standing)
{
    // Counts up from the present value, so it can raise the number of resets but never lower it.
    for (int32_t i = progress->get_KeyedCounts()->GetOrDefault(0); i < standing.resets; ++i)
        progress->get_KeyedCounts()->CountUp(0);
    progress->get_StageProgress()->currentStage = standing.stage;
    Currency* coins = progress->get_Wallet()->get_Coins();
    // Adds only the difference: with 200 coins present and 500 wanted, it adds 300.
    coins->Add(standing.coins - coins->get_Amount());
}

// Gives resets, stage and coins as one text such as "1/10/500", so a single comparison covers all
// three and a failure shows them together. Fractions of a coin are cut off.
std::string ShowCloudStanding(PlayerProgress* progress)
{
    return std::to_string(progress->get_KeyedCounts()->GetOrDefault(0)) + "/" +
           std::to_string(progress->get_StageProgress()->currentStage) + "/" +
           std::to_string(static_cast<int64_t>(progress->get_Wallet()->get_Coins()->get_Amount()));
}

class GameSessionCloudRoundTripTest : public kestrum::test::GameSessionFixture
{
protected:
    void SetUp() override
    {
        // The scene list and loader in force before the base set-up are put back after it, so the
        // tests run with these whatever the base set-up installs.
        SceneBuildList* testList = GetSceneBuildList();
        SceneLoader* testLoader = GetSceneLoader();
        GameSessionFixture::SetUp();
        SetSceneBuildList(testList);
        SetSceneLoader(testLoader);
        // A failure here ends SetUp and keeps the test body from running; TearDown still runs.
        ASSERT_TRUE(m_Backend.IsRunning()) << m_Backend.Error();
        auto* host = KestrumEngine::GameObject::New(corvane::String::New("Settings"));
        AppSettings::s_Instance = host->AddComponent<AppSettings>();
        AppSettingsData* data = static_cast<AppSettingsData*>(corvane::NewObject(corvane::ClassOf<AppSettingsData>()));
        // The address comes from the running backend, and the application id and signing value
        // must equal those given to m_Backend below, so that client and server agree.
        data->backendBaseAddress = corvane::String::New(m_Backend.BaseAddress().c_str());
        data->backendApplicationId = corvane::String::New("app-7");
        data->backendSigningValue = corvane::String::New("shared-signing-value");
        data->backendTimeoutSeconds = 5.0f;
        AppSettings::s_Instance->data = data;
        // The account record outlives a single test, so a login made by an earlier one is cleared
        // before the real transport is put in place.
        AccountRecord::ResetForNewSession();
        BackendClient::set_Transport(HttpTransport::New());
        ScreenLoader::entries = nullptr;
    }
    void TearDown() override
    {
        BackendClient::set_Transport(nullptr);
        AccountRecord::ResetForNewSession();
        AppSettings::s_Instance = nullptr;
        ScreenLoader::entries = nullptr;
        // The screen loader's state is static. Requests or open screens left here would show up in
        // the next test, for example as a notice that it never caused.
        ScreenLoader::pendingRequests = nullptr;
        ScreenLoader::openScreens = nullptr;
        ScreenLoader::subscribed = false;
        SessionClock::LateTicked = nullptr;
        GameSessionFixture::TearDown();
    }
    // Runs frames until `done` holds. The pause of 5 milliseconds gives the HTTP exchange real
    // time to finish instead of using up the 1000 frames at once. Callers assert on the result,
    // because later checks would otherwise read an unfinished state.
    bool WaitUntil(const std::function<bool()>& done)
    {
        return RunFramesUntil(done, 1000, [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
    }
    // Logs in against the test backend and waits for the answer. The account id that Account reads
    // comes from this login. A failed assertion leaves only this helper, and the test goes on.
    void LogIn()
    {
        auto* recorder = BackendFixtures::ResponseRecorder::New();
        AccountRecord::get_Instance()->Login(recorder->Callback(), corvane::String::New("player-1"));
        ASSERT_TRUE(WaitUntil([&] { return recorder->Count() > 0; }));
        ASSERT_EQ(recorder->At(0)->StatusCode, 200);
    }
    // Returns as soon as the sync is no longer running, whether it succeeded or failed, so the
    // test must check the state itself. Uploads may still be under way then; UploadsDone covers
    // those.
    void SyncAndWait(GameSession* session)
    {
        session->StartSync(false);
        ASSERT_TRUE(WaitUntil([] { return CloudStoreSync::get_State() != CloudSyncState::Running; }));
    }
    // Whether every store's copy was uploaded and no upload is under way any more (the running
    // game may have noted new changes since).
    bool UploadsDone()
    {
        for (CloudSyncEntry* entry : *CloudStoreSync::get_Entries())
        {
            // An entry with no downloaded copy, or with a copy of another type, gives null here
            // and counts as not done.
            auto* copy = dynamic_cast<ServerSyncedBackend*>(entry->get_Downloaded());
            if (copy == nullptr || copy->Busy)
                return false;
        }
        return true;
    }
    std::string Account() { return AccountRecord::get_Instance()->get_AccountId()->ToUtf8(); }
    // Reads the arguments waiting for the message screen, so the notice can be checked without the
    // scene being loaded. It is null when the screen was not requested or its arguments are of
    // another type.
    static SyncMessageScreen::Args* Notice()
    {
        ScreenEntry* entry = ScreenLoader::GetEntry(SyncMessageScreen::get_StaticSceneName(), false);
        return entry != nullptr ? dynamic_cast<SyncMessageScreen::Args*>(entry->pendingArgs) : nullptr;
    }

    kestrum::test::NotedSceneLoads m_SceneLoads;
    TestBackend m_Backend{"app-7", "shared-signing-value"};
};

// Another device of the same account uploads the three stores of its own progress.
void UploadFromAnotherDevice(const std::string& account, const CloudStanding& standing,
                             BackendFixtures::ResponseRecorder* recorder)
{
    // One dictionary for each uploaded store, kept apart so that its entries can be handed to the
    // upload.
    DictionaryBackend* copies[] = {DictionaryBackend::New(DictionaryBackend::Entries::New()),
                                   DictionaryBackend::New(DictionaryBackend::Entries::New()),
                                   DictionaryBackend::New(DictionaryBackend::Entries::New())};
    // The copies take the places of the wallet, progress and extra stores, in the same order as
    // `names` below. The fourth store gets a dictionary that is not uploaded.
    PlayerProgress* theirs =
        PlayerProgress::New(KeyValueStore::New(copies[0]), KeyValueStore::New(copies[1]), KeyValueStore::New(copies[2]),
                            KeyValueStore::New(DictionaryBackend::New(DictionaryBackend::Entries::New())), true);
    FillCloudStanding(theirs, standing);
    // Moves the values from the models into the dictionaries; the uploads below read only the
    // dictionaries.
    theirs->WriteAll();
    const char* names[] = {GameSession::kCurrencyStoreName, GameSession::kProgressStoreName,
                           GameSession::kZoneStoreName};
    // The three uploads are started without waiting. They share one recorder, so the caller has to
    // wait for three answers.
    for (int i = 0; i < 3; ++i)
        ServerStoreApi::Upload(corvane::String::New(account.c_str()), corvane::String::New(names[i]),
                               copies[i]->get_Entries(), nullptr, recorder->Callback());
}

TEST_F(GameSessionCloudRoundTripTest, AnotherDevicesNewerUploadWinsOnTheNextForeground)
{
    Game::StartSession();
    GameSession* session = Game::get_Session();
    // Lower than the other device's progress in resets, stage and coins alike, so the later
    // outcome does not hinge on which of them is compared first.
    FillCloudStanding(session->get_Progress(), {1, 10, 500.0});
    session->SaveAll();
    LogIn();

    // The first sync finds nothing on the server: the device's progress stays and goes up.
    SyncAndWait(session);
    ASSERT_EQ(CloudStoreSync::get_State(), CloudSyncState::Succeeded);
    ASSERT_TRUE(WaitUntil([&] { return UploadsDone(); }));
    // Asks the server side directly, which shows that the upload arrived and not merely that the
    // client considers it finished.
    EXPECT_FALSE(m_Backend.StoreRecord(Account(), GameSession::kProgressStoreName).empty());
    EXPECT_EQ(RestoredPopup(), nullptr);
    EXPECT_EQ(ShowCloudStanding(session->get_Progress()), "1/10/500");

    auto* theirs = BackendFixtures::ResponseRecorder::New();
    // Uses the same account id, so these uploads replace the stores that this device has just
    // sent.
    UploadFromAnotherDevice(Account(), {2, 12, 900.0}, theirs);
    ASSERT_TRUE(WaitUntil([&] { return theirs->Count() == 3; }));
    for (int32_t i = 0; i < 3; ++i)
        ASSERT_EQ(theirs->At(i)->StatusCode, 200);

    // Back from the background, the next sync takes the newer progress.
    session->OnPausing(true);
    session->OnActivated(true);
    SyncAndWait(session);
    ASSERT_EQ(CloudStoreSync::get_State(), CloudSyncState::Succeeded);
    EXPECT_EQ(ShowCloudStanding(session->get_Progress()), "2/12/900") << "every model reloaded";
    EXPECT_NE(RestoredPopup(), nullptr) << "no sign-in runs: the popup opens without waiting";
    EXPECT_EQ(Notice(), nullptr);
    EXPECT_FALSE(CloudStoreSync::get_UploadPaused());
}

TEST_F(GameSessionCloudRoundTripTest, AServerErrorLeavesTheLocalProgressAndShowsTheFailureNotice)
{
    Game::StartSession();
    GameSession* session = Game::get_Session();
    FillCloudStanding(session->get_Progress(), {0, 7, 70.0});
    session->SaveAll();
    LogIn();
    // A record that no progress would produce serves as a marker: if it is unchanged at the end,
    // nothing was uploaded over it. It needs the account id and so comes after the login.
    m_Backend.SetStoreRecord(Account(), GameSession::kProgressStoreName, R"({"unrelated":1})");
    // The path names the progress store only. The fetches of the other two stores are not
    // scripted, so one failing store must be enough to fail the whole sync.
    const std::string path = std::string("/") + BackendProtocol::kServiceSegment + "/" +
                             BackendProtocol::kStoreFetchPath + GameSession::kProgressStoreName;
    m_Backend.ScriptAnswer(path, ScriptedAnswer{500, R"({"status":2})", false});

    SyncAndWait(session);
    EXPECT_EQ(CloudStoreSync::get_State(), CloudSyncState::Failed);
    EXPECT_EQ(ShowCloudStanding(session->get_Progress()), "0/7/70");
    SyncMessageScreen::Args* notice = Notice();
    ASSERT_NE(notice, nullptr);
    // Searches for the text within the message, since the message may hold more than that.
    EXPECT_NE(notice->message->ToUtf8().find(CloudStoreSyncDownload::kFetchFailed), std::string::npos)
        << notice->message->ToUtf8();
    EXPECT_EQ(RestoredPopup(), nullptr);
    EXPECT_EQ(m_Backend.StoreRecord(Account(), GameSession::kProgressStoreName), R"({"unrelated":1})")
        << "nothing was uploaded over the server's copy";
}
}

/*
 * Runs the cloud store synchronisation against a real local HTTP backend and checks what reaches
 * the entries, the stores and the server. A test logs in, begins a synchronisation and pumps
 * frames until the state leaves Running; each entry then holds a downloaded copy, which Attach
 * lists in its store so that later saves upload through it. CloudStoreSync keeps its state,
 * entries and count of downloads in flight in statics, so the fixture clears it before and after
 * each test. Failure tests script the backend's answers or end the synchronisation early.
 */
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/HttpTransport.h"
#include "Game/Model/Backend/ServerStoreApi.h"
#include "Game/Model/Backend/ServerSyncedBackend.h"
#include "Game/Model/Backend/StoreSnapshot.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Game/Model/SceneFlow/CloudStoreSync.h"
#include "Game/Model/SceneFlow/CloudStoreSyncDownload.h"
#include "Game/Model/SceneFlow/CloudSyncEntry.h"
#include "Game/Views/Stats/AppSettings.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Backend/TestBackend.h"
#include "Platform/Corvane/String.h"
#include "Tests/Game/Model/Backend/BackendTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

// The synchronisation's download of the three stores from the local test backend: the copies it
// leaves, the upload through an attached copy, pausing, the in-progress marker and failures.

namespace cloud_store_sync_download_tests
{
using BackendFixtures::BackendTest;
using BackendFixtures::ResponseRecorder;
using testbackend::RecordSigning;
using testbackend::ScriptedAnswer;
using testbackend::TestBackend;

class CloudStoreSyncDownloadTest : public BackendTest
{
protected:
    // The base set-up comes first because it provides the settings and stores used here. The
    // running check is an ASSERT, since without a server no address could be set. The stores are
    // registered under the names that CreateStore is then given, and that order fixes the indexes
    // the tests use: Entry(0) is the wallet, Entry(1) the progress and Entry(2) the zones.
    void SetUp() override
    {
        BackendTest::SetUp();
        ASSERT_TRUE(m_Backend.IsRunning()) << m_Backend.Error();
        CloudStoreSync::Clear();
        BackendClient::set_Transport(HttpTransport::New());
        m_Settings->data->backendBaseAddress = Text(m_Backend.BaseAddress());
        m_Settings->data->backendTimeoutSeconds = 5.0f;
        StoreRegistry::Register(Text("cloudWallet"), m_WalletStore);
        StoreRegistry::Register(Text("cloudProgress"), m_ProgressStore);
        StoreRegistry::Register(Text("cloudZones"), m_ExtraStore);
        for (const char* name : {"cloudWallet", "cloudProgress", "cloudZones"})
            CloudStoreSync::CreateStore(Text(name), nullptr);
        CloudStoreSyncDownload::Install();
    }
    void TearDown() override
    {
        CloudStoreSync::Clear();
        BackendTest::TearDown();
    }
    // Answers come from a real server, so frames alone are not enough: the 5 ms sleep lets real
    // time pass between them. With 800 as the frame limit that is about 4 seconds of sleeping
    // before it gives up and returns false.
    bool WaitUntil(const std::function<bool()>& done)
    {
        return RunFramesUntil(done, 800, [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
    }
    // A failed ASSERT leaves only this helper, not the test that called it, so a test goes on
    // after a failed login and reports its own failures too.
    void LogIn()
    {
        ResponseRecorder* recorder = ResponseRecorder::New();
        AccountRecord::get_Instance()->Login(recorder->Callback(), Text("player-1"));
        ASSERT_TRUE(WaitUntil([&] { return recorder->Count() > 0; }));
        ASSERT_EQ(recorder->At(0)->StatusCode, 200);
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value. If the wait
    // runs out, the result is still Running, which matches neither outcome the tests compare with.
    CloudSyncState Synchronise()
    {
        EXPECT_TRUE(CloudStoreSync::Begin(nullptr));
        EXPECT_TRUE(WaitUntil([] { return CloudStoreSync::get_State() != CloudSyncState::Running; }));
        return CloudStoreSync::get_State();
    }
    CloudSyncEntry* Entry(int32_t index) { return CloudStoreSync::get_Entries()->get_Item(index); }
    std::string Account() { return AccountRecord::get_Instance()->get_AccountId()->ToUtf8(); }

    TestBackend m_Backend{"app-7", "shared-signing-value"};
};

TEST_F(CloudStoreSyncDownloadTest, TheDownloadLeavesEveryEntryACopyAndAnAttachedCopyUploadsTheStoresChanges)
{
    LogIn();
    // Only the wallet gets a record on the server, so the same synchronisation covers both a
    // filled copy and empty ones.
    m_Backend.SetStoreRecord(Account(), "cloudWallet", R"({"coins":40,"rate":0.5})");
    ASSERT_EQ(Synchronise(), CloudSyncState::Succeeded);
    for (int32_t i = 0; i < 3; ++i)
        ASSERT_TRUE(Entry(i)->get_HasDownload()) << i;
    EXPECT_FALSE(Entry(0)->get_DownloadEmpty());
    EXPECT_TRUE(Entry(1)->get_DownloadEmpty()) << "no record yet: an empty copy, not a failure";
    IKeyValueBackend* copy = Entry(0)->get_Downloaded();
    EXPECT_EQ(copy->GetInt(Text("coins"), 0), 40);
    EXPECT_FLOAT_EQ(copy->GetFloat(Text("rate"), 0.0f), 0.5f);
    EXPECT_EQ(CloudStoreSync::s_DownloadsInFlight, 0);

    Entry(0)->Attach();
    EXPECT_EQ(m_WalletStore->GetBackend<ServerSyncedBackend>(), copy);
    EXPECT_NE(m_WalletStore->get_ActiveBackend(), copy) << "listed, never active";
    m_WalletStore->SetPrimitive(Text("coins"), 41);
    // The rate is written with the value it already has, so of the two writes only coins, 40 to
    // 41, is a change to upload.
    m_WalletStore->SetPrimitive(Text("rate"), 0.5f);
    m_WalletStore->Save();
    // Saving only starts the upload; the server's record can be compared once the copy is no
    // longer busy.
    ASSERT_TRUE(WaitUntil([&] { return !static_cast<ServerSyncedBackend*>(copy)->Busy; }));
    // The server merges the uploaded key into its record: rate stays at 0.5 although the payload
    // did not carry it.
    EXPECT_EQ(m_Backend.StoreRecord(Account(), "cloudWallet"), R"({"coins":41,"rate":0.5})");
    const auto uploads = m_Backend.Requests();
    EXPECT_EQ(uploads.back().form.at(BackendProtocol::kStorePayloadField), R"({"coins":41})")
        << "only the changed key goes up";

    // Paused uploads only mark the copy; resuming sends once.
    const size_t before = m_Backend.RequestCount();
    CloudStoreSync::set_UploadPaused(true);
    m_WalletStore->SetPrimitive(Text("coins"), 42);
    m_WalletStore->Save();
    m_WalletStore->Save();
    EXPECT_TRUE(static_cast<ServerSyncedBackend*>(copy)->Dirty);
    CloudStoreSync::set_UploadPaused(false);
    ASSERT_TRUE(WaitUntil([&] { return !static_cast<ServerSyncedBackend*>(copy)->Busy; }));
    // Two saves while paused collapse into one request, sent on resuming and carrying the latest
    // value, 42.
    EXPECT_EQ(m_Backend.RequestCount(), before + 1);
    EXPECT_EQ(m_Backend.StoreRecord(Account(), "cloudWallet"), R"({"coins":42,"rate":0.5})");

    // Detached, the copy is paused and out of the store.
    Entry(0)->Detach();
    EXPECT_EQ(m_WalletStore->GetBackend<ServerSyncedBackend>(), nullptr);
    EXPECT_TRUE(static_cast<ServerSyncedBackend*>(copy)->Paused);
}

TEST_F(CloudStoreSyncDownloadTest, ANewDownloadTakesThePlaceOfTheEarlierCopyWithTheUploadPauseAsItIs)
{
    LogIn();
    ASSERT_EQ(Synchronise(), CloudSyncState::Succeeded);
    IKeyValueBackend* first = Entry(0)->get_Downloaded();
    Entry(0)->Attach();
    // The earlier copy stays listed though its entry forgot it (as a second session would leave it).
    Entry(0)->attached = false;
    CloudStoreSync::ResetState();
    CloudStoreSync::set_UploadPaused(true);
    ASSERT_EQ(Synchronise(), CloudSyncState::Succeeded);
    IKeyValueBackend* second = Entry(0)->get_Downloaded();
    ASSERT_NE(first, second);
    Entry(0)->Attach();
    // GetBackend gives back a single match and would hide a leftover, so the list is counted by
    // type: two would mean that the earlier copy was still listed beside the new one.
    int32_t synced = 0;
    for (IKeyValueBackend* backend : *m_WalletStore->get_Backends())
        synced += dynamic_cast<ServerSyncedBackend*>(backend) != nullptr ? 1 : 0;
    EXPECT_EQ(synced, 1);
    EXPECT_EQ(m_WalletStore->GetBackend<ServerSyncedBackend>(), second);
    EXPECT_TRUE(static_cast<ServerSyncedBackend*>(second)->Paused) << "it takes the synchronisation's pause";
}

TEST_F(CloudStoreSyncDownloadTest, FailedOrUnreadableDownloadsFailTheSynchronisationWithTheirErrors)
{
    const struct
    {
        const char* name;
        int status;
        RecordSigning signing;
        const char* error;
    } cases[] = {
        {"a server error", 500, RecordSigning::kHeader, CloudStoreSyncDownload::kFetchFailed},
        {"a wrong signature", 200, RecordSigning::kWrong, CloudStoreSyncDownload::kUnreadable},
        {"a backend error code", 200, RecordSigning::kHeader, CloudStoreSyncDownload::kBackendError},
    };
    // One login serves all three cases. Each case begins a new synchronisation after a failed one,
    // so this also shows that the Failed state does not block the next Begin.
    LogIn();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Backend.SetRecordSigning(c.signing);
        // The scripted answer is tied to the progress store's fetch path alone. One bad download
        // out of three is therefore enough to fail the whole synchronisation. The wrong signature
        // case scripts nothing and relies on how the backend signs its ordinary answer.
        const std::string path = std::string("/") + BackendProtocol::kServiceSegment + "/" +
                                 BackendProtocol::kStoreFetchPath + "cloudProgress";
        if (c.status != 200)
            m_Backend.ScriptAnswer(path, ScriptedAnswer{c.status, R"({"status":2})", false});
        else if (c.error == CloudStoreSyncDownload::kBackendError)
            m_Backend.ScriptAnswer(path, ScriptedAnswer{200, R"({"error_code":12})", false});
        EXPECT_EQ(Synchronise(), CloudSyncState::Failed);
        EXPECT_NE(CloudStoreSync::CollectErrors()->ToUtf8().find(c.error), std::string::npos)
            << CloudStoreSync::CollectErrors()->ToUtf8();
        EXPECT_FALSE(Entry(1)->get_HasDownload());
        EXPECT_EQ(m_WalletStore->GetBackend<ServerSyncedBackend>(), nullptr) << "nothing is attached";
        m_Backend.SetRecordSigning(RecordSigning::kHeader);
    }
}

TEST_F(CloudStoreSyncDownloadTest, WithoutALoginTheSynchronisationFailsAtOnceAndNothingIsAsked)
{
    // Begin returns true even though the synchronisation fails inside the call: the result says
    // that it was accepted, not that it succeeded. No frame runs before the state is read.
    EXPECT_TRUE(CloudStoreSync::Begin(nullptr));
    EXPECT_EQ(CloudStoreSync::get_State(), CloudSyncState::Failed);
    EXPECT_EQ(CloudStoreSync::CollectErrors()->ToUtf8(), CloudStoreSyncDownload::kNotLoggedIn);
    EXPECT_EQ(m_Backend.RequestCount(), 0u);
}

TEST_F(CloudStoreSyncDownloadTest, AnswersOfAnEndedSynchronisationHoldOffTheNextAndAreNotApplied)
{
    LogIn();
    ASSERT_TRUE(CloudStoreSync::Begin(nullptr));
    // Ends the synchronisation while its three requests are still out. Finish does not wait for
    // them, so the state is already Aborted while the in-flight count is above zero, and it is
    // that count which refuses the next Begin.
    CloudStoreSync::Finish(CloudSyncState::Aborted);
    EXPECT_FALSE(CloudStoreSync::Begin(nullptr)) << "its downloads are still out";
    EXPECT_EQ(EntriesContaining(CloudStoreSync::kRefusedInProgress), 1);
    ASSERT_TRUE(WaitUntil([] { return CloudStoreSync::s_DownloadsInFlight == 0; }));
    // One late answer is logged for each of the three stores, and none of them is stored in its
    // entry. With the count back at zero the last synchronisation may start and succeed.
    EXPECT_EQ(EntriesContaining(CloudStoreSyncDownload::kLateAnswer), 3);
    EXPECT_FALSE(Entry(0)->get_HasDownload());
    EXPECT_EQ(Synchronise(), CloudSyncState::Succeeded);
}
}

/*
 * Follows a RemoteSaveDownload from Send, through the request and its answer, to the values a
 * RemotePlayerSession then reports. The fixture writes the other player's data through the game's
 * own models into a dictionary, and Answer turns that dictionary into the backend's reply, so keys
 * and formats are those the models write. Most tests answer by hand through the fixture's
 * transport, under a clock that stands still until it is set; the last one uses HTTP and a local
 * backend instead. LoadOutcomes records what the callback reports, which shows both the result and
 * how often it was called.
 */
#include "Game/Base/Json/DictListJson.h"
#include "Game/Base/SaveData/DictionaryBackend.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/BackendProfile.h"
#include "Game/Model/Backend/BackendResponse.h"
#include "Game/Model/Backend/HttpTransport.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Progress/ZoneBestTimes.h"
#include "Game/Model/Scenes/Session/RemotePlayerSession.h"
#include "Game/Model/Scenes/Session/RemoteProgress.h"
#include "Game/Model/Scenes/Session/RemoteSaveDownload.h"
#include "Game/Model/Screens/PurchaseStateModel.h"
#include "Game/Views/Stats/AppSettings.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Backend/TestBackend.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Clock.h"
#include "Tests/Game/Model/Backend/BackendTestSupport.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

// Another player's saved data fetched from the backend: what is asked, what of the answer the
// private copy may read, and how often it is asked.

using BackendFixtures::BackendTest;
using System::DateTime;

namespace remote_save_download_tests
{
// Notes every outcome a download reports.
class LoadOutcomes : public corvane::Object
{
    CORVANE_CLASS(LoadOutcomes, corvane::Object)

    static LoadOutcomes* New()
    {
        return static_cast<LoadOutcomes*>(corvane::NewObject(corvane::ClassOf<LoadOutcomes>()));
    }
    RemoteSaveLoaded* Callback()
    {
        // The handler is looked up by name and by its two parameters. Renaming Heard or changing
        // its parameters means changing this line too, and the CORVANE_METHOD entry at the end has
        // to keep listing it.
        return static_cast<RemoteSaveLoaded*>(System::MulticastDelegate::New(
            corvane::ClassOf<RemoteSaveLoaded>(), this, *corvane::ClassOf<LoadOutcomes>().FindMethod("Heard", 2)));
    }
    void Heard(RemotePlayerSession* session, bool loaded)
    {
        lastSession = session;
        // Letters are appended and not replaced, so a test that expects "T" also checks that the
        // callback ran exactly once. The text starts as null, which Concat treats as empty.
        heard = corvane::String::Concat(heard, corvane::String::New(loaded ? "T" : "F"));
    }
    // One letter per outcome, in order: T when a download was read, F when not.
    std::string Outcomes() { return heard != nullptr ? heard->ToUtf8() : ""; }

    corvane::String* heard = nullptr;
    RemotePlayerSession* lastSession = nullptr;
};

// The other player ("p-7") reached stage 40, has best times in zones 0 to 2 and a timed purchase
// running for an hour; their saved data is written by their own models. The player is signed in
// as "acc-1".
class RemoteSaveDownloadTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // Time is pinned before anything below is written, so the purchase that ends an hour after
        // m_Now is still running when the session is asked about it.
        corvane::SetClockForTests(m_Now.get_Ticks());
        m_GameData = std::make_unique<kestrum::test::InstalledGameData>(80);
        AccountRecord::get_Instance()->accountId = Text("acc-1");
        // The store writes into this dictionary, and Answer serializes its entries, so whatever
        // the models save below is what the backend appears to send.
        m_Theirs = DictionaryBackend::New(DictionaryBackend::Entries::New());
        KeyValueStore* store = KeyValueStore::New(m_Theirs);
        StageProgressModel* stage = StageProgressModel::New(store, true);
        stage->highestStage = 40;
        stage->currentStage = 40;
        stage->Write();
        ZoneBestTimes* times = ZoneBestTimes::New(store, true);
        for (int32_t zone = 0; zone < 3; ++zone)
        {
            ZoneTimeRecord* record = ZoneTimeRecord::New();
            record->bestTime = 3.0f;
            // The counts are 7, 8 and 9 for zones 0, 1 and 2, so records that swapped zones would
            // be noticed.
            record->highest = 7 + zone;
            // Unlike the stage above, no Write follows: Set has to bring the record into the store
            // by itself for the answer to hold it.
            times->records->Set(static_cast<ZoneId>(zone), record);
        }
        store->Set<DateTime>(PurchaseStateModel::KeyOf(SessionBase::kTimedPurchaseId), m_Now.AddHours(1));
        m_Session = RemotePlayerSession::New(BackendProfile::New(Text("p-7"), Text("Ada")));
        m_Download = RemoteSaveDownload::New(m_Session);
    }
    void TearDown() override
    {
        corvane::ClearClockForTests();
        m_GameData.reset();
        BackendTest::TearDown();
    }
    // A done answer holding the entries as they are, plus the extra members (JSON, each with its
    // leading comma).
    std::string Answer(const std::string& extra = "")
    {
        std::string saves = DictListJson::Serialize(m_Theirs->get_Entries())->ToUtf8();
        // Inserts just before the closing brace: {"a":1} with ,"b":2 becomes {"a":1,"b":2}. The
        // leading comma is valid only because the saved entries are never empty here.
        saves.insert(saves.size() - 1, extra);
        return R"({"status":100,"saves":)" + saves + "}";
    }

    const DateTime m_Now = DateTime::Create(2026, 12, 19, 12, 0, 0, 0, DateTime::kUtc);
    std::unique_ptr<kestrum::test::InstalledGameData> m_GameData;
    DictionaryBackend* m_Theirs = nullptr;
    RemotePlayerSession* m_Session = nullptr;
    RemoteSaveDownload* m_Download = nullptr;
};

TEST_F(RemoteSaveDownloadTest, TheSavedKeysOfThatPlayerAreAskedForAndReadIntoTheCopy)
{
    LoadOutcomes* outcomes = LoadOutcomes::New();
    ASSERT_TRUE(m_Download->Send(outcomes->Callback()));
    ASSERT_EQ(m_Transport->Count(), 1);
    // The keys travel as one list whose commas are escaped as %2C. The purchase key goes through
    // the client's own escaping, so the expectation follows the key's spelling if that changes.
    EXPECT_EQ(m_Transport->UrlAt(0), std::string(kBaseAddress) +
                                         "/api/saves?player=p-7&keys=stageProgress%2CzoneBestTimes%2C" +
                                         BackendClient::EscapeValue(PurchaseStateModel::KeyOf(1))->ToUtf8() + "&");
    EXPECT_EQ(m_Transport->HeaderAt(0, BackendProtocol::kAuthorizationHeader), "acc-1");
    // Refused because the first request has no answer yet. The single "T" below also shows that
    // the refused call's callback is not invoked.
    EXPECT_FALSE(m_Download->Send(outcomes->Callback())) << "one request at a time";

    m_Transport->Answer(0, 200, Answer());
    EXPECT_EQ(outcomes->Outcomes(), "T");
    EXPECT_EQ(outcomes->lastSession, m_Session);
    EXPECT_EQ(m_Session->GetHighestStage(), 40);
    EXPECT_TRUE(m_Session->HasPurchase());
    // Zone 3 was never written, so the expected counts are 7, 8, 9 and then 0.
    for (int32_t zone = 0; zone < 4; ++zone)
        EXPECT_EQ(m_Session->GetRecordCount(zone), zone < 3 ? 7 + zone : 0) << zone;
    RemoteProgress* progress = m_Session->get_Progress();
    EXPECT_EQ(progress->store->get_Backends()->get_Count(), 1) << "the download is let go";
    EXPECT_EQ(EntriesContaining("p-7") + EntriesContaining("acc-1"), 0) << "no id reaches the log";
}

TEST_F(RemoteSaveDownloadTest, AReadDownloadIsAskedAgainOnlyAfterItsDelayAndAFailedOneAtOnce)
{
    // A null callback is allowed; the download is still read and its delay still starts.
    ASSERT_TRUE(m_Download->Send(nullptr));
    m_Transport->Answer(0, 200, Answer());
    EXPECT_FALSE(m_Download->Send(nullptr));
    // One second short of the delay is still refused, while exactly the delay is accepted, so the
    // limit is inclusive. The request and its answer both fall at m_Now, so this does not settle
    // from which of them the delay counts.
    corvane::SetClockForTests(m_Now.AddSeconds(RemoteSaveDownload::kRetryDelaySeconds - 1.0).get_Ticks());
    EXPECT_FALSE(m_Download->Send(nullptr));
    corvane::SetClockForTests(m_Now.AddSeconds(RemoteSaveDownload::kRetryDelaySeconds).get_Ticks());
    ASSERT_TRUE(m_Download->Send(nullptr));

    // Index 1 is the second request, since the refused calls sent nothing. The final count of 3
    // confirms it.
    m_Transport->Answer(1, 500, R"({"status":500})");
    EXPECT_FALSE(m_Download->get_Active());
    // The clock has not moved since the second request, so only the failure can have lifted the
    // delay.
    EXPECT_TRUE(m_Download->Send(nullptr)) << "a failure may be asked again at once";
    EXPECT_EQ(m_Transport->Count(), 3);
}

TEST_F(RemoteSaveDownloadTest, AnswersWithoutUsableEntriesLeaveTheCopyAtItsDefaults)
{
    const struct
    {
        const char* name;
        int status;
        std::string body;
        // What the callback reports. It is true once "saves" is an object, even if no value in it
        // can be used; the values then fall back to their defaults one by one.
        bool loaded;
        // How many no-saves errors the row adds to the log. A failed request adds none, as in the
        // first two rows; an answer with status 200 whose saves cannot be read adds one.
        int noSaves;
    } rows[] = {
        {"no answer", 0, "", false, 0},
        {"a refusal", 500, R"({"status":100,"saves":{}})", false, 0},
        {"not done", 200, R"({"status":101,"saves":{}})", false, 1},
        {"no entries", 200, R"({"status":100})", false, 1},
        {"entries as a list", 200, R"({"status":100,"saves":["stageProgress"]})", false, 1},
        {"not JSON", 200, "<html>", false, 1},
        {"a stage that is no record", 200, R"({"status":100,"saves":{"stageProgress":"{{{"}})", true, 0},
        {"a stage of another type", 200, R"({"status":100,"saves":{"stageProgress":{"highestStage":40}}})", true, 0},
        {"a highest stage that is no number", 200,
         R"({"status":100,"saves":{"{}stageProgress":true,"{}stageProgress.highestStage":"forty"}})", true, 0},
        {"a highest stage past 32 bits", 200,
         R"({"status":100,"saves":{"{}stageProgress":true,"{}stageProgress.highestStage":1e12}})", true, 0},
        {"a negative highest stage", 200,
         R"({"status":100,"saves":{"{}stageProgress":true,"{}stageProgress.highestStage":-5}})", true, 0},
        {"a zone record of the wrong types", 200,
         R"({"status":100,"saves":{"{}zoneBestTimes/Meadows":true,"{}zoneBestTimes/Meadows.bestTime":"fast",)"
         R"("{}zoneBestTimes/Meadows.highest":[1]}})",
         true, 0},
        {"a purchase time that is no time", 200, R"({"status":100,"saves":{"purchaseUntil.1":"soon"}})", true, 0},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Each row needs a new session and download: the clock stands still, so after a row that
        // loads, the same download would refuse the next Send.
        RemotePlayerSession* session = RemotePlayerSession::New(BackendProfile::New(Text("p-8"), Text("Bo")));
        RemoteSaveDownload* download = RemoteSaveDownload::New(session);
        LoadOutcomes* outcomes = LoadOutcomes::New();
        // The log keeps the entries of earlier rows, so only the difference counts for this one.
        const int before = ErrorsContaining(RemoteSaveDownload::kNoSavesError);
        ASSERT_TRUE(download->Send(outcomes->Callback()));
        // The newest request is the last in the transport's list. Rows with a status other than
        // 200 also carry an error text.
        m_Transport->Answer(m_Transport->Count() - 1, row.status, row.body, row.status != 200 ? "no route" : "");
        EXPECT_EQ(outcomes->Outcomes(), row.loaded ? "T" : "F");
        EXPECT_EQ(ErrorsContaining(RemoteSaveDownload::kNoSavesError) - before, row.noSaves);
        // Every row ends at the same defaults. A stage of 1e12 or -5 is dropped to 0, neither
        // wrapped to 32 bits nor kept as a negative number.
        EXPECT_EQ(session->GetHighestStage(), 0);
        EXPECT_EQ(session->GetRecordCount(0), 0);
        EXPECT_FALSE(session->HasRecord(0));
        EXPECT_FALSE(session->HasPurchase());
    }
}

TEST_F(RemoteSaveDownloadTest, OnlyScalarEntriesUnderTheSavedKeysAreKept)
{
    // One character over the limit, the shortest text that must be dropped.
    const std::string longText(RemoteSaveDownload::kMaxTextLength + 1, 'x');
    ASSERT_TRUE(m_Download->Send(nullptr));
    // Five entries must go: "coins" was not asked for, "stageProgressExtra" merely begins like a
    // wanted key, and under "zoneBestTimes/" 9 is an object, 8 is too long and 7 is null.
    m_Transport->Answer(0, 200,
                        Answer(R"(,"coins":99999,"stageProgressExtra":"1","zoneBestTimes/9":{"a":1},)"
                               R"("zoneBestTimes/8":")" +
                               longText + R"(","zoneBestTimes/7":null)"));
    EXPECT_EQ(m_Session->GetHighestStage(), 40) << "what is wanted is still read";
    // The number dropped ends the warning, and there is one warning for the whole answer, not one
    // per entry.
    EXPECT_EQ(EntriesContaining(std::string(RemoteSaveDownload::kDroppedEntriesWarning) + "5"), 1);

    // Calls the reader directly to look at what it keeps. Equal counts mean that nothing wanted
    // was lost when "coins" was removed.
    DictionaryBackend* kept =
        RemoteSaveDownload::ReadSaves(BackendResponse::New(Text("u"), 200, Text(Answer(R"(,"coins":1)")), nullptr));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->get_Entries()->get_Count(), m_Theirs->get_Entries()->get_Count());
    EXPECT_FALSE(kept->HasKey(Text("coins")));
}

TEST_F(RemoteSaveDownloadTest, NothingIsAskedForAPlayerWithoutAnIdAndWithoutOurOwnTheClientRefuses)
{
    RemotePlayerSession* anonymous = RemotePlayerSession::New(BackendProfile::New(Text(""), Text("Cy")));
    // Without a player id Send itself says no and logs a warning. This differs from the case
    // below, where Send returns true and the failure arrives through the callback.
    EXPECT_FALSE(RemoteSaveDownload::New(anonymous)->Send(nullptr));
    EXPECT_EQ(EntriesContaining(RemoteSaveDownload::kNoAccountIdWarning), 1);

    AccountRecord::get_Instance()->Logout();
    LoadOutcomes* outcomes = LoadOutcomes::New();
    // The callback has already run when Send returns, as no frame passes before the check. The
    // download must then be inactive again, or it would block later tries.
    ASSERT_TRUE(m_Download->Send(outcomes->Callback()));
    EXPECT_EQ(m_Transport->Count(), 0) << "an empty authorisation is never sent";
    EXPECT_EQ(outcomes->Outcomes(), "F");
    EXPECT_FALSE(m_Download->get_Active());
}

// Over the real transport against the local test backend, signed in first.
TEST_F(RemoteSaveDownloadTest, TheDownloadTravelsOverTheTransportToTheBackendAndBack)
{
    testbackend::TestBackend backend{"app-7", "shared-signing-value"};
    ASSERT_TRUE(backend.IsRunning()) << backend.Error();
    corvane::ClearClockForTests();
    // From here requests no longer reach m_Transport, so this test reads them from the backend's
    // own list.
    BackendClient::set_Transport(HttpTransport::New());
    m_Settings->data->backendBaseAddress = Text(backend.BaseAddress());
    m_Settings->data->backendTimeoutSeconds = 5.0f;
    // Run between frames, so that the backend has real time to answer while the test waits.
    auto sleep = [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); };

    // Drops the "acc-1" given in SetUp, so that the id checked afterwards can only come from the
    // login.
    AccountRecord::get_Instance()->Logout();
    BackendFixtures::ResponseRecorder* login = BackendFixtures::ResponseRecorder::New();
    AccountRecord::get_Instance()->Login(login->Callback(), Text("player-1"));
    ASSERT_TRUE(RunFramesUntil([&] { return login->Count() > 0; }, 800, sleep));
    ASSERT_TRUE(AccountRecord::get_Instance()->HasAccountId());

    // The scripted answer must be in place before Send, since the backend may reply as soon as the
    // request arrives.
    backend.ScriptAnswer("/api/saves", {200, Answer(), false});
    LoadOutcomes* outcomes = LoadOutcomes::New();
    ASSERT_TRUE(m_Download->Send(outcomes->Callback()));
    ASSERT_TRUE(RunFramesUntil([&] { return !outcomes->Outcomes().empty(); }, 800, sleep));
    EXPECT_EQ(outcomes->Outcomes(), "T");
    EXPECT_EQ(m_Session->GetHighestStage(), 40);

    const std::vector<testbackend::ReceivedRequest> seen = backend.Requests();
    // Login is the first request and the download the second. An assertion, because seen[1] is
    // read next.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].method, "GET");
    EXPECT_EQ(seen[1].path, "/api/saves");
    // Searching backwards from position 0 can match only at the start, so this tests the prefix;
    // the full list of keys is checked in the first test.
    EXPECT_EQ(seen[1].query.rfind("player=p-7&keys=", 0), 0u) << seen[1].query;
    ASSERT_NE(seen[1].Header(BackendProtocol::kAuthorizationHeader), nullptr);
    // Compared with the id the login brought, not a fixed text, so it shows that the download uses
    // the current account.
    EXPECT_EQ(*seen[1].Header(BackendProtocol::kAuthorizationHeader),
              AccountRecord::get_Instance()->get_AccountId()->ToUtf8());
    EXPECT_EQ(EntriesContaining("p-7"), 0);
}
}

// Makes Heard known to the runtime class; the lookup by name in Callback depends on this entry.
CORVANE_DEFINE_CLASS(remote_save_download_tests::LoadOutcomes, BackendFixtures::BackendTestsAssembly, "Tests",
                     "LoadOutcomes", corvane::kClassPublic, CORVANE_FIELD(heard, corvane::kFieldPrivate),
                     CORVANE_FIELD(lastSession, corvane::kFieldPrivate), CORVANE_METHOD(Heard))

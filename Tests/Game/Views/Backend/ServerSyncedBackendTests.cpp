/*
 * Runs a back end that keeps local changes in Pending and Deleted, and checks what it sends, what
 * it keeps and what it reports. Run turns a short step text into calls on m_Backend or answers
 * from m_Transport, the recording transport that holds each upload until a step answers it.
 * Results come back through a delegate to a SyncResultNotes object. Reset must run before each
 * sequence, because upload numbers, pending changes and noted results belong to the objects it
 * creates.
 */
#include "Game/Model/Backend/ServerSyncedBackend.h"

#include "Game/Base/SaveData/BoxedValue.h"
#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/ServerStoreApi.h"
#include "Game/Model/Backend/StoreSnapshot.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Game/Views/Stats/AppSettings.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Corvane/String.h"
#include "Tests/Game/Model/Backend/BackendTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

// The server-synced back end: what a sequence of changes, saves, pauses and upload outcomes
// sends, and what it keeps noted afterwards.

using BackendFixtures::BackendTest;

namespace server_synced_backend_tests
{
// Notes every result the back end reports: "<store>:<true|false>".
class SyncResultNotes : public corvane::Object
{
    CORVANE_CLASS(SyncResultNotes, corvane::Object)

public:
    static SyncResultNotes* New()
    {
        // NewObject yields the base type, so the cast restores the class asked for. The list is
        // then set by hand, because Heard and Joined both use it without a null check.
        auto* made = static_cast<SyncResultNotes*>(corvane::NewObject(corvane::ClassOf<SyncResultNotes>()));
        made->notes = System::Collections::Generic::List<corvane::String*>::New();
        return made;
    }
    StoreSyncResultCallback* Callback()
    {
        // The delegate is bound by method name and parameter count. The 4 must match the signature
        // of Heard, and Heard must stay in the class definition at the end of the file for the
        // lookup to find it.
        return static_cast<StoreSyncResultCallback*>(
            System::MulticastDelegate::New(corvane::ClassOf<StoreSyncResultCallback>(), this,
                                           *corvane::ClassOf<SyncResultNotes>().FindMethod("Heard", 4)));
    }
    void Heard(corvane::String* storeName, bool success, System::DateTime, corvane::String*)
    {
        // The time and the last string are left out of the note, so the expected texts don't
        // depend on the clock or on an error message.
        notes->Add(corvane::String::New((storeName->ToUtf8() + (success ? ":true" : ":false")).c_str()));
    }
    std::string Joined()
    {
        std::string joined;
        for (corvane::String* note : *notes)
            joined += (joined.empty() ? "" : " ") + note->ToUtf8();
        return joined;
    }

    System::Collections::Generic::List<corvane::String*>* notes = nullptr;
};

// One row of the sequence table: the steps to run, then the state expected once they have run. An
// upload that no step answers is still under way at that point, so it has no entry in results.
struct SyncSequenceCase
{
    const char* name;
    // Steps, one a word group separated by ';': "int k v", "text k v", "del k", "save", "pause",
    // "resume", "full", "ok n" / "fail n" (the answer to the n-th upload sent).
    const char* steps;
    // The payload of each upload in sending order, compared as exact JSON text, so the order of
    // keys matters too.
    std::vector<std::string> uploads;
    // The expected Pending and Deleted contents in the form DescribeValues and DescribeKeys give:
    // sorted and separated by spaces, with an empty text for an empty collection.
    const char* pending;
    const char* deleted;
    // True when a save was asked for but could not be carried out yet, as with a save while
    // paused.
    bool dirty;
    const char* results;
};

// Cuts at each ';' and strips leading spaces, so "pause; save" gives "pause" and "save". Pieces
// that are empty or hold only spaces are dropped.
std::vector<std::string> SplitSteps(const std::string& text)
{
    std::vector<std::string> steps;
    std::stringstream stream(text);
    std::string step;
    while (std::getline(stream, step, ';'))
    {
        const size_t start = step.find_first_not_of(' ');
        if (start != std::string::npos)
            steps.push_back(step.substr(start));
    }
    return steps;
}

// "k=v k=v", keys in order.
std::string DescribeValues(ServerSyncedBackend::ValueMap* values)
{
    // The parts are collected and sorted before joining, so the text doesn't depend on the
    // iteration order of the map.
    std::vector<std::string> parts;
    for (auto pair : *values)
    {
        std::string value = "null";
        // The type is told by comparing class addresses. A value that is neither null nor a boxed
        // int32 is read as a string, so only maps holding these kinds may be passed in.
        if (pair.value != nullptr && &pair.value->GetClass() == &corvane::ClassOf<int32_t>())
            value = std::to_string(BoxedValue::Unbox<int32_t>(pair.value));
        else if (pair.value != nullptr)
            value = static_cast<corvane::String*>(pair.value)->ToUtf8();
        parts.push_back(pair.key->ToUtf8() + "=" + value);
    }
    std::sort(parts.begin(), parts.end());
    std::string joined;
    for (const std::string& part : parts)
        joined += (joined.empty() ? "" : " ") + part;
    return joined;
}

// The same form as DescribeValues for a set of keys: "a b", sorted.
std::string DescribeKeys(ServerSyncedBackend::KeySet* keys)
{
    std::vector<std::string> parts;
    for (corvane::String* key : *keys)
        parts.push_back(key->ToUtf8());
    std::sort(parts.begin(), parts.end());
    std::string joined;
    for (const std::string& part : parts)
        joined += (joined.empty() ? "" : " ") + part;
    return joined;
}

class ServerSyncedBackendTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // The account identifier that the signing test later expects in the authorization header.
        AccountRecord::get_Instance()->accountId = Text("acc-1");
        Reset();
    }
    // A new back end over the snapshot {a: 1} and a new transport.
    void Reset()
    {
        // The new transport is installed before the back end is used, and its count starts at
        // zero, so "ok 0" means the first upload of the current sequence.
        m_Transport = BackendFixtures::RecordingTransport::New();
        BackendClient::set_Transport(m_Transport);
        StoreSnapshot* snapshot = StoreSnapshot::New(Text("wallet"));
        snapshot->HasError = false;
        // This one known value lets the cases tell an unchanged write ("int a 1") from a real
        // change and gives "del a" something to delete.
        snapshot->Values->set_Item(Text("a"), BoxedValue::Box<int32_t>(1));
        m_Backend = ServerSyncedBackend::New(snapshot);
        m_Results = SyncResultNotes::New();
        // The callback belongs to this back end alone, so each Reset has to attach it again.
        m_Backend->SyncResult = m_Results->Callback();
    }

    // Plays the steps in order against the current back end. Words a step doesn't have stay empty,
    // and a value is a single word, so it can't contain spaces.
    void Run(const std::string& steps)
    {
        for (const std::string& step : SplitSteps(steps))
        {
            std::stringstream words(step);
            std::string verb, key, value;
            words >> verb >> key >> value;
            // For "ok" and "fail" the second word lands in key and is the upload's index, not a
            // store key. FAIL leaves Run only; the calling test carries on with its checks.
            if (verb == "int")
                m_Backend->SetInt(Text(key), std::stoi(value));
            else if (verb == "text")
                m_Backend->SetString(Text(key), Text(value));
            else if (verb == "del")
                m_Backend->DeleteKey(Text(key));
            else if (verb == "save")
                m_Backend->Save();
            else if (verb == "pause")
                m_Backend->SetPaused(true);
            else if (verb == "resume")
                m_Backend->SetPaused(false);
            else if (verb == "full")
                m_Backend->SetFullUpload(true);
            else if (verb == "ok")
                m_Transport->Answer(std::stoi(key), 200, R"({"status":100,"server_time":"2026-05-01T12:00:00Z"})");
            else if (verb == "fail")
                m_Transport->Answer(std::stoi(key), 500, R"({"status":2})", "HTTP/1.1 500 Internal Server Error");
            else
                FAIL() << "unknown step " << step;
        }
    }
    // The payload field of each request sent so far, answered or not.
    std::vector<std::string> Uploads()
    {
        std::vector<std::string> sent;
        for (int32_t i = 0; i < m_Transport->Count(); ++i)
            sent.push_back(m_Transport->FieldAt(i, BackendProtocol::kStorePayloadField));
        return sent;
    }

    ServerSyncedBackend* m_Backend = nullptr;
    SyncResultNotes* m_Results = nullptr;
};

TEST_F(ServerSyncedBackendTest, ASequenceOfChangesSavesAndAnswersSendsAndKeepsWhatTheTableSays)
{
    // In "two saves during an upload", b goes up first, and c and d wait with the save noted. The
    // success then sends both in one upload, {"c":3,"d":4}. With a failure instead, b rejoins c
    // and d in Pending, Dirty stays true and nothing more is sent. Values returned by a failed
    // upload don't replace newer ones: after b 2 fails, the later b 7 is what goes next.
    const SyncSequenceCase cases[] = {
        {"an equal value changes nothing", "int a 1; save", {}, "", "", false, ""},
        {"set then delete", "int b 2; del b", {}, "", "b", false, ""},
        {"delete then set", "del a; int a 5", {}, "a=5", "", false, ""},
        {"a flush with nothing pending clears the wish", "pause; save; resume", {}, "", "", false, ""},
        {"a save while paused only marks", "pause; int b 2; save; save", {}, "b=2", "", true, ""},
        {"resuming flushes once", "pause; int b 2; save; save; resume", {R"({"b":2})"}, "", "", false, ""},
        {"two saves during an upload give one more after success",
         "int b 2; save; int c 3; save; int d 4; save; ok 0",
         {R"({"b":2})", R"({"c":3,"d":4})"},
         "",
         "",
         false,
         "wallet:true"},
        {"and none after failure",
         "int b 2; save; int c 3; save; int d 4; save; fail 0",
         {R"({"b":2})"},
         "b=2 c=3 d=4",
         "",
         true,
         "wallet:false"},
        {"a newer change after a failure is what goes next",
         "int b 2; save; int b 7; fail 0; save",
         {R"({"b":2})", R"({"b":7})"},
         "",
         "",
         false,
         "wallet:false"},
        {"a key deleted after a failed upload stays deleted",
         "int b 2; save; del b; fail 0",
         {R"({"b":2})"},
         "",
         "b",
         false,
         "wallet:false"},
        {"deletions of a failed upload come back",
         "del a; int b 2; save; fail 0",
         {R"({"b":2})"},
         "b=2",
         "a",
         false,
         "wallet:false"},
        {"a key set again after its deletion went up stays set when that upload fails",
         "del a; int b 2; save; int a 9; fail 0",
         {R"({"b":2})"},
         "a=9 b=2",
         "",
         false,
         "wallet:false"},
        {"a full upload sends every value", "full; text t x; save", {R"({"a":1,"t":"x"})"}, "", "", false, ""},
    };
    for (const SyncSequenceCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        // SetUp has already called this once, but each row needs its own fresh back end, transport
        // and notes.
        Reset();
        Run(c.steps);
        // EXPECT rather than ASSERT lets one row show all its differences and lets the later rows
        // still run.
        EXPECT_EQ(Uploads(), c.uploads);
        EXPECT_EQ(DescribeValues(m_Backend->Pending), c.pending);
        EXPECT_EQ(DescribeKeys(m_Backend->Deleted), c.deleted);
        EXPECT_EQ(m_Backend->Dirty, c.dirty);
        EXPECT_EQ(m_Results->Joined(), c.results);
    }
}

TEST_F(ServerSyncedBackendTest, AnUploadIsSignedForTheAccountAndAVersionedRecordGoesToItsOwnRoute)
{
    Run("int b 2; save");
    ASSERT_EQ(m_Transport->Count(), 1);
    // Without a version on the snapshot the route has the "/api" prefix and the version field is
    // absent. With "v3" set below, the prefix goes and the field carries the version.
    EXPECT_EQ(m_Transport->UrlAt(0), std::string(kBaseAddress) + "/api/store/upload/wallet");
    EXPECT_EQ(m_Transport->HeaderAt(0, BackendProtocol::kAuthorizationHeader), "acc-1");
    // The expected signature comes from the same Sign function, so this checks that the exact
    // payload text is what gets signed, not how the signature is computed.
    EXPECT_EQ(m_Transport->HeaderAt(0, BackendProtocol::kStoreSignatureHeader),
              ServerStoreApi::Sign(Text(R"({"b":2})"))->ToUtf8());
    EXPECT_EQ(m_Transport->FieldAt(0, BackendProtocol::kStoreVersionField), "<none>");
    EXPECT_TRUE(m_Backend->Busy);
    // The first upload has to be answered here. While the back end is busy, the next save would
    // only be noted and no second request would appear.
    Run("ok 0");
    EXPECT_FALSE(m_Backend->Busy);

    m_Backend->Snapshot->Version = Text("v3");
    Run("int c 3; save");
    ASSERT_EQ(m_Transport->Count(), 2);
    EXPECT_EQ(m_Transport->UrlAt(1), std::string(kBaseAddress) + "/store/upload/wallet");
    EXPECT_EQ(m_Transport->FieldAt(1, BackendProtocol::kStoreVersionField), "v3");
    m_Backend->ClearVersion();
    EXPECT_EQ(m_Backend->Snapshot->Version, nullptr);
}

TEST_F(ServerSyncedBackendTest, WithoutASigningValueNothingIsUploadedAndTheChangesStayNoted)
{
    // Set after SetUp and before the save, so the save is the step that meets it.
    m_Settings->data->backendSigningValue = corvane::String::Empty();
    Run("int b 2; save");
    EXPECT_EQ(m_Transport->Count(), 0) << "an unsigned upload would be refused by the backend anyway";
    EXPECT_EQ(DescribeValues(m_Backend->Pending), "b=2");
    EXPECT_FALSE(m_Backend->Busy);
    // The failure is reported during the save itself, since there is no request for the transport
    // to answer.
    EXPECT_EQ(m_Results->Joined(), "wallet:false");
    EXPECT_EQ(ErrorsContaining(ServerStoreApi::kNoSigningValue), 1);
}

TEST_F(ServerSyncedBackendTest, ReadsComeFromTheSnapshotAndLocalChangesAreSeenAtOnce)
{
    // The default of 9 differs from the stored 1, so the result shows whether the value was found.
    // After the deletion below the same call gives 9.
    EXPECT_EQ(m_Backend->GetInt(Text("a"), 9), 1);
    EXPECT_TRUE(m_Backend->HasKey(Text("a")));
    m_Backend->SetFloat(Text("f"), 0.5f);
    EXPECT_FLOAT_EQ(m_Backend->GetFloat(Text("f"), 0.0f), 0.5f);
    // A null string reads back as absent: GetString returns the default instead of null.
    m_Backend->SetString(Text("s"), nullptr);
    EXPECT_EQ(m_Backend->GetString(Text("s"), Text("none"))->ToUtf8(), "none");
    m_Backend->DeleteKey(Text("a"));
    EXPECT_EQ(m_Backend->GetInt(Text("a"), 9), 9);
    EXPECT_FALSE(m_Backend->HasKey(Text("a")));
}
}

// Heard is listed here because Callback looks it up by name.
CORVANE_DEFINE_CLASS(server_synced_backend_tests::SyncResultNotes, BackendFixtures::BackendTestsAssembly, "Tests",
                     "SyncResultNotes", corvane::kClassPublic, CORVANE_FIELD(notes, corvane::kFieldPrivate),
                     CORVANE_METHOD(Heard))

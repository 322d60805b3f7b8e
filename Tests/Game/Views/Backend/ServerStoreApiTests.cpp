/*
 * Checks how store records are signed, verified, parsed, fetched and uploaded, without a real
 * server. Expected signatures come from TestBackend, so ServerStoreApi::Sign is measured against a
 * second implementation. Requests go to the recording transport, where a test reads URL, headers
 * and fields by index and then answers by hand. The callbacks end in StoreFetchNotes, which keeps
 * what it was given for later checks. The log is shared by all rows of a table, so expected errors
 * and warnings are counted as differences.
 */
#include "Game/Model/Backend/ServerStoreApi.h"

#include "Game/Base/SaveData/BoxedValue.h"
#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/StoreSnapshot.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Game/Model/PlatformServices/SocialLogin.h"
#include "Game/Views/Stats/AppSettings.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Backend/TestBackend.h"
#include "Platform/Corvane/String.h"
#include "Tests/Game/Model/Backend/BackendTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// The store requests: the payload signature, the check of what comes down, the records read from
// answers, batches and the URLs and fields every request sends.

using BackendFixtures::BackendTest;

namespace server_store_api_tests
{
// TestBackend signs with this value, while ServerStoreApi takes its own from the settings; the
// signatures agree only as long as the two are equal.
constexpr char kStoreTestSigningValue[] = "shared-signing-value";

// Notes what the fetch callbacks hear.
class StoreFetchNotes : public corvane::Object
{
    CORVANE_CLASS(StoreFetchNotes, corvane::Object)

public:
    // The lists are made here because the fields start out null and the handlers add to them
    // without a check.
    static StoreFetchNotes* New()
    {
        auto* made = static_cast<StoreFetchNotes*>(corvane::NewObject(corvane::ClassOf<StoreFetchNotes>()));
        made->snapshots = System::Collections::Generic::List<StoreSnapshot*>::New();
        made->responses = System::Collections::Generic::List<BackendResponse*>::New();
        made->batchSizes = System::Collections::Generic::List<int32_t>::New();
        return made;
    }
    // Makes a delegate bound to this object. The result of FindMethod is dereferenced at once, so
    // the name and the parameter count must match a method registered at the end of the file.
    template<class Delegate>
    Delegate* To(const char* method, int arguments)
    {
        return static_cast<Delegate*>(System::MulticastDelegate::New(
            corvane::ClassOf<Delegate>(), this, *corvane::ClassOf<StoreFetchNotes>().FindMethod(method, arguments)));
    }
    // Null snapshots are noted too. Both lists grow by one per call, so the same index in each
    // belongs to the same fetch.
    void Fetched(StoreSnapshot* snapshot, BackendResponse* response)
    {
        snapshots->Add(snapshot);
        responses->Add(response);
    }
    // Notes two numbers per call, first the snapshots and then the answers, so one call leaves
    // exactly two entries in batchSizes.
    void Batched(System::Collections::Generic::List<StoreSnapshot*>* all,
                 System::Collections::Generic::List<BackendResponse*>* answers)
    {
        ++finals;
        batchSizes->Add(all->get_Count());
        batchSizes->Add(answers->get_Count());
    }
    void Answered(BackendResponse* response) { responses->Add(response); }

    System::Collections::Generic::List<StoreSnapshot*>* snapshots = nullptr;
    System::Collections::Generic::List<BackendResponse*>* responses = nullptr;
    System::Collections::Generic::List<int32_t>* batchSizes = nullptr;
    int32_t finals = 0;
};

// Puts the type in front of the value, so that an int 1 and a float 1 cannot pass for each other.
// The class is compared by identity, which means an exact type match. A float is written with six
// decimals: 0.5 gives "float 0.500000". Types without a branch of their own give just their class
// name, as in "other Boolean".
std::string StoreValueText(corvane::Object* value)
{
    if (value == nullptr)
        return "null";
    if (&value->GetClass() == &corvane::ClassOf<int32_t>())
        return "int " + std::to_string(BoxedValue::Unbox<int32_t>(value));
    if (&value->GetClass() == &corvane::ClassOf<float>())
        return "float " + std::to_string(BoxedValue::Unbox<float>(value));
    if (&value->GetClass() == &corvane::ClassOf<corvane::String>())
        return "text " + static_cast<corvane::String*>(value)->ToUtf8();
    return std::string("other ") + value->GetClass().GetName();
}

class ServerStoreApiTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        AccountRecord::get_Instance()->accountId = Text("acc-1");
        m_Notes = StoreFetchNotes::New();
    }
    // An answer with the body signed in its header (name as given), as the transport hands it.
    BackendResponse* SignedAnswer(const std::string& body, const char* headerName = "X-Payload-Signature")
    {
        // Signed by TestBackend and not by ServerStoreApi::Sign, so an error in Sign cannot cancel
        // itself out in the check.
        auto* headers = BackendHeaders::New();
        headers->Add(Text(headerName), Text(testbackend::TestBackend::StoreSignature(body, kStoreTestSigningValue)));
        return BackendResponse::New(Text("http://backend.test/api/store/fetch/wallet"), 200, Text(body), headers);
    }
    BackendResponse* Unsigned(const std::string& body, int32_t status = 200)
    {
        return BackendResponse::New(Text("http://backend.test/api/store/fetch/wallet"), status, Text(body),
                                    BackendHeaders::New());
    }

    StoreFetchNotes* m_Notes = nullptr;
};

TEST_F(ServerStoreApiTest, TheSignatureIsTheBackendsDigestOfTheNormalisedPayload)
{
    // Covers plain JSON, multi-byte UTF-8, both carriage return forms, an escaped slash, a tab,
    // braces that a formatting call could take for slots, and the empty payload.
    const std::vector<std::string> payloads = {R"({"coins":12,"name":"ada"})",
                                               "caf\xc3\xa9 \xe2\x82\xac",
                                               "a\r\nb",
                                               "a\rb",
                                               "a\\/b",
                                               "a\tb",
                                               "slots {0} and {1} stay as they are",
                                               ""};
    for (const std::string& payload : payloads)
    {
        SCOPED_TRACE(payload);
        const std::string signature = ServerStoreApi::Sign(Text(payload))->ToUtf8();
        EXPECT_EQ(signature, testbackend::TestBackend::StoreSignature(payload, kStoreTestSigningValue));
        // 44 characters with exactly one "=" at the end is the form 32 bytes take in Base64: ten
        // groups of three bytes, then two bytes that need one pad.
        ASSERT_EQ(signature.size(), 44u);
        EXPECT_EQ(signature.back(), '=');
        EXPECT_NE(signature[42], '=');
    }
    // Pairs that must sign alike: CRLF and a lone CR count as LF, a backslash before a slash is
    // dropped, and a tab counts as a space.
    const std::pair<const char*, const char*> sameForms[] = {
        {"a\r\nb", "a\nb"}, {"a\rb", "a\nb"}, {"a\\/b", "a/b"}, {"a\tb", "a b"}};
    for (const auto& [first, second] : sameForms)
        EXPECT_EQ(ServerStoreApi::Sign(Text(first))->ToUtf8(), ServerStoreApi::Sign(Text(second))->ToUtf8()) << first;
    // Guards against a digest that ignores its input, which the equal pairs above would let
    // through.
    EXPECT_NE(ServerStoreApi::Sign(Text("a"))->ToUtf8(), ServerStoreApi::Sign(Text("b"))->ToUtf8());

    // Comes last because the checks above need the signing value. With an empty one, Sign returns
    // null instead of a signature made with nothing.
    m_Settings->data->backendSigningValue = corvane::String::Empty();
    EXPECT_EQ(ServerStoreApi::Sign(Text("a")), nullptr) << "no value is made up";
    EXPECT_EQ(EntriesContaining(kStoreTestSigningValue), 0) << "the signing value never reaches the log";
}

TEST_F(ServerStoreApiTest, AnAnswerPassesItsCheckOnlyWithTheRightSignatureWhereverItStands)
{
    const std::string body = R"({"status":100,"values":{"a":1}})";
    // The other place for a signature: behind the body, divided from it by the separator, with no
    // header at all.
    const std::string separated = body + BackendProtocol::kStoreSignatureSeparator +
                                  testbackend::TestBackend::StoreSignature(body, kStoreTestSigningValue);
    auto* wrongHeader = BackendHeaders::New();
    // A well-formed signature, but of another text, so the row fails on the comparison and not on
    // the format.
    wrongHeader->Add(Text(BackendProtocol::kStoreSignatureHeader), ServerStoreApi::Sign(Text("other")));
    // acceptUnsigned decides only about a missing signature: an unsigned record gives a warning
    // either way, and an error on top when refused. A wrong signature fails even with the setting
    // on. A body with an error code passes unsigned, without a warning, even with it off.
    struct
    {
        const char* name;
        BackendResponse* response;
        bool acceptUnsigned;
        bool verified;
        int errors;
        int warnings;
    } cases[] = {
        {"signed in the header", SignedAnswer(body), true, true, 0, 0},
        {"the header's name in other letters", SignedAnswer(body, "x-payload-SIGNATURE"), true, true, 0, 0},
        {"signed after the separator", Unsigned(separated), true, true, 0, 0},
        {"unsigned, accepted", Unsigned(body), true, true, 0, 1},
        {"unsigned, refused", Unsigned(body), false, false, 1, 1},
        {"a wrong signature",
         BackendResponse::New(Text("http://backend.test/api/store/fetch/wallet"), 200, Text(body), wrongHeader), true,
         false, 1, 0},
        {"an error answer needs none", Unsigned(R"({"error_code":7})"), false, true, 0, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Settings->data->acceptUnsignedRecords = c.acceptUnsigned;
        const int errorsBefore = ErrorsContaining(ServerStoreApi::kBadSignature);
        const int warningsBefore = EntriesContaining(ServerStoreApi::kUnsignedRecord);
        EXPECT_EQ(ServerStoreApi::VerifyResponse(c.response), c.verified);
        EXPECT_EQ(ErrorsContaining(ServerStoreApi::kBadSignature) - errorsBefore, c.errors);
        EXPECT_EQ(EntriesContaining(ServerStoreApi::kUnsignedRecord) - warningsBefore, c.warnings);
    }
    // The two halves are also split directly; a body without the separator has no signature part,
    // which is null and not an empty text.
    EXPECT_EQ(ServerStoreApi::BodyPart(Text(separated))->ToUtf8(), body);
    EXPECT_EQ(ServerStoreApi::SignaturePart(Text(body)), nullptr);
}

TEST_F(ServerStoreApiTest, ARecordIsReadFromADoneAnswerAndEveryDamagedOneGivesNoneAndOneError)
{
    // One bad number spoils the whole record: 2147483648 is one more than the largest int32,
    // 2147483647, so the row expects no snapshot at all and not one lacking "a". A 500 answer also
    // gives none, but logs no error, since there the request failed and not the record.
    struct
    {
        const char* name;
        std::string body;
        int32_t status;
        // "error" for a snapshot with HasError, "-" for none, else "key=value ..." of the values.
        std::string expected;
        int errors;
    } cases[] = {
        {"numbers become int32 and float", R"({"status":100,"values":{"a":5,"b":0.5,"c":"x","d":true}})", 200,
         "a=int 5 b=float 0.500000 c=text x d=other Boolean", 0},
        {"inside the data wrapper", R"({"data":{"values":{"a":1},"label":"L","created":"2026-01-02T03:04:05Z"}})", 200,
         "a=int 1", 0},
        {"the error code", R"({"error_code":7,"values":{"a":1}})", 200, "error", 0},
        {"an integer past int32", R"({"values":{"a":2147483648}})", 200, "-", 1},
        {"no values", R"({"status":100})", 200, "-", 1},
        {"values that are no object", R"({"values":[1]})", 200, "-", 1},
        {"a body that is no object", R"([1,2])", 200, "-", 1},
        {"an empty body", "", 200, "-", 1},
        {"a failed answer", R"({"values":{"a":1}})", 500, "-", 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int before = ErrorsContaining(ServerStoreApi::kUnreadableRecord);
        // Answers with status 200 are signed, so that a missing snapshot is down to the body and
        // not to a lacking signature.
        BackendResponse* response = c.status == 200 ? SignedAnswer(c.body) : Unsigned(c.body, c.status);
        StoreSnapshot* snapshot = ServerStoreApi::ParseSnapshotResponse(Text("wallet"), response);
        std::string seen = "-";
        // A snapshot with an error must not carry values, even when the body has some: the row
        // with error code 7 and "a":1 expects "error".
        if (snapshot != nullptr && snapshot->HasError)
            seen = snapshot->Values->get_Count() == 0 ? "error" : "error with values";
        else if (snapshot != nullptr)
        {
            seen.clear();
            // Joins the pairs with single spaces in the order the map yields them, so
            // {"a":5,"b":0.5} becomes "a=int 5 b=float 0.500000".
            for (auto pair : *snapshot->Values)
                seen += (seen.empty() ? "" : " ") + pair.key->ToUtf8() + "=" + StoreValueText(pair.value);
            EXPECT_EQ(snapshot->Name->ToUtf8(), "wallet");
        }
        EXPECT_EQ(seen, c.expected);
        EXPECT_EQ(ErrorsContaining(ServerStoreApi::kUnreadableRecord) - before, c.errors);
    }
    // An empty "values" object still makes a snapshot, unlike a body without one. "created" is
    // read into FirstTime and compared in ticks.
    StoreSnapshot* wrapped = ServerStoreApi::ParseSnapshotResponse(
        Text("wallet"), SignedAnswer(R"({"data":{"values":{},"label":"L","created":"2026-01-02T03:04:05Z"}})"));
    ASSERT_NE(wrapped, nullptr);
    EXPECT_EQ(wrapped->Label->ToUtf8(), "L");
    EXPECT_EQ(wrapped->FirstTime.get_Ticks(), System::DateTime::Create(2026, 1, 2, 3, 4, 5).get_Ticks());
}

TEST_F(ServerStoreApiTest, AFetchAnswersTheCallbackAlsoWhenTheRecordFailsItsCheck)
{
    ServerStoreApi::Fetch(Text("acc-1"), Text("wallet"), m_Notes->To<StoreFetchCallback>("Fetched", 2));
    ASSERT_EQ(m_Transport->Count(), 1);
    EXPECT_EQ(m_Transport->UrlAt(0), std::string(kBaseAddress) + "/api/store/fetch/wallet");
    EXPECT_EQ(m_Transport->HeaderAt(0, BackendProtocol::kAuthorizationHeader), "acc-1");
    // The signature of "{}" does not fit the body sent below. The caller still hears back, with a
    // null snapshot beside the real answer and its status 200, so it is not left waiting.
    auto* wrong = BackendHeaders::New();
    wrong->Add(Text(BackendProtocol::kStoreSignatureHeader), ServerStoreApi::Sign(Text("{}")));
    m_Transport->AnswerWithHeaders(0, 200, R"({"values":{"a":1}})", wrong);
    ASSERT_EQ(m_Notes->responses->get_Count(), 1);
    EXPECT_EQ(m_Notes->snapshots->get_Item(0), nullptr);
    EXPECT_EQ(m_Notes->responses->get_Item(0)->StatusCode, 200);

    // The space in the version checks the escaping: "v 2" stands in the path as v%202.
    ServerStoreApi::FetchVersioned(Text("acc-1"), Text("wallet"), Text("v 2"),
                                   m_Notes->To<StoreFetchCallback>("Fetched", 2));
    EXPECT_EQ(m_Transport->UrlAt(1), std::string(kBaseAddress) + "/store/upload/wallet/kind/Friends/version/v%202");
    m_Transport->AnswerWithHeaders(1, 200, R"({"values":{"a":1}})", wrong);
    EXPECT_EQ(m_Notes->snapshots->get_Item(1), nullptr) << "no version set on nothing";

    // The body names no version, so the "v3" found on the snapshot must come from the request.
    // This is the counterpart of the failed check above, where there was no snapshot to set it on.
    ServerStoreApi::FetchVersioned(Text("acc-1"), Text("wallet"), Text("v3"),
                                   m_Notes->To<StoreFetchCallback>("Fetched", 2));
    const std::string body = R"({"values":{"a":1}})";
    auto* right = BackendHeaders::New();
    right->Add(Text(BackendProtocol::kStoreSignatureHeader), ServerStoreApi::Sign(Text(body)));
    m_Transport->AnswerWithHeaders(2, 200, body, right);
    ASSERT_NE(m_Notes->snapshots->get_Item(2), nullptr);
    EXPECT_EQ(m_Notes->snapshots->get_Item(2)->Version->ToUtf8(), "v3");
}

// Twelve keys in fives make three requests: p0 to p4, p5 to p9, then p10 and p11. The fixed fields
// are repeated in each, and the commas inside both lists are escaped as %2C.
TEST_F(ServerStoreApiTest, TwelveKeysInBatchesOfFiveAreAskedOneBatchAfterAnother)
{
    auto* keys = System::Collections::Generic::List<corvane::String*>::New();
    for (int i = 0; i < 12; ++i)
        keys->Add(Text("p" + std::to_string(i)));
    auto* fixed = System::Collections::Generic::List<corvane::String*>::New();
    fixed->Add(Text("stage"));
    fixed->Add(Text("coins"));
    ServerStoreApi::FetchInBatches(Text("acc-1"), Text("progress"), fixed, keys, 5,
                                   m_Notes->To<StoreBatchFetchCallback>("Batched", 2));
    // The third entry is a string and no object, so an answered batch yields two snapshots of its
    // three entries.
    const std::string records = R"({"status":100,"records":[{"values":{"a":1}},{"values":{"b":2}},"damaged"]})";
    for (int32_t batch = 0; batch < 3; ++batch)
    {
        // Checked before each answer: the next request may appear only once the one before is
        // answered. The middle batch fails on purpose, to show that the third is still asked for.
        ASSERT_EQ(m_Transport->Count(), batch + 1) << "one request at a time";
        if (batch == 1)
            m_Transport->Answer(batch, 500, R"({"status":2})", "HTTP/1.1 500 Internal Server Error");
        else
            m_Transport->Answer(batch, 200, records);
    }
    EXPECT_EQ(m_Transport->UrlAt(0),
              std::string(kBaseAddress) + "/api/store/fetch/progress?fields=stage%2Ccoins&keys=p0%2Cp1%2Cp2%2Cp3%2Cp4");
    EXPECT_EQ(m_Transport->UrlAt(1),
              std::string(kBaseAddress) + "/api/store/fetch/progress?fields=stage%2Ccoins&keys=p5%2Cp6%2Cp7%2Cp8%2Cp9");
    EXPECT_EQ(m_Transport->UrlAt(2),
              std::string(kBaseAddress) + "/api/store/fetch/progress?fields=stage%2Ccoins&keys=p10%2Cp11");
    // The callback comes once, after the last batch. Its snapshots are 2 + 0 + 2 = 4, while the
    // answers number 3, because the failed one is handed over as well.
    EXPECT_EQ(m_Notes->finals, 1);
    ASSERT_EQ(m_Notes->batchSizes->get_Count(), 2);
    EXPECT_EQ(m_Notes->batchSizes->get_Item(0), 4) << "two good records of each answered batch, the failed one none";
    EXPECT_EQ(m_Notes->batchSizes->get_Item(1), 3);
}

TEST_F(ServerStoreApiTest, EachUploadSendsItsFieldsToItsRouteAndARefusalAnswersAtOnce)
{
    auto* values = ServerStoreApi::ValueMap::New();
    values->Add(Text("coins"), BoxedValue::Box<int32_t>(12));
    auto* deleted = ServerStoreApi::KeySet::New();
    deleted->Add(Text("gone"));
    SocialLogin::accessToken = nullptr;
    BackendResponseCallback* answered = m_Notes->To<BackendResponseCallback>("Answered", 1);
    // acc-9 differs from the acc-1 that SetUp put into AccountRecord, so the header shows whether
    // the argument or the stored account was used.
    ServerStoreApi::UploadVersioned(Text("acc-9"), Text("wallet"), Text("v3"), values, deleted, answered);
    ServerStoreApi::UploadToSecondPath(Text("acc-1"), Text("wallet"), values, answered);
    ServerStoreApi::Upload(Text("acc-1"), Text("wallet"), values, deleted, answered);
    ASSERT_EQ(m_Transport->Count(), 3);
    EXPECT_EQ(m_Transport->UrlAt(0), std::string(kBaseAddress) + "/store/upload/wallet");
    EXPECT_EQ(m_Transport->HeaderAt(0, BackendProtocol::kAuthorizationHeader), "acc-9") << "the given account";
    EXPECT_EQ(m_Transport->FieldAt(0, BackendProtocol::kStorePayloadField), R"({"coins":12})");
    EXPECT_EQ(m_Transport->FieldAt(0, BackendProtocol::kStoreKindField), "Friends");
    EXPECT_EQ(m_Transport->FieldAt(0, BackendProtocol::kStoreVersionField), "v3");
    EXPECT_EQ(m_Transport->FieldAt(0, BackendProtocol::kStoreAccessTokenField), "") << "sent, holding nothing";
    EXPECT_EQ(m_Transport->FieldAt(0, "gone"), "<none>");
    // The signature header covers exactly the text of the payload field, so a change in how the
    // values are written as JSON changes both.
    EXPECT_EQ(m_Transport->HeaderAt(0, BackendProtocol::kStoreSignatureHeader),
              ServerStoreApi::Sign(Text(R"({"coins":12})"))->ToUtf8());
    EXPECT_EQ(m_Transport->UrlAt(1), std::string(kBaseAddress) + "/api/store/upload-shared/wallet");
    EXPECT_EQ(m_Transport->UrlAt(2), std::string(kBaseAddress) + "/api/store/upload/wallet");
    // The four fields of the versioned upload are the payload, kind, version and access token
    // checked above, which leaves no room for the deleted key.
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(m_Transport->fields->get_Item(i)->get_Count(), i == 0 ? 4 : 1) << "deleted keys are never sent";

    // None of the three uploads has been answered, so the single response noted is the one from
    // Refuse, and it is there as soon as the call returns.
    ServerStoreApi::Refuse(answered);
    ASSERT_EQ(m_Notes->responses->get_Count(), 1);
    EXPECT_EQ(m_Notes->responses->get_Item(0)->StatusCode, 403);
}
}

// A new handler for StoreFetchNotes::To needs its own CORVANE_METHOD entry here, since FindMethod
// looks methods up by name. finals has no entry and is read directly as a C++ member.
CORVANE_DEFINE_CLASS(server_store_api_tests::StoreFetchNotes, BackendFixtures::BackendTestsAssembly, "Tests",
                     "StoreFetchNotes", corvane::kClassPublic, CORVANE_FIELD(snapshots, corvane::kFieldPrivate),
                     CORVANE_FIELD(responses, corvane::kFieldPrivate),
                     CORVANE_FIELD(batchSizes, corvane::kFieldPrivate), CORVANE_METHOD(Fetched),
                     CORVANE_METHOD(Batched), CORVANE_METHOD(Answered))

#include "Game/Base/Json/JsonTreeNode.h"
#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/BackendJson.h"
#include "Game/Model/Backend/HttpTransport.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Game/Views/Stats/AppSettings.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Backend/TestBackend.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Tests/Game/Model/Backend/BackendTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using BackendFixtures::BackendTest;
using BackendFixtures::ResponseRecorder;

// What the account path answers in these tests: a record read member by member.
class AccountGift : public corvane::Object
{
    CORVANE_CLASS(AccountGift, corvane::Object)

public:
    void Construct() {}

    int32_t coins = 0;
    corvane::String* note = nullptr;
};
CORVANE_DEFINE_CLASS(AccountGift, BackendFixtures::BackendTestsAssembly, "Tests", "AccountGift", corvane::kClassPublic,
                     CORVANE_FIELD(coins, corvane::kFieldPublic), CORVANE_FIELD(note, corvane::kFieldPublic),
                     CORVANE_METHOD_NAMED(".ctor", &AccountGift::Construct))

namespace
{
class AccountRequestTest : public BackendTest
{
protected:
    std::string Result(ResponseRecorder* recorder, int32_t index = 0)
    {
        return recorder->accountResults->get_Item(index)->ToUtf8();
    }
};

TEST_F(AccountRequestTest, EveryAnswerReachesTheCallerOnceAsAResultCode)
{
    const struct
    {
        const char* name;
        int status;
        const char* body;
        const char* error;
        bool callbackRaises;
        const char* heard;
    } rows[] = {
        {"success", 200, R"({"coins":5,"note":"spring"})", "", false, R"(0 {"coins":"5","note":"spring"})"},
        {"members the record lacks are passed over", 200, R"({"coins":5,"extra":[1]})", "", false,
         R"(0 {"coins":"5","note":null})"},
        {"not found", 404, "", "404 Not Found", false, "1 null"},
        {"bad request", 400, "", "400 Bad Request", false, "2 null"},
        {"gone", 410, "", "410 Gone", false, "3 null"},
        {"another failure", 500, "", "500 Internal Server Error", false, "5 null"},
        {"no answer", 0, "", "Couldn't connect to server", false, "5 null"},
        {"a body that is no record", 200, "[1]", "", false, "5 null"},
        {"the caller's callback raises", 200, R"({"coins":5})", "", true, R"(0 {"coins":"5","note":null})"},
    };
    AccountRecord::get_Instance()->accountId = Text("acc-1");
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        ResponseRecorder* recorder = ResponseRecorder::New();
        recorder->raiseInAccountCallback = row.callbackRaises;
        BackendClient::RequestForAccount<AccountGift>(Text("gift-3"), recorder->AccountCallback());
        const int index = m_Transport->Count() - 1;
        EXPECT_EQ(m_Transport->UrlAt(index), std::string(kBaseAddress) + "/" + BackendProtocol::kAccountValuePath);
        EXPECT_EQ(m_Transport->HeaderAt(index, BackendProtocol::kAuthorizationHeader), "acc-1");
        EXPECT_EQ(m_Transport->FieldAt(index, BackendProtocol::kValueField), "gift-3");
        const int callbackErrors = ErrorsContaining("the caller's callback failed");
        m_Transport->Answer(index, row.status, row.body, row.error);
        ASSERT_EQ(recorder->accountResults->get_Count(), 1) << "one answer, never success and then failure";
        EXPECT_EQ(Result(recorder), row.heard);
        EXPECT_EQ(ErrorsContaining("the caller's callback failed") - callbackErrors, row.callbackRaises ? 1 : 0);
    }
    EXPECT_EQ(EntriesContaining("acc-1"), 0);
}

TEST_F(AccountRequestTest, WithoutAnAccountTheCallerHearsAtOnceAndTheBackendNothing)
{
    testbackend::TestBackend backend("app-7", "shared-signing-value");
    ASSERT_TRUE(backend.IsRunning()) << backend.Error();
    BackendClient::set_Transport(HttpTransport::New());
    m_Settings->data->backendBaseAddress = Text(backend.BaseAddress());
    ResponseRecorder* recorder = ResponseRecorder::New();
    BackendClient::RequestForAccount<AccountGift>(Text("gift-3"), recorder->AccountCallback());
    ASSERT_EQ(recorder->accountResults->get_Count(), 1);
    EXPECT_EQ(Result(recorder), "4 null");
    RunFramesUntil([] { return false; }, 8);
    EXPECT_EQ(backend.RequestCount(), 0u);
    EXPECT_THROW(BackendClient::RequestForAccount<AccountGift>(Text("gift-3"), nullptr), corvane::ScriptThrow);
}

TEST_F(AccountRequestTest, TypedConversionMapsTheTreeOntoTheType)
{
    EXPECT_EQ(BackendJson::Deserialize<AccountGift>(nullptr), nullptr);
    EXPECT_EQ(BackendJson::Deserialize<AccountGift>(Text("null")), nullptr);
    AccountGift* gift = BackendJson::Deserialize<AccountGift>(Text(R"({"coins":12,"note":"first"})"));
    ASSERT_NE(gift, nullptr);
    EXPECT_EQ(gift->coins, 12);
    EXPECT_EQ(gift->note->ToUtf8(), "first");
    JsonTreeNode* parsed = JsonTreeNode::Parse(Text(R"({"coins":3})"), JsonTreeSet::Backend);
    EXPECT_EQ(BackendJson::ToObject<AccountGift>(parsed)->coins, 3);
    EXPECT_THROW(BackendJson::ToObject<AccountGift>(nullptr), corvane::ScriptThrow);
    auto* numbers = BackendJson::Deserialize<System::Collections::Generic::List<int32_t>>(Text("[4,5]"));
    ASSERT_NE(numbers, nullptr);
    EXPECT_EQ(numbers->get_Count(), 2);
    // An array is no record: the mapper's failure, not an empty record.
    EXPECT_THROW(BackendJson::Deserialize<AccountGift>(Text("[1]")), corvane::ScriptThrow);
}
}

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
using JsonObject = BackendJson::JsonObject;
using JsonList = BackendJson::JsonList;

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
        {"success", 200, R"({"coins":5})", "", false, R"(0 {"coins":5})"},
        {"not found", 404, "", "404 Not Found", false, "1 null"},
        {"bad request", 400, "", "400 Bad Request", false, "2 null"},
        {"gone", 410, "", "410 Gone", false, "3 null"},
        {"another failure", 500, "", "500 Internal Server Error", false, "5 null"},
        {"no answer", 0, "", "Couldn't connect to server", false, "5 null"},
        {"a body of another type", 200, "[1]", "", false, "5 null"},
        {"the caller's callback raises", 200, R"({"coins":5})", "", true, R"(0 {"coins":5})"},
    };
    AccountRecord::get_Instance()->accountId = Text("acc-1");
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        ResponseRecorder* recorder = ResponseRecorder::New();
        recorder->raiseInAccountCallback = row.callbackRaises;
        BackendClient::RequestForAccount<JsonObject>(Text("gift-3"), recorder->AccountCallback());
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
    BackendClient::RequestForAccount<JsonObject>(Text("gift-3"), recorder->AccountCallback());
    ASSERT_EQ(recorder->accountResults->get_Count(), 1);
    EXPECT_EQ(Result(recorder), "4 null");
    RunFramesUntil([] { return false; }, 8);
    EXPECT_EQ(backend.RequestCount(), 0u);
    EXPECT_THROW(BackendClient::RequestForAccount<JsonObject>(Text("gift-3"), nullptr), corvane::ScriptThrow);
}

TEST_F(AccountRequestTest, TypedConversionPassesNullAndRefusesAnotherTypeByName)
{
    EXPECT_EQ(BackendJson::Deserialize<JsonObject>(nullptr), nullptr);
    EXPECT_EQ(BackendJson::Deserialize<JsonObject>(Text("null")), nullptr);
    EXPECT_NE(BackendJson::Deserialize<JsonObject>(Text(R"({"a":1})")), nullptr);
    EXPECT_NE(BackendJson::Deserialize<JsonList>(Text("[1]")), nullptr);
    try
    {
        BackendJson::Deserialize<JsonObject>(Text("[1]"));
        ADD_FAILURE() << "a list is no object";
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        const std::string message = thrown.GetException()->get_Message()->ToUtf8();
        EXPECT_EQ(std::string(thrown.GetException()->GetClass().GetName()), "InvalidCastException");
        EXPECT_NE(message.find(corvane::ClassOf<JsonList>().GetName()), std::string::npos) << message;
        EXPECT_NE(message.find(corvane::ClassOf<JsonObject>().GetName()), std::string::npos) << message;
    }
}
}

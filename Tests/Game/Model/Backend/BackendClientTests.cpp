#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/RequestRecord.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Tests/Game/Model/Backend/BackendTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using BackendFixtures::BackendTest;
using BackendFixtures::ResponseRecorder;

namespace
{
class BackendClientTest : public BackendTest
{
protected:
    std::string Url(const char* path) { return std::string(kBaseAddress) + "/" + path; }
};

TEST_F(BackendClientTest, AnEmptyAuthorizationIsRefusedAtOnceAndAMissingOneIsSentAsGiven)
{
    const struct
    {
        const char* name;
        BackendHeaders* headers;
        bool post;
        int sent;
    } rows[] = {
        {"empty authorisation, GET", Authorization(""), false, 0},
        {"empty authorisation, POST", Authorization(""), true, 0},
        {"no authorisation header", BackendHeaders::New(), false, 1},
        {"an account identifier", Authorization("acc-1"), true, 1},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const int before = m_Transport->Count();
        const int reportsBefore = ErrorsContaining("The authorisation header is present but empty");
        ResponseRecorder* recorder = ResponseRecorder::New();
        corvane::String* url = Text(Url("items"));
        if (row.post)
            BackendClient::PostAuthorized(url, BackendFields::New(), row.headers, recorder->Callback());
        else
            BackendClient::SendAuthorized(url, row.headers, recorder->Callback());
        ASSERT_EQ(m_Transport->Count() - before, row.sent);
        if (row.sent == 0)
        {
            ASSERT_EQ(recorder->Count(), 1);
            EXPECT_EQ(recorder->At(0)->StatusCode, 400);
            EXPECT_EQ(recorder->At(0)->Headers, nullptr);
            EXPECT_STREQ(recorder->At(0)->Error->ToUtf8().c_str(), BackendResponse::kGenericError);
            EXPECT_EQ(ErrorsContaining("The authorisation header is present but empty") - reportsBefore, 1);
        }
        else
        {
            EXPECT_EQ(recorder->Count(), 0) << "nothing answered yet";
            EXPECT_EQ(m_Transport->headers->get_Item(m_Transport->Count() - 1), row.headers) << "sent unchanged";
        }
    }
    EXPECT_THROW(BackendClient::SendAuthorized(Text(Url("items")), nullptr, nullptr), corvane::ScriptThrow);
}

TEST_F(BackendClientTest, TheErrorTextAloneDecidesSuccessAndOnlyFailuresWithAStatusAreReported)
{
    const struct
    {
        const char* name;
        int status;
        const char* error;
        int delivered;
        bool keepsRecord;
        int reports;
    } rows[] = {
        {"no error, a 404 status line", 404, "", 200, false, 0},
        {"an HTTP failure", 500, "500 Internal Server Error", 500, true, 1},
        {"no answer at all", 0, "Couldn't connect to server", 0, true, 0},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        ResponseRecorder* recorder = ResponseRecorder::New();
        BackendClient::SendAuthorized(Text(Url("items?token=secret-1")), Authorization("acc-1"), recorder->Callback());
        const int reportsBefore = ErrorsContaining("BackendRequestFailed");
        const int warningsBefore = EntriesContaining("Backend request failed with status");
        m_Transport->Answer(m_Transport->Count() - 1, row.status, "{\"status\":100}", row.error);
        ASSERT_EQ(recorder->Count(), 1);
        BackendResponse* response = recorder->At(0);
        EXPECT_EQ(response->StatusCode, row.delivered);
        EXPECT_EQ(response->Request != nullptr, row.keepsRecord);
        EXPECT_EQ(response->Error == nullptr, row.delivered == 200);
        EXPECT_EQ(response->get_Text()->ToUtf8(), "{\"status\":100}");
        EXPECT_EQ(ErrorsContaining("BackendRequestFailed") - reportsBefore, row.reports);
        EXPECT_EQ(EntriesContaining("Backend request failed with status") - warningsBefore,
                  row.delivered == 200 ? 0 : 1);
    }
    EXPECT_EQ(EntriesContaining("secret-1"), 0) << "a logged URL never shows a query value";
}

TEST_F(BackendClientTest, RetriesAreRefusedWithoutARecordAfterTheFifthAndWithoutANetwork)
{
    BackendResponse* synthesised = BackendResponse::New(Text("u"), 400, Text(""), nullptr);
    EXPECT_FALSE(synthesised->TryRetry(nullptr, false));

    BackendResponse* failed = BackendResponse::New(Text("u"), 0, Text(""), Text("down"), nullptr);
    failed->Request = RequestRecord::New(Text("u"), nullptr, BackendHeaders::New(), nullptr);
    int sendings = 1;
    while (failed->TryRetry(nullptr, false))
        ++sendings;
    EXPECT_EQ(sendings, 6) << "the first sending and five retries";
    EXPECT_EQ(failed->Request->RetryCount, 5);
    EXPECT_EQ(m_Transport->retriesAsked, 5);

    failed->Request->RetryCount = 0;
    s_Reachability = 0;
    EXPECT_FALSE(failed->TryRetry(nullptr, false));
}

TEST_F(BackendClientTest, ARetryWithRefreshCarriesTheCurrentAccountIdentifier)
{
    AccountRecord::get_Instance()->accountId = Text("acc-new");
    BackendResponse* failed = BackendResponse::New(Text("u"), 0, Text(""), Text("down"), nullptr);
    failed->Request = RequestRecord::New(Text("u"), nullptr, Authorization("acc-old"), nullptr);
    EXPECT_FALSE(failed->Request->HasCurrentAuthorization());
    ASSERT_TRUE(failed->TryRetry(nullptr, true));
    EXPECT_TRUE(failed->Request->HasCurrentAuthorization());
}

TEST_F(BackendClientTest, FieldReadersGiveTheirFailureValueAndLogOnlyUnreadableBodies)
{
    const struct
    {
        const char* name;
        int status;
        const char* body;
        bool logged;
        const char* time;
        int number;
    } rows[] = {
        {"a done body", 200, "{\"status\":100,\"at\":\"2026-03-01T10:00:00Z\",\"n\":7}", false, "2026-03-01T10:00:00",
         7},
        {"body status 99", 200, "{\"status\":99,\"at\":\"2026-03-01T10:00:00Z\",\"n\":7}", false, "0001-01-01T00:00:00",
         0},
        {"a failed answer", 500, "{\"status\":100,\"at\":\"2026-03-01T10:00:00Z\"}", false, "0001-01-01T00:00:00", 0},
        {"a JSON array", 200, "[1,2]", true, "0001-01-01T00:00:00", 0},
        {"a missing field", 200, "{\"status\":100}", true, "0001-01-01T00:00:00", 0},
        {"a null field", 200, "{\"status\":100,\"at\":null,\"n\":null}", false, "0001-01-01T00:00:00", 0},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        BackendResponse* response = BackendResponse::New(Text("u"), row.status, Text(row.body), nullptr);
        const int before = ErrorsContaining("Backend answer field at");
        const System::DateTime time = BackendResponse::ReadTimeField(response, Text("at"));
        EXPECT_EQ(time.Format("yyyy-MM-ddTHH:mm:ss"), row.time);
        EXPECT_EQ(ErrorsContaining("Backend answer field at") - before, row.logged ? 2 : 0)
            << "the error line and the exception report";
        EXPECT_EQ(BackendResponse::ReadIntField(response, Text("n")), row.number);
    }
    EXPECT_THROW(BackendResponse::ReadTimeField(nullptr, Text("at")), corvane::ScriptThrow);
}

TEST_F(BackendClientTest, AQueryEscapesWhatItInsertsAndEndsEveryPairWithItsSeparator)
{
    ResponseRecorder* recorder = ResponseRecorder::New();
    BackendClient::GetWithQuery(Text(Url("doc")), BackendClient::Parameters::New(), BackendHeaders::New(),
                                recorder->Callback());
    auto* parameters = BackendClient::Parameters::New();
    parameters->Add(Text("version"), Text("1.0"));
    parameters->Add(Text("lang"), Text("en&admin=1 x/y"));
    BackendClient::GetWithQuery(Text(Url("doc")), parameters, BackendHeaders::New(), recorder->Callback());
    ASSERT_EQ(m_Transport->Count(), 2);
    EXPECT_EQ(m_Transport->UrlAt(0), Url("doc") + "?");
    EXPECT_EQ(m_Transport->UrlAt(1), Url("doc") + "?version=1.0&lang=en%26admin%3D1%20x%2Fy&");
    EXPECT_THROW(BackendClient::GetWithQuery(Text(Url("doc")), nullptr, BackendHeaders::New(), nullptr),
                 corvane::ScriptThrow);
}

TEST_F(BackendClientTest, ALoggedUrlKeepsNoQueryValueAndNothingAfterATokenPiece)
{
    const struct
    {
        const char* url;
        const char* logged;
    } rows[] = {
        {"http://b/api/items", "http://b/api/items"},
        {"http://b/doc?version=1&lang=en&", "http://b/doc?version=***&lang=***&"},
        {"http://b/api/pages/Friends/from/0/count/75/token/abc.def",
         "http://b/api/pages/Friends/from/0/count/75/token/***"},
        {"http://b/x?flag", "http://b/x?flag"},
    };
    for (const auto& row : rows)
        EXPECT_EQ(BackendClient::RedactUrl(Text(row.url))->ToUtf8(), row.logged) << row.url;
}
}

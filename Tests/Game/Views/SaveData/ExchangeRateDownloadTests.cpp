/*
 * Runs the rate download as a coroutine against a local HTTP server and compares what its callback
 * was told, written as one line of text. The settings singleton points the download at the server,
 * a static list collects the callback's calls, and frames run until that list is no longer empty.
 * The list therefore has to be cleared before each download.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/Coroutines.h"
#include "Game/Model/Analytics/ExchangeRates.h"
#include "Game/Model/Purchasing/Flow/PurchaseFlow.h"
#include "Game/Model/SaveData/ExchangeRateDownload.h"
#include "Game/Views/Stats/AppSettings.h"
#include "Platform/Corvane/String.h"
#include "Runtime/Networking/WebRequest/WebRequestModule.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/LoopbackHttpServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

// The older rate download: a rate written as text is taken, anything else is a failure told once.

namespace exchange_rate_download_tests
{
using kestrum::test::LoopbackHttpServer;
using kestrum::test::LoopbackResponse;

// Stands in for the code that waits for a rate. Heard is static because the delegate is made
// without a target object.
class DownloadRateNotes : public corvane::Object
{
    CORVANE_CLASS(DownloadRateNotes, corvane::Object)

public:
    static void Heard(bool success, corvane::String* currency, float rate)
    {
        char text[64];
        // Turns a call into text that is easy to compare: success, currency, rate, as in "1 USD
        // 0.9". The %g format rounds to six digits, so the float nearest to 0.9 still prints as
        // 0.9.
        std::snprintf(text, sizeof text, "%d %s %g", success ? 1 : 0, currency->ToUtf8().c_str(), rate);
        s_Heard.push_back(text);
    }
    static inline std::vector<std::string> s_Heard;
};

class ExchangeRateDownloadTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        InitializeWebRequestModule();
        DownloadRateNotes::s_Heard.clear();
        auto* host = KestrumEngine::GameObject::New(corvane::String::New("Settings"));
        // The download finds the server through this static instance, so it has to be set before a
        // download starts.
        AppSettings::s_Instance = host->AddComponent<AppSettings>();
        AppSettings::s_Instance->data =
            static_cast<AppSettingsData*>(corvane::NewObject(corvane::ClassOf<AppSettingsData>()));
        // The server's root address ends in a slash, which is cut off here; the request is
        // expected at /exchange-rate/json/EUR/USD, whose path brings its own.
        std::string base = m_Server.URL("/");
        AppSettings::s_Instance->data->backendBaseAddress =
            corvane::String::New(base.substr(0, base.size() - 1).c_str());
    }
    void TearDown() override
    {
        // The static pointer is dropped before the base fixture tears down, so it does not outlast
        // the component it points to.
        AppSettings::s_Instance = nullptr;
        ShutdownWebRequestModule();
        GameFixture::TearDown();
    }
    // Asks for the rate from the source currency to USD and returns once the callback has been
    // heard. An entry left in the list from an earlier call would end the wait at once, so callers
    // clear it first.
    void Download(const char* source)
    {
        PurchaseRecord* record = PurchaseRecord::New(corvane::String::New("coins"), corvane::String::New("shop"));
        record->currencyCode = corvane::String::New(source);
        // The method is looked up by name and parameter count, so both must match Heard and its
        // entry in the class definition at the end.
        auto* callback = static_cast<ExchangeRateCallback*>(
            System::MulticastDelegate::New(corvane::ClassOf<ExchangeRateCallback>(), nullptr,
                                           *corvane::ClassOf<DownloadRateNotes>().FindMethod("Heard", 3)));
        Coroutines::Start(ExchangeRateDownload::Download(record, corvane::String::New("USD"), callback));
        RunFramesUntil([] { return !DownloadRateNotes::s_Heard.empty(); }, 1000,
                       [] { std::this_thread::sleep_for(std::chrono::milliseconds(3)); });
    }

    LoopbackHttpServer m_Server;
};

TEST_F(ExchangeRateDownloadTest, OnlyAPositiveRateWrittenAsTextIsTaken)
{
    // A failure still names the currency asked for and gives -1 as the rate. Spaces around the
    // text are allowed, as " 0.9 " gives 0.9, but the same rate as a JSON number is refused, and
    // so is a zero.
    const struct
    {
        const char* name;
        int status;
        const char* body;
        const char* heard;
    } cases[] = {
        {"a rate as text", 200, R"({"rate":" 0.9 "})", "1 USD 0.9"},
        {"a rate as a number", 200, R"({"rate":0.9})", "0 USD -1"},
        {"a rate of zero", 200, R"({"rate":"0"})", "0 USD -1"},
        {"no object", 200, "[1]", "0 USD -1"},
        {"a server failure", 500, R"({"rate":"0.9"})", "0 USD -1"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        DownloadRateNotes::s_Heard.clear();
        LoopbackResponse response;
        response.status = c.status;
        response.reason = c.status == 200 ? "OK" : "Internal Server Error";
        response.body = c.body;
        // The cases share one path, so each one's answer takes the place of the last.
        m_Server.Route("/exchange-rate/json/EUR/USD", response);
        Download("EUR");
        // Comparing the whole list also fails if the callback was called twice by then.
        EXPECT_EQ(DownloadRateNotes::s_Heard, std::vector<std::string>{c.heard});
    }
    // From USD to USD the rate is 1 by definition: the callback hears success and the server's
    // count stays as it was.
    const size_t asked = m_Server.RequestCount();
    DownloadRateNotes::s_Heard.clear();
    Download("USD");
    EXPECT_EQ(DownloadRateNotes::s_Heard, std::vector<std::string>{"1 USD 1"});
    EXPECT_EQ(m_Server.RequestCount(), asked) << "the same currency asks nothing";
}
}

// Lists Heard for the lookup by name in Download; without this entry FindMethod would have nothing
// to find.
CORVANE_DEFINE_CLASS(exchange_rate_download_tests::DownloadRateNotes, GameAssembly, "Tests", "DownloadRateNotes",
                     corvane::kClassPublic, CORVANE_METHOD(Heard))

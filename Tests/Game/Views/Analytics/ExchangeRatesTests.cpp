// The rate lookup over the real transport against the local test backend: every outcome reaches
// the callback once with the target code, refused codes and unreadable answers included.

#include "Game/Model/Analytics/ExchangeRates.h"
#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/ExchangeRateRequest.h"
#include "Game/Model/Backend/HttpTransport.h"
#include "Game/Model/Purchasing/Flow/PurchaseFlow.h"
#include "Game/Views/Stats/AppSettings.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Backend/TestBackend.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Tests/Game/Model/Backend/BackendTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace ExchangeRateProbe
{
// Notes each answer of a lookup as "success currency rate".
class RateHeard : public corvane::Object
{
    CORVANE_CLASS(RateHeard, corvane::Object)
    static void Heard(bool success, corvane::String* currency, float rate)
    {
        // %g writes six significant digits without trailing zeros, so 0.9f, which is really about
        // 0.89999998, is noted as "0.9" and 2.0f as "2". That lets the tests compare plain texts.
        char rateText[32];
        std::snprintf(rateText, sizeof rateText, "%g", static_cast<double>(rate));
        s_Heard.push_back(std::string(success ? "1 " : "0 ") + (currency != nullptr ? currency->ToUtf8() : "<none>") +
                          " " + rateText);
    }
    // Static because the callback is a delegate without a target object. The list outlives a test,
    // so SetUp clears it, and so do the loops before each row.
    static inline std::vector<std::string> s_Heard;
};

// A transport whose every sending fails at once, as one with no network stack would.
class FailingTransport : public IBackendTransport
{
    CORVANE_CLASS(FailingTransport, IBackendTransport)
    KestrumEngine::Coroutine* Get(corvane::String*, BackendHeaders*, BackendResponseCallback*) override { Fail(); }
    KestrumEngine::Coroutine* PostForm(corvane::String*, BackendFields*, BackendHeaders*,
                                       BackendResponseCallback*) override
    {
        Fail();
    }
    corvane::Object* RetryLater(BackendResponseCallback*, RequestRecord*) override { Fail(); }
    // Being noreturn, it lets the overrides above end without returning a coroutine or an object.
    [[noreturn]] static void Fail()
    {
        // The message matters: the last lookup test expects it in the log straight after the
        // lookup's own prefix.
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException",
                                "no route to the backend");
    }
};
}

// Heard has to be listed here, since Callback finds the method by its name and its three
// parameters.
CORVANE_DEFINE_CLASS(ExchangeRateProbe::RateHeard, BackendFixtures::BackendTestsAssembly, "Tests", "RateHeard",
                     corvane::kClassPublic, CORVANE_METHOD(Heard))
CORVANE_DEFINE_CLASS(ExchangeRateProbe::FailingTransport, BackendFixtures::BackendTestsAssembly, "Tests",
                     "FailingTransport", corvane::kClassPublic)

namespace
{
using ExchangeRateProbe::RateHeard;
using testbackend::ScriptedAnswer;
using testbackend::TestBackend;

// GoogleTest builds a new fixture object for each test, so the backend member starts with no
// recorded requests. The tests that expect an empty request list depend on that.
class ExchangeRatesTest : public BackendFixtures::BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        // A fatal failure here makes GoogleTest skip the test body, so no lookup is sent to a
        // backend that did not start.
        ASSERT_TRUE(m_Backend.IsRunning()) << m_Backend.Error();
        // Comes after the base set-up, so that this transport is the one in use when a test
        // starts.
        BackendClient::set_Transport(HttpTransport::New());
        m_Settings->data->backendBaseAddress = Text(m_Backend.BaseAddress());
        m_Settings->data->backendTimeoutSeconds = 5.0f;
        RateHeard::s_Heard.clear();
    }
    static ExchangeRateCallback* Callback()
    {
        // The null target goes with a static method. The result of FindMethod is dereferenced at
        // once, so the name and the parameter count must match the registered method.
        return static_cast<ExchangeRateCallback*>(System::MulticastDelegate::New(
            corvane::ClassOf<ExchangeRateCallback>(), nullptr, *corvane::ClassOf<RateHeard>().FindMethod("Heard", 3)));
    }
    static PurchaseRecord* RecordIn(const char* currency)
    {
        PurchaseRecord* record = PurchaseRecord::New(Text("gems_5"), nullptr);
        // Keeps a missing code (null) apart from an empty one, as the refusal test covers both.
        record->currencyCode = currency != nullptr ? Text(currency) : nullptr;
        return record;
    }
    // Runs up to 800 frames with a sleep of 5 milliseconds between them, about 4 seconds or more,
    // because the answer travels over a real connection. Gives false if nothing has been heard by
    // then. The list must be empty beforehand, or an older answer would end the wait at once.
    bool WaitForAnswer()
    {
        return RunFramesUntil([] { return !RateHeard::s_Heard.empty(); }, 800,
                              [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
    }

    TestBackend m_Backend{"app-7", "shared-signing-value"};
};

TEST_F(ExchangeRatesTest, EveryAnswerOfTheBackendReachesTheCallbackOnceWithTheTargetCode)
{
    // Three hundred nested lists, opened and closed again: valid JSON, but deeper than the reader
    // accepts.
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    // With errorLogged at 1 the row must add an unreadable-rate entry to the log, with 0 it must
    // not. A rate of zero or below is readable and is refused silently, whereas a missing rate or
    // one given as text counts as unreadable. Failures are heard with the rate -1.
    const struct
    {
        const char* name;
        const char* from;
        int status;
        std::string body;
        const char* heard;
        // -1: the reader decides what such a number reads as; it is never a rate.
        int errorLogged;
    } rows[] = {
        {"a rate", "GBP", 200, R"({"rate":0.9})", "1 EUR 0.9", 0},
        {"another case is another currency", "eur", 200, R"({"rate":1.25})", "1 EUR 1.25", 0},
        {"a whole rate", "GBP", 200, R"({"rate":2})", "1 EUR 2", 0},
        {"a rate of zero", "GBP", 200, R"({"rate":0})", "0 EUR -1", 0},
        {"a negative rate", "GBP", 200, R"({"rate":-3})", "0 EUR -1", 0},
        {"a server failure", "GBP", 500, "", "0 EUR -1", 0},
        {"no rate member", "GBP", 200, R"({"other":0.9})", "0 EUR -1", 1},
        {"a rate as text", "GBP", 200, R"({"rate":"0.9"})", "0 EUR -1", 1},
        {"a rate of NaN text", "GBP", 200, R"({"rate":"NaN"})", "0 EUR -1", 1},
        {"a rate past every double", "GBP", 200, R"({"rate":1e999})", "0 EUR -1", -1},
        {"a list body", "GBP", 200, "[0.9]", "0 EUR -1", 1},
        {"no JSON at all", "GBP", 200, "rate=0.9", "0 EUR -1", 1},
        {"nesting past the bound", "GBP", 200, R"({"rate":)" + deep + "}", "0 EUR -1", 1},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        RateHeard::s_Heard.clear();
        // The log and the request list grow from row to row, so the checks compare against the
        // counts taken here.
        const int errorsBefore = ErrorsContaining(ExchangeRateRequest::kUnreadableRate);
        const size_t requestsBefore = m_Backend.Requests().size();
        // Scripted before the lookup, so the answer is in place when the request arrives.
        m_Backend.ScriptAnswer(std::string("/") + BackendProtocol::kExchangeRatePath, {row.status, row.body, false});
        ExchangeRates::LookupRate(Callback(), RecordIn(row.from), Text("EUR"));
        EXPECT_TRUE(RateHeard::s_Heard.empty()) << "the answer comes later";
        ASSERT_TRUE(WaitForAnswer());
        // Two further frames give a second, unwanted call the chance to show up before the list is
        // compared.
        m_Loop->RunFrames(2);
        EXPECT_EQ(RateHeard::s_Heard, std::vector<std::string>{row.heard}) << "exactly once";
        // Copied once, so that the checks below look at the same list.
        const auto requests = m_Backend.Requests();
        ASSERT_EQ(requests.size(), requestsBefore + 1);
        EXPECT_EQ(requests.back().path, std::string("/") + BackendProtocol::kExchangeRatePath);
        // The code goes out as it was given: "eur" is not turned into "EUR", which is why that row
        // sends a request at all. The last parameter ends with an ampersand too.
        EXPECT_EQ(requests.back().query, std::string("from=") + row.from + "&to=EUR&");
        if (row.errorLogged >= 0)
        {
            // Compares two truth values, so the row fails both when an expected entry is missing
            // and when an unexpected one appears.
            EXPECT_EQ(ErrorsContaining(ExchangeRateRequest::kUnreadableRate) > errorsBefore, row.errorLogged == 1);
        }
    }
}

TEST_F(ExchangeRatesTest, ACodeThatIsNotThreeLettersIsRefusedAtOnceWithoutARequest)
{
    // The euro sign takes three bytes but is one character, so that code is three characters long
    // and is refused for not being letters, not for its length. The target is checked as well as
    // the source, and is reported back exactly as it was given, even when it is the one refused.
    const struct
    {
        const char* from;
        const char* to;
        const char* heard;
    } rows[] = {
        {"E/R", "EUR", "0 EUR -1"}, {"EURO", "EUR", "0 EUR -1"},  {"\xE2\x82\xACUR", "EUR", "0 EUR -1"},
        {"", "EUR", "0 EUR -1"},    {nullptr, "EUR", "0 EUR -1"}, {"EU", "EUR", "0 EUR -1"},
        {"GBP", "US&", "0 US& -1"}, {"GBP", "", "0  -1"},         {"E1R", "EUR", "0 EUR -1"},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::string(row.from != nullptr ? row.from : "<none>") + " -> " + row.to);
        RateHeard::s_Heard.clear();
        const int errorsBefore = ErrorsContaining(ExchangeRates::kRequestFailed);
        ExchangeRates::LookupRate(Callback(), RecordIn(row.from), Text(row.to));
        EXPECT_EQ(RateHeard::s_Heard, std::vector<std::string>{row.heard}) << "before the lookup returns";
        EXPECT_EQ(ErrorsContaining(ExchangeRates::kRequestFailed), errorsBefore + 1);
        // Can use the count taken for the other text, because each refusal adds one entry to both.
        EXPECT_EQ(ErrorsContaining(ExchangeRateRequest::kNotACurrencyCode), errorsBefore + 1);
    }
    // A few frames let a request that was wrongly queued go out before the list is checked.
    m_Loop->RunFrames(3);
    EXPECT_TRUE(m_Backend.Requests().empty());
}

TEST_F(ExchangeRatesTest, TheSameCurrencyAnswersAtOnceAndTheShortFormAsksForTheDefaultTarget)
{
    // No wait is needed: equal codes answer with the rate 1 inside the call.
    ExchangeRates::LookupRate(Callback(), RecordIn("EUR"), Text("EUR"));
    ExchangeRates::LookupRate(Callback(), RecordIn(ExchangeRates::kDefaultTarget));
    EXPECT_EQ(RateHeard::s_Heard,
              (std::vector<std::string>{"1 EUR 1", std::string("1 ") + ExchangeRates::kDefaultTarget + " 1"}));
    m_Loop->RunFrames(2);
    EXPECT_TRUE(m_Backend.Requests().empty()) << "no request for the same currency";

    // WaitForAnswer would return at once if the two answers above were still in the list.
    RateHeard::s_Heard.clear();
    m_Backend.ScriptAnswer(std::string("/") + BackendProtocol::kExchangeRatePath, {200, R"({"rate":0.5})", false});
    // Relies on the default target being some other currency than EUR; otherwise this would be
    // answered without a request.
    ExchangeRates::LookupRate(Callback(), RecordIn("EUR"));
    ASSERT_TRUE(WaitForAnswer());
    EXPECT_EQ(RateHeard::s_Heard, std::vector<std::string>{std::string("1 ") + ExchangeRates::kDefaultTarget + " 0.5"});
    ASSERT_EQ(m_Backend.Requests().size(), 1u);
    EXPECT_EQ(m_Backend.Requests()[0].query, std::string("from=EUR&to=") + ExchangeRates::kDefaultTarget + "&");
}

TEST_F(ExchangeRatesTest, ASendingThatFailsAtOnceIsLoggedAndAnsweredBeforeTheLookupReturns)
{
    // Replaces the HTTP transport from SetUp with one that raises inside the call, so the failure
    // comes before any frame has run.
    BackendClient::set_Transport(
        static_cast<IBackendTransport*>(corvane::NewObject(corvane::ClassOf<ExchangeRateProbe::FailingTransport>())));
    ExchangeRates::LookupRate(Callback(), RecordIn("GBP"), Text("EUR"));
    EXPECT_EQ(RateHeard::s_Heard, std::vector<std::string>{"0 EUR -1"});
    // The logged text is the prefix with the exception's message directly behind it.
    EXPECT_EQ(ErrorsContaining(std::string(ExchangeRates::kRequestFailed) + "no route to the backend"), 1);
}
}

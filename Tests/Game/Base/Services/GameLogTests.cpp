#include "Game/Base/Services/GameLog.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Services/CrashReporterStandIn.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ScopedCommandLine.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace
{
using services::CrashReporterStandIn;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using ::testing::Pair;

corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}

class GameLogTest : public kestrum::test::ScriptMathTest
{
protected:
    void SetUp() override
    {
        ScriptMathTest::SetUp();
        // The tests share the object behind Get(), so it is reset before and after each one;
        // otherwise breadcrumbs or a started state could carry over.
        CrashReporterStandIn::Get().Reset();
    }
    void TearDown() override
    {
        CrashReporterStandIn::Get().Reset();
        ScriptMathTest::TearDown();
    }

    static System::Exception* NewException(const char* name, const char* message)
    {
        return corvane::CreateException(corvane::CoreLibrary().GetImage(), "System", name, message);
    }
};

TEST_F(GameLogTest, EachLevelWritesTheEngineLogAndABreadcrumbWithItsPrefix)
{
    struct Case
    {
        const char* name;
        std::function<void(corvane::String*)> log;
        int32_t mode;
        std::string breadcrumb;
    };
    const Case cases[] = {
        {"info", &GameLog::Info, kLogModeScriptingLog, "step"},
        {"warning", &GameLog::Warning, kLogModeWarning, std::string(GameLog::kWarningPrefix) + "step"},
        {"error", &GameLog::Error, kLogModeScriptingError, std::string(GameLog::kErrorPrefix) + "step"},
    };
    CrashReporterStandIn::Get().Start();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A fresh recorder per case keeps the entry count at one, while the breadcrumbs gather
        // across the cases: hence back() here and a size of 3 after the loop.
        kestrum::test::LogEntryRecorder recorder;
        c.log(Text("step"));
        const auto entries = recorder.Entries();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].message, "step");
        // The mode is a set of flags and may hold others, so the bit is tested instead of the
        // whole value.
        EXPECT_NE(entries[0].mode & c.mode, 0);
        EXPECT_EQ(CrashReporterStandIn::Get().Breadcrumbs().back(), c.breadcrumb);
    }
    EXPECT_EQ(CrashReporterStandIn::Get().Breadcrumbs().size(), 3u);
}

TEST_F(GameLogTest, BeforeTheCrashReporterStartsOnlyTheEngineLogIsWritten)
{
    kestrum::test::LogEntryRecorder recorder;
    GameLog::Breadcrumb(Text("crumb"));
    GameLog::Error(Text("broken"));
    GameLog::SetCrashKey(Text("level"), Text("3"));
    GameLog::SetCrashUserId(Text("player-7"));
    GameLog::ReportException(Text("Failure"), Text("why"), Text("at A"));
    // Of the five calls, Error and ReportException write one entry each; Breadcrumb, SetCrashKey
    // and SetCrashUserId write none to the engine log.
    EXPECT_EQ(recorder.Count(), 2) << "the error and the joined report";
    CrashReporterStandIn& client = CrashReporterStandIn::Get();
    EXPECT_FALSE(client.IsInitialised());
    EXPECT_THAT(client.Breadcrumbs(), IsEmpty());
    EXPECT_THAT(client.CustomKeys(), IsEmpty());
    EXPECT_EQ(client.UserId(), "");
    EXPECT_THAT(client.ExceptionReports(), IsEmpty());
}

TEST_F(GameLogTest, KeysAndTheUserIdReachTheStartedCrashReporter)
{
    CrashReporterStandIn& client = CrashReporterStandIn::Get();
    client.Start();
    GameLog::SetCrashKey(Text("level"), Text("3"));
    GameLog::SetCrashKey(Text("level"), Text("4"));
    GameLog::SetCrashKey(Text("mode"), nullptr);
    GameLog::SetCrashUserId(Text("player-7"));
    GameLog::Breadcrumb(Text("crumb"));
    // The second "level" replaces the first, and the null value is kept as an empty text instead
    // of being dropped.
    EXPECT_THAT(client.CustomKeys(), ElementsAre(Pair("level", "4"), Pair("mode", "")));
    EXPECT_EQ(client.UserId(), "player-7");
    EXPECT_THAT(client.Breadcrumbs(), ElementsAre("crumb"));
}

TEST_F(GameLogTest, LogExceptionReportsTheTypeNameTheContextWithTheMessageAndTheStackTrace)
{
    CrashReporterStandIn& client = CrashReporterStandIn::Get();
    client.Start();
    System::Exception* exception = NewException("InvalidOperationException", "no save slot");
    try
    {
        corvane::Raise(exception); // fills the stack trace
    }
    catch (const corvane::ScriptThrow&)
    {
    }
    // Made after the raise, so that the one entry counted below comes from LogException.
    kestrum::test::LogEntryRecorder recorder;
    GameLog::LogException(Text("Saving"), exception);

    // A null stack trace is taken as an empty text; the expected log line then ends with its
    // newline.
    const std::string stackTrace = exception->get_StackTrace() != nullptr ? exception->get_StackTrace()->ToUtf8() : "";
    const auto reports = client.ExceptionReports();
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].name, "InvalidOperationException");
    EXPECT_EQ(reports[0].reason, "Saving: no save slot");
    EXPECT_EQ(reports[0].stackTrace, stackTrace);
    const auto entries = recorder.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message, "Exception InvalidOperationException: Saving: no save slot\n" + stackTrace);
    EXPECT_NE(entries[0].mode & kLogModeScriptingError, 0);
    // The breadcrumb repeats the whole log message, stack trace included, behind the error prefix.
    EXPECT_EQ(client.Breadcrumbs().back(), GameLog::kErrorPrefix + entries[0].message);
}

TEST_F(GameLogTest, LogExceptionOfNullRaisesTheNullReferenceExceptionAndLogsNothing)
{
    CrashReporterStandIn::Get().Start();
    kestrum::test::LogEntryRecorder recorder;
    EXPECT_EQ(kestrum::test::RaisedExceptionName([] { GameLog::LogException(Text("Saving"), nullptr); }),
              "NullReferenceException");
    // No entry at all: the context "Saving" is not logged before the null is noticed.
    EXPECT_EQ(recorder.Count(), 0);
    EXPECT_THAT(CrashReporterStandIn::Get().ExceptionReports(), IsEmpty());
}
}

namespace
{
TEST_F(GameLogTest, AVerboseLineIsWrittenOnlyWhenThePlayerRunsVerbose)
{
    const struct
    {
        // "headless" alone writes nothing, so it is "verbose" that counts and not the mere
        // presence of options. The lists have 1, 2 and 0 entries, so the size in the trace tells
        // which case failed.
        std::vector<std::string> options;
        size_t written;
    } cases[] = {{{"headless"}, 0u}, {{"verbose", "headless"}, 1u}, {{}, 0u}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.options.size());
        kestrum::test::ScopedCommandLine arguments(c.options);
        kestrum::test::LogEntryRecorder recorder;
        GameLog::Verbose(Text("a tap"));
        EXPECT_EQ(recorder.Entries().size(), c.written);
        EXPECT_EQ(GameLog::get_IsVerbose(), c.written == 1u);
    }
}
}

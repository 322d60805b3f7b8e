#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Collector.h"
#include "Platform/Corvane/GCHandles.h"
#include "Platform/Corvane/String.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Logging/KestrumException.h"
#include "ScriptAPI/Logging/Logger.h"
#include "ScriptAPI/Objects/Object.h"
#include "ScriptAPI/Rendering/Gizmos.h"
#include "Tests/Support/CorvaneTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ScopedScriptLogOutput.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace LoggerTestClasses
{
CORVANE_ASSEMBLY(LoggerTestsAssembly, "ScriptAPILoggerTests.dll")

// A script log output that records what reaches it as "type|text".
class RecordingOutput : public corvane::Object
{
    CORVANE_CLASS(RecordingOutput, corvane::Object)
    void LogFormat(KestrumEngine::LogType type, KestrumEngine::Object*, corvane::String* format,
                   corvane::Array<corvane::Object*>* arguments)
    {
        s_Received.push_back(std::to_string(static_cast<int>(type)) + "|" +
                             corvane::String::Format(format, arguments)->ToUtf8());
    }
    void LogException(System::Exception* exception, KestrumEngine::Object*)
    {
        s_Received.push_back("exception|" + exception->get_Message()->ToUtf8());
    }
    static inline std::vector<std::string> s_Received;
};
}

CORVANE_DEFINE_CLASS(LoggerTestClasses::RecordingOutput, LoggerTestClasses::LoggerTestsAssembly, "Tests",
                     "RecordingOutput", corvane::kClassPublic, corvane::Implements<KestrumEngine::ILogOutput>(),
                     CORVANE_METHOD(LogFormat), CORVANE_METHOD(LogException))

namespace
{
using ScriptLogType = KestrumEngine::LogType;
using KestrumEngine::Logger;
using LoggerTestClasses::RecordingOutput;

class LoggerTest : public kestrum::test::ScriptMathTest
{
protected:
    void SetUp() override
    {
        ScriptMathTest::SetUp();
        RecordingOutput::s_Received.clear();
        m_Logger = Logger::New(corvane::NewObject(corvane::ClassOf<RecordingOutput>()));
        // The fixture lives in C++ memory, which the collector does not scan.
        m_LoggerHandle = corvane::NewGCHandle(m_Logger);
    }
    void TearDown() override
    {
        corvane::FreeGCHandle(m_LoggerHandle);
        ScriptMathTest::TearDown();
    }
    static corvane::String* LoggerText(const char* text) { return corvane::String::New(text); }

    Logger* m_Logger = nullptr;
    corvane::GCHandle m_LoggerHandle = 0;
};

TEST_F(LoggerTest, ANewLoggerIsEnabledAndPassesUpToPlainMessages)
{
    EXPECT_TRUE(m_Logger->enabled);
    EXPECT_EQ(m_Logger->filterLevel, ScriptLogType::Log);
    EXPECT_TRUE(KestrumEngine::Debug::get_logger()->enabled);
    EXPECT_EQ(KestrumEngine::Debug::get_logger()->filterLevel, ScriptLogType::Log);
}

TEST_F(LoggerTest, TheFilterLetsThroughTypesUpToItsLevelAndExceptionsWhileEnabled)
{
    struct Case
    {
        const char* what;
        bool enabled;
        ScriptLogType filterLevel;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"level 2", true, ScriptLogType::Warning, {"0|an error", "2|a warning", "exception|thrown"}},
        {"level 3", true, ScriptLogType::Log, {"0|an error", "2|a warning", "3|a message", "exception|thrown"}},
        {"level 0", true, ScriptLogType::Error, {"0|an error", "exception|thrown"}},
        {"a negative level passes exceptions only", true, static_cast<ScriptLogType>(-1), {"exception|thrown"}},
        {"disabled", false, ScriptLogType::Exception, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RecordingOutput::s_Received.clear();
        m_Logger->enabled = c.enabled;
        m_Logger->filterLevel = c.filterLevel;
        m_Logger->Log(ScriptLogType::Error, LoggerText("an error"));
        m_Logger->Log(ScriptLogType::Warning, LoggerText("a warning"));
        m_Logger->Log(LoggerText("a message"));
        m_Logger->LogException(KestrumEngine::KestrumException::New(LoggerText("thrown")), nullptr);
        EXPECT_EQ(RecordingOutput::s_Received, c.expected);
    }
}

TEST_F(LoggerTest, MessagesAreTextsOfTheirObjectsAndTagsComeFirst)
{
    const int32_t number = 42;
    m_Logger->Log(ScriptLogType::Log, nullptr);
    m_Logger->Log(ScriptLogType::Warning, corvane::Box(corvane::ClassOf<int32_t>(), &number));
    m_Logger->Log(LoggerText("Shop"), LoggerText("opened"));
    m_Logger->LogError(LoggerText("Shop"), nullptr);
    auto* arguments = corvane::Array<corvane::Object*>::New(2);
    (*arguments)[0] = LoggerText("a");
    (*arguments)[1] = LoggerText("b");
    m_Logger->LogFormat(ScriptLogType::Warning, LoggerText("{1}-{0}"), arguments);
    EXPECT_EQ(RecordingOutput::s_Received,
              (std::vector<std::string>{"3|Null", "2|42", "3|Shop: opened", "0|Shop: Null", "2|b-a"}));
}

TEST_F(LoggerTest, ALoggerWithoutOutputRaisesTheNullReferenceException)
{
    m_Logger->handler = nullptr;
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { m_Logger->Log(LoggerText("lost")); }), "NullReferenceException");
    m_Logger->enabled = false;
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { m_Logger->Log(LoggerText("filtered")); }), "");
}

TEST_F(LoggerTest, DebugWritesIntoTheEngineLogWithTheModeOfEachType)
{
    kestrum::test::LogEntryRecorder recorder;
    KestrumEngine::Debug::Log(LoggerText("a message"));
    KestrumEngine::Debug::LogWarning(LoggerText("a warning"));
    KestrumEngine::Debug::LogError(nullptr);
    const auto entries = recorder.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].message, "a message");
    EXPECT_NE(entries[0].mode & kLogModeScriptingLog, 0);
    EXPECT_EQ(entries[1].message, "a warning");
    EXPECT_NE(entries[1].mode & kLogModeWarning, 0);
    EXPECT_EQ(entries[2].message, "Null");
    EXPECT_NE(entries[2].mode & kLogModeScriptingError, 0);
}

TEST_F(LoggerTest, ChangingTheSharedLoggerAffectsLaterDebugCalls)
{
    Logger* shared = KestrumEngine::Debug::get_logger();
    kestrum::test::LogEntryRecorder recorder;
    shared->filterLevel = ScriptLogType::Warning;
    KestrumEngine::Debug::Log(LoggerText("filtered"));
    KestrumEngine::Debug::LogWarning(LoggerText("passed"));
    shared->filterLevel = ScriptLogType::Log;
    shared->enabled = false;
    KestrumEngine::Debug::LogError(LoggerText("disabled"));
    shared->enabled = true;
    const auto entries = recorder.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message, "passed");
}

TEST_F(LoggerTest, AScopedOutputTakesTheDebugLogAndGivesTheEngineLoggerBackAlive)
{
    const corvane::GCHandle engineLogger =
        corvane::NewGCHandle(KestrumEngine::Debug::get_logger(), corvane::GCHandleKind::kWeak);
    {
        kestrum::test::ScopedScriptLogOutput output(corvane::NewObject(corvane::ClassOf<RecordingOutput>()));
        KestrumEngine::Debug::LogWarning(LoggerText("to the output"));
        // Nothing but the scoped output holds the engine's logger now.
        kestrum::test::ClearStaleStack();
        corvane::Collect();
        EXPECT_NE(corvane::GetGCHandleTarget(engineLogger), nullptr) << "collected while replaced";
    }
    EXPECT_EQ(KestrumEngine::Debug::get_logger(), corvane::GetGCHandleTarget(engineLogger));
    corvane::FreeGCHandle(engineLogger);
    kestrum::test::LogEntryRecorder recorder;
    KestrumEngine::Debug::LogWarning(LoggerText("back"));
    const auto entries = recorder.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].message, "back");
    EXPECT_EQ(RecordingOutput::s_Received, std::vector<std::string>{"2|to the output"});
}

TEST_F(LoggerTest, DebugDrawingReachesTheInertNativesAndLogsNothing)
{
    kestrum::test::LogEntryRecorder recorder;
    const KestrumEngine::Vector3 from(0.0f, 0.0f, 0.0f);
    const KestrumEngine::Vector3 to(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] {
                  KestrumEngine::Debug::DrawLine(from, to, KestrumEngine::Color(1.0f, 0.0f, 0.0f, 1.0f));
                  KestrumEngine::Gizmos::set_color(KestrumEngine::Color(0.0f, 1.0f, 0.0f, 1.0f));
                  KestrumEngine::Gizmos::DrawLine(from, to);
              }),
              "");
    EXPECT_EQ(recorder.Count(), 0);
}

TEST_F(LoggerTest, KestrumExceptionsCarryTheirErrorCodeWhicheverConstructorMadeThem)
{
    auto* inner = KestrumEngine::KestrumException::New(LoggerText("inner"));
    for (KestrumEngine::KestrumException* exception : {KestrumEngine::KestrumException::New(), inner,
                                                       KestrumEngine::KestrumException::New(LoggerText("outer"), inner),
                                                       static_cast<KestrumEngine::KestrumException*>(corvane::NewObject(
                                                           corvane::ClassOf<KestrumEngine::KestrumException>()))})
    {
        EXPECT_EQ(exception->get_HResult(), static_cast<int32_t>(0x80004003));
    }
    EXPECT_FALSE(corvane::String::IsNullOrWhiteSpace(KestrumEngine::KestrumException::New()->get_Message()));
    EXPECT_EQ(KestrumEngine::KestrumException::New(LoggerText("outer"), inner)->get_InnerException(), inner);
}
}

/*
 * Checks how script stack traces are fetched, postprocessed and attached to log entries and
 * exceptions. The StackTraceUtility used here returns s_StackTrace as the trace and marks
 * postprocessed text with "stripped:", so the expected strings show which steps ran; its failure
 * flags make single steps throw. Some tests call the log hook directly through RunHook, others go
 * through LogSink or LogScriptingException and read the recorded entries. The last ones cover the
 * project folder, a missing class table and the unhandled exception catcher.
 */
#include "Runtime/CoreServices/Logging/LogPreprocessHook.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/Scripting/Bridge/ScriptStackTraces.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "ScriptAPI/Logging/StackTraceUtility.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/CorvaneTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <thread>

namespace
{
using namespace ScriptingTestClasses;
using kestrum::test::ConsoleCapture;
using kestrum::test::LogEntryRecorder;

class ScriptStackTraces : public ScriptingTest
{
protected:
    // The hook is global, so one left installed would also run for log messages of later tests.
    void TearDown() override
    {
        SetLogPreprocessHook(nullptr);
        ScriptingTest::TearDown();
    }

    // Raises a script exception and catches it again, which yields an exception object made by the
    // runtime itself. Null is returned only if nothing was thrown, so a caller can assert on it.
    static System::Exception* Thrown(const char* message)
    {
        try
        {
            RaiseExceptionFormatFor(message);
        }
        catch (const corvane::ScriptThrow& thrown)
        {
            return thrown.GetException();
        }
        return nullptr;
    }
    static void RaiseExceptionFormatFor(const char* message)
    {
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException", message);
    }
};

// The two texts the hook produces: the raw trace and its postprocessed form.
struct HookResult
{
    std::string stripped;
    std::string stackTrace;
};

HookResult RunHook(int32_t mode)
{
    HookResult result;
    std::string file = "Game.cpp";
    int32_t line = 12;
    ExtractScriptStackTraceForLog("message", result.stripped, result.stackTrace, 0, file, line, mode, 0);
    return result;
}

TEST_F(ScriptStackTraces, TheHookFollowsTheModeBitsAndTheThread)
{
    StackTraceUtility::s_StackTrace = "Game.Hero:Update ()";
    struct Case
    {
        const char* name;
        int32_t mode;
        const char* stackTrace;
        const char* stripped;
    };
    // Bit 0x4000 leaves out the file and line, and 0x40000 leaves out the whole trace. When both
    // are set, 0x44000, nothing remains, not even the place.
    const Case cases[] = {
        {"plain", 0, "Game.Hero:Update ()\n[Game.cpp line 12]", "stripped:Game.Hero:Update ()\n[Game.cpp line 12]"},
        {"no file and line", 0x4000, "Game.Hero:Update ()", "stripped:Game.Hero:Update ()"},
        {"no stack trace", 0x40000, "", ""},
        {"both", 0x44000, "", ""},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        const HookResult attached = RunHook(item.mode);
        EXPECT_EQ(attached.stackTrace, item.stackTrace);
        EXPECT_EQ(attached.stripped, item.stripped);

        // Filled with text beforehand, so that empty strings afterwards prove the thread really
        // stored its result.
        HookResult unattached{"untouched", "untouched"};
        // A plain std::thread is not attached to the script runtime, so the hook must return empty
        // texts there, whatever the mode.
        std::thread foreign([&] { unattached = RunHook(item.mode); });
        foreign.join();
        EXPECT_EQ(unattached.stackTrace, "");
        EXPECT_EQ(unattached.stripped, "");
    }
}

TEST_F(ScriptStackTraces, TheHookSkipsEmptyTracesAndReportsFailures)
{
    StackTraceUtility::s_StackTrace = "";
    EXPECT_EQ(RunHook(0).stackTrace, "");
    EXPECT_EQ(RunHook(0).stripped, "");

    ConsoleCapture console;
    StackTraceUtility::s_ExtractFails = true;
    // A failing extraction is reported on the console and leaves the trace empty. The hook runs
    // once here, so the message is counted once.
    EXPECT_EQ(RunHook(0).stackTrace, "");
    EXPECT_EQ(console.Count("Failed to extract corvane stacktrace from Log message"), 1);

    // Extraction has to work again, or the postprocessing step would not be reached.
    StackTraceUtility::s_ExtractFails = false;
    StackTraceUtility::s_StackTrace = "trace";
    StackTraceUtility::s_PostprocessFails = true;
    const HookResult result = RunHook(0x4000);
    // The raw trace survives a failure in postprocessing; only the stripped text is lost.
    EXPECT_EQ(result.stackTrace, "trace");
    EXPECT_EQ(result.stripped, "");
    EXPECT_EQ(console.Count("Failed to postprocess stacktrace"), 1);
}

TEST_F(ScriptStackTraces, InstalledHookAttachesTheTraceToLogEntries)
{
    StackTraceUtility::s_StackTrace = "Game.Hero:Update ()";
    // From here on the hook is called by LogSink, with the file and line of each message.
    SetLogPreprocessHook(&ExtractScriptStackTraceForLog);
    LogEntryRecorder log;
    LogSink("with trace", 0, "Game.cpp", 3, kLogModeLog, 0, 0);
    LogSink("without trace", 0, "Game.cpp", 3, kLogModeLog | kLogModeDontExtractStackTrace, 0, 0);
    ASSERT_EQ(log.Count(), 2);
    // The recorded entry carries both forms: the raw text as printedTrace and the postprocessed
    // one as stackTrace.
    EXPECT_EQ(log.Entries()[0].printedTrace, "Game.Hero:Update ()\n[Game.cpp line 3]");
    EXPECT_EQ(log.Entries()[0].stackTrace, "stripped:Game.Hero:Update ()\n[Game.cpp line 3]");
    EXPECT_EQ(log.Entries()[1].printedTrace, "");
}

TEST_F(ScriptStackTraces, ExceptionsAreLoggedWithTheirDetails)
{
    System::Exception* exception = Thrown("went wrong");
    ASSERT_NE(exception, nullptr);
    // Set by hand, so that the expected trace does not depend on where the exception was raised.
    exception->SetStackTrace(corvane::String::New("Game.Hero:Update ()"));
    ScriptingExceptionDetails details;
    ExtractScriptingExceptionDetails(exception, details);
    EXPECT_EQ(details.message, "went wrong");
    EXPECT_EQ(details.stackTrace, "Game.Hero:Update ()");
    EXPECT_EQ(details.strippedStackTrace, "stripped:Game.Hero:Update ()");
    // An exception brings no source position, so the file is a fixed text and the line is -1.
    EXPECT_EQ(details.file, "currently not available on corvane");
    EXPECT_EQ(details.line, -1);
    EXPECT_EQ(details.errorNum, 0);

    struct Case
    {
        const char* prefix;
        const char* message;
    };
    // The prefix is put in front of the message and changes nothing else in the entry.
    for (const Case& item : {Case{"", "went wrong"}, Case{"Hero: ", "Hero: went wrong"}})
    {
        SCOPED_TRACE(item.prefix);
        LogEntryRecorder log;
        LogScriptingException(exception, 1234, item.prefix);
        ASSERT_EQ(log.Count(), 1);
        const LogEntryRecorder::Entry entry = log.Entries()[0];
        EXPECT_EQ(entry.message, item.message);
        EXPECT_EQ(entry.mode, 0x20104);
        EXPECT_EQ(entry.instanceID, 1234);
        EXPECT_EQ(entry.line, -1);
        EXPECT_EQ(entry.file, "currently not available on corvane");
        EXPECT_EQ(entry.stackTrace, "stripped:Game.Hero:Update ()");
        // Unlike the hook's result for a plain message, the trace of an exception gets no file and
        // line appended.
        EXPECT_EQ(entry.printedTrace, "Game.Hero:Update ()");
    }
}

TEST_F(ScriptStackTraces, AnExceptionWhileExtractingLeavesTheDetailsEmpty)
{
    System::Exception* exception = Thrown("first");
    // Makes the step that turns the exception into text throw an exception of its own.
    StackTraceUtility::s_ExtractStringFails = true;
    LogEntryRecorder log;
    LogScriptingException(exception, 5, "");
    // The first entry reports the failed extraction. The original exception is still logged after
    // it, with its instance ID but no message or trace.
    ASSERT_EQ(log.Count(), 2);
    EXPECT_EQ(log.Entries()[0].message, "Couldn't extract exception string from exception (another exception of "
                                        "class 'ArgumentException' was thrown while processing the stack trace)");
    EXPECT_EQ(log.Entries()[1].message, "");
    EXPECT_EQ(log.Entries()[1].printedTrace, "");
    EXPECT_EQ(log.Entries()[1].instanceID, 5);
}

TEST_F(ScriptStackTraces, TheProjectFolderIsSetOncePerProcess)
{
    std::string stripped;
    // Two calls, because the first may set the project folder and the second must not set it
    // again.
    PostprocessScriptStackTrace("a", stripped);
    PostprocessScriptStackTrace("b", stripped);
    EXPECT_EQ(stripped, "stripped:b");
    // Whichever StackTraceUtility the process met first received it: this stand-in, or the
    // script API's own when a full manager's table came first.
    corvane::String* apiFolder = KestrumEngine::StackTraceUtility::s_ProjectFolder;
    // Either this class counted one call and apiFolder is null, 1 + 0, or the other class holds
    // the folder and nothing was counted here, 0 + 1. The sum is 1 whichever tests ran earlier in
    // the process.
    EXPECT_EQ(StackTraceUtility::s_SetProjectFolderCalls + (apiFolder != nullptr ? 1 : 0), 1);
    EXPECT_EQ(apiFolder != nullptr ? apiFolder->ToUtf8() : StackTraceUtility::s_ProjectFolder,
              "CORVANETOBEIMPLEMENTED");
}

TEST_F(ScriptStackTraces, WithoutTheCoreTableTheStepsAreSkipped)
{
    // Drops the class table the fixture set up. Raising an exception still works without it, but
    // the stack trace steps have nothing to call.
    m_Scope.reset();
    System::Exception* exception = Thrown("plain");
    ScriptingExceptionDetails details;
    ExtractScriptingExceptionDetails(exception, details);
    EXPECT_EQ(details.message, "");
    // Starts with text in it, to tell an output that was left alone from one that was cleared.
    std::string stripped = "kept";
    PostprocessScriptStackTrace("text", stripped);
    EXPECT_EQ(stripped, "kept");
}

TEST_F(ScriptStackTraces, TheUnhandledExceptionCatcherIsRegisteredByName)
{
    // The counter is static and may already be above zero, so only the increase is checked.
    const int before = UnhandledExceptionHandler::s_Registered;
    RegisterUnhandledExceptionCatcher();
    EXPECT_EQ(UnhandledExceptionHandler::s_Registered, before + 1);
}
}

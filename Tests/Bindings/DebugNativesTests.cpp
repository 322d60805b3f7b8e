/*
 * Calls the script API's logging and build-flag natives and checks what they record or return. A
 * LogEntryRecorder has to be in scope before the native runs, and its entries are then compared by
 * message, mode and instance ID. Contexts are script objects that carry an instance ID, with no
 * native object created for them. The build flag is read with the settings slot unfilled first,
 * then with a BuildSettings manager in it.
 */
#include "NativeCallTestSupport.h"

#include "Platform/Corvane/Exceptions.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
using kestrum::test::ManagerInSlot;
using kestrum::test::RegisteredNative;

typedef void (*LogNative)(int32_t, ScriptingStringPtr, ScriptingObjectPtr);

class DebugNativesTest : public ScriptingTestClasses::ScriptingTest
{
protected:
    void SetUp() override
    {
        // Overriding SetUp replaces the base version, so the scripting set-up has to be called
        // explicitly here.
        ScriptingTest::SetUp();
        kestrum::test::EnsureObjectModelStarted();
    }

    // A wrapper of the script API's Object naming the instance ID.
    static ScriptingObjectPtr ContextWithID(int32_t instanceID)
    {
        ScriptingObjectPtr context =
            ScriptingObjectNew(FindScriptingClass("KestrumEngine.dll", "KestrumEngine", "Object"));
        ScriptingObjectSetInstanceID(context, instanceID);
        return context;
    }
};

TEST_F(DebugNativesTest, ScriptLogEntriesTakeTheModeOfTheirTypeAndTheirContextsID)
{
    const auto log = RegisteredNative<LogNative>(
        "KestrumEngine.DebugLogHandler::Internal_Log(KestrumEngine.LogType,System.String,KestrumEngine.Object)");
    struct Case
    {
        int32_t logType;
        int32_t mode;
    };
    // Types 0, 2, 3 and 4 have modes of their own, while 7 and -1 share 0x204000 with type 1. The
    // -1 shows that a negative type is still logged and not refused.
    const Case cases[] = {{0, 0x4100},  {1, 0x204000}, {2, 0x4200},   {3, 0x4400},
                          {4, 0x24000}, {7, 0x204000}, {-1, 0x204000}};
    ScriptingObjectPtr context = ContextWithID(42);
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.logType);
        // A new recorder in each pass keeps the entry count at one per case; a shared one would
        // add up over the table.
        kestrum::test::LogEntryRecorder recorder;
        log(item.logType, ScriptingStringNew("script says"), context);
        const auto entries = recorder.Entries();
        // This is an ASSERT because the lines below index the first entry, which must exist.
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].message, "script says");
        EXPECT_EQ(entries[0].mode, item.mode);
        EXPECT_EQ(entries[0].instanceID, 42);
        // The file and line are the same for all the log types: they name a fixed place in the
        // bindings, not the calling script.
        EXPECT_EQ(entries[0].file, "artifacts/generated/common/runtime/KestrumEngineDebugBindings.gen");
        EXPECT_EQ(entries[0].line, 37);
    }

    // No context and no message.
    kestrum::test::LogEntryRecorder recorder;
    // A null message is logged as an empty string and a null context as instance ID 0, so the
    // entry is still written.
    log(3, nullptr, nullptr);
    ASSERT_EQ(recorder.Count(), 1);
    EXPECT_EQ(recorder.Entries()[0].message, "");
    EXPECT_EQ(recorder.Entries()[0].instanceID, 0);
}

TEST_F(DebugNativesTest, ScriptExceptionsAreLoggedAsExceptionsOfTheirContext)
{
    kestrum::test::LogEntryRecorder recorder;
    // The exception object is created but not thrown; the native receives it as an ordinary
    // argument.
    System::Exception* exception = corvane::CreateArgumentNullException("target");
    RegisteredNative<void (*)(ScriptingObjectPtr, ScriptingObjectPtr)>(
        "KestrumEngine.DebugLogHandler::Internal_LogException")(exception, ContextWithID(7));
    const auto entries = recorder.Entries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].mode, kLogModeScriptExceptionEntry);
    EXPECT_EQ(entries[0].instanceID, 7);
}

TEST_F(DebugNativesTest, TheDebugBuildFlagComesFromTheBuildSettings)
{
    const auto isDebugBuild = RegisteredNative<bool (*)()>("KestrumEngine.Debug::get_isDebugBuild()");
    EXPECT_FALSE(isDebugBuild()) << "without build settings";
    ManagerInSlot<BuildSettings> settings(kBuildSettingsSlot);
    // The flag changes between calls and the answer follows it both ways, so the native must read
    // the settings anew and not keep its first answer.
    settings->isDebugBuild = true;
    EXPECT_TRUE(isDebugBuild());
    settings->isDebugBuild = false;
    EXPECT_FALSE(isDebugBuild());
}
}

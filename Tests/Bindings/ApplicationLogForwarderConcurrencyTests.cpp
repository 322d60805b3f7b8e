/*
 * Drives the log forwarder with a recording script class and checks how often, when and on which
 * thread entries arrive. The fixture builds the scripting class table from this test's own
 * assembly, so the forwarder's script call lands in Application here. Tests switch forwarding on
 * and off through the SetLogCallbackDefined native and then write to the engine's log. A
 * main-thread entry is delivered at once, while a worker's entry is delivered when the main thread
 * runs its job queue. Deliveries collect in one static list, which set-up empties.
 */
#include "Bindings/ApplicationLogForwarder.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/InternalCalls.h"
#include "Platform/Corvane/String.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Threads/MainThreadJobQueue.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Runtime/Scripting/Bridge/ScriptingRuntimeStartup.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Tests/Support/CorvaneTestSupport.h"
#include "Tests/Support/ObjectModelTestSupport.h"
#include "Tests/Support/RuntimeTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace LogForwarderTestClasses
{
CORVANE_ASSEMBLY(LogForwarderTestsAssembly, "LogForwarderTests.dll")

// The script API's Application as the log forwarder calls it: it records each delivery.
class Application : public corvane::Object
{
    CORVANE_CLASS(Application, corvane::Object)

    struct Delivery
    {
        std::string message;
        std::string stackTrace;
        int32_t logType;
        // Tells where the entry was logged, not where the callback runs: a worker's entry arrives
        // with false even though the main thread delivers it.
        bool onMainThread;
        std::thread::id thread;
    };
    static void CallLogCallback(corvane::String* message, corvane::String* stackTrace, int32_t logType,
                                bool onMainThread)
    {
        // The list has no lock, so this relies on deliveries being made by one thread at a time.
        s_Deliveries.push_back(
            {message->ToUtf8(), stackTrace->ToUtf8(), logType, onMainThread, std::this_thread::get_id()});
    }
    // Static, so it outlives each fixture and carries entries into the next test unless cleared.
    static inline std::vector<Delivery> s_Deliveries;
};
}

using namespace LogForwarderTestClasses;
CORVANE_DEFINE_CLASS(LogForwarderTestClasses::Application, LogForwarderTestsAssembly, "KestrumEngine", "Application",
                     corvane::kClassPublic, CORVANE_METHOD(CallLogCallback))

namespace
{
typedef void (*SetLogCallbackDefined)(bool);

// This file's classes only: the class table finds its Application and leaves the rest empty.
ScriptingClassPtr FindForwarderTestClass(const char*, const char* namespaceName, const char* className)
{
    // The unnamed first argument is ignored; namespace and class name alone decide the match.
    return LogForwarderTestsAssembly().GetImage().FindClass(namespaceName, className);
}

class LogForwarderConcurrencyTest : public kestrum::test::CorvaneTest
{
protected:
    void SetUp() override
    {
        CorvaneTest::SetUp();
        kestrum::test::EnsureObjectModelStarted();
        RegisterAllInternalCalls();
        // The lookup has to be in place before the table is built, because the build finds its
        // classes through it.
        SetScriptClassLookup(&FindForwarderTestClass);
        {
            // The table reports the engine classes this file leaves out.
            kestrum::test::ConsoleCapture quiet;
            BuildCoreScriptingClasses();
        }
        Application::s_Deliveries.clear();
    }
    void TearDown() override
    {
        // Forwarding stops before the class table is freed, so no entry is forwarded without a
        // table. It also covers a test that ended early with forwarding still on.
        SetLogForwarderRegistered(false);
        FreeCoreScriptingClasses();
        SetScriptClassLookup(nullptr);
    }

    static SetLogCallbackDefined Define()
    {
        // An unregistered name gives null, and the casts keep it null, so callers can test the
        // result before calling it.
        return reinterpret_cast<SetLogCallbackDefined>(
            const_cast<void*>(corvane::LookupInternalCall("KestrumEngine.Application::SetLogCallbackDefined")));
    }

    static int ForwarderEntries()
    {
        // Compares function pointers, so a forwarder registered twice counts as 2 and other
        // subscribers count as 0.
        const LogMessageCallbackArray& callbacks = GetEngineCallbackRegistry().logMessage;
        int count = 0;
        for (uint32_t i = 0; i < callbacks.GetCount(); ++i)
            count += callbacks.Get(i) == &ForwardLogEntryToScripts ? 1 : 0;
        return count;
    }
};

TEST_F(LogForwarderConcurrencyTest, TheForwarderIsAddedOnceAndRemovedByTheNative)
{
    const SetLogCallbackDefined define = Define();
    ASSERT_NE(define, nullptr);
    define(true);
    // The second call must change nothing: with two registrations each entry would reach scripts
    // twice.
    define(true);
    EXPECT_EQ(ForwarderEntries(), 1);
    define(false);
    EXPECT_EQ(ForwarderEntries(), 0);
    define(false);
    EXPECT_EQ(ForwarderEntries(), 0);
}

TEST_F(LogForwarderConcurrencyTest, EntriesReachScriptsOnTheMainThreadOnly)
{
    ASSERT_NE(GetMainThreadJobQueue(), nullptr);
    ASSERT_FALSE(GetCoreScriptingClasses()->callLogCallback.IsNull());
    Define()(true);

    WarningString("from the main thread");
    // The job queue has not been run yet, so this delivery was made directly inside the logging
    // call.
    ASSERT_EQ(Application::s_Deliveries.size(), 1u);
    EXPECT_EQ(Application::s_Deliveries[0].message, "from the main thread");
    EXPECT_EQ(Application::s_Deliveries[0].logType, kLogTypeWarning);
    EXPECT_TRUE(Application::s_Deliveries[0].onMainThread);

    // Workers' entries wait for the main thread's queue, so script code never runs on a worker.
    std::vector<std::thread> workers;
    for (int i = 0; i < 3; ++i)
        workers.emplace_back([i] { ErrorStringF("from worker %d", i); });
    for (std::thread& worker : workers)
        worker.join();
    // The workers are joined, so their three entries are already logged; a count still at 1 proves
    // they are waiting.
    EXPECT_EQ(Application::s_Deliveries.size(), 1u);
    GetMainThreadJobQueue()->ExecuteAll();
    // One direct delivery plus three queued ones makes 4.
    ASSERT_EQ(Application::s_Deliveries.size(), 4u);
    for (size_t i = 1; i < Application::s_Deliveries.size(); ++i)
    {
        const Application::Delivery& delivery = Application::s_Deliveries[i];
        // Workers may log in any order, so only the common start of the message is checked, not
        // the number.
        EXPECT_EQ(delivery.message.rfind("from worker ", 0), 0u) << delivery.message;
        EXPECT_EQ(delivery.logType, kLogTypeError);
        EXPECT_FALSE(delivery.onMainThread);
        EXPECT_EQ(delivery.thread, std::this_thread::get_id());
    }

    // Once removed, entries stay with the engine.
    Define()(false);
    WarningString("not forwarded");
    EXPECT_EQ(Application::s_Deliveries.size(), 4u);
}
}

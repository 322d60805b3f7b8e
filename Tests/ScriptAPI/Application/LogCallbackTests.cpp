/*
 * Feeds log entries to ApplicationLogCallbacks and checks which script handlers receive them and
 * in what order. Handlers are static methods wrapped in delegates; they are added to the main
 * thread chain or set as the threaded callback, and each one run appends a line to a shared list.
 * The chain, the threaded callback and that list are static, so the fixture empties the list
 * before a test and detaches the handlers after it. Further tests cover a handler that logs, one
 * that raises and a delegate of the wrong type.
 */
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/AppDomain.h"
#include "ScriptAPI/Application/ApplicationLogCallbacks.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace LogCallbackTestClasses
{
CORVANE_ASSEMBLY(LogCallbackTestsAssembly, "ScriptAPILogCallbackTests.dll")

// Script handlers of log entries, recording "who:condition|type".
class LogObserver : public corvane::Object
{
    CORVANE_CLASS(LogObserver, corvane::Object)
    static void Record(const char* who, corvane::String* condition, KestrumEngine::LogType type)
    {
        // The type is written as its number: a Warning entry "on main" seen by the first handler
        // becomes "first:on main|2", an Error ends in 0 and a Log in 3. The stack trace is left
        // out of the record.
        s_Calls.push_back(std::string(who) + ":" + condition->ToUtf8() + "|" + std::to_string(static_cast<int>(type)));
    }
    static void OnFirst(corvane::String* condition, corvane::String*, KestrumEngine::LogType type)
    {
        Record("first", condition, type);
    }
    static void OnSecond(corvane::String* condition, corvane::String*, KestrumEngine::LogType type)
    {
        Record("second", condition, type);
    }
    static void OnThreaded(corvane::String* condition, corvane::String*, KestrumEngine::LogType type)
    {
        Record("threaded", condition, type);
    }
    // Logs from inside the callback, as a handler that writes to the log would.
    static void OnRelogging(corvane::String* condition, corvane::String* stackTrace, KestrumEngine::LogType type)
    {
        Record("relogging", condition, type);
        // Goes through the same entry point, marked as main thread, while this handler is itself
        // in the chain. If nested entries were delivered, it would call itself without end.
        KestrumEngine::ApplicationLogCallbacks::CallLogCallback(corvane::String::New("nested"), stackTrace, type, true);
    }
    static void OnRaising(corvane::String* condition, corvane::String*, KestrumEngine::LogType type)
    {
        // Recorded before the raise, so the list shows that the handler was reached even though it
        // never returns normally.
        Record("raising", condition, type);
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException", "broken");
    }
    static inline std::vector<std::string> s_Calls;
};
}

// Handler finds the methods by these registered names, so a new handler method must be listed here
// too.
CORVANE_DEFINE_CLASS(LogCallbackTestClasses::LogObserver, LogCallbackTestClasses::LogCallbackTestsAssembly, "Tests",
                     "LogObserver", corvane::kClassPublic, CORVANE_METHOD(OnFirst), CORVANE_METHOD(OnSecond),
                     CORVANE_METHOD(OnThreaded), CORVANE_METHOD(OnRelogging), CORVANE_METHOD(OnRaising))

namespace
{
using ScriptLogType = KestrumEngine::LogType;
using KestrumEngine::ApplicationLogCallbacks;
using KestrumEngine::LogCallback;
using LogCallbackTestClasses::LogObserver;

class LogCallbackTest : public kestrum::test::ScriptMathTest
{
protected:
    // The base fixture is set up first; the list is cleared so that a test sees only its own
    // records.
    void SetUp() override
    {
        ScriptMathTest::SetUp();
        LogObserver::s_Calls.clear();
    }
    void TearDown() override
    {
        // Passes the chain itself as the handler to remove and repeats until the getter gives
        // null, so the loop need not know how many handlers a test added.
        while (ApplicationLogCallbacks::GetMainThreadChain() != nullptr)
            ApplicationLogCallbacks::remove_logMessageReceived(ApplicationLogCallbacks::GetMainThreadChain());
        // The threaded callback is a single value that is set, not added to, so null takes it
        // away.
        ApplicationLogCallbacks::set_threadedLogCallback(nullptr);
        ApplicationLogCallbacks::SetLogCallbackDefined(false);
    }
    // The target is null because the observer's methods are static. The method must be a
    // registered one with three parameters, as the result of the lookup is dereferenced at once.
    static LogCallback* Handler(const char* method)
    {
        return static_cast<LogCallback*>(System::MulticastDelegate::New(
            corvane::ClassOf<LogCallback>(), nullptr, *corvane::ClassOf<LogObserver>().FindMethod(method, 3)));
    }
    // onMainThread is only a flag handed on with the entry. The tests stay on one thread and use
    // false to stand for an entry logged from another.
    static void Call(const char* condition, ScriptLogType type, bool onMainThread)
    {
        ApplicationLogCallbacks::CallLogCallback(corvane::String::New(condition), corvane::String::New("trace"), type,
                                                 onMainThread);
    }
};

// The main thread entry runs the chain in the order of adding and then the threaded callback. The
// entry marked as coming from elsewhere skips the chain and reaches the threaded callback alone,
// which makes four records in all.
TEST_F(LogCallbackTest, TheMainThreadChainSeesMainThreadEntriesAndTheThreadedCallbackSeesAll)
{
    ApplicationLogCallbacks::add_logMessageReceived(Handler("OnFirst"));
    ApplicationLogCallbacks::add_logMessageReceived(Handler("OnSecond"));
    ApplicationLogCallbacks::set_threadedLogCallback(Handler("OnThreaded"));
    Call("on main", ScriptLogType::Warning, true);
    Call("elsewhere", ScriptLogType::Error, false);
    EXPECT_EQ(LogObserver::s_Calls, (std::vector<std::string>{"first:on main|2", "second:on main|2",
                                                              "threaded:on main|2", "threaded:elsewhere|0"}));
}

// Removing the only handler leaves null, not an empty delegate, so the main thread entry that
// follows must cope with a null chain.
TEST_F(LogCallbackTest, RemovingEveryHandlerLeavesAnEmptyChainThatIsSkipped)
{
    LogCallback* first = Handler("OnFirst");
    ApplicationLogCallbacks::add_logMessageReceived(first);
    ApplicationLogCallbacks::remove_logMessageReceived(first);
    EXPECT_EQ(ApplicationLogCallbacks::GetMainThreadChain(), nullptr);
    Call("nobody listens", ScriptLogType::Log, true);
    EXPECT_TRUE(LogObserver::s_Calls.empty());
}

TEST_F(LogCallbackTest, AHandlerOfAnotherDelegateTypeRaisesTheInvalidCastException)
{
    // Wraps the same three-parameter method as a valid handler would; only the delegate class
    // differs, so it is the class that causes the refusal.
    auto* other = System::MulticastDelegate::New(corvane::ClassOf<System::UnhandledExceptionEventHandler>(), nullptr,
                                                 *corvane::ClassOf<LogObserver>().FindMethod("OnFirst", 3));
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { ApplicationLogCallbacks::add_logMessageReceived(other); }),
              "InvalidCastException");
    // The failed add must leave the chain as it was.
    EXPECT_EQ(ApplicationLogCallbacks::GetMainThreadChain(), nullptr);
}

// The "outer" entry runs the relogging handler, whose "nested" entry is given to neither that
// handler nor the threaded callback. Delivery of "outer" then carries on to the threaded callback,
// so two records remain.
TEST_F(LogCallbackTest, AnEntryLoggedByACallbackReachesNoCallbackAgain)
{
    ApplicationLogCallbacks::add_logMessageReceived(Handler("OnRelogging"));
    ApplicationLogCallbacks::set_threadedLogCallback(Handler("OnThreaded"));
    Call("outer", ScriptLogType::Log, true);
    EXPECT_EQ(LogObserver::s_Calls, (std::vector<std::string>{"relogging:outer|3", "threaded:outer|3"}));
}

// Whatever holds back nested entries must be released when an exception leaves a handler. If it
// stayed in force, "second" would be dropped: no exception would be raised and the list would hold
// one record instead of two.
TEST_F(LogCallbackTest, AfterARaisingCallbackTheNextEntryIsDeliveredAgain)
{
    ApplicationLogCallbacks::add_logMessageReceived(Handler("OnRaising"));
    EXPECT_EQ(kestrum::test::RaisedExceptionName([] { Call("first", ScriptLogType::Log, true); }),
              "InvalidOperationException");
    EXPECT_EQ(kestrum::test::RaisedExceptionName([] { Call("second", ScriptLogType::Log, true); }),
              "InvalidOperationException");
    EXPECT_EQ(LogObserver::s_Calls, (std::vector<std::string>{"raising:first|3", "raising:second|3"}));
}
}

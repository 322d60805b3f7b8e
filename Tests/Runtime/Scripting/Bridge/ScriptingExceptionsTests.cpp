/*
 * Checks that each raise function throws the right script exception class with the right formatted
 * text. Every raise runs inside Catch, which turns the thrown object into plain strings that the
 * tests compare. The other tests cover the length limit on messages and the unwinding of native
 * frames between the raise and the catch.
 */
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <string>

namespace
{
using namespace ScriptingTestClasses;
using kestrum::test::CorvaneTest;

// Stays all empty when nothing was raised, so a missing raise shows up as a class name mismatch.
struct Raised
{
    std::string namespaceName;
    std::string className;
    std::string message;
};

// Runs the body and copies the exception's class and message into std::strings while it is being
// handled, so the result holds no pointer into script memory. Exceptions other than ScriptThrow
// pass through to the test framework.
template<class Body>
Raised Catch(Body&& body)
{
    try
    {
        body();
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        System::Exception* exception = thrown.GetException();
        // A null message is folded into an empty string, so the two can't be told apart in the
        // result.
        const corvane::String* message = exception->get_Message();
        return {exception->GetClass().GetNamespace(), exception->GetClass().GetName(),
                message != nullptr ? message->ToUtf8() : std::string()};
    }
    return {};
}

class ScriptingExceptions : public CorvaneTest
{
};

TEST_F(ScriptingExceptions, EachRaiseMakesItsClassWithTheFormattedMessage)
{
    ScriptingTestScope scope;
    // The engine's exception class is looked up in whatever image this function returns, so it
    // must be installed before the table runs.
    SetFirstScriptAssemblyImageFunction([]() -> ScriptingImagePtr { return &ScriptingTestsAssembly().GetImage(); });
    struct Case
    {
        const char* name;
        std::function<void()> raise;
        const char* namespaceName;
        const char* className;
        const char* message;
    };
    // The null argument helper reports a NullReferenceException, not an ArgumentNullException, and
    // its text is the literal "(null)". The destroyed wrapper case expects "", which a null
    // message would satisfy as well.
    const Case cases[] = {
        {"null reference", [] { RaiseNullReferenceExceptionFormat("%s is %d", "x", 1); }, "System",
         "NullReferenceException", "x is 1"},
        {"argument", [] { RaiseArgumentExceptionFormat("bad %s", "value"); }, "System", "ArgumentException",
         "bad value"},
        {"invalid operation", [] { RaiseInvalidOperationExceptionFormat("no"); }, "System", "InvalidOperationException",
         "no"},
        {"security", [] { RaiseSecurityExceptionFormat("denied %d", 7); }, "System.Security", "SecurityException",
         "denied 7"},
        {"engine exception from the first script assembly", [] { RaiseKestrumException("engine %s", "says"); },
         "KestrumEngine", "KestrumException", "engine says"},
        {"argument null", [] { RaiseArgumentNullException("target"); }, "System", "ArgumentNullException",
         "Value cannot be null.\nParameter name: target"},
        {"null argument", [] { RaiseIfNullArgument<int>(nullptr); }, "System", "NullReferenceException", "(null)"},
        {"destroyed wrapper", [] { RaiseNullReferenceForObject(nullptr); }, "System", "NullReferenceException", ""},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        const Raised raised = Catch(item.raise);
        EXPECT_EQ(raised.namespaceName, item.namespaceName);
        EXPECT_EQ(raised.className, item.className);
        EXPECT_EQ(raised.message, item.message);
    }
    // The image function is global state; clearing it keeps later tests from using this one.
    SetFirstScriptAssemblyImageFunction(nullptr);
    int value = 3;
    // A non-null argument comes back unchanged, so the check can be used inside an expression.
    EXPECT_EQ(RaiseIfNullArgument(&value), &value);
}

TEST_F(ScriptingExceptions, LongMessagesAreCutTo5119Characters)
{
    // Well over the limit: 6000 characters must lose exactly the last 881.
    const std::string longText(6000, 'x');
    const Raised raised = Catch([&] { RaiseArgumentExceptionFormat("%s", longText.c_str()); });
    EXPECT_EQ(raised.message, std::string(5119, 'x'));
    // Text exactly at the limit survives whole, which pins the boundary. The temporary string
    // lives until the full call expression ends, so its characters stay valid during formatting.
    const Raised exact = Catch([&] { RaiseArgumentExceptionFormat("%s", std::string(5119, 'y').c_str()); });
    EXPECT_EQ(exact.message.size(), 5119u);
}

TEST_F(ScriptingExceptions, ARaiseUnwindsNativeFramesToTheScriptCaller)
{
    // What a native sees: its scoped lock is released on the way out.
    struct ScopedFlag
    {
        bool& flag;
        explicit ScopedFlag(bool& target) : flag(target) { flag = true; }
        ~ScopedFlag() { flag = false; }
    };
    bool held = false;
    // The lambda stands for a native function: the flag is true at the moment of the raise and
    // goes back to false only if the destructor runs. A raise that jumped out without unwinding
    // would leave it true.
    const Raised raised = Catch([&] {
        ScopedFlag lock(held);
        RaiseInvalidOperationExceptionFormat("while locked");
    });
    // Checked first because the flag also starts out false; the message proves that the body got
    // as far as the raise.
    EXPECT_EQ(raised.message, "while locked");
    EXPECT_FALSE(held);
}
}

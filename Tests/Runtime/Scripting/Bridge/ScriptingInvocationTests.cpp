/*
 * Drives ScriptingInvocation through its whole cycle: look up a method, set the object and
 * arguments, check that they fit, call, and read the result or exception. Most of the work is in
 * one table that runs each case through Invoke and then through the int and bool variants where
 * they apply. An exception is kept in the invocation, handed to the caller and logged if asked.
 * The remaining tests cover surplus arguments, argument storage, and methods that can't be found.
 */
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/CorvaneTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"

namespace
{
using namespace ScriptingTestClasses;
using kestrum::test::LogEntryRecorder;

// Holds one Target per test, which is the receiver for the instance methods.
class ScriptingInvocationTest : public ScriptingTest
{
protected:
    // The base set-up has to come first, since creating the target needs the runtime it prepares.
    void SetUp() override
    {
        ScriptingTest::SetUp();
        m_Target = static_cast<Target*>(corvane::NewObject(corvane::ClassOf<Target>()));
    }

    // A parameter count of -1 accepts any count, so the first match by name wins.
    ScriptingMethodPtr Method(const char* name, int parameterCount = -1)
    {
        return ScriptingFindMethod(&corvane::ClassOf<Target>(), name, parameterCount, kFindMethodAnyFlags);
    }

    Target* m_Target = nullptr;
};

TEST_F(ScriptingInvocationTest, CallsReturnResultsOrStoreLogAndHandOutExceptions)
{
    struct Case
    {
        const char* name;
        const char* method;
        int argumentCount; // each argument is the int 21
        bool logException;
        bool expectCheck;
        bool expectException;
        int expectedInt;   // InvokeReturningInt
        bool expectedBool; // InvokeReturningBool
        int expectedLogEntries;
    };
    // Logging is independent of reporting: both throwing cases hand out the exception, and only
    // the first writes an entry. With the argument 21, Doubled gives 42 and Negated gives -21. An
    // expected int of 0 or bool of false without an exception means that the variant isn't tried.
    const Case cases[] = {
        {"throws, logged", "Throws", 0, true, true, true, 0, false, 1},
        {"throws, not logged", "Throws", 0, false, true, true, 0, false, 0},
        {"returns a boxed int", "Doubled", 1, true, true, false, 42, false, 0},
        {"returns a boxed bool", "IsPositive", 1, true, true, false, 0, true, 0},
        // Results read from the slot: a narrower value widens with its sign, an object holding a
        // boxed value unboxes.
        {"returns a short", "Negated", 1, true, true, false, -21, false, 0},
        {"returns an object holding an int", "BoxedDoubled", 1, true, true, false, 42, false, 0},
        {"fewer arguments than parameters", "Sum3", 2, true, false, false, 0, false, 0},
        {"more arguments than parameters", "Doubled", 3, true, false, false, 0, false, 0},
    };
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        // Created anew for each case, so the entry count starts at zero.
        LogEntryRecorder log;
        ScriptingInvocation invocation(Method(item.method));
        invocation.object = m_Target;
        invocation.logContextInstanceID = -42;
        invocation.logException = item.logException;
        for (int i = 0; i < item.argumentCount; ++i)
            invocation.arguments.AddInt(21);
        // Check compares the argument count with the method's and fails in both directions: two
        // for Sum3, three for Doubled.
        EXPECT_EQ(invocation.Check(), item.expectCheck);
        if (!item.expectCheck)
        {
            // A failed check returns null and leaves the exception null as well, so a null result
            // alone doesn't prove that the method ran.
            EXPECT_EQ(invocation.InvokeChecked(), nullptr);
            EXPECT_EQ(invocation.exception, nullptr); // not called
            continue;
        }

        ScriptingExceptionPtr exception = nullptr;
        ScriptingObjectPtr result = invocation.Invoke(&exception);
        EXPECT_EQ(exception != nullptr, item.expectException);
        // The exception given to the caller is the same object that the invocation keeps.
        EXPECT_EQ(invocation.exception, exception);
        EXPECT_EQ(result == nullptr, item.expectException);
        // The count is asserted before the first entry is read, and before the typed calls below,
        // which may log again.
        ASSERT_EQ(log.Count(), item.expectedLogEntries);
        if (item.expectedLogEntries > 0)
        {
            EXPECT_EQ(log.Entries()[0].instanceID, -42);
            EXPECT_EQ(log.Entries()[0].mode, 0x20104);
        }

        ScriptingExceptionPtr again = nullptr;
        // Skips the int variant for results that aren't ints, such as the boxed bool. Throwing
        // cases do run it and must get 0.
        if (item.expectedInt != 0 || item.expectException)
        {
            EXPECT_EQ(invocation.InvokeReturningInt(&again), item.expectedInt);
        }
        if (item.expectedBool || item.expectException)
        {
            EXPECT_EQ(invocation.InvokeReturningBool(&again), item.expectedBool);
        }
        // Stays null if no typed call threw, or if none was made.
        EXPECT_EQ(again != nullptr, item.expectException);
    }
}

TEST_F(ScriptingInvocationTest, ExtraArgumentsAreDroppedToMatchTheMethod)
{
    ScriptingInvocation invocation(Method("Doubled"));
    invocation.object = m_Target;
    invocation.arguments.AddInt(4);
    invocation.arguments.AddInt(5);
    invocation.arguments.AddInt(6);
    // Keeps the leading arguments: 4 stays, 5 and 6 go, hence the result 8. Before this call Check
    // would fail with three arguments.
    invocation.AdjustArgumentsToMatchMethod();
    EXPECT_EQ(invocation.arguments.GetCount(), 1);
    EXPECT_TRUE(invocation.Check());
    ScriptingExceptionPtr exception = nullptr;
    EXPECT_EQ(invocation.InvokeReturningInt(&exception), 8);

    // Never invoked, so it needs no object.
    ScriptingInvocation fewer(Method("Sum3"));
    fewer.arguments.AddInt(1);
    fewer.AdjustArgumentsToMatchMethod();
    EXPECT_EQ(fewer.arguments.GetCount(), 1); // never padded
}

TEST_F(ScriptingInvocationTest, ArgumentsOfEveryKindReachTheMethod)
{
    ScriptingInvocation invocation(Method("Describe"));
    invocation.object = m_Target;
    invocation.arguments.AddBoolean(true);
    invocation.arguments.AddFloat(1.5f);
    invocation.arguments.AddString("text");
    // 2 to the power of 40 doesn't fit in 32 bits; cut to an int it would print as 0.
    invocation.arguments.AddInt64(1LL << 40);
    ScriptingExceptionPtr exception = nullptr;
    EXPECT_TRUE(invocation.InvokeReturningBool(&exception));
    // Describe records what it received on the target, so the text shows that the values arrived
    // intact and in order.
    EXPECT_EQ(m_Target->m_Described->ToUtf8(), "true 1.500000 text 1099511627776");

    ScriptingArguments arguments;
    arguments.AddEnum(3);
    arguments.AddIntPtr(&arguments);
    arguments.AddObject(nullptr);
    arguments.AddArray(nullptr);
    // One tag per argument, in the order they were added: enum 7, pointer 9, object 4, array 6.
    const int32_t expectedTags[] = {7, 9, 4, 6};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(arguments.argumentTypes[i], expectedTags[i]) << i;
    // Value arguments are passed as the address of a slot. The enum's slot holds 3, and the
    // pointer's slot holds the pointer itself, so it takes one more dereference to get back.
    EXPECT_EQ(*static_cast<int32_t*>(arguments.arguments[0]), 3);
    EXPECT_EQ(*static_cast<void**>(arguments.arguments[1]), &arguments);
}

TEST_F(ScriptingInvocationTest, NoArgumentCallsAndNullMethodsDoNothingHarmful)
{
    ScriptingInvocationNoArgs noArgs(Method("Throws"));
    noArgs.object = m_Target;
    noArgs.logException = false;
    EXPECT_TRUE(noArgs.Check());
    EXPECT_EQ(noArgs.InvokeWithoutExceptionOut(), nullptr);
    // The exception is still available from the invocation even though this call has no out
    // parameter for it.
    EXPECT_NE(noArgs.exception, nullptr);

    ScriptingInvocation missing("ScriptingTests.dll", "Tests", "Target", "Missing");
    EXPECT_TRUE(missing.method.IsNull());
    ScriptingExceptionPtr exception = nullptr;
    // Invoking a null method is a quiet no-op: null result, no exception. Callers who need to know
    // whether it ran must use Check or look at the method.
    EXPECT_EQ(missing.Invoke(&exception), nullptr);
    EXPECT_EQ(exception, nullptr);
    EXPECT_FALSE(missing.Check());

    // StaticSum is static, so the object stays unset.
    ScriptingInvocation byName(&corvane::ClassOf<DerivedTarget>(), "StaticSum"); // found in the base
    byName.arguments.AddInt(2);
    byName.arguments.AddInt(3);
    EXPECT_EQ(byName.InvokeReturningInt(&exception), 5);
}
}

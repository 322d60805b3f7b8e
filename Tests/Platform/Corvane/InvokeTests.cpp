/*
 * These tests cover the calls from native code into script methods and back. ScriptRuntimeInvoke
 * checks the receiver and arguments, runs the method, boxes its result and puts what was raised
 * into an out value, so nothing is thrown at the caller. The Counter class below supplies the
 * methods, which are found by name through its registration. Other tests cover interface dispatch,
 * constructors, internal calls looked up by signature, delegates, and the host boundary that
 * reports exceptions.
 */
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/InternalCalls.h"
#include "Platform/Corvane/Invoke.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/Interfaces.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace InvokeFixtures
{
corvane::Assembly& InvokeAssembly();

// The target of most calls here. Its methods change or test m_Value in small ways, so each test
// can tell from the number which methods ran and how often.
class Counter : public corvane::Object
{
    // Construct is registered below under the name .ctor. Creating the object does not run it:
    // m_Value stays 0 until RunConstructor sets it to 10.
    CORVANE_CLASS(Counter, corvane::Object)
    void Construct() { m_Value = 10; }
    // Returns the value after the increment: 1 on a fresh object, 11 on one whose constructor has
    // run.
    int32_t Next() { return ++m_Value; }
    void Fail()
    {
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException", "no");
    }
    // Throws a plain C++ exception, unlike Fail, to exercise the conversion into a script
    // exception.
    void NativeFailure() { throw std::runtime_error("native failure"); }
    // Only tests the value and never advances it, so repeated calls give the same answer.
    bool MoveNext() { return m_Value < 12; }
    corvane::Object* get_Current() { return nullptr; }
    void Reset() {}
    static void CallsFail(Counter* counter) { counter->Fail(); }
    static void Accumulate(int32_t amount) { s_Total += amount; }

    int32_t m_Value = 0;
    // Shared by all counters and kept from test to test, so a test must set it to 0 before
    // measuring.
    static inline int32_t s_Total = 0;
};

class TestAction : public System::MulticastDelegate
{
    CORVANE_CLASS(TestAction, System::MulticastDelegate)
};

CORVANE_ASSEMBLY(InvokeAssembly, "InvokeTests.dll")
}

using namespace corvane;
using namespace InvokeFixtures;

// Methods are found by the names given here. The three enumerator methods are marked virtual
// because they implement the interface, and a call through IEnumerator has to find them on the
// class.
CORVANE_DEFINE_CLASS(InvokeFixtures::Counter, InvokeAssembly, "Tests", "Counter", kClassPublic,
                     Implements<System::Collections::IEnumerator>(), CORVANE_FIELD(m_Value, kFieldPublic),
                     CORVANE_METHOD_NAMED(".ctor", &Self::Construct), CORVANE_METHOD(Next), CORVANE_METHOD(Fail),
                     CORVANE_METHOD(NativeFailure), CORVANE_METHOD(MoveNext, kMethodPublic | kMethodVirtual),
                     CORVANE_METHOD(get_Current, kMethodPublic | kMethodVirtual),
                     CORVANE_METHOD(Reset, kMethodPublic | kMethodVirtual), CORVANE_METHOD(CallsFail),
                     CORVANE_METHOD(Accumulate))
CORVANE_DEFINE_CLASS(InvokeFixtures::TestAction, InvokeAssembly, "Tests", "TestAction", kClassPublic | kClassSealed)

namespace
{
using kestrum::test::CorvaneTest;

class Invoke : public CorvaneTest
{
protected:
    // A count of -1 accepts any number of parameters. The result is dereferenced unchecked, so the
    // name must be one registered above.
    const Method& MethodNamed(const char* name) { return *ClassOf<Counter>().FindMethod(name, -1); }
    Counter* NewCounter() { return static_cast<Counter*>(NewObject(ClassOf<Counter>())); }
};

TEST_F(Invoke, ResultsAreBoxedAndExceptionsLandInTheOutValue)
{
    Counter* counter = NewCounter();
    auto* exception = reinterpret_cast<System::Exception*>(counter); // cleared by the call
    Object* result = ScriptRuntimeInvoke(MethodNamed("Next"), counter, nullptr, &exception);
    EXPECT_EQ(exception, nullptr);
    ASSERT_NE(result, nullptr);
    // The value is 1, not 11, because NewCounter runs no constructor.
    EXPECT_EQ(*static_cast<int32_t*>(Unbox(result)), 1);

    EXPECT_EQ(ScriptRuntimeInvoke(MethodNamed("Fail"), counter, nullptr, &exception), nullptr);
    ASSERT_NE(exception, nullptr);
    EXPECT_STREQ(exception->GetClass().GetName(), "InvalidOperationException");
    EXPECT_EQ(exception->get_Message()->ToUtf8(), "no");

    // A reference argument goes into the block as the object pointer itself, while a value
    // argument goes in as the address of the value, as with amount in the delegate test.
    void* arguments[] = {counter};
    ScriptRuntimeInvoke(MethodNamed("CallsFail"), nullptr, arguments, &exception);
    ASSERT_NE(exception, nullptr);
    // The trace lists the method that was entered through the invoke. CallsFail calls Fail as
    // plain C++, so Fail gets no line.
    EXPECT_EQ(exception->get_StackTrace()->ToUtf8(), "Tests.Counter:CallsFail (Tests.Counter)\n");
    // The count of running script calls must be wound back on the failing path too, or later code
    // would believe a script is still active.
    EXPECT_FALSE(IsScriptCodeRunning());
}

TEST_F(Invoke, NativeFailuresAndNullReceiversBecomeScriptExceptions)
{
    System::Exception* exception = nullptr;
    ScriptRuntimeInvoke(MethodNamed("NativeFailure"), NewCounter(), nullptr, &exception);
    ASSERT_NE(exception, nullptr);
    // The text of the C++ exception becomes the message of the script exception.
    EXPECT_EQ(exception->get_Message()->ToUtf8(), "native failure");

    // The out value still holds the previous exception, so the class name check below shows that
    // this call replaced it.
    ScriptRuntimeInvoke(MethodNamed("Next"), nullptr, nullptr, &exception);
    ASSERT_NE(exception, nullptr);
    EXPECT_STREQ(exception->GetClass().GetName(), "NullReferenceException");

    // Without an out value the exception is dropped, never thrown on.
    EXPECT_EQ(ScriptRuntimeInvoke(MethodNamed("Fail"), NewCounter(), nullptr, nullptr), nullptr);
}

TEST_F(Invoke, ArgumentsThatDoNotFitAreRefusedBeforeTheMethodReadsThem)
{
    const Method& callsFail = MethodNamed("CallsFail");   // (Counter)
    const Method& accumulate = MethodNamed("Accumulate"); // (int)
    struct Case
    {
        const char* name;
        const Method* method;
        void* argument;
        // Separates a block whose entry is null from no block at all; for an int parameter both
        // count as a missing value.
        bool withBlock;
        const char* message;
    };
    Object* notACounter = String::New("text");
    const Case cases[] = {
        {"object of another class", &callsFail, notACounter, true,
         "Object of type 'System.String' cannot be converted to type 'Tests.Counter'."},
        {"missing value", &accumulate, nullptr, true, "Argument 0 of System.Int32 is missing"},
        {"no argument block at all", &accumulate, nullptr, false, "Argument 0 of System.Int32 is missing"},
    };
    // A receiver of the wrong class is refused with its own message, apart from those for
    // arguments. Next would otherwise treat a string's memory as a Counter.
    System::Exception* wrongReceiver = nullptr;
    ScriptRuntimeInvoke(MethodNamed("Next"), notACounter, nullptr, &wrongReceiver);
    ASSERT_NE(wrongReceiver, nullptr);
    EXPECT_EQ(wrongReceiver->get_Message()->ToUtf8(), "Object does not match target type.");
    for (const Case& item : cases)
    {
        SCOPED_TRACE(item.name);
        void* arguments[] = {item.argument};
        System::Exception* exception = nullptr;
        EXPECT_EQ(ScriptRuntimeInvoke(*item.method, nullptr, item.withBlock ? arguments : nullptr, &exception),
                  nullptr);
        ASSERT_NE(exception, nullptr);
        EXPECT_STREQ(exception->GetClass().GetName(), "ArgumentException");
        EXPECT_EQ(exception->get_Message()->ToUtf8(), item.message);
    }
}

TEST_F(Invoke, InterfaceMethodsRunTheReceiversImplementation)
{
    const Class& enumerator = ClassOf<System::Collections::IEnumerator>();
    const Method& moveNext = *enumerator.FindMethod("MoveNext", 0);
    // An interface method has no body, hence no invoker. It has to be resolved against the
    // receiver's class before it can run.
    EXPECT_EQ(moveNext.invoker, nullptr);
    Counter* counter = NewCounter();
    EXPECT_EQ(&GetVirtualMethod(counter, moveNext), &MethodNamed("MoveNext"));
    // With no receiver there is no class to search, so the interface method comes back unchanged.
    EXPECT_EQ(&GetVirtualMethod(nullptr, moveNext), &moveNext);
    System::Exception* exception = nullptr;
    Object* result = ScriptRuntimeInvoke(moveNext, counter, nullptr, &exception);
    ASSERT_EQ(exception, nullptr);
    // m_Value is 0 on this fresh counter, and 0 < 12 gives true.
    EXPECT_TRUE(*static_cast<bool*>(Unbox(result)));
    // Without a receiver there is no body to run.
    ScriptRuntimeInvoke(moveNext, nullptr, nullptr, &exception);
    EXPECT_NE(exception, nullptr);
}

TEST_F(Invoke, ConstructorsRunOnRequestOnly)
{
    Counter* counter = NewCounter();
    EXPECT_EQ(counter->m_Value, 0);
    System::Exception* exception = nullptr;
    RunConstructor(counter, &exception);
    EXPECT_EQ(exception, nullptr);
    EXPECT_EQ(counter->m_Value, 10);
    RunConstructor(nullptr, &exception); // nothing to run
    EXPECT_EQ(exception, nullptr);
}

// The constructor a construction runs is the class's own parameterless one, however often it is
// asked for, and a method added to the class is taken into account.
TEST_F(Invoke, TheParameterlessConstructorIsTheClassesOwnAndFollowsAddedMethods)
{
    const Class& counter = ClassOf<Counter>();
    ASSERT_NE(counter.GetParameterlessConstructor(), nullptr);
    EXPECT_EQ(counter.GetParameterlessConstructor(), counter.FindMethod(".ctor", 0));
    EXPECT_EQ(counter.GetParameterlessConstructor(), counter.GetParameterlessConstructor());
    // TestAction registers no constructor, and the lookup doesn't fall back to one from a parent
    // class.
    EXPECT_EQ(ClassOf<TestAction>().GetParameterlessConstructor(), nullptr);

    // Built by hand so that methods can be added between lookups.
    Class late("Tests", "Late", &ClassOf<Object>(), nullptr, kClassPublic);
    const TypeReference anInt{nullptr, false, &ClassOf<int32_t>()};
    // The methods pile up in this order. Next has the wrong name and .ctor(int) has a parameter,
    // so the lookup stays null until the third step; adding Reset afterwards must not lose the
    // constructor.
    const struct
    {
        const char* name;
        std::vector<TypeReference> parameters;
        bool isTheConstructor;
    } added[] = {
        {"Next", {}, false},
        {".ctor", {anInt}, false},
        {".ctor", {}, true},
        {"Reset", {}, true},
    };
    // Asked once while the class is empty, so a remembered null would be caught when the
    // constructor is added.
    EXPECT_EQ(late.GetParameterlessConstructor(), nullptr);
    for (const auto& method : added)
    {
        SCOPED_TRACE(std::string(method.name) + " with " + std::to_string(method.parameters.size()));
        Method made;
        made.name = method.name;
        made.parameters = method.parameters;
        late.AddMethod(std::move(made));
        const Method* found = late.GetParameterlessConstructor();
        ASSERT_EQ(found != nullptr, method.isTheConstructor);
        if (found != nullptr)
        {
            EXPECT_STREQ(found->name, ".ctor");
            EXPECT_EQ(found->GetParameterCount(), 0);
            // The test never sets declaringClass; it has to be filled in when the class takes the
            // method over.
            EXPECT_EQ(found->declaringClass, &late);
        }
    }
}

TEST_F(Invoke, InternalCallsAreFoundWithOrWithoutTheirParameterList)
{
    // These two are never called or read. They only provide two distinct addresses to register and
    // compare.
    static int s_Short;
    static int s_Long;
    ScriptRuntimeAddInternalCall("Tests.Natives::get_clip", &s_Short);
    ScriptRuntimeAddInternalCall("Tests.Natives::Play(System.Int32)", &s_Long);
    EXPECT_EQ(LookupInternalCall("Tests.Natives::get_clip"), &s_Short);
    // A name registered without a parameter list also answers a lookup that carries one.
    EXPECT_EQ(LookupInternalCall("Tests.Natives::get_clip()"), &s_Short);
    EXPECT_EQ(LookupInternalCall("Tests.Natives::Play(System.Int32)"), &s_Long);
    // Once a parameter list is registered it has to match, so Play with another type is not found.
    EXPECT_EQ(LookupInternalCall("Tests.Natives::Play(System.Single)"), nullptr);
    // A name that is merely the beginning of a registered one doesn't match.
    EXPECT_EQ(LookupInternalCall("Tests.Natives::get_cli"), nullptr);
    ScriptRuntimeAddInternalCall("Tests.Natives::get_clip", &s_Long); // replaces
    EXPECT_EQ(LookupInternalCall("Tests.Natives::get_clip()"), &s_Long);

    InternalCallFunction slot = nullptr;
    EXPECT_EQ(ResolveInternalCall(slot, "Tests.Natives::get_clip()"), &s_Long);
    // The resolved function is also stored in the caller's slot.
    EXPECT_EQ(slot, &s_Long);
    InternalCallFunction missing = nullptr;
    try
    {
        ResolveInternalCall(missing, "Tests.Natives::Missing()");
        FAIL() << "a missing native raises";
    }
    catch (const ScriptThrow& thrown)
    {
        EXPECT_STREQ(thrown.GetException()->GetClass().GetName(), "MissingMethodException");
        EXPECT_EQ(thrown.GetException()->get_Message()->ToUtf8(), "Tests.Natives::Missing()");
    }
    // A failed lookup leaves the slot null, so it can't be mistaken for a resolved one.
    EXPECT_EQ(missing, nullptr);
}

TEST_F(Invoke, DelegatesCombineRemoveAndCallInOrder)
{
    const Method& accumulate = MethodNamed("Accumulate");
    const Method& next = MethodNamed("Next");
    Counter* counter = NewCounter();
    // Accumulate is static and needs no target, while the second delegate is bound to the counter.
    auto* first = System::MulticastDelegate::New(ClassOf<TestAction>(), nullptr, accumulate);
    auto* second = System::MulticastDelegate::New(ClassOf<TestAction>(), counter, next);
    System::MulticastDelegate* both = System::MulticastDelegate::Combine(first, second);
    // The call list is now first, second, first.
    both = System::MulticastDelegate::Combine(both, first);
    Counter::s_Total = 0;
    int32_t amount = 5;
    void* arguments[] = {&amount};
    // Every entry gets the same argument block. Accumulate runs twice and adds 5 + 5 = 10; Next
    // takes no parameters and raises the counter to 1.
    both->Invoke(arguments);
    EXPECT_EQ(Counter::s_Total, 10);
    EXPECT_EQ(counter->m_Value, 1);

    System::MulticastDelegate* fewer = System::MulticastDelegate::Remove(both, first); // the last occurrence
    Counter::s_Total = 0;
    // First and second are left: the total is 5 and the counter goes from 1 to 2.
    fewer->Invoke(arguments);
    EXPECT_EQ(Counter::s_Total, 5);
    EXPECT_EQ(counter->m_Value, 2);
    // Taking out the only entry gives null, not an empty delegate, so callers must be ready for
    // null.
    EXPECT_TRUE(System::MulticastDelegate::Remove(first, first) == nullptr);
    EXPECT_TRUE(System::MulticastDelegate::Combine(first, nullptr) == first);
}

TEST_F(Invoke, HostBoundariesReportScriptExceptionsInsteadOfPassingThem)
{
    // Static so that the reporter lambda can reach it without capturing anything.
    static std::string s_Where;
    SetUnhandledExceptionReporter([](System::Exception* exception, const char* where) {
        s_Where = std::string(where) + ":" + exception->get_Message()->ToUtf8();
    });
    const bool completed = CatchAtHostBoundary("transfer callback", [] {
        RaiseException(CoreLibrary().GetImage(), "System", "ArgumentException", "bad chunk");
    });
    // Removes the reporter again, so that exceptions in later tests don't reach this one.
    SetUnhandledExceptionReporter(nullptr);
    // False tells the host that the body did not finish; the exception went to the reporter
    // together with the boundary's name.
    EXPECT_FALSE(completed);
    EXPECT_EQ(s_Where, "transfer callback:bad chunk");
    EXPECT_TRUE(CatchAtHostBoundary("quiet", [] {}));
}
}

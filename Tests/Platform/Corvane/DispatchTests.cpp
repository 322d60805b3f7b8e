/*
 * Checks how calls find their target and what happens around them: virtual and interface lookup,
 * delegates, stack traces, unboxed results and class initialisers. The fixture classes are built
 * so that each implementation leaves a different result, which lets a test tell from a number
 * which body ran. Calls go through the runtime's invoke functions, which hand a raised exception
 * back through an out parameter, while delegate invokes and object creation throw ScriptThrow. The
 * initialiser tests depend on run counters that live as long as the process.
 */
#include "Platform/Corvane/ClassInitialization.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Invoke.h"
#include "Platform/Corvane/System/Delegate.h"
#include "ReflectionFixtures.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <thread>
#include <vector>

using namespace corvane;
using namespace ReflectionFixtures;

namespace
{
using kestrum::test::CorvaneTest;

class Dispatch : public CorvaneTest
{
protected:
    template<class T>
    T* New()
    {
        return static_cast<T*>(NewObject(ClassOf<T>()));
    }
    // Selects an overload by its parameter's class, since a name and a count would not tell
    // Set(Int32) from Set(String). The result is dereferenced unchecked, so the pair has to exist
    // on Shape.
    static const Method& ShapeMethod(const char* name, const Class& parameter)
    {
        const Class* parameters[] = {&parameter};
        return *ClassOf<Shape>().FindMethod(name, parameters, 1);
    }
};

TEST_F(Dispatch, VirtualLookupMatchesTheWholeParameterList)
{
    const Method& setInt = ShapeMethod("Set", ClassOf<int32_t>());
    struct Case
    {
        const char* name;
        Object* receiver;
        const Class* expectedDeclarer;
    };
    const Case cases[] = {
        // Circle only has Set(String): the same name and count, another parameter.
        {"overload of equal arity is not an override", New<Circle>(), &ClassOf<Shape>()},
        {"override of the same parameters", New<Square>(), &ClassOf<Square>()},
        {"the declaring class itself", New<Shape>(), &ClassOf<Shape>()},
        {"null receiver", nullptr, &ClassOf<Shape>()},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        // The lookup starts from the receiver's class. With a null receiver there is no class to
        // search, and the method passed in comes back.
        const Method& target = GetVirtualMethod(test.receiver, setInt);
        EXPECT_EQ(target.declaringClass, test.expectedDeclarer);
        EXPECT_TRUE(target.HasSameParameters(setInt));
    }
}

TEST_F(Dispatch, InvokesRunTheReceiversImplementationOfTheExactSignature)
{
    Circle* circle = New<Circle>();
    Square* square = New<Square>();
    int32_t five = 5;
    void* arguments[] = {&five};
    System::Exception* exception = nullptr;
    ScriptRuntimeInvoke(ShapeMethod("Set", ClassOf<int32_t>()), circle, arguments, &exception);
    EXPECT_EQ(exception, nullptr);
    // Circle inherits Set(Int32) from Shape, which stores 5 as given. A label that is still null
    // shows that Set(String) did not run in its place.
    EXPECT_EQ(circle->m_Size, 5);
    EXPECT_EQ(circle->m_Label, nullptr);
    ScriptRuntimeInvoke(ShapeMethod("Set", ClassOf<int32_t>()), square, arguments, &exception);
    // Square's override turns 5 into 500, so this value can only come from the override.
    EXPECT_EQ(square->m_Size, 500);
}

TEST_F(Dispatch, DelegatesGoThroughTheCheckedInvoke)
{
    const Method& area = *ClassOf<IShape>().FindMethod("Area", 0);
    Square* square = New<Square>();
    square->m_Size = 4;
    Shape* shape = New<Shape>();
    shape->m_Size = 4;

    // An interface method dispatches through the receiver's class.
    auto* overSquare = System::MulticastDelegate::New(ClassOf<AreaGetter>(), square, area);
    auto* overShape = System::MulticastDelegate::New(ClassOf<AreaGetter>(), shape, area);
    // Both objects have size 4 and both delegates hold the same IShape method. Square answers -4
    // and Shape 16, so the result names the implementation that ran.
    EXPECT_EQ(*static_cast<int32_t*>(Unbox(overSquare->Invoke(nullptr))), -4);
    EXPECT_EQ(*static_cast<int32_t*>(Unbox(overShape->Invoke(nullptr))), 16);

    // An instance method over a null target raises instead of running with a null receiver.
    auto* overNothing = System::MulticastDelegate::New(ClassOf<AreaGetter>(), nullptr, area);
    try
    {
        // The delegate itself can be created over a null target; the error comes when it is
        // invoked.
        overNothing->Invoke(nullptr);
        ADD_FAILURE() << "a null target ran";
    }
    catch (const ScriptThrow& thrown)
    {
        EXPECT_STREQ(thrown.GetException()->GetClass().GetName(), "NullReferenceException");
    }
}

TEST_F(Dispatch, StackTracesNameEveryRuntimeFrameWithParameterTypesAndMarkedPlaces)
{
    Tracer* tracer = New<Tracer>();
    auto* handler =
        System::MulticastDelegate::New(ClassOf<IntHandler>(), tracer, *ClassOf<Tracer>().FindMethod("Inner", 1));
    int32_t value = 3;
    void* arguments[] = {handler, &value};
    System::Exception* exception = nullptr;
    // Outer is invoked with a null receiver and gets the delegate and the value 3. It reaches
    // Inner through that delegate, which gives the trace its two frames.
    ScriptRuntimeInvoke(*ClassOf<Tracer>().FindMethod("Outer", 2), nullptr, arguments, &exception);
    ASSERT_NE(exception, nullptr);
    // The delegate's call is a frame of its own, innermost first, with the place it marked.
    const std::string trace = exception->get_StackTrace()->ToUtf8();
    const std::string innerLine = "Tests.Reflection.Tracer:Inner (System.Int32) (at ";
    // rfind with position 0 can match at the start alone, so this is a prefix test.
    ASSERT_EQ(trace.rfind(innerLine, 0), 0u) << trace;
    const size_t lineEnd = trace.find('\n');
    // Just the file name, line and closing bracket are compared, because the directory in front of
    // them depends on the build.
    EXPECT_NE(trace.substr(0, lineEnd).find("ReflectionFixtures.cpp:" + std::to_string(Tracer::s_MarkedLine) + ")"),
              std::string::npos)
        << trace;
    // Comparing the whole remainder shows that Outer's line carries no place and that no further
    // frame follows it.
    EXPECT_EQ(trace.substr(lineEnd + 1), "Tests.Reflection.Tracer:Outer (Tests.Reflection.IntHandler,System.Int32)\n");
}

TEST_F(Dispatch, ValueResultsGoToTheCallersSlotUnboxed)
{
    int32_t size = 12;
    void* arguments[] = {&size};
    System::Exception* exception = nullptr;

    // 0xCC is neither 0 nor 1, so reading 1 afterwards proves that the call wrote the byte.
    uint8_t large = 0xCC;
    EXPECT_TRUE(
        ScriptRuntimeInvokeInto(*ClassOf<Shape>().FindMethod("IsLarge", 1), nullptr, arguments, &large, &exception));
    EXPECT_EQ(large, 1);

    Point corner{};
    EXPECT_TRUE(
        ScriptRuntimeInvokeInto(*ClassOf<Shape>().FindMethod("Corner", 1), nullptr, arguments, &corner, &exception));
    EXPECT_EQ(corner.x, 12);
    EXPECT_EQ(corner.y, -12);

    // The boxing form boxes the same value; a raise leaves the slot as it was.
    Object* boxed = ScriptRuntimeInvoke(*ClassOf<Shape>().FindMethod("Corner", 1), nullptr, arguments, &exception);
    ASSERT_NE(boxed, nullptr);
    EXPECT_EQ(&boxed->GetClass(), &ClassOf<Point>());
    EXPECT_EQ(static_cast<Point*>(Unbox(boxed))->y, -12);
    // Fail raises, so the invoke returns false, sets the exception and must leave 99 in the slot.
    int32_t untouched = 99;
    EXPECT_FALSE(ScriptRuntimeInvokeInto(*ClassOf<Shape>().FindMethod("Fail", 0), New<Shape>(), nullptr, &untouched,
                                         &exception));
    ASSERT_NE(exception, nullptr);
    EXPECT_EQ(untouched, 99);
}

class ClassInitializers : public CorvaneTest
{
};

TEST_F(ClassInitializers, RunOnceBeforeTheFirstUseEvenWhenThreadsRace)
{
    // Threads that only ask for the class (no allocation): the first runs the initialiser, the
    // others wait for it and then see its result.
    std::vector<std::thread> threads;
    std::atomic<int32_t> seen{0};
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] {
            EnsureClassInitialized(ClassOf<Settings>());
            // Each of the 8 threads adds what it read. A thread that got past the wait too early
            // would probably read something other than 42, and the sum would miss 336.
            seen += Settings::Read();
        });
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(Settings::s_Runs.load(), 1);
    EXPECT_EQ(seen.load(), 8 * 42);

    System::Exception* exception = nullptr;
    // A later use through the invoke path finds the class initialised, so the run count stays at
    // 1.
    Object* read = ScriptRuntimeInvoke(*ClassOf<Settings>().FindMethod("Read", 0), nullptr, nullptr, &exception);
    EXPECT_EQ(*static_cast<int32_t*>(Unbox(read)), 42);
    EXPECT_EQ(Settings::s_Runs.load(), 1);
}

TEST_F(ClassInitializers, AFailedInitialiserRaisesTheTypeInitializationErrorOnEveryUse)
{
    // Each round uses the class twice, by an invoke and by NewObject. All six uses have to fail
    // with the same exception class, although the initialiser itself runs once.
    for (int use = 0; use < 3; ++use)
    {
        SCOPED_TRACE(use);
        System::Exception* exception = nullptr;
        ScriptRuntimeInvoke(*ClassOf<Broken>().FindMethod("Poke", 0), nullptr, nullptr, &exception);
        ASSERT_NE(exception, nullptr);
        EXPECT_STREQ(exception->GetClass().GetName(), "TypeInitializationException");
        EXPECT_EQ(exception->get_Message()->ToUtf8(),
                  "The type initializer for 'Tests.Reflection.Broken' threw an exception.");
        // The initialiser's own exception is kept as the inner one, and its message is still there
        // on later uses.
        ASSERT_NE(exception->get_InnerException(), nullptr);
        EXPECT_EQ(exception->get_InnerException()->get_Message()->ToUtf8(), "boom");
        try
        {
            NewObject(ClassOf<Broken>());
            ADD_FAILURE() << "an instance of a failed class was made";
        }
        catch (const ScriptThrow& thrown)
        {
            EXPECT_STREQ(thrown.GetException()->GetClass().GetName(), "TypeInitializationException");
        }
    }
    EXPECT_EQ(Broken::s_Runs, 1);
}
}

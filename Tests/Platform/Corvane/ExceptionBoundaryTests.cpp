/*
 * Checks what happens when native code throws, or recurses too deeply, inside calls made by the
 * script runtime. Thrower raises one of four native failures on request, and a shared table states
 * which script exception and message each has to become. The same failures are then sent through
 * the host boundary and through finalizers, where they must be reported instead of passed on. The
 * remaining tests nest invokes until the runtime refuses, once against the fixed depth limit and
 * once on a thread whose small stack is the tighter bound.
 */
#include "Platform/Corvane/Collector.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Domain.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/GCHeap.h"
#include "Platform/Corvane/Invoke.h"
#include "Platform/Corvane/StackGuard.h"
#include "Platform/Corvane/Threads.h"
#include "Tests/Support/CorvaneTestSupport.h"
#include "TrackedObject.h"

#include <pthread.h>

#include <new>
#include <stdexcept>
#include <string>

namespace BoundaryFixtures
{
// What natives may throw besides script exceptions.
enum class NativeFailure : int32_t
{
    kOutOfMemory,
    kStandard,
    kInteger,
    kUnknownClass,
};

// It has no base class, so a handler for std::exception does not catch it and a catch-all is
// needed.
struct NotAnException
{
    int code;
};

class Thrower : public corvane::Object
{
    CORVANE_CLASS(Thrower, corvane::Object)
    static void Throw(int32_t failure)
    {
        // A number outside the enum matches no case, and the method then returns without throwing.
        switch (static_cast<NativeFailure>(failure))
        {
        case NativeFailure::kOutOfMemory: throw std::bad_alloc();
        case NativeFailure::kStandard: throw std::runtime_error("disk on fire");
        case NativeFailure::kInteger: throw 7;
        case NativeFailure::kUnknownClass: throw NotAnException{3};
        }
    }
    // Invokes itself through the runtime, one level deeper each time, and counts the levels.
    static void Recurse(int32_t& depth)
    {
        // The count goes up before the nested invoke, so it includes each level that was entered
        // but not the one that was refused.
        ++depth;
        // The argument is the address of the caller's counter, so the reference parameter of the
        // next level binds to the same int and the levels share one count.
        void* arguments[] = {&depth};
        System::Exception* exception = nullptr;
        corvane::ScriptRuntimeInvoke(*corvane::ClassOf<Thrower>().FindMethod("Recurse", 1), nullptr, arguments,
                                     &exception);
        // An invoke hands the exception back instead of throwing it. Raising it again passes the
        // refusal up level by level to the outermost caller.
        if (exception != nullptr)
            corvane::Raise(exception);
    }
};

// Its finalizer throws what its failure field says.
class ThrowingFinalizer : public corvane::Object
{
    CORVANE_CLASS(ThrowingFinalizer, corvane::Object)
    void Finalize() override { Thrower::Throw(m_Failure); }
    // The default of 0 equals kOutOfMemory, so an object whose field was left alone would throw
    // std::bad_alloc.
    int32_t m_Failure = 0;
};
}

using namespace corvane;
using namespace BoundaryFixtures;

CORVANE_DEFINE_CLASS(BoundaryFixtures::Thrower, CollectorFixtures::CollectorAssembly, "Tests", "Thrower", kClassPublic,
                     CORVANE_METHOD(Throw), CORVANE_METHOD(Recurse))
CORVANE_DEFINE_CLASS(BoundaryFixtures::ThrowingFinalizer, CollectorFixtures::CollectorAssembly, "Tests",
                     "ThrowingFinalizer", kClassPublic, WithFinalizer(), CORVANE_FIELD(m_Failure, kFieldPublic))

namespace
{
using kestrum::test::ClearStaleStack;
using kestrum::test::CorvaneTest;
using kestrum::test::RuntimeErrorRecorder;

class ExceptionBoundary : public CorvaneTest
{
protected:
    // Returns the script exception that the failure was turned into, or null if the invoke
    // reported none.
    static System::Exception* InvokeThrow(NativeFailure failure)
    {
        int32_t code = static_cast<int32_t>(failure);
        void* arguments[] = {&code};
        System::Exception* exception = nullptr;
        ScriptRuntimeInvoke(*ClassOf<Thrower>().FindMethod("Throw", 1), nullptr, arguments, &exception);
        return exception;
    }
};

// The text of a standard exception is carried over into the message. An int or an unrelated class
// has no text to offer, so both get the same fixed message.
const struct
{
    const char* name;
    NativeFailure failure;
    const char* exceptionClass;
    const char* message;
} kNativeFailures[] = {
    {"std::bad_alloc", NativeFailure::kOutOfMemory, "OutOfMemoryException",
     "Insufficient memory to continue the execution of the program."},
    {"std::runtime_error", NativeFailure::kStandard, "InvalidOperationException", "disk on fire"},
    {"an int", NativeFailure::kInteger, "InvalidOperationException", "A native exception of unknown type was raised"},
    {"a class of no hierarchy", NativeFailure::kUnknownClass, "InvalidOperationException",
     "A native exception of unknown type was raised"},
};

TEST_F(ExceptionBoundary, InvokesTurnEveryNativeExceptionIntoAScriptException)
{
    for (const auto& row : kNativeFailures)
    {
        SCOPED_TRACE(row.name);
        System::Exception* exception = InvokeThrow(row.failure);
        ASSERT_NE(exception, nullptr);
        EXPECT_STREQ(exception->GetClass().GetName(), row.exceptionClass);
        EXPECT_EQ(exception->get_Message()->ToUtf8(), row.message);
    }
}

TEST_F(ExceptionBoundary, RunningOutOfMemoryRaisesThePreparedExceptionWithoutAllocating)
{
    InvokeThrow(NativeFailure::kOutOfMemory); // first-use work of the invoke path
    // The heap's running total of allocated bytes does not go down, so an unchanged value means
    // the failing invoke allocated nothing there.
    const size_t allocatedBefore = GC_get_total_bytes();
    System::Exception* exception = InvokeThrow(NativeFailure::kOutOfMemory);
    EXPECT_EQ(GC_get_total_bytes(), allocatedBefore);
    EXPECT_EQ(exception, GetOutOfMemoryException());
    EXPECT_EQ(InvokeThrow(NativeFailure::kOutOfMemory), exception);
}

TEST_F(ExceptionBoundary, HostBoundariesReportEveryExceptionAndPassNone)
{
    // Static because the reporter is passed as a plain function: its lambda cannot capture, but it
    // can use a static variable.
    static std::string s_Reported;
    SetUnhandledExceptionReporter([](System::Exception* exception, const char* where) {
        s_Reported = std::string(where) + ": " + exception->GetClass().GetName();
    });
    RuntimeErrorRecorder errors;
    for (const auto& row : kNativeFailures)
    {
        SCOPED_TRACE(row.name);
        s_Reported.clear();
        // Discards reports left from the previous row, so that the count below belongs to this
        // row.
        errors.Take();
        EXPECT_FALSE(
            CatchAtHostBoundary("sensor callback", [&] { Thrower::Throw(static_cast<int32_t>(row.failure)); }));
        const std::vector<std::string> reports = errors.Take();
        // The two kinds take different routes. Running out of memory reaches the reporter as a
        // script exception, while the other three failures produce one runtime error each that
        // names the boundary.
        if (row.failure == NativeFailure::kOutOfMemory)
        {
            EXPECT_EQ(s_Reported, "sensor callback: OutOfMemoryException");
            EXPECT_TRUE(reports.empty());
        }
        else
        {
            EXPECT_TRUE(s_Reported.empty());
            ASSERT_EQ(reports.size(), 1u);
            EXPECT_NE(reports[0].find("sensor callback"), std::string::npos) << reports[0];
        }
    }
    // The reporter is process-wide, so it is taken out again before other tests run.
    SetUnhandledExceptionReporter(nullptr);
}

// Made in its own frame, so that no pointer to them stays on the test's stack.
[[gnu::noinline]] void MakeThrowingFinalizers()
{
    for (const auto& row : kNativeFailures)
    {
        auto* object = static_cast<ThrowingFinalizer*>(NewObject(ClassOf<ThrowingFinalizer>()));
        object->m_Failure = static_cast<int32_t>(row.failure);
    }
    // The well-behaved object whose finalizer has to run in spite of the four that throw.
    CollectorFixtures::Tracked::New(0);
}

TEST_F(ExceptionBoundary, AFinalizerThatThrowsIsReportedAndTheOthersStillRun)
{
    // The reporter ignores what it gets; this test looks at the recorded runtime errors instead.
    SetUnhandledExceptionReporter([](System::Exception*, const char*) {});
    RuntimeErrorRecorder errors;
    ClearStaleStack();
    // Leftovers of earlier tests are finalized first, so that they are less likely to be counted
    // as this test's object.
    Collect();
    RunPendingFinalizers();
    const int finalizedBefore = CollectorFixtures::g_Finalized.load();
    MakeThrowingFinalizers();
    ClearStaleStack();
    for (int i = 0; i < 3; ++i)
    {
        Collect();
        RunPendingFinalizers();
    }
    SetUnhandledExceptionReporter(nullptr);
    // A lower bound, because Tracked objects from elsewhere may be finalized in the same rounds.
    EXPECT_GE(CollectorFixtures::g_Finalized.load(), finalizedBefore + 1);
    // Four finalizers throw but three errors are required: std::bad_alloc goes to the reporter, as
    // the host boundary test shows.
    EXPECT_GE(errors.Count("finalizer"), 3);
}

// Returns how many levels of Recurse were entered and leaves the exception that ended them in the
// out parameter. That parameter is reset first, so null means no refusal.
int RecurseUntilRefused(System::Exception*& exception)
{
    int32_t depth = 0;
    void* arguments[] = {&depth};
    exception = nullptr;
    ScriptRuntimeInvoke(*ClassOf<Thrower>().FindMethod("Recurse", 1), nullptr, arguments, &exception);
    return depth;
}

TEST_F(ExceptionBoundary, NestedInvokesPastTheDepthLimitRaiseStackOverflow)
{
    System::Exception* exception = nullptr;
    const int depth = RecurseUntilRefused(exception);
    ASSERT_NE(exception, nullptr);
    EXPECT_STREQ(exception->GetClass().GetName(), "StackOverflowException");
    // The first invoke makes the count 1, and the refused invoke does not reach Recurse, so the
    // count stops exactly at the limit.
    EXPECT_EQ(depth, kMaxInvokeDepth);
    // Unwinding has to give back each level, or later invokes on this thread would start with less
    // depth available.
    EXPECT_EQ(GetInvokeDepth(), 0);
}

TEST_F(ExceptionBoundary, AThreadWithASmallStackIsRefusedBeforeItsStackRunsOut)
{
    // The loading thread's stack size.
    constexpr size_t kStackSize = 128 * 1024;
    // Holds the class name as a copied string, so the result can be read after the thread has
    // detached without touching the script exception.
    struct Outcome
    {
        int depth = 0;
        std::string exceptionClass;
    } outcome;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, kStackSize);
    pthread_t thread;
    ASSERT_EQ(pthread_create(
                  &thread, &attributes,
                  [](void* data) -> void* {
                      auto* result = static_cast<Outcome*>(data);
                      // The thread attaches to the domain before its first script call and
                      // detaches after it has read the exception.
                      Thread* attached = AttachThread(GetDomain());
                      System::Exception* exception = nullptr;
                      result->depth = RecurseUntilRefused(exception);
                      if (exception != nullptr)
                          result->exceptionClass = exception->GetClass().GetName();
                      DetachThread(attached);
                      return nullptr;
                  },
                  &outcome),
              0);
    // The thread writes into a local of this function, so it has to be joined before outcome is
    // read or goes out of scope.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    EXPECT_EQ(outcome.exceptionClass, "StackOverflowException");
    // The lower bound shows that the small stack still allows useful nesting. The upper bound
    // shows that the refusal came from the stack and not from the depth limit.
    EXPECT_GT(outcome.depth, 10);
    EXPECT_LT(outcome.depth, kMaxInvokeDepth);
}
}

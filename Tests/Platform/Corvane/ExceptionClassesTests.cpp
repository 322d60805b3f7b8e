/*
 * Checks that the core library's exception classes can be created by namespace and name with the
 * expected HRESULT and message, and that an exception caught at a host boundary is passed on to
 * script subscribers and to a native reporter. Delegates are bound by name to methods of a small
 * registered class and added to the current app domain's event. The fixture remembers each
 * delegate it subscribes, so that TearDown can take them off again and clear the reporter.
 */
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Invoke.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/System/AppDomain.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <vector>

namespace DomainFixtures
{
corvane::Assembly& DomainAssembly();

// Keeps the last sender and exception plus a call count, so a test can tell who was notified and
// how often.
class Listener : public corvane::Object
{
    CORVANE_CLASS(Listener, corvane::Object)
    void OnUnhandled(corvane::Object* sender, System::UnhandledExceptionEventArgs* arguments)
    {
        m_Sender = sender;
        m_Exception = arguments->get_ExceptionObject();
        ++m_Calls;
    }
    // Takes the same two parameters as OnUnhandled, because Subscribe looks methods up with a
    // parameter count of 2.
    void Throws(corvane::Object*, System::UnhandledExceptionEventArgs*)
    {
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException", "handler");
    }
    corvane::Object* m_Sender = nullptr;
    corvane::Object* m_Exception = nullptr;
    int32_t m_Calls = 0;
};

CORVANE_ASSEMBLY(DomainAssembly, "DomainTests.dll")
}

CORVANE_DEFINE_CLASS(DomainFixtures::Listener, DomainFixtures::DomainAssembly, "Tests", "Listener",
                     corvane::kClassPublic, CORVANE_FIELD(m_Sender, corvane::kFieldPublic),
                     CORVANE_FIELD(m_Exception, corvane::kFieldPublic), CORVANE_METHOD(OnUnhandled),
                     CORVANE_METHOD(Throws))

using namespace corvane;
using DomainFixtures::Listener;

namespace
{
using kestrum::test::CorvaneTest;

class ExceptionClasses : public CorvaneTest
{
};

TEST_F(ExceptionClasses, EveryNamedClassExistsWithItsErrorCode)
{
    struct Case
    {
        const char* namespaceName;
        const char* name;
        // Unsigned because the codes have the top bit set: 0x80131500 does not fit in int32_t,
        // where the same bits read as -2146233088. The check below casts get_HResult() to match.
        uint32_t hresult;
    };
    // Codes are not unique. NullReferenceException and ArgumentNullException share 0x80004003, so
    // a code alone does not identify a class.
    const Case cases[] = {
        {"System", "Exception", 0x80131500},
        {"System", "InvalidCastException", 0x80004002},
        {"System.Collections.Generic", "KeyNotFoundException", 0x80131577},
        {"System", "NotImplementedException", 0x80004001},
        {"System", "NotSupportedException", 0x80131515},
        {"System", "DivideByZeroException", 0x80020012},
        {"System", "OutOfMemoryException", 0x8007000E},
        {"System", "TypeInitializationException", 0x80131534},
        {"System", "StackOverflowException", 0x800703E9},
        {"System", "NullReferenceException", 0x80004003},
        {"System", "ArgumentException", 0x80070057},
        {"System", "ArgumentNullException", 0x80004003},
        {"System", "FormatException", 0x80131537},
        {"System", "ObjectDisposedException", 0x80131622},
        {"System.Security.Cryptography", "CryptographicException", 0x80004005},
        {"System.Threading", "SynchronizationLockException", 0x80131518},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        Exception* exception = CreateException(CoreLibrary().GetImage(), test.namespaceName, test.name, "text");
        ASSERT_NE(exception, nullptr);
        EXPECT_EQ(static_cast<uint32_t>(exception->get_HResult()), test.hresult);
        EXPECT_EQ(exception->get_Message()->ToUtf8(), "text");
    }
    // Script code that catches a base class relies on these parent links, which the table above
    // does not cover.
    const Class* divide = CoreLibrary().GetImage().FindClass("System", "DivideByZeroException");
    EXPECT_TRUE(divide->IsSubclassOf(*CoreLibrary().GetImage().FindClass("System", "ArithmeticException"), false));
    const Class* disposed = CoreLibrary().GetImage().FindClass("System", "ObjectDisposedException");
    EXPECT_TRUE(
        disposed->IsSubclassOf(*CoreLibrary().GetImage().FindClass("System", "InvalidOperationException"), false));
}

class UnhandledExceptionEvent : public CorvaneTest
{
protected:
    // Handlers that a test has already removed are still in m_Added, so their removal is asked for
    // a second time here.
    void TearDown() override
    {
        for (System::MulticastDelegate* handler : m_Added)
            System::AppDomain::get_CurrentDomain()->remove_UnhandledException(
                static_cast<System::UnhandledExceptionEventHandler*>(handler));
        SetUnhandledExceptionReporter(nullptr);
    }
    // The result of FindMethod is dereferenced at once, so the method must be listed in the class
    // definition above.
    System::UnhandledExceptionEventHandler* Subscribe(Listener* listener, const char* method)
    {
        auto* handler = static_cast<System::UnhandledExceptionEventHandler*>(System::MulticastDelegate::New(
            ClassOf<System::UnhandledExceptionEventHandler>(), listener, *ClassOf<Listener>().FindMethod(method, 2)));
        System::AppDomain::get_CurrentDomain()->add_UnhandledException(handler);
        m_Added.push_back(handler);
        return handler;
    }
    RootedVector<System::MulticastDelegate*> m_Added;
    // Static because the reporter lambda captures nothing and so could not reach an instance
    // member. It keeps its contents between tests, hence the clear before use.
    static inline std::vector<std::string> s_NativeReports;
};

TEST_F(UnhandledExceptionEvent, ScriptSubscribersAndTheNativeReporterAllHearOfIt)
{
    s_NativeReports.clear();
    SetUnhandledExceptionReporter([](Exception* exception, const char* where) {
        s_NativeReports.push_back(std::string(where) + ": " + exception->get_Message()->ToUtf8());
    });
    auto* first = static_cast<Listener*>(NewObject(ClassOf<Listener>()));
    auto* second = static_cast<Listener*>(NewObject(ClassOf<Listener>()));
    Subscribe(first, "OnUnhandled");
    // A handler that raises is reported and does not stop the ones after it.
    Subscribe(first, "Throws");
    System::UnhandledExceptionEventHandler* secondHandler = Subscribe(second, "OnUnhandled");

    Exception* exception = CreateException(CoreLibrary().GetImage(), "System", "InvalidOperationException", "lost");
    // The false result tells the host that the body raised instead of finishing. The first
    // argument becomes the "where" text given to the reporter.
    const bool completed = CatchAtHostBoundary("host callback", [&] { Raise(exception); });
    EXPECT_FALSE(completed);
    // Exactly one entry is expected: the "handler" exception raised by Throws must not show up in
    // this list.
    EXPECT_EQ(s_NativeReports, std::vector<std::string>({"host callback: lost"}));
    EXPECT_EQ(first->m_Calls, 1);
    EXPECT_EQ(first->m_Exception, exception);
    EXPECT_EQ(first->m_Sender, System::AppDomain::get_CurrentDomain());
    EXPECT_EQ(second->m_Calls, 1);

    System::AppDomain::get_CurrentDomain()->remove_UnhandledException(secondHandler);
    // Reports without raising anything. The first listener goes from 1 call to 2, the removed
    // second one stays at 1, and the native list grows to 2.
    ReportUnhandledException(exception, "finalizer");
    EXPECT_EQ(first->m_Calls, 2);
    EXPECT_EQ(second->m_Calls, 1);
    EXPECT_EQ(s_NativeReports.size(), 2u);
}
}

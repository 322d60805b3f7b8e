#include "Tests/Support/ScriptApiTestSupport.h"

#include "Platform/Corvane/CustomAttributes.h"
#include "Platform/Corvane/InternalCalls.h"
#include "Platform/Corvane/Metadata.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/AppDomain.h"
#include "Platform/Corvane/System/ObsoleteAttribute.h"
#include "Runtime/Scripting/Bridge/ScriptingRuntimeStartup.h"
#include "ScriptAPI/Logging/UnhandledExceptionHandler.h"

namespace kestrum::test
{
void ScriptMathTest::SetUp()
{
    CorvaneTest::SetUp();
    RegisterAllInternalCalls();
}

// Builds a second delegate with the same null target and method as the subscribed one; removal
// matches on those, so the original delegate is not needed.
void RemoveUnhandledExceptionCatcher()
{
    const corvane::Class& catcher = corvane::ClassOf<KestrumEngine::UnhandledExceptionHandler>();
    auto* handler = static_cast<System::UnhandledExceptionEventHandler*>(
        System::MulticastDelegate::New(corvane::ClassOf<System::UnhandledExceptionEventHandler>(), nullptr,
                                       *catcher.FindMethod("HandleUnhandledException", 2)));
    System::AppDomain::get_CurrentDomain()->remove_UnhandledException(handler);
}

// Catches script exceptions only; a C++ exception of another type passes through to the test.
std::string RaisedExceptionName(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        return thrown.GetException()->GetClass().GetName();
    }
    return "";
}

std::string RaisedExceptionText(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        // An exception may carry no message; the text then ends after the colon and space.
        const corvane::String* message = thrown.GetException()->get_Message();
        return std::string(thrown.GetException()->GetClass().GetName()) + ": " +
               (message != nullptr ? message->ToUtf8() : "");
    }
    return "";
}

// A mark without a message also reads "none", so that answer does not prove the mark is absent.
std::string ObsoleteTextOf(const corvane::Class& klass, const char* method, int parameterCount)
{
    const corvane::Method* found = klass.FindMethod(method, parameterCount);
    if (found == nullptr)
        return "missing";
    auto* mark = static_cast<System::ObsoleteAttribute*>(
        corvane::GetCustomAttribute(found->attributes, corvane::ClassOf<System::ObsoleteAttribute>()));
    return mark != nullptr && mark->get_Message() != nullptr ? mark->get_Message()->ToUtf8() : "none";
}

// Registers in list order, so of two entries with one name the later stands.
void RegisterTestNatives(std::initializer_list<TestNative> natives)
{
    for (const TestNative& native : natives)
        corvane::ScriptRuntimeAddInternalCall(native.name, native.function);
}
}

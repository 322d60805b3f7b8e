#include "Platform/Corvane/Invoke.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Metadata.h"
#include "Platform/Corvane/StackGuard.h"

#include <cstring>
#include <string>

namespace corvane
{
namespace
{
// One script method being run by this thread; frames live on the stack of ScriptRuntimeInvoke.
struct InvokeFrame
{
    const Method* method;
    const InvokeFrame* previous;
};

thread_local const InvokeFrame* t_TopFrame = nullptr;

class FrameScope
{
public:
    explicit FrameScope(const Method& method) : m_Frame{&method, t_TopFrame} { t_TopFrame = &m_Frame; }
    ~FrameScope() { t_TopFrame = m_Frame.previous; }
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;

private:
    InvokeFrame m_Frame;
};

// The arguments must fit the parameters before the compiled method reads them: a value or
// by-reference parameter needs the address of a value, a reference parameter null or an object
// of its class. What does not fit raises System.ArgumentException instead of being read.
void CheckArguments(const Method& method, void** arguments)
{
    for (int i = 0; i < method.GetParameterCount(); ++i)
    {
        const Type& type = method.parameters[static_cast<size_t>(i)].Resolve();
        void* argument = arguments != nullptr ? arguments[i] : nullptr;
        const Class& expected = type.GetClass();
        std::string problem;
        if (type.IsByReference() || expected.IsValueType())
        {
            if (argument == nullptr)
                problem =
                    std::string("Argument ") + std::to_string(i) + " of " + expected.GetFullName() + " is missing";
        }
        else if (argument != nullptr && !static_cast<Object*>(argument)->GetClass().IsSubclassOf(expected, true))
        {
            problem = std::string("Object of type '") + static_cast<Object*>(argument)->GetClass().GetFullName() +
                      "' cannot be converted to type '" + expected.GetFullName() + "'.";
        }
        if (!problem.empty())
            RaiseException(CoreLibrary().GetImage(), "System", "ArgumentException", problem.c_str());
    }
}
}

const Method& GetVirtualMethod(Object* object, const Method& method)
{
    if (object == nullptr || method.IsStatic() || (method.flags & (kMethodVirtual | kMethodAbstract)) == 0)
        return method;
    for (const Class* walk = &object->GetClass(); walk != nullptr; walk = walk->GetParent())
    {
        for (const Method& candidate : walk->GetMethods())
        {
            if (candidate.invoker != nullptr && !candidate.IsStatic() && strcmp(candidate.name, method.name) == 0 &&
                candidate.GetParameterCount() == method.GetParameterCount())
                return candidate;
        }
    }
    return method;
}

Object* ScriptRuntimeInvoke(const Method& method, Object* object, void** arguments, System::Exception** exception)
{
    Exception* ignored = nullptr;
    Exception** out = exception != nullptr ? exception : &ignored;
    *out = nullptr;
    FrameScope frame(method);
    try
    {
        InvokeDepthScope depth;
        if (method.IsStatic())
            object = nullptr;
        else if (object == nullptr)
            Raise(nullptr);
        else if (!object->GetClass().IsSubclassOf(*method.declaringClass, true))
            RaiseException(CoreLibrary().GetImage(), "System", "ArgumentException",
                           "Object does not match target type.");
        CheckArguments(method, arguments);
        const Method& target = GetVirtualMethod(object, method);
        if (target.invoker == nullptr)
        {
            const std::string text = std::string("Cannot invoke ") + method.declaringClass->GetFullName() +
                                     "::" + method.name + ": it has no body";
            RaiseException(CoreLibrary().GetImage(), "System", "InvalidOperationException", text.c_str());
        }
        return target.invoker(object, arguments);
    }
    catch (...)
    {
        // Nothing passes: a native exception of any type becomes a script exception, and running
        // out of memory the prepared one, so that this path allocates nothing.
        *out = CurrentExceptionAsScriptException();
    }
    return nullptr;
}

void RunConstructor(Object* object, System::Exception** exception)
{
    if (exception != nullptr)
        *exception = nullptr;
    if (object == nullptr)
        return;
    if (const Method* constructor = object->GetClass().FindMethod(".ctor", 0))
        ScriptRuntimeInvoke(*constructor, object, nullptr, exception);
}

std::string CurrentStackTrace()
{
    std::string trace;
    for (const InvokeFrame* frame = t_TopFrame; frame != nullptr; frame = frame->previous)
    {
        trace += frame->method->declaringClass->GetFullName();
        trace += ':';
        trace += frame->method->name;
        trace += " ()\n";
    }
    return trace;
}

bool IsScriptCodeRunning()
{
    return t_TopFrame != nullptr;
}
}

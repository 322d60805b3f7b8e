#include "Platform/Corvane/Invoke.h"

#include "Platform/Corvane/ClassInitialization.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/Metadata.h"
#include "Platform/Corvane/StackGuard.h"

#include <cstring>
#include <string>

namespace corvane
{
namespace
{
// One script method being run by this thread; frames live on the stack of InvokeMethod.
struct InvokeFrame
{
    const Method* method;
    InvokeFrame* previous;
    const char* file;
    int32_t line;
};

thread_local InvokeFrame* t_TopFrame = nullptr;

class FrameScope
{
public:
    explicit FrameScope(const Method& method) : m_Frame{&method, t_TopFrame, nullptr, 0} { t_TopFrame = &m_Frame; }
    ~FrameScope() { t_TopFrame = m_Frame.previous; }
    FrameScope(const FrameScope&) = delete;
    FrameScope& operator=(const FrameScope&) = delete;
    void SetMethod(const Method& method) { m_Frame.method = &method; }

private:
    InvokeFrame m_Frame;
};

[[noreturn]] void RaiseArgumentException(const std::string& text)
{
    RaiseException(CoreLibrary().GetImage(), "System", "ArgumentException", text.c_str());
}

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
        if (type.IsByReference() || expected.IsValueType())
        {
            if (argument == nullptr)
                RaiseArgumentException(std::string("Argument ") + std::to_string(i) + " of " + expected.GetFullName() +
                                       " is missing");
        }
        else if (argument != nullptr && !static_cast<Object*>(argument)->GetClass().IsSubclassOf(expected, true))
        {
            RaiseArgumentException(std::string("Object of type '") +
                                   static_cast<Object*>(argument)->GetClass().GetFullName() +
                                   "' cannot be converted to type '" + expected.GetFullName() + "'.");
        }
    }
}

// Runs the body; a script exception or a native failure lands in *exception.
template<class Body>
bool CatchAtInvocationBoundary(System::Exception** exception, Body&& body)
{
    Exception* ignored = nullptr;
    Exception** out = exception != nullptr ? exception : &ignored;
    *out = nullptr;
    try
    {
        body();
        return true;
    }
    catch (...)
    {
        // Nothing passes: a native exception of any type becomes a script exception, and running
        // out of memory the prepared one, so that this path allocates nothing.
        *out = CurrentExceptionAsScriptException();
    }
    return false;
}

bool IsOverridable(const Method& method)
{
    return !method.IsStatic() && (method.flags & (kMethodVirtual | kMethodAbstract)) != 0;
}
}

const Method& GetVirtualMethod(Object* object, const Method& method)
{
    if (object == nullptr || !IsOverridable(method))
        return method;
    for (const Class* walk = &object->GetClass(); walk != nullptr; walk = walk->GetParent())
    {
        for (const Method& candidate : walk->GetMethods())
        {
            if (candidate.invoker != nullptr && !candidate.IsStatic() && strcmp(candidate.name, method.name) == 0 &&
                candidate.HasSameParameters(method))
                return candidate;
        }
    }
    return method;
}

void InvokeMethod(const Method& method, Object* object, void** arguments, void* result)
{
    InvokeDepthScope depth;
    FrameScope frame(method);
    if (method.IsStatic())
        object = nullptr;
    else if (object == nullptr)
        Raise(nullptr);
    else if (!object->GetClass().IsSubclassOf(*method.declaringClass, true))
        RaiseArgumentException("Object does not match target type.");
    CheckArguments(method, arguments);
    if (method.declaringClass->GetCodeClass().GetInitializer() != nullptr &&
        (method.IsStatic() || method.IsConstructor()))
        EnsureClassInitialized(*method.declaringClass);
    const Method& target = GetVirtualMethod(object, method);
    frame.SetMethod(target);
    if (target.invoker == nullptr)
    {
        const std::string text = std::string("Cannot invoke ") + method.declaringClass->GetFullName() +
                                 "::" + method.name + ": it has no body";
        RaiseException(CoreLibrary().GetImage(), "System", "InvalidOperationException", text.c_str());
    }
    target.invoker(object, arguments, result);
}

Object* InvokeMethodBoxed(const Method& method, Object* object, void** arguments)
{
    switch (method.resultKind)
    {
    case ResultKind::kVoid: InvokeMethod(method, object, arguments, nullptr); return nullptr;
    case ResultKind::kReference:
    {
        Object* reference = nullptr;
        InvokeMethod(method, object, arguments, &reference);
        return reference;
    }
    case ResultKind::kValue: break;
    }
    // The value is written straight into its box.
    Object* boxed = Box(method.returnType.ResolveClass(), nullptr);
    InvokeMethod(method, object, arguments, Unbox(boxed));
    return boxed;
}

Object* ScriptRuntimeInvoke(const Method& method, Object* object, void** arguments, System::Exception** exception)
{
    Object* result = nullptr;
    CatchAtInvocationBoundary(exception, [&] { result = InvokeMethodBoxed(method, object, arguments); });
    return result;
}

bool ScriptRuntimeInvokeInto(const Method& method, Object* object, void** arguments, void* result,
                             System::Exception** exception)
{
    return CatchAtInvocationBoundary(exception, [&] { InvokeMethod(method, object, arguments, result); });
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

std::vector<StackFrameInfo> CaptureStackFrames()
{
    std::vector<StackFrameInfo> frames;
    for (const InvokeFrame* frame = t_TopFrame; frame != nullptr; frame = frame->previous)
        frames.push_back(StackFrameInfo{frame->method, frame->file, frame->line});
    return frames;
}

std::string FormatMethodForStackTrace(const Method& method)
{
    std::string text = method.declaringClass->GetFullName();
    text.append(":").append(method.name).append(" (");
    for (size_t i = 0; i < method.parameters.size(); ++i)
    {
        const Type& type = method.parameters[i].Resolve();
        if (i > 0)
            text += ',';
        text += type.GetClass().GetFullName();
        if (type.IsByReference())
            text += '&';
    }
    return text + ")";
}

std::string CurrentStackTrace()
{
    std::string trace;
    for (const StackFrameInfo& frame : CaptureStackFrames())
    {
        trace += FormatMethodForStackTrace(*frame.method);
        if (frame.file != nullptr)
            trace.append(" (at ").append(frame.file).append(":").append(std::to_string(frame.line)).append(")");
        trace += '\n';
    }
    return trace;
}

bool IsScriptCodeRunning()
{
    return t_TopFrame != nullptr;
}

void MarkSourcePlace(const char* file, int32_t line)
{
    if (t_TopFrame != nullptr)
    {
        t_TopFrame->file = file;
        t_TopFrame->line = line;
    }
}
}

/*
 * Runs script methods for native callers. A call fetches its plan, links a frame into a per-thread
 * list, has its receiver and arguments checked, runs the class initialiser where the plan asks for
 * it, resolves the override and calls its invoker. InvokeMethod and InvokeMethodBoxed let
 * exceptions pass, while the ScriptRuntime functions wrap the same path in a boundary that turns
 * whatever is thrown into a stored script exception. The stack trace functions read the same list
 * of frames, so they see the calling thread alone.
 */
#include "Platform/Corvane/Invoke.h"

#include "Platform/Corvane/CallPlan.h"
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
    // Null until MarkSourcePlace runs with this frame innermost. Only the pointer is kept, here
    // and in captured frames, so the text must outlive both, as a __FILE__ literal does.
    const char* file;
    int32_t line;
};

// Head of the thread's list; null when no call is running. While A calls B it points to B's frame,
// whose previous is A's.
thread_local InvokeFrame* t_TopFrame = nullptr;

// Keeps a frame linked for as long as the scope lives. The list holds the address of m_Frame
// itself, so a scope can't be copied, and scopes must end in reverse order of creation; as local
// variables they do, also when an exception unwinds them.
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

[[noreturn, gnu::noinline]] void RaiseArgumentException(const std::string& text)
{
    RaiseException(CoreLibrary().GetImage(), "System", "ArgumentException", text.c_str());
}

// The arguments must fit the parameters before the compiled method reads them: a value or
// by-reference parameter needs the address of a value, a reference parameter null or an object
// of its class. What does not fit raises System.ArgumentException instead of being read.
[[gnu::noinline]] void CheckArguments(const Method& method, void** arguments)
{
    for (int i = 0; i < method.GetParameterCount(); ++i)
    {
        const Type& type = method.parameters[static_cast<size_t>(i)].Resolve();
        // A missing array counts as all nulls: that suits reference parameters, but a value or
        // by-reference one then raises.
        void* argument = arguments != nullptr ? arguments[i] : nullptr;
        const Class& expected = type.GetClass();
        // For these only presence can be tested, because the address of a value carries no class;
        // passing the right type is up to the caller.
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

// The planned form of CheckArguments: true when every argument fits; false sends the call to
// CheckArguments, which raises the exception.
[[gnu::always_inline]] inline bool ArgumentsFitPlan(const CallPlan& plan, void** arguments)
{
    for (int i = 0; i < plan.parameterCount; ++i)
    {
        void* argument = arguments != nullptr ? arguments[i] : nullptr;
        const Class* expected = plan.referenceClasses[i];
        // A null entry marks a parameter that needs an address, so a null argument can't stand for
        // it.
        if (expected == nullptr)
        {
            if (argument == nullptr)
                return false;
        }
        else if (argument != nullptr && expected != plan.rootClass)
        {
            const Class& actual = static_cast<Object*>(argument)->GetClass();
            // The pointer comparison settles an exact match without asking about the hierarchy;
            // only an argument of another class pays for IsSubclassOf.
            if (&actual != expected && !actual.IsSubclassOf(*expected, true))
                return false;
        }
    }
    return true;
}

[[noreturn, gnu::noinline]] void RaiseReceiverMismatch()
{
    RaiseArgumentException("Object does not match target type.");
}

[[noreturn, gnu::noinline]] void RaiseBodyMissing(const Method& method)
{
    const std::string text =
        std::string("Cannot invoke ") + method.declaringClass->GetFullName() + "::" + method.name + ": it has no body";
    RaiseException(CoreLibrary().GetImage(), "System", "InvalidOperationException", text.c_str());
}

// Runs the body; a script exception or a native failure lands in *exception.
template<class Body>
[[gnu::always_inline]] inline bool CatchAtInvocationBoundary(System::Exception** exception, Body&& body)
{
    // Takes the exception when the caller passed no place for it; the false return is then the
    // only sign of failure.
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
    // The walk starts at the receiver's own class, so the first match is the most derived one. If
    // B overrides A's Run() and C derives from B without its own, a C receiver gives B's Run().
    for (const Class* walk = &object->GetClass(); walk != nullptr; walk = walk->GetParent())
    {
        for (const Method& candidate : walk->GetMethods())
        {
            // A declaration without an invoker is passed over, so the search goes on to a base
            // that has a body.
            if (candidate.invoker != nullptr && !candidate.IsStatic() && strcmp(candidate.name, method.name) == 0 &&
                candidate.HasSameParameters(method))
                return candidate;
        }
    }
    return method;
}

namespace
{
// GetVirtualMethod for a receiver that is not null, remembered per receiver class.
const Method& RememberedVirtualMethod(const CallPlan& plan, Object* object, const Method& method)
{
    const Class& receiverClass = object->GetClass();
    // The walk in GetVirtualMethod compares names class by class. Its answer depends only on the
    // method and the receiver's class, so the method's plan can keep it per class.
    if (const Method* known = plan.FindTarget(receiverClass))
        return *known;
    const Method& target = GetVirtualMethod(object, method);
    plan.RememberTarget(receiverClass, target);
    return target;
}

// InvokeMethod's body, inlined into the invocation boundary as well.
[[gnu::always_inline]] inline void InvokeWithPlan(const Method& method, Object* object, void** arguments, void* result)
{
    const CallPlan& plan = GetCallPlan(method);
    InvokeDepthScope depth;
    // Linked ahead of the checks, so a stack trace taken during them or during the class
    // initialiser already lists this call.
    FrameScope frame(method);
    // A receiver passed to a static method is dropped unchecked. For an instance method the null
    // test must come first, since the class test after it dereferences the receiver.
    if (plan.isStatic)
        object = nullptr;
    else if (object == nullptr)
        Raise(nullptr);
    else if (&object->GetClass() != plan.declaringClass &&
             !object->GetClass().IsSubclassOf(*plan.declaringClass, plan.declaringIsInterface))
        RaiseReceiverMismatch();
    // The quick test only says that something does not fit; CheckArguments then goes through the
    // arguments again to find which and raise. A null for a leading System.Int32 parameter fails
    // the first and gives "Argument 0 of System.Int32 is missing" in the second. Calls whose plan
    // is not marked planned take the slower check each time.
    if (!plan.planned || !ArgumentsFitPlan(plan, arguments))
        CheckArguments(method, arguments);
    // Comes after the checks, so a refused call does not set off the initialiser, and before the
    // body, which may read the static fields it fills.
    if (plan.runsInitializer)
        EnsureClassInitialized(*method.declaringClass);
    const Method& target = plan.overridable ? RememberedVirtualMethod(plan, object, method) : method;
    // The frame named the method asked for until now; from here the trace shows the override that
    // really runs.
    frame.SetMethod(target);
    // Reached when the search fell back to the method asked for, such as an abstract one that no
    // class of the receiver implements. The message therefore names that method.
    if (target.invoker == nullptr) [[unlikely]]
        RaiseBodyMissing(method);
    target.invoker(object, arguments, result);
}
}

void InvokeMethod(const Method& method, Object* object, void** arguments, void* result)
{
    InvokeWithPlan(method, object, arguments, result);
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
    // A value needs a box of the return type's class, made before the call; when the method
    // raises, the box is simply left to the collector.
    case ResultKind::kValue: break;
    }
    // The value is written straight into its box.
    Object* boxed = Box(method.returnType.ResolveClass(), nullptr);
    InvokeMethod(method, object, arguments, Unbox(boxed));
    return boxed;
}

Object* ScriptRuntimeInvoke(const Method& method, Object* object, void** arguments, System::Exception** exception)
{
    // Stays null when the call throws, because the assignment is reached only after a normal
    // return.
    Object* result = nullptr;
    CatchAtInvocationBoundary(exception, [&] { result = InvokeMethodBoxed(method, object, arguments); });
    return result;
}

bool ScriptRuntimeInvokeInto(const Method& method, Object* object, void** arguments, void* result,
                             System::Exception** exception)
{
    // Every engine-to-script call comes this way: nothing of it stays a call of its own.
    return CatchAtInvocationBoundary(
        exception, [&]() __attribute__((always_inline)) { InvokeWithPlan(method, object, arguments, result); });
}

void RunConstructor(Object* object, System::Exception** exception)
{
    // Cleared here too, as a null object or a class without such a constructor returns without
    // entering the boundary that otherwise does it.
    if (exception != nullptr)
        *exception = nullptr;
    if (object == nullptr)
        return;
    if (const Method* constructor = object->GetClass().GetParameterlessConstructor())
        ScriptRuntimeInvokeInto(*constructor, object, nullptr, nullptr, exception);
}

std::vector<StackFrameInfo> CaptureStackFrames()
{
    std::vector<StackFrameInfo> frames;
    // The entries are copied out, so the result stays usable after the calls have returned and
    // their frames are gone.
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
        // A marked frame reads like "Game.Player:Update () (at Player.cpp:12)"; an unmarked one
        // ends after its parameter list.
        if (frame.file != nullptr)
            trace.append(" (at ").append(frame.file).append(":").append(std::to_string(frame.line)).append(")");
        trace += '\n';
    }
    return trace;
}

bool IsScriptCodeRunning()
{
    // Already true while InvokeWithPlan is still checking arguments, since the frame is linked
    // first.
    return t_TopFrame != nullptr;
}

void MarkSourcePlace(const char* file, int32_t line)
{
    // Each mark replaces the last one of the innermost frame. A script method called directly from
    // C++ has no frame of its own, so its mark lands on the frame of the method that was entered
    // through the runtime; with no frame at all the mark is dropped.
    if (t_TopFrame != nullptr)
    {
        t_TopFrame->file = file;
        t_TopFrame->line = line;
    }
}
}

#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace System
{
class Exception;
}

namespace corvane
{
class Object;
struct Method;

// How the runtime calls a script method. Arguments are one pointer each: the address of a value,
// or the object itself for a reference. The receiver is ignored for static methods. Before the
// method runs: an instance method on a null receiver raises System.NullReferenceException; a
// receiver of another class, or arguments that do not fit the parameters (a missing value, an
// object of another class), raise System.ArgumentException; a virtual or interface method runs
// the receiver's implementation (matched by name and the full parameter list); a static method or
// a constructor first runs its class's initialiser (ClassInitialization.h). Every call is a frame
// of the thread's script stack trace while it runs.

// Runs the method and writes its result to *result when result is not null (the value's bytes,
// or the object for a reference; a ResultSlot fits every result of up to 64 bytes). A script
// exception passes to the caller.
void InvokeMethod(const Method& method, Object* object, void** arguments, void* result);
// The same; the result boxed when it is a value, null for void.
Object* InvokeMethodBoxed(const Method& method, Object* object, void** arguments);

// The invocation boundaries: a script exception never passes. It is stored in *exception
// (cleared first) and the result is null (or the slot is left as it was).
Object* ScriptRuntimeInvoke(const Method& method, Object* object, void** arguments, System::Exception** exception);
// Without boxing: the result goes to the caller's slot, as InvokeMethod writes it. True when no
// exception was raised.
bool ScriptRuntimeInvokeInto(const Method& method, Object* object, void** arguments, void* result,
                             System::Exception** exception);

// The receiver class's implementation of a virtual or interface method: the most derived method
// of the same name and parameter list; other methods, and null receivers, give the method itself.
const Method& GetVirtualMethod(Object* object, const Method& method);

// Runs the object's parameterless script constructor (".ctor"), when its class declares one.
// A script exception is stored in *exception.
void RunConstructor(Object* object, System::Exception** exception);

// One frame of the thread's script stack: the method entered through the runtime and, when the
// method marked it (CORVANE_SOURCE_PLACE), the source file and line last marked.
struct StackFrameInfo
{
    const Method* method;
    const char* file;
    int32_t line;
};

// The frames entered through the runtime on this thread (invokes, delegate calls, coroutine
// steps), innermost first.
std::vector<StackFrameInfo> CaptureStackFrames();
// "Namespace.Class:Method (System.Int32,System.String&)".
std::string FormatMethodForStackTrace(const Method& method);
// The frames, one per line: FormatMethodForStackTrace, then " (at file:line)" when the place is
// known.
std::string CurrentStackTrace();
// True while the calling thread is inside a script method entered through the runtime.
bool IsScriptCodeRunning();
// Records the source place in the innermost frame (what CORVANE_SOURCE_PLACE does).
void MarkSourcePlace(const char* file, int32_t line);
}

// In C++ script code: records this file and line as the place of the innermost script frame, so
// that stack traces taken from here on name it.
#define CORVANE_SOURCE_PLACE() corvane::MarkSourcePlace(__FILE__, __LINE__)

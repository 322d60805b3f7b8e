#pragma once

#include <string>

namespace System
{
class Exception;
}

namespace corvane
{
class Object;
struct Method;

// Runs the method on the object (ignored for static methods) with one pointer per argument (the
// address of a value, or the object itself for a reference). Returns the result, values boxed,
// or null. A script exception never passes: it is stored in *exception (cleared first) and the
// result is null. An abstract or virtual method runs the receiver's implementation; an instance
// method on a null receiver raises System.NullReferenceException, and a receiver of another
// class or arguments that do not fit
// the parameters (a missing value, an object of another class) raise System.ArgumentException,
// into *exception.
Object* ScriptRuntimeInvoke(const Method& method, Object* object, void** arguments, System::Exception** exception);

// The receiver class's implementation of a virtual or interface method (by name and parameter
// count); other methods, and null receivers, give the method itself.
const Method& GetVirtualMethod(Object* object, const Method& method);

// Runs the object's parameterless script constructor (".ctor"), when its class declares one.
// A script exception is stored in *exception.
void RunConstructor(Object* object, System::Exception** exception);

// The methods entered through ScriptRuntimeInvoke on this thread, innermost first, one per line as
// "Namespace.Class:Method ()".
std::string CurrentStackTrace();
// True while the calling thread is inside a ScriptRuntimeInvoke.
bool IsScriptCodeRunning();
}

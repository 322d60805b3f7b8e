#pragma once

// The internal-call table: native functions registered under their script-visible names
// ("KestrumEngine.Transform::INTERNAL_get_position") and looked up by the script API on first use.

namespace corvane
{
typedef const void* InternalCallFunction;

// Registering a name again replaces its function.
void ScriptRuntimeAddInternalCall(const char* name, InternalCallFunction function);
// The function for a full name; when the name has a parameter list ("...::get_clip()") and is not
// registered with it, the name cut before the "(" is tried. Null when neither is registered.
InternalCallFunction LookupInternalCall(const char* name);
int GetInternalCallCount();

// Resolves a native on first use into the caller's cache slot; a name that is not registered
// raises System.MissingMethodException with the name as its message (the slot stays empty).
InternalCallFunction ResolveInternalCall(InternalCallFunction& slot, const char* name);
}

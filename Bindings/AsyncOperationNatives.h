#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

class AsyncOperation;

// A new script AsyncOperation holding the operation (the caller's reference passes to it), made
// without running a constructor; null, with the reference dropped, when no script class table exists.
ScriptingObjectPtr NewAsyncOperationScriptObject(AsyncOperation* operation);

#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

// Script twins of native records that have no instance ID (tracked references): the script object
// holds the record's address in its first field (GetNativeRecord), and the record keeps a weak
// handle on its twin so that it hands out the same script object while that lives.

// The twin held by the handle when it is still alive, else a new object of the class holding the
// record, whose weak handle is stored in the handle. Null record, or a class without room for the
// record's address: null, and the handle is left zero.
ScriptingObjectPtr GetTrackedReferenceWrapper(void* record, ScriptingGCHandle& handle, ScriptingClassPtr klass);
// The record is going away: a live twin forgets its address, and the handle is freed and zeroed.
void ReleaseTrackedReference(ScriptingGCHandle& handle);

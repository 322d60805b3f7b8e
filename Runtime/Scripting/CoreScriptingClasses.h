#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

// The engine's table of script classes and methods it calls by handle, built by the script
// manager when the script domain loads. Entries are null when the lookup failed. Only the
// entries the engine uses so far are here.
struct CoreScriptingClasses
{
    ScriptingClassPtr stackTraceUtility = nullptr;
    ScriptingMethodPtr extractStackTrace;
    ScriptingMethodPtr extractStringFromExceptionInternal;
    ScriptingMethodPtr postprocessStacktrace;
    ScriptingMethodPtr setProjectFolder;
};

// Null until the script manager installs its table (and after it removes it).
const CoreScriptingClasses* GetCoreScriptingClasses();
void SetCoreScriptingClasses(const CoreScriptingClasses* table);

#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClassRows.h"

// The engine's own script API classes and methods, looked up once per domain load instead of by
// name at each use. Entries are null when the lookup failed; only the logged rows report it.
namespace UI
{
class RectTransform;
}

struct CoreScriptingClasses
{
#define KS_CLASS_ENTRY(field, namespaceName, className) ScriptingClassPtr field = nullptr;
#define KS_METHOD_ENTRY(field, namespaceName, className, methodName) ScriptingMethodPtr field;
    KS_CORE_LOGGED_CLASS_ROWS(KS_CLASS_ENTRY)
    KS_CORE_SILENT_CLASS_ROWS(KS_CLASS_ENTRY)
    KS_CORE_LOGGED_METHOD_ROWS(KS_METHOD_ENTRY)
    KS_CORE_SILENT_METHOD_ROWS(KS_METHOD_ENTRY)
#undef KS_CLASS_ENTRY
#undef KS_METHOD_ENTRY
};

// The current table: built on first use while a script domain exists (and registered then to be
// rebuilt at every domain load); null while no domain exists.
const CoreScriptingClasses* GetCoreScriptingClasses();
// A new table (memory label of the script manager) made current and filled; replaces the current one.
void BuildCoreScriptingClasses();
// Frees the current table.
void FreeCoreScriptingClasses();

// The rect transforms' reapplying of driven properties: the script class's static
// "SendReapplyDrivenProperties" with the rect transform's script object, while the script manager
// exists. Installed while a table exists.
void SendReapplyDrivenPropertiesToScript(UI::RectTransform& rectTransform);

// The number of rows of the table, for checks.
int GetCoreScriptingClassesRowCount();

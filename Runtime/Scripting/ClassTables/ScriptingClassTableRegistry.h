#pragma once

// The builders of the script class tables (the core table and one per optional module). Each table
// registers its build and free functions on first use; every load of the script domain runs the
// builders again, so a table never holds classes of an unloaded domain. Main thread only.
typedef void (*ScriptingClassTableFunction)();

// Appends the builder and the clean-up function; a full list (64 functions) logs "Callback
// registration failed. Increase kMaxCallback." and keeps the function out, so that table is not
// rebuilt.
void RegisterScriptingClassTableCallbacks(ScriptingClassTableFunction builder, ScriptingClassTableFunction cleanup);
// Every builder, first registered first.
void RebuildRegisteredScriptingClassTables();
// Every clean-up function, for unloading the domain.
void CleanupRegisteredScriptingClassTables();

// How a module keeps its table: built on first use while a script domain exists, its builder and
// clean-up registered with the first build only, so that a table freed and built again never takes
// a second place in the rebuild list.
struct ScriptingClassTableSlot
{
    ScriptingClassTableFunction build;
    ScriptingClassTableFunction cleanup;
    bool registeredForRebuild = false;
};
// Builds the table through the slot unless it is built already or no script domain exists.
void EnsureScriptingClassTableBuilt(bool built, ScriptingClassTableSlot& slot);

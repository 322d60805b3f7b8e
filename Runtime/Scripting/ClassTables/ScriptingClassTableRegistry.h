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

/*
 * Looks up the engine's script classes and methods through row lists and keeps the results in one
 * current table. GetCoreScriptingClasses builds that table on demand through a static slot, which
 * also registers the build and free functions for later domain loads. Building and freeing move
 * the table and the rect transform callback together, so the callback is installed only while a
 * table exists. The callback then invokes the script method held in the table.
 */
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/ObjectModel/GameObjects/RectTransform.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Runtime/Scripting/ClassTables/ScriptingClassTableRegistry.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/Scripts/ScriptingManager.h"

namespace
{
constexpr const char kEngineAssembly[] = "KestrumEngine.dll";

// Main thread only, like every class table.
CoreScriptingClasses* s_Table = nullptr;

// A missing row leaves its entry null; the rows marked logged say so as an error, once each.
void FillCoreScriptingClasses(CoreScriptingClasses& table)
{
// Each row list applies the macro it is given to its rows. The header expands the same lists into
// the fields, so a new row gets its entry, its lookup and its place in the count together.
#define KS_LOGGED_CLASS(field, namespaceName, className)                                                               \
    table.field = GetScriptingClassOrLog(kEngineAssembly, namespaceName, className);
#define KS_SILENT_CLASS(field, namespaceName, className)                                                               \
    table.field = FindScriptingClass(kEngineAssembly, namespaceName, className);
#define KS_LOGGED_METHOD(field, namespaceName, className, methodName)                                                  \
    table.field = GetScriptingMethodOrLog(kEngineAssembly, namespaceName, className, methodName);
#define KS_SILENT_METHOD(field, namespaceName, className, methodName)                                                  \
    table.field = FindScriptingMethod(kEngineAssembly, namespaceName, className, methodName);
    KS_CORE_LOGGED_CLASS_ROWS(KS_LOGGED_CLASS)
    KS_CORE_SILENT_CLASS_ROWS(KS_SILENT_CLASS)
    KS_CORE_LOGGED_METHOD_ROWS(KS_LOGGED_METHOD)
    KS_CORE_SILENT_METHOD_ROWS(KS_SILENT_METHOD)
#undef KS_LOGGED_CLASS
#undef KS_SILENT_CLASS
#undef KS_LOGGED_METHOD
#undef KS_SILENT_METHOD
}
}

const CoreScriptingClasses* GetCoreScriptingClasses()
{
    static ScriptingClassTableSlot slot{&BuildCoreScriptingClasses, &FreeCoreScriptingClasses};
    EnsureScriptingClassTableBuilt(s_Table != nullptr, slot);
    return s_Table;
}

void BuildCoreScriptingClasses()
{
    CoreScriptingClasses* table = KS_NEW(CoreScriptingClasses, MemoryLabel::ScriptManager)();
    FillCoreScriptingClasses(*table);
    // The free comes after the fill and before the assignment; any later it would delete the new
    // table. It also removes the rect transform callback, which is why the callback is set again
    // last.
    FreeCoreScriptingClasses();
    s_Table = table;
    UI::RectTransform::SetReapplyDrivenPropertiesFunction(&SendReapplyDrivenPropertiesToScript);
}

void FreeCoreScriptingClasses()
{
    UI::RectTransform::SetReapplyDrivenPropertiesFunction(nullptr);
    KS_DELETE(s_Table, MemoryLabel::ScriptManager);
    s_Table = nullptr;
}

void SendReapplyDrivenPropertiesToScript(UI::RectTransform& rectTransform)
{
    // A call that arrives when the table or the script manager is gone has no effect.
    if (s_Table == nullptr || ScriptingManagerExists() == nullptr)
        return;
    ScriptingInvocation invocation(s_Table->sendReapplyDrivenProperties);
    invocation.logContextInstanceID = rectTransform.GetInstanceID();
    invocation.arguments.AddObject(GetScriptingWrapper(&rectTransform));
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
}

int GetCoreScriptingClassesRowCount()
{
    int rows = 0;
// Variadic because class rows pass three arguments and method rows four.
#define KS_COUNT_ROW(...) ++rows;
    KS_CORE_LOGGED_CLASS_ROWS(KS_COUNT_ROW)
    KS_CORE_SILENT_CLASS_ROWS(KS_COUNT_ROW)
    KS_CORE_LOGGED_METHOD_ROWS(KS_COUNT_ROW)
    KS_CORE_SILENT_METHOD_ROWS(KS_COUNT_ROW)
#undef KS_COUNT_ROW
    return rows;
}

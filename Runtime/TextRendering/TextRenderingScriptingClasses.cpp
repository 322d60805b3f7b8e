/*
 * Keeps one table of script classes and methods in s_Table and hands it out on request. The getter
 * gives the registry a build and a free function, and these two alone change the pointer.
 */
#include "Runtime/TextRendering/TextRenderingScriptingClasses.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Runtime/Scripting/ClassTables/ScriptingClassTableRegistry.h"

namespace
{
constexpr char kEngineAssembly[] = "KestrumEngine.dll";
constexpr char kEngineNamespace[] = "KestrumEngine";

TextRenderingScriptingClasses* s_Table = nullptr;

void FreeTable()
{
    KS_DELETE(s_Table, MemoryLabel::Font);
    // The null is what tells the getter that no table is built.
    s_Table = nullptr;
}

void BuildTable()
{
    TextRenderingScriptingClasses* table = KS_NEW(TextRenderingScriptingClasses, MemoryLabel::Font)();
    table->characterInfo = GetScriptingClassOrLog(kEngineAssembly, kEngineNamespace, "CharacterInfo");
    table->font_InvokeTextureRebuilt_Internal =
        GetScriptingMethodOrLog(kEngineAssembly, kEngineNamespace, "Font", "InvokeTextureRebuilt_Internal");
    table->textGenerator = GetScriptingClassOrLog(kEngineAssembly, kEngineNamespace, "TextGenerator");
    table->uiCharInfo = GetScriptingClassOrLog(kEngineAssembly, kEngineNamespace, "UICharInfo");
    table->uiLineInfo = GetScriptingClassOrLog(kEngineAssembly, kEngineNamespace, "UILineInfo");
    table->uiVertex = GetScriptingClassOrLog(kEngineAssembly, kEngineNamespace, "UIVertex");
    // The new table is filled completely before the old one goes, so s_Table never points to a
    // half-filled table.
    FreeTable();
    s_Table = table;
}
}

const TextRenderingScriptingClasses* GetTextRenderingScriptingClasses()
{
    // Static, so the registry sees the same slot at each call and it outlives the call.
    static ScriptingClassTableSlot slot{&BuildTable, &FreeTable};
    EnsureScriptingClassTableBuilt(s_Table != nullptr, slot);
    // Read again after the step above, which may have built the table.
    return s_Table;
}

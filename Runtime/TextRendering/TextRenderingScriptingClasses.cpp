#include "Runtime/TextRendering/TextRenderingScriptingClasses.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Runtime/Scripting/ClassTables/ScriptingClassTableRegistry.h"

namespace
{
constexpr char kEngineAssembly[] = "KestrumEngine.dll";
constexpr char kEngineNamespace[] = "KestrumEngine";

TextRenderingScriptingClasses* s_Table = nullptr;
bool s_RegisteredForRebuild = false;

void FreeTable()
{
    KS_DELETE(s_Table, MemoryLabel::Font);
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
    FreeTable();
    s_Table = table;
}
}

const TextRenderingScriptingClasses* GetTextRenderingScriptingClasses()
{
    if (s_Table != nullptr)
        return s_Table;
    if (ScriptingGetDomain() == nullptr)
        return nullptr;
    BuildTable();
    // Once: a table freed and built again must not take a second place in the rebuild list.
    if (!s_RegisteredForRebuild)
    {
        RegisterScriptingClassTableCallbacks(&BuildTable, &FreeTable);
        s_RegisteredForRebuild = true;
    }
    return s_Table;
}

#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

// The script classes and method the text module uses, looked up once per script domain.
struct TextRenderingScriptingClasses
{
    ScriptingClassPtr characterInfo = nullptr;
    ScriptingMethodPtr font_InvokeTextureRebuilt_Internal;
    ScriptingClassPtr textGenerator = nullptr;
    ScriptingClassPtr uiCharInfo = nullptr;
    ScriptingClassPtr uiLineInfo = nullptr;
    ScriptingClassPtr uiVertex = nullptr;
};

// The current table: built on first use while a script domain exists (and then rebuilt at every
// domain load, freed at unload); null while no domain exists.
const TextRenderingScriptingClasses* GetTextRenderingScriptingClasses();

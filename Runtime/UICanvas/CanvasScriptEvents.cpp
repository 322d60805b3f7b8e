#include "Runtime/UICanvas/CanvasScriptEvents.h"

#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Runtime/Scripting/ClassTables/ScriptingClassTableRegistry.h"

namespace
{
// Resolved once per script domain; dropped when the domain unloads.
ScriptingMethodPtr gSendWillRenderCanvases;
bool gCanvasMethodResolved = false;

// The engine's own assembly defines the method; it is missing only while that assembly is not
// loaded, which the core class table already reports, so the lookup is silent.
void ResolveCanvasMethods()
{
    gSendWillRenderCanvases =
        FindScriptingMethod("KestrumEngine.dll", "KestrumEngine", "Canvas", "SendWillRenderCanvases");
    gCanvasMethodResolved = true;
}

void ForgetCanvasMethods()
{
    gSendWillRenderCanvases = ScriptingMethodPtr();
    gCanvasMethodResolved = false;
}
}

void SendWillRenderCanvases()
{
    static ScriptingClassTableSlot slot{&ResolveCanvasMethods, &ForgetCanvasMethods};
    EnsureScriptingClassTableBuilt(gCanvasMethodResolved, slot);
    if (!gSendWillRenderCanvases.IsNull())
        ScriptingInvocationNoArgs(gSendWillRenderCanvases).InvokeChecked();
}

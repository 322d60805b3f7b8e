#include "Runtime/UICanvas/CanvasScriptEvents.h"

#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Runtime/Scripting/ClassTables/ScriptingClassTableRegistry.h"

namespace
{
// Resolved once per script domain; dropped when the domain unloads.
ScriptingMethodPtr gSendWillRenderCanvases;
bool gCanvasMethodResolved = false;
bool gCanvasTableRegistered = false;

void ResolveCanvasMethods()
{
    gSendWillRenderCanvases =
        GetScriptingMethodOrLog("KestrumEngine.dll", "KestrumEngine", "Canvas", "SendWillRenderCanvases");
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
    if (ScriptingGetDomain() == nullptr)
        return;
    if (!gCanvasMethodResolved)
    {
        ResolveCanvasMethods();
        if (!gCanvasTableRegistered)
        {
            RegisterScriptingClassTableCallbacks(&ResolveCanvasMethods, &ForgetCanvasMethods);
            gCanvasTableRegistered = true;
        }
    }
    if (!gSendWillRenderCanvases.IsNull())
        ScriptingInvocationNoArgs(gSendWillRenderCanvases).InvokeChecked();
}

/*
 * Connects the GUI to the rest of the player: it starts and stops the module, hooks its input and
 * repaint passes into the player loop and runs the GUI function of a behaviour. A behaviour's call
 * is framed by the clip stack, the begin and end of the GUI pass and the script side's own begin
 * and end entry points. Dispatcher and display states exist between initialize and cleanup, and
 * the calls that need them do nothing, or return false, without them.
 */
#include "Runtime/IMGUI/IMGUIModule.h"

#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/CoreServices/Modules/ModuleCallbacks.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/IMGUI/GUIContentData.h"
#include "Runtime/IMGUI/GUIDispatcher.h"
#include "Runtime/IMGUI/GUIEventType.h"
#include "Runtime/IMGUI/GUIScriptMethods.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyleFieldCommands.h"
#include "Runtime/IMGUI/GUIStyleRecords.h"
#include "Runtime/IMGUI/InputEvent.h"
#include "Runtime/IMGUI/ScriptEventRecords.h"
#include "Runtime/Scripting/Bridge/ScriptStackTraces.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"

namespace
{
// Calls a static GUI entry point; its exception is logged by the call.
void InvokeGUIEntry(ScriptingMethodPtr method, std::initializer_list<int32_t> arguments)
{
    // An entry point the script side doesn't provide is skipped.
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    for (int32_t argument : arguments)
        invocation.arguments.AddInt(argument);
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
}

// True when the script side takes the exception as its own way out of the pass.
bool EndGUIFromException(ScriptingExceptionPtr raised)
{
    ScriptingMethodPtr method = GetGUIScriptMethods().endGUIFromException;
    // With no method to ask, nothing is accepted and the caller logs the exception.
    if (method == nullptr)
        return false;
    ScriptingInvocation invocation(method);
    invocation.arguments.AddObject(reinterpret_cast<ScriptingObjectPtr>(raised));
    ScriptingExceptionPtr exception = nullptr;
    return invocation.InvokeReturningBool(&exception);
}
}

ScriptingClassPtr IMGUIModule::GetGUIStyleClass()
{
    return GetGUIScriptMethods().guiStyle;
}

// Runs one behaviour's GUI for the current event and returns true only if the event ends up used.
// A missing state, event or dispatcher, or an exception the script side doesn't accept, gives
// false.
bool IMGUIModule::DoBehaviourGUI(int32_t displayIndex, int32_t layoutType, int32_t skinMode, ScriptingMethodPtr onGUI,
                                 ScriptingObjectPtr instance, int32_t instanceID)
{
    DisplayGUIState* state = GetDisplayGUIState(displayIndex);
    GUIDispatcher* dispatcher = GetGUIDispatcher();
    if (state == nullptr || state->currentEvent == nullptr || dispatcher == nullptr)
        return false;
    // Each behaviour instance has its own control ID list, which lasts until ForgetBehaviourGUI.
    ControlIDList& idList = dispatcher->GetControlIDList(instanceID);
    state->clipStack.Begin(*state->currentEvent);
    BeginOnGUI(*state, idList);
    const GUIScriptMethods& methods = GetGUIScriptMethods();
    InvokeGUIEntry(methods.beginGUI, {skinMode, instanceID, layoutType});

    ScriptingInvocationNoArgs call(onGUI);
    call.object = instance;
    // The exception isn't logged on the spot, as it may be the script side's normal way to leave
    // the pass; that is settled below.
    call.logException = false;
    ScriptingExceptionPtr raised = nullptr;
    call.Invoke(&raised);
    if (raised != nullptr)
    {
        const bool accepted = EndGUIFromException(raised);
        // A pass the exception cut short leaves its pushes behind: no balance test.
        state->clipStack.Clear();
        EndOnGUI(*state);
        if (!accepted)
        {
            LogScriptingException(raised, instanceID, nullptr);
            return false;
        }
    }
    else
    {
        // The script side's end runs only after a pass that finished; after an exception,
        // EndGUIFromException has taken its place.
        InvokeGUIEntry(methods.endGUI, {layoutType});
        EndOnGUI(*state);
        // Here the pushes should be balanced, so the stack is closed with End instead of being
        // cleared.
        state->clipStack.End(*state->currentEvent);
    }
    return state->currentEvent->type == kGUIEventUsed;
}

void IMGUIModule::ForgetBehaviourGUI(int32_t instanceID)
{
    if (GUIDispatcher* dispatcher = GetGUIDispatcher())
        dispatcher->ForgetControlIDList(instanceID);
}

void IMGUIModule::AddToGUIList(BehaviourListNode& node)
{
    if (GUIDispatcher* dispatcher = GetGUIDispatcher())
        dispatcher->GetBehaviours().push_back(node);
}

// Asks the script side which displays the class's OnGUI is meant for. A missing class or method,
// an exception or an answer of -1 gives the default mask 1.
uint32_t IMGUIModule::GetGUITargetDisplays(ScriptingClassPtr klass)
{
    ScriptingMethodPtr method = GetGUIScriptMethods().getGUITargetAttrValue;
    if (klass == nullptr || method == nullptr)
        return 1;
    ScriptingInvocation invocation(method);
    invocation.arguments.AddObject(ScriptingClassGetTypeObject(klass));
    invocation.arguments.AddString("OnGUI");
    ScriptingExceptionPtr exception = nullptr;
    const int32_t mask = invocation.InvokeReturningInt(&exception);
    // Without this test, -1 would be cast to 0xFFFFFFFF, a mask with every bit set.
    if (exception != nullptr || mask == -1)
        return 1;
    return static_cast<uint32_t>(mask);
}

void RegisterIMGUIModuleCallbacks(ModuleCallbacks& callbacks)
{
    callbacks.initialize.Register(&InitializeIMGUIModule);
    callbacks.cleanup.Register(&CleanupIMGUIModule);
}

namespace
{
// The one module object: it holds no state of its own, so it lives with the process and the slot
// only points at it.
IMGUIModule& TheIMGUIModule()
{
    static IMGUIModule module;
    return module;
}
}

void InitializeIMGUIModule()
{
    // The filled slot marks the module as running, so a repeated call doesn't create the
    // dispatcher and states twice.
    if (GetIMGUIModule() != nullptr)
        return;
    SetIMGUIModule(&TheIMGUIModule());
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.imguiBeginFrame = &GUIInputPass;
    hooks.imguiRenderDisplay = &GUIRepaintPass;
    CreateGUIDispatcher();
    CreateDisplayStates();
    // Script fields of the style class are stored from now on.
    RegisterGUIStyleFieldCommands();
}

void CleanupIMGUIModule()
{
    if (GetIMGUIModule() == nullptr)
        return;
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    // The hooks go first, so the player loop can't call into a pass whose states and dispatcher
    // are being destroyed.
    hooks.imguiBeginFrame = nullptr;
    hooks.imguiRenderDisplay = nullptr;
    DestroyDisplayStates();
    DestroyGUIDispatcher();
    ReleaseGUIContentBuffers();
    ReleaseScriptEventRecords();
    ReleaseGUIStyleRecords();
    ResetGUIScriptMethods();
    // Emptied last: it ends the cleanup and lets a later initialize run in full again.
    SetIMGUIModule(nullptr);
}

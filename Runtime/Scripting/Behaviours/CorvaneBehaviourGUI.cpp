/*
 * Connects a behaviour to the immediate-mode GUI module: joining stores the target displays and
 * links the list node, a run makes sure the start step has happened before OnGUI is called, and
 * forgetting clears the module's data once a run has taken place.
 */
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Modules/IIMGUI.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Behaviours/ScriptMessageTable.h"

// The behaviour's side of the immediate-mode GUI: membership in the module's list and one run of
// its OnGUI.

void CorvaneBehaviour::JoinGUIList()
{
    IIMGUI* imgui = GetIMGUIModule();
    if (imgui == nullptr)
    {
        PrintConsole(
            "OnGUI function detected on CorvaneBehaviour, but not called, because IMGUI module is stripped.\n");
        return;
    }
    m_GUIDisplays = imgui->GetGUITargetDisplays(GetScriptClass());
    imgui->AddToGUIList(m_GUINode);
}

bool CorvaneBehaviour::DoGUI(int32_t layoutType, int32_t skinMode, int32_t displayIndex)
{
    IIMGUI* imgui = GetIMGUIModule();
    ScriptingObjectPtr instance = GetInstance();
    if (imgui == nullptr || instance == nullptr || !HasMethod(kScriptOnGUI))
        return false;
    // Taken before any script code runs, because the liveness check after the start step must not
    // depend on this object still existing.
    const int32_t selfID = GetInstanceID();
    RunStartStep();
    // Start may have destroyed the behaviour.
    if (FindLivingWithInstance(selfID) == nullptr || GetInstance() == nullptr)
        return false;
    // Set before the call, since OnGUI itself may destroy the behaviour and ForgetGUI must then
    // already see that there is something to drop.
    m_HadGUI = true;
    return imgui->DoBehaviourGUI(displayIndex, layoutType, skinMode, GetMethod(kScriptOnGUI), GetInstance(), selfID);
}

void CorvaneBehaviour::ForgetGUI()
{
    if (!m_HadGUI)
        return;
    m_HadGUI = false;
    if (IIMGUI* imgui = GetIMGUIModule())
        imgui->ForgetBehaviourGUI(GetInstanceID());
}

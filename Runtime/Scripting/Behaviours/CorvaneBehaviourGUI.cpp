#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Modules/IIMGUI.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/IMGUI/ControlIDList.h"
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
    const int32_t selfID = GetInstanceID();
    RunStartStep();
    // Start may have destroyed the behaviour.
    if (FindLivingWithInstance(selfID) == nullptr || GetInstance() == nullptr)
        return false;
    return imgui->DoBehaviourGUI(displayIndex, GetControlIDList(), layoutType, skinMode, GetMethod(kScriptOnGUI),
                                 GetInstance(), selfID);
}

ControlIDList& CorvaneBehaviour::GetControlIDList()
{
    if (m_ControlIDList == nullptr)
        m_ControlIDList = KS_NEW(ControlIDList, MemoryLabel::Utility)();
    return *m_ControlIDList;
}

void CorvaneBehaviour::ReleaseControlIDList()
{
    if (m_ControlIDList == nullptr)
        return;
    KS_DELETE(m_ControlIDList, MemoryLabel::Utility);
    m_ControlIDList = nullptr;
}

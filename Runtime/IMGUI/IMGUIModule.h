#pragma once

#include "Runtime/CoreServices/Modules/IIMGUI.h"

struct ModuleCallbacks;

// The immediate-mode GUI module: what the rest of the engine reaches through its slot.
class IMGUIModule : public IIMGUI
{
public:
    ScriptingClassPtr GetGUIStyleClass() override;
    bool DoBehaviourGUI(int32_t displayIndex, int32_t layoutType, int32_t skinMode, ScriptingMethodPtr onGUI,
                        ScriptingObjectPtr instance, int32_t instanceID) override;
    void ForgetBehaviourGUI(int32_t instanceID) override;
    void AddToGUIList(BehaviourListNode& node) override;
    uint32_t GetGUITargetDisplays(ScriptingClassPtr klass) override;
};

void RegisterIMGUIModuleCallbacks(ModuleCallbacks& callbacks);
// Creates the module, its dispatcher and the display states and sets the player-loop hooks; a
// second call keeps the first module.
void InitializeIMGUIModule();
void CleanupIMGUIModule();

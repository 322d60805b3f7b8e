#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

#include <cstdint>

class BehaviourListNode;

// What the engine asks of the immediate-mode GUI module through its slot.
class IIMGUI
{
public:
    virtual ~IIMGUI() = default;
    // The script API's GUI style class; null when the script API has none.
    virtual ScriptingClassPtr GetGUIStyleClass() = 0;

    // Runs one behaviour's OnGUI on the display with the control IDs the module keeps for the
    // behaviour; true when the event is used afterwards. A module without GUI passes runs nothing.
    virtual bool DoBehaviourGUI(int32_t displayIndex, int32_t layoutType, int32_t skinMode, ScriptingMethodPtr onGUI,
                                ScriptingObjectPtr instance, int32_t instanceID)
    {
        (void)displayIndex, (void)layoutType, (void)skinMode, (void)onGUI, (void)instance, (void)instanceID;
        return false;
    }
    // The behaviour is going: the control IDs kept for it are dropped (main thread).
    virtual void ForgetBehaviourGUI(int32_t instanceID) { (void)instanceID; }
    // Appends the behaviour's node to the list of behaviours whose OnGUI runs, leaving any list it
    // was in.
    virtual void AddToGUIList(BehaviourListNode& node) { (void)node; }
    // The displays (bit n = display n) the class's OnGUI draws on; display 0 alone by default.
    virtual uint32_t GetGUITargetDisplays(ScriptingClassPtr klass)
    {
        (void)klass;
        return 1;
    }
};

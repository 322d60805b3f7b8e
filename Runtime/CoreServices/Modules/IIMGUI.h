#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

// What the engine asks of the immediate-mode GUI module through its slot.
class IIMGUI
{
public:
    virtual ~IIMGUI() = default;
    // The script API's GUI style class; null when the script API has none.
    virtual ScriptingClassPtr GetGUIStyleClass() = 0;
};

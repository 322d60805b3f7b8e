#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

#include <cstdint>

// The skin the GUI draws with when a pass sets none: the built-in resources' "GameSkin/GameSkin.guiskin",
// loaded on first use (again if it was destroyed) and remembered; where the built-in resources have no skin
// (not registered, or the object is missing or of another class: logged), one made from the script API's skin
// class, its styles the defaults (no backgrounds, black text). Kept out of unloads. Every skin mode gets the same
// skin. Null without a script domain or skin class.
ScriptingObjectPtr GetGUIDefaultSkin(int32_t skinMode);

#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

#include <cstdint>

// The skin the GUI draws with when a pass sets none: made on first use (again if it was destroyed) from the script
// API's skin class, its styles the defaults (no backgrounds, black text), and kept out of unloads.
// Every skin mode gets the same skin. Null without a script domain or skin class.
ScriptingObjectPtr GetGUIDefaultSkin(int32_t skinMode);

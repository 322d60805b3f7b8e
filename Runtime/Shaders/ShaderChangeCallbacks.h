#pragma once

#include "Runtime/CoreServices/Containers/CallbackArray.h"

// Raised when the passes of a shader change or go (a new text, a parse that left shaders
// unsupported, a deleted shader): whatever keeps passes built from shaders drops them. Main thread.
CallbackArray<>& GetShaderChangeCallbacks();

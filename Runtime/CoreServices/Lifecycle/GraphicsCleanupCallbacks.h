#pragma once

#include "Runtime/CoreServices/Containers/CallbackArray.h"

// Functions called when the engine's graphics shut down, before the built-in resources go.
CallbackArray<>& GetGraphicsCleanupCallbacks();

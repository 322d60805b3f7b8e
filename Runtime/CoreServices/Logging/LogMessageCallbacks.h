#pragma once

#include "Runtime/CoreServices/Containers/CallbackArray.h"

#include <cstdint>
#include <string>

// The functions told every logged message: (message, stack trace, log type, called on the main
// thread). The list belongs to the engine callback registry, which installs it here when the
// process starts; until then, or with null, messages reach the console only.
typedef CallbackArray<const std::string&, const std::string&, int32_t, bool> LogMessageCallbackArray;

void SetLogMessageCallbacks(const LogMessageCallbackArray* callbacks);

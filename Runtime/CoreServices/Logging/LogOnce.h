#pragma once

#include "Runtime/CoreServices/Strings/CoreString.h"

#include <cstdint>

// Logs the message (no error number, no file, line 0) unless the same (message, mode, instance ID)
// was logged this way before; while the log-once set does not exist (before the runtime
// initialisation and after the clean-up) every call logs. Safe from any thread.
void LogSinkOnce(const CoreString& message, int32_t mode, int32_t instanceID);

// Forgets the remembered messages so that they can be reported again (after a scene change).
void ClearLogOnceMessages();

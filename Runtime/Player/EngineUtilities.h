#pragma once

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

#include <cstdint>

// The two-letter code of a script system-language number (0..39); "" for any other value.
const char* SystemLanguageToCode(int32_t language);

// The run-time platform code the script API and the device reports give.
int32_t GetRuntimePlatform();

// Tests only: makes GetRuntimePlatform give another platform's code while it lives (the desktop
// profile, the platform-group rows), then the real code again.
class RuntimePlatformOverride
{
public:
    explicit RuntimePlatformOverride(int32_t platform);
    ~RuntimePlatformOverride();
    RuntimePlatformOverride(const RuntimePlatformOverride&) = delete;
    RuntimePlatformOverride& operator=(const RuntimePlatformOverride&) = delete;

private:
    int32_t m_Previous;
};

// The shader property identifier of a name given by script code; -1 for a null string, or while
// the property names are not running (before start-up and after clean-up).
int32_t ScriptingStringToPropertyID(ScriptingStringPtr name);

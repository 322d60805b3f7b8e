#pragma once

#include "Platform/Corvane/DeclarationKit.h"

// The guard that one game runs per process: set up once, when the first session starts.
class SingleInstance : public corvane::Object
{
    CORVANE_CLASS(SingleInstance, corvane::Object)

    // True for the first call of the process only.
    static bool EnsureInitialized();
    static bool get_IsInitialized() { return initialized; }

    static inline bool initialized = false;
};

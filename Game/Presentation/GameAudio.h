#pragma once

#include "Platform/Corvane/DeclarationKit.h"

// The game's sound set-up, made once per process before anything plays.
class GameAudio : public corvane::Object
{
    CORVANE_CLASS(GameAudio, corvane::Object)

    static bool get_IsInitialized() { return initialized; }
    // Once: later calls change nothing.
    static void Initialize();

    static inline bool initialized = false;
};

#pragma once

#include "Platform/Corvane/DeclarationKit.h"

#include <cstdint>

// The desktop's back key (Escape) for the game's screens. A dialog that answers the key itself
// takes the frame's press, so nothing behind it hears it too; once every behaviour has updated, a
// press that nobody took becomes the screen loader's back request, which the topmost screen
// answers as its OnBack says. Nothing is asked while the busy overlay blocks the UI or a scene
// dialog or widget-kit screen is open over the game's screens.
class BackKey : public corvane::Object
{
    CORVANE_CLASS(BackKey, corvane::Object)

public:
    static constexpr int32_t kKeyCode = 27;

    // Whether the key went down this frame.
    static bool WentDown();
    // This frame's press is answered.
    static void Take();
    // Joins the game clock's late tick once.
    static void EnsureListening();
    // The per-frame handler (the frame's seconds are not used).
    static void OnLateTick(float seconds);

    static inline int32_t takenFrame = -1;
    static inline bool listening = false;
};

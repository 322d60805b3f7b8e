#pragma once

#include "Platform/Corvane/DeclarationKit.h"

// The game-wide blocking state: an object that the settings and debug screens set while they hold
// the player's attention (the scene dialogs leave the back key alone meanwhile); null when none.
class ModalState : public corvane::Object
{
    CORVANE_CLASS(ModalState, corvane::Object)

    static void set_Current(corvane::Object* state) { s_Current = state; }
    static corvane::Object* get_Current() { return s_Current; }

    static inline corvane::Object* s_Current = nullptr;
};

// True while the blocking state is set.
bool ModalStateActive();

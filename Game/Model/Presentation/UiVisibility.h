#pragma once

#include "Platform/Corvane/DeclarationKit.h"

namespace System
{
class Action;
}

// Whether the game's interface is shown; the interface's visibility components follow Changed.
class UiVisibility : public corvane::Object
{
    CORVANE_CLASS(UiVisibility, corvane::Object)

    static void SetVisible(bool visible);
    static bool get_IsVisible() { return isVisible; }

    static inline bool isVisible = true;
    static inline System::Action* Changed = nullptr;
};

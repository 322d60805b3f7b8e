#pragma once

#include "Platform/Corvane/DeclarationKit.h"

namespace System
{
class Action;
}

// Which of the two configured viewport rectangles the location cameras use: the alternate one (B)
// while the flag is set. The fitters listen to Changed.
class ViewportMode : public corvane::Object
{
    CORVANE_CLASS(ViewportMode, corvane::Object)

public:
    // Raises Changed when the flag takes a new value.
    static void set_UseAlternate(bool value);
    static bool get_UseAlternate() { return UseAlternate; }

    static inline bool UseAlternate = false;
    static inline System::Action* Changed = nullptr;
};

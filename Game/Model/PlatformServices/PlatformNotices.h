#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

// The platform's own notice state. Pending is set while the platform holds a notice of its own for
// the player (its permission request already under way), so that the game does not ask on top.
class PlatformNotices : public corvane::Object
{
    CORVANE_CLASS(PlatformNotices, corvane::Object)

public:
    static bool get_Pending() { return Pending; }
    static void set_Pending(bool value) { Pending = value; }

    static inline bool Pending = false;
};

#pragma once

#include "Platform/Corvane/DeclarationKit.h"

// One hit on the current enemy. Kinds: 1 a manual tap, 2 an automatic tap, 0 a special strike,
// 4 the heroes' continuous damage.
class TapHit : public corvane::Object
{
    CORVANE_CLASS(TapHit, corvane::Object)

    static TapHit* New() { return New(0, false, 0.0); }
    static TapHit* New(int32_t kind, bool automatic, double damage);
    bool IsTap() { return kind == 1 || kind == 2; }

    double damage = 0.0;
    bool critical = false;
    bool automatic = false;
    int32_t kind = 0;
    float screenX = 0.0f;
    float screenY = 0.0f;
};

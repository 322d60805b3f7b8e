#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

class PlayerProgress;

// The availability condition of a feature that opens once the first keyed count (key 0) of the
// player's progress is above 0. Its two further queries always hold.
class FirstKeyedCountCondition : public corvane::Object
{
    CORVANE_CLASS(FirstKeyedCountCondition, corvane::Object)

public:
    static FirstKeyedCountCondition* New();
    // False without a progress.
    bool IsMet(PlayerProgress* progress);
    bool QueryA() { return true; }
    bool QueryB() { return true; }

    static constexpr int32_t kCountKey = 0;
};

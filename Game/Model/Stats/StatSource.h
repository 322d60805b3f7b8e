#pragma once

#include "Platform/Corvane/DeclarationKit.h"

// Where a shown stat value comes from: kind 0 the base value of stat 2, kind 1 the value of the
// player stats' entry of the id, any other kind the constant 1.
class StatSource : public corvane::Object
{
    CORVANE_CLASS(StatSource, corvane::Object)

public:
    float GetValue();
    // Whether a bonus of the type and id changes this value: kind 1 a bonus of type 15 with the
    // same id, kind 0 one of type 2.
    bool Matches(int32_t bonusType, int32_t bonusId);

    int32_t kind = 0;
    int32_t id = 0;

    static constexpr int32_t kBaseStat = 2;
    static constexpr int32_t kEntryBonusType = 15;
    static constexpr int32_t kBaseBonusType = 2;
};

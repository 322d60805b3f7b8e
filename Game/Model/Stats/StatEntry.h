#pragma once

#include "Platform/Corvane/DeclarationKit.h"

// The base of one stat: a base and a value, added together when the entry is additive and
// multiplied otherwise.
class StatEntry : public corvane::Object
{
    CORVANE_CLASS(StatEntry, corvane::Object)

    static StatEntry* New(int32_t statId, float baseValue, float value, bool additive);
    float GetCombined() { return additive ? baseValue + value : baseValue * value; }

    int32_t statId = 0;
    float baseValue = 1.0f;
    float value = 1.0f;
    bool additive = false;
};

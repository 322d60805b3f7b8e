#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"

namespace KestrumEngine
{
class Sprite;
}

// What an upgradable item is: its category, the stat it improves, its first price and how its
// value grows with its level.
class ItemDefinition : public corvane::Object
{
    CORVANE_CLASS(ItemDefinition, corvane::Object)

    // baseValue x growth^max(level - 1, 0).
    double ValueAt(int32_t level);

    int32_t category = 0;
    int32_t statId = 0;
    double buyPrice = 0.0;
    double baseValue = 0.0;
    double growth = 1.0;
    int32_t maxLevel = 0;
    corvane::String* nameKey = nullptr;
    corvane::String* descriptionKey = nullptr;
    // What its card shows.
    KestrumEngine::Sprite* icon = nullptr;
};

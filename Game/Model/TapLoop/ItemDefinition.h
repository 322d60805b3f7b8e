#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"

namespace KestrumEngine
{
class Sprite;
}

// The five groups of upgradable items; the item list shows one at a time.
enum class ItemCategory : int32_t
{
    First = 0,
    Second = 1,
    Third = 2,
    Fourth = 3,
    Fifth = 4,
};
CORVANE_DECLARE_ENUM(ItemCategory)

// What an upgradable item is: its category, the stat it improves, its first price and how its
// value grows with its level.
class ItemDefinition : public corvane::Object
{
    CORVANE_CLASS(ItemDefinition, corvane::Object)

    // baseValue x growth^max(level - 1, 0).
    double ValueAt(int32_t level);
    corvane::String* GetName();
    corvane::String* GetDescription();
    // The upgrade item id the text names; a text that names none is a warning naming it, and 0.
    static int32_t ParseId(corvane::String* text);
    // The same parse; false after the warning.
    static bool TryParseId(corvane::String* text, int32_t& id);

    static constexpr char kUnknownIdBefore[] = "No upgrade item is named \"";
    static constexpr char kUnknownIdAfter[] = "\"";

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

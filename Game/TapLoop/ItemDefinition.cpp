/*
 * Works out an item's value at a level by compound growth, starting from baseValue at level 1.
 */
#include "Game/TapLoop/ItemDefinition.h"

#include "Game/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Rendering/Sprite.h"

#include <algorithm>
#include <cmath>

double ItemDefinition::ValueAt(int32_t level)
{
    // With baseValue 10 and growth 1.5, level 3 gives 10 x 1.5^2 = 22.5. Levels of 0 and below are
    // held at exponent 0 and give 10, not a smaller value. maxLevel is not applied here.
    return baseValue * std::pow(growth, std::max(level - 1, 0));
}

CORVANE_DEFINE_CLASS(ItemDefinition, GameAssembly, "", "ItemDefinition",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(category, corvane::kFieldPublic), CORVANE_FIELD(statId, corvane::kFieldPublic),
                     CORVANE_FIELD(buyPrice, corvane::kFieldPublic), CORVANE_FIELD(baseValue, corvane::kFieldPublic),
                     CORVANE_FIELD(growth, corvane::kFieldPublic), CORVANE_FIELD(maxLevel, corvane::kFieldPublic),
                     CORVANE_FIELD(nameKey, corvane::kFieldPublic),
                     CORVANE_FIELD(descriptionKey, corvane::kFieldPublic), CORVANE_FIELD(icon, corvane::kFieldPublic),
                     CORVANE_METHOD(ValueAt))

/*
 * Works out an upgradable item's value at a level, fetches its texts in the current language and
 * turns the text name of an item into its numeric id. The definition holds only localization keys,
 * so each request for a name or description looks the text up again. Parsing is static and goes
 * through one path, which logs the warning for an unknown name.
 */
#include "Game/Model/TapLoop/ItemDefinition.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/TapLoop/UpgradeItemTable.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Rendering/Sprite.h"

#include <algorithm>
#include <cmath>

// Levels 0 and 1 both give baseValue, since the exponent stops at 0. With baseValue 5 and growth
// 2, level 3 gives 5 x 2^2 = 20. maxLevel is not applied here.
double ItemDefinition::ValueAt(int32_t level)
{
    return baseValue * std::pow(growth, std::max(level - 1, 0));
}

corvane::String* ItemDefinition::GetName()
{
    return Localization::Get(nameKey);
}

corvane::String* ItemDefinition::GetDescription()
{
    return Localization::Get(descriptionKey);
}

bool ItemDefinition::TryParseId(corvane::String* text, int32_t& id)
{
    int64_t value = 0;
    if (GameDataLookup::ParseMemberName(corvane::ClassOf<UpgradeItemId>(), text, value))
    {
        // The id is written only on success, so after a failure the caller's variable keeps its
        // earlier value.
        id = static_cast<int32_t>(value);
        return true;
    }
    GameLog::Warning(corvane::String::Concat(corvane::String::Concat(corvane::String::New(kUnknownIdBefore), text),
                                             corvane::String::New(kUnknownIdAfter)));
    return false;
}

// The returned 0 does not itself tell a failure; a caller that must know uses TryParseId.
int32_t ItemDefinition::ParseId(corvane::String* text)
{
    int32_t id = 0;
    return TryParseId(text, id) ? id : 0;
}

CORVANE_DEFINE_ENUM(ItemCategory, GameAssembly, "", "ItemCategory", corvane::kClassPublic, CORVANE_ENUM_VALUE(First),
                    CORVANE_ENUM_VALUE(Second), CORVANE_ENUM_VALUE(Third), CORVANE_ENUM_VALUE(Fourth),
                    CORVANE_ENUM_VALUE(Fifth))
CORVANE_DEFINE_CLASS(ItemDefinition, GameAssembly, "", "ItemDefinition",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(category, corvane::kFieldPublic), CORVANE_FIELD(statId, corvane::kFieldPublic),
                     CORVANE_FIELD(buyPrice, corvane::kFieldPublic), CORVANE_FIELD(baseValue, corvane::kFieldPublic),
                     CORVANE_FIELD(growth, corvane::kFieldPublic), CORVANE_FIELD(maxLevel, corvane::kFieldPublic),
                     CORVANE_FIELD(nameKey, corvane::kFieldPublic),
                     CORVANE_FIELD(descriptionKey, corvane::kFieldPublic), CORVANE_FIELD(icon, corvane::kFieldPublic),
                     CORVANE_METHOD(ValueAt), CORVANE_METHOD(GetName), CORVANE_METHOD(GetDescription),
                     CORVANE_METHOD(ParseId))

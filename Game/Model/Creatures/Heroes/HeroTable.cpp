/*
 * Finds hero rows by name or by index and reads a row's texts and portrait. A name is first parsed
 * as a HeroId, and the resulting value then serves directly as the index into the rows. The
 * lookups differ in how they treat a value outside the rows: GetById leaves it to a lookup that
 * raises, while GetRow and GetByIndex warn.
 */
#include "Game/Model/Creatures/Heroes/HeroTable.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Game/Model/Presentation/Localization.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Rendering/Sprite.h"

#include <algorithm>
#include <string>

namespace
{
constexpr char kHeroWarning[] = "No hero ";
}

namespace
{
void LogUnknownHero(corvane::String* id)
{
    // A null id is logged as empty text, because the parse below refuses null and its callers then
    // pass that same id here.
    const std::string text =
        std::string(kHeroWarning) + (id != nullptr ? id->ToUtf8() : "") + GameDataLookup::kIndexWarningClosing;
    KestrumEngine::Debug::LogWarning(corvane::String::New(text.c_str()));
}

bool TryParseHeroId(corvane::String* id, int64_t& value)
{
    // The null test comes first, so the enum parser is handed only real text.
    return id != nullptr && System::EnumServices::TryParse(corvane::ClassOf<HeroId>(), id, false, value);
}
}

corvane::String* HeroRow::GetLocalizedName()
{
    return Localization::Get(nameKey);
}

corvane::String* HeroRow::GetLocalizedDescription()
{
    return Localization::Get(descriptionKey);
}

KestrumEngine::Sprite* HeroRow::GetPortrait(int32_t tier)
{
    // An empty array has to leave here: its upper bound below would be -1, under the lower bound
    // 0, which std::clamp does not allow.
    if (portraitSprites == nullptr || portraitSprites->get_Length() == 0)
        return nullptr;
    // With three portraits, tier 1 takes index 1, tier 5 takes the last index 2 and tier -1 takes
    // index 0.
    return (*portraitSprites)[std::clamp(tier, 0, portraitSprites->get_Length() - 1)];
}

HeroRow* HeroTable::GetById(corvane::String* id)
{
    int64_t value = 0;
    if (!TryParseHeroId(id, value))
    {
        LogUnknownHero(id);
        return nullptr;
    }
    // A parsed name is not yet a valid index; the range is left to this call, so no warning is
    // logged here for it.
    return GameDataLookup::RowOrRaise(rows, value);
}

HeroRow* HeroTable::GetRow(corvane::String* id)
{
    int64_t value = 0;
    // The value is compared only after a successful parse. With 20 rows, TapUpgrade parses to 20,
    // which is not below 20, so it ends in the warning.
    if (!TryParseHeroId(id, value) || value < 0 || value >= GameDataLookup::RowCount(rows))
    {
        LogUnknownHero(id);
        return nullptr;
    }
    // The unchecked access relies on both range tests above; keep them together.
    return rows->UncheckedAt(static_cast<size_t>(value));
}

HeroRow* HeroTable::GetByIndex(int32_t index)
{
    return GameDataLookup::RowOrWarning(rows, index, kHeroWarning, corvane::ClassOf<HeroId>());
}

// Parsed values index the rows directly, so the order of the enum and the order of the table rows
// must change together.
CORVANE_DEFINE_ENUM(HeroId, GameAssembly, "", "HeroId", corvane::kClassPublic, CORVANE_ENUM_VALUE(Aldric),
                    CORVANE_ENUM_VALUE(Brenna), CORVANE_ENUM_VALUE(Corwin), CORVANE_ENUM_VALUE(Dalia),
                    CORVANE_ENUM_VALUE(Edric), CORVANE_ENUM_VALUE(Fenna), CORVANE_ENUM_VALUE(Garrick),
                    CORVANE_ENUM_VALUE(Hilde), CORVANE_ENUM_VALUE(Ivor), CORVANE_ENUM_VALUE(Jessa),
                    CORVANE_ENUM_VALUE(Kael), CORVANE_ENUM_VALUE(Lyra), CORVANE_ENUM_VALUE(Magnus),
                    CORVANE_ENUM_VALUE(Nadia), CORVANE_ENUM_VALUE(Osric), CORVANE_ENUM_VALUE(Petra),
                    CORVANE_ENUM_VALUE(Quinn), CORVANE_ENUM_VALUE(Rowan), CORVANE_ENUM_VALUE(Sigrid),
                    CORVANE_ENUM_VALUE(Tobin), CORVANE_ENUM_VALUE(TapUpgrade))
CORVANE_DEFINE_CLASS(HeroRow, GameAssembly, "", "HeroRow", corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(nameKey, corvane::kFieldPublic),
                     CORVANE_FIELD(descriptionKey, corvane::kFieldPublic),
                     CORVANE_FIELD(baseCost, corvane::kFieldPublic), CORVANE_FIELD(costGrowth, corvane::kFieldPublic),
                     CORVANE_FIELD(baseDamage, corvane::kFieldPublic),
                     CORVANE_FIELD(damagePerLevel, corvane::kFieldPublic), CORVANE_FIELD(kind, corvane::kFieldPublic),
                     CORVANE_FIELD(portraitSprites, corvane::kFieldPublic),
                     CORVANE_FIELD(bonuses, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(HeroTable, GameAssembly, "", "HeroTable", corvane::kClassPublic,
                     CORVANE_FIELD(rows, corvane::kFieldPublic))

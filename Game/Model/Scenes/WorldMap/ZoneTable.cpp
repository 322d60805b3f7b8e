/*
 * Works out which stages a zone covers and finds zones by index, name or stage. A zone's span
 * comes from firstStage and stageCount, and its prizes, items, texts and currency are looked up
 * elsewhere by that span or by key. The table methods rely on each row's index matching its
 * position, and FindByStage and get_MaxStage also rely on the rows being sorted by first stage.
 */
#include "Game/Model/Scenes/WorldMap/ZoneTable.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Model/Screens/StageTable.h"
#include "Game/Model/TapLoop/BonusItemTable.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"

#include <algorithm>
#include <limits>

int32_t ZoneDefinition::get_LastStage()
{
    // With firstStage 11 and stageCount 10 this gives 11 + 9 = 20. The max keeps a count of zero
    // from ending the zone before it starts.
    return firstStage + std::max(stageCount - 1, 0);
}

int32_t ZoneDefinition::get_Number()
{
    return index + 1;
}

corvane::String* ZoneDefinition::get_DisplayName()
{
    return FormatName(false);
}

corvane::String* ZoneDefinition::FormatName(bool withNumber)
{
    const int32_t number = get_Number();
    // Both values are passed for either format: "{0}. {1}" shows them as "3. name", while "{1}"
    // leaves the number out.
    return corvane::String::Format(corvane::String::New(withNumber ? kNumberedNameFormat : kNameFormat),
                                   corvane::Box(corvane::ClassOf<int32_t>(), &number), Localization::Get(nameKey));
}

System::Collections::Generic::List<HeroUnlock*>* ZoneDefinition::get_FeaturedStages()
{
    GameData* data = GameData::get_Instance();
    // Without the table the caller gets a new empty list, so it need not test for null.
    if (data == nullptr || data->stageTable == nullptr)
        return StageTable::PrizeList::New();
    return data->stageTable->GetHeroPrizes(firstStage, get_LastStage());
}

System::Collections::Generic::List<BonusItemRow*>* ZoneDefinition::get_StageItems()
{
    GameData* data = GameData::get_Instance();
    if (data == nullptr || data->bonusItemTable == nullptr)
        return BonusItemTable::RowList::New();
    return data->bonusItemTable->FindInStageSpan(firstStage, get_LastStage());
}

corvane::String* ZoneDefinition::get_Description()
{
    return Localization::Get(descriptionKey);
}

CurrencyDefinition* ZoneDefinition::get_Currency()
{
    return CurrencyDefinition::GetByKey(currencyKey);
}

corvane::String* ZoneDefinition::get_IdName()
{
    return System::EnumServices::ToString(corvane::ClassOf<ZoneId>(), index);
}

int32_t ZoneDefinition::IndexInZone(int32_t stage)
{
    // For a zone of 10 stages starting at 11, stage 15 gives 5, stage 5 gives -5 and is raised to
    // 0, and stage 25 gives 15 and is cut to 10. The 64-bit subtraction cannot overflow for
    // extreme stages.
    const int64_t position = static_cast<int64_t>(stage) - firstStage + 1;
    // std::clamp needs an upper bound no smaller than the lower one, so a negative stageCount
    // counts as 0.
    return static_cast<int32_t>(std::clamp<int64_t>(position, 0, std::max(stageCount, 0)));
}

bool ZoneDefinition::IsUnlocked(int32_t stage)
{
    // Stays true for stages beyond the zone; Contains is the test for being inside it.
    return stage >= firstStage;
}

bool ZoneDefinition::IsCompleted(int32_t stage)
{
    // Strictly past the end: with a last stage of 20, stage 20 is not yet completed and stage 21
    // is.
    return get_LastStage() < stage;
}

bool ZoneDefinition::Contains(int32_t stage)
{
    // A zone with stageCount 0 still contains its first stage, although IndexInZone gives 0 there.
    return firstStage <= stage && stage <= get_LastStage();
}

ZoneDefinition* ZoneTable::Get(int32_t index)
{
    return GameDataLookup::RowOrWarning(zones, index, kTableText, corvane::ClassOf<ZoneId>());
}

ZoneDefinition* ZoneTable::GetByName(corvane::String* name)
{
    int64_t value = 0;
    // The parsed value has 64 bits, so its range is tested before the cast below; otherwise
    // 4294967297 would wrap to index 1 and return a wrong zone.
    if (name == nullptr || !System::EnumServices::TryParse(corvane::ClassOf<ZoneId>(), name, false, value) ||
        value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
    {
        const std::string text = name != nullptr ? name->ToUtf8() : std::string();
        GameLog::Warning(corvane::String::New((kUnknownNamePrefix + text + kUnknownNameSuffix).c_str()));
        return nullptr;
    }
    return Get(static_cast<int32_t>(value));
}

ZoneDefinition* ZoneTable::FindByStage(int32_t stage)
{
    const int32_t count = GameDataLookup::RowCount(zones);
    if (count == 0)
        return nullptr;
    // Row 0 is the answer for a stage before every zone, because the loop then stops without
    // replacing it.
    ZoneDefinition* found = zones->UncheckedAt(0);
    for (int32_t i = 0; i < count; ++i)
    {
        ZoneDefinition* zone = zones->UncheckedAt(static_cast<size_t>(i));
        if (zone == nullptr)
            continue;
        // The early stop needs the rows sorted. With zones starting at 1, 11 and 21, stage 15
        // accepts the first two, stops at 21 and returns the second. A stage beyond the last zone
        // returns the last zone.
        if (zone->firstStage > stage)
            break;
        found = zone;
    }
    return found;
}

ZoneDefinition* ZoneTable::FindFirstStartingAtOrAfter(int32_t stage)
{
    ZoneDefinition* best = nullptr;
    for (int32_t i = 0; i < GameDataLookup::RowCount(zones); ++i)
    {
        ZoneDefinition* zone = zones->UncheckedAt(static_cast<size_t>(i));
        // Scans the whole table, so it does not depend on the sorting; the strict comparison keeps
        // the earlier row on a tie.
        if (zone != nullptr && zone->firstStage >= stage && (best == nullptr || zone->firstStage < best->firstStage))
            best = zone;
    }
    return best;
}

ZoneDefinition* ZoneTable::GetNext(ZoneDefinition* zone)
{
    // Testing the bound here lets the last zone answer null without the warning Get would log.
    if (zone == nullptr || zone->index + 1 >= GameDataLookup::RowCount(zones))
        return nullptr;
    return Get(zone->index + 1);
}

ZoneDefinition* ZoneTable::GetPrevious(ZoneDefinition* zone)
{
    if (zone == nullptr || zone->index < 1)
        return nullptr;
    return Get(zone->index - 1);
}

bool ZoneTable::IsLastIndex(int32_t index)
{
    return GameDataLookup::RowCount(zones) - 1 == index;
}

ZoneDefinition* ZoneTable::get_Last()
{
    const int32_t count = GameDataLookup::RowCount(zones);
    return count > 0 ? zones->UncheckedAt(static_cast<size_t>(count - 1)) : nullptr;
}

int32_t ZoneTable::get_MaxStage()
{
    ZoneDefinition* last = get_Last();
    // Taking the last row's end as the maximum holds because the rows are sorted by first stage.
    return last != nullptr ? last->get_LastStage() : 0;
}

CORVANE_DEFINE_ENUM(ZoneId, GameAssembly, "", "ZoneId", corvane::kClassPublic, CORVANE_ENUM_VALUE(Meadows),
                    CORVANE_ENUM_VALUE(Woods), CORVANE_ENUM_VALUE(Hills), CORVANE_ENUM_VALUE(Marsh),
                    CORVANE_ENUM_VALUE(Caves), CORVANE_ENUM_VALUE(Desert), CORVANE_ENUM_VALUE(Glacier),
                    CORVANE_ENUM_VALUE(Volcano), CORVANE_ENUM_VALUE(Ruins), CORVANE_ENUM_VALUE(Skyreach))
corvane::String* ZoneDefinition::LocationSceneFor(int32_t mode)
{
    // The boss mode depends on the zone: mode 2 gives altLocation when altForBoss is set and
    // mainLocation when it is not.
    const bool alternate = mode == kAltLocationMode || (mode == kBossLocationMode && altForBoss);
    return alternate ? altLocation : mainLocation;
}

CORVANE_DEFINE_CLASS(ZoneDefinition, GameAssembly, "", "ZoneDefinition",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(index, corvane::kFieldPublic),
                     CORVANE_FIELD(nameKey, corvane::kFieldPublic),
                     CORVANE_FIELD(descriptionKey, corvane::kFieldPublic),
                     CORVANE_FIELD(stageCount, corvane::kFieldPublic), CORVANE_FIELD(firstStage, corvane::kFieldPublic),
                     CORVANE_FIELD(currencyKey, corvane::kFieldPublic),
                     CORVANE_FIELD(mainLocation, corvane::kFieldPublic),
                     CORVANE_FIELD(altLocation, corvane::kFieldPublic),
                     CORVANE_FIELD(altForBoss, corvane::kFieldPublic), CORVANE_METHOD(get_LastStage),
                     CORVANE_METHOD(IndexInZone), CORVANE_METHOD(Contains))
CORVANE_DEFINE_CLASS(ZoneTable, GameAssembly, "", "ZoneTable", corvane::kClassPublic,
                     CORVANE_FIELD(zones, corvane::kFieldPublic), CORVANE_METHOD(Get), CORVANE_METHOD(GetByName),
                     CORVANE_METHOD(FindByStage))

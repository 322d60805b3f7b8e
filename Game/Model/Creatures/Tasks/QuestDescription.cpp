/*
 * Builds a quest's localized description by filling four fixed places and formatting them into the
 * text under DescriptionKey. The quest's Type decides which of the hero, item and stage places is
 * looked up; the others hold empty text, so no place is left null.
 */
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/Creatures/Tasks/TaskTable.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Currencies/CurrencyTables.h"
#include "Platform/Corvane/String.h"

namespace quest_description
{
corvane::String* Empty()
{
    return corvane::String::New("");
}

// The display name of the hero row; empty for a row the table does not hold (after its warning).
corvane::String* HeroName(GameData& data, int32_t heroId)
{
    // Without a hero table the name is empty and no lookup, hence no warning, takes place.
    HeroRow* row = data.heroTable != nullptr ? GameDataLookup::RowOrWarning(data.heroTable->rows, heroId, "No hero ",
                                                                            corvane::ClassOf<HeroId>())
                                             : nullptr;
    return row != nullptr ? row->GetLocalizedName() : Empty();
}

// The title of the item row; empty for a row the table does not hold (after its warning).
corvane::String* ItemTitle(GameData& data, int32_t itemId)
{
    ItemRow* row = data.itemTable != nullptr ? GameDataLookup::RowOrWarning(data.itemTable->rows, itemId, "No item ",
                                                                            corvane::ClassOf<ItemId>())
                                             : nullptr;
    // A row that exists but has no name key also gives empty text.
    return row != nullptr && row->nameKey != nullptr ? Localization::Get(row->nameKey) : Empty();
}
}

corvane::String* QuestDefinition::GetDescription()
{
    GameData& data = corvane::Required(GameData::get_Instance());
    // Places are count, hero, item, stage; the localized texts depend on this order. A quest of
    // Type 0 with TargetCount 25 passes 25, two empty texts and the description of the stage built
    // from 25.
    auto* arguments = corvane::Array<corvane::Object*>::New(4);
    (*arguments)[0] = corvane::Box(corvane::ClassOf<int32_t>(), &TargetCount);
    (*arguments)[1] = Type == 1 || Type == 9 ? quest_description::HeroName(data, HeroId) : quest_description::Empty();
    (*arguments)[2] =
        Type == 2 || Type == 6 ? quest_description::ItemTitle(data, TargetId) : quest_description::Empty();
    (*arguments)[3] = Type == 0 ? StageRef::New(0, TargetCount)->Describe() : quest_description::Empty();
    return Localization::Format(DescriptionKey, arguments);
}

// What a levelled entry shows: its localized name and description and the texts of its stat rows.
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Progress/RowTable.h"
#include "Game/Model/TapLoop/LevelledEntry.h"
#include "Game/Model/TapLoop/LevelledEntryTable.h"
#include "Platform/Corvane/String.h"

namespace
{
// A missing or empty key gives empty text without asking the localization.
corvane::String* Localized(corvane::String* key)
{
    return corvane::String::IsNullOrEmpty(key) ? corvane::String::Empty() : Localization::Get(key);
}
}

corvane::String* LevelledEntry::get_Name()
{
    return definition == nullptr ? corvane::String::Empty() : Localized(definition->nameKey);
}

corvane::String* LevelledEntry::get_Description()
{
    return definition == nullptr ? corvane::String::Empty() : Localized(definition->descriptionKey);
}

// The definition supplies the row number and the game data's row table supplies the row. Null
// covers an entry without a definition, a second stat the entry lacks, and game data or a row
// table that is not there; the text methods below turn it into empty text.
StatBonusRow* LevelledEntry::GetStatRow(bool second)
{
    if (definition == nullptr || (second && !definition->hasSecondStat))
        return nullptr;
    GameData* data = GameData::get_Instance();
    if (data == nullptr || data->rowTable == nullptr)
        return nullptr;
    return data->rowTable->GetRow(second ? definition->secondStat : definition->firstStat);
}

corvane::String* LevelledEntry::GetStatText()
{
    StatBonusRow* row = GetStatRow(false);
    if (row == nullptr)
        return corvane::String::Empty();
    // The value is compounded for the shown level; the short text differs only in using the row's
    // second text key.
    return row->Describe(row->firstTextKey, 1, row->count, nullptr, row->CompoundValue(get_ShownLevel()));
}

corvane::String* LevelledEntry::GetStatShortText()
{
    StatBonusRow* row = GetStatRow(false);
    if (row == nullptr)
        return corvane::String::Empty();
    return row->Describe(row->secondTextKey, 1, row->count, nullptr, row->CompoundValue(get_ShownLevel()));
}

corvane::String* LevelledEntry::GetNextStatText()
{
    StatBonusRow* row = GetStatRow(false);
    if (row == nullptr)
        return corvane::String::Empty();
    const int32_t shown = get_ShownLevel();
    // The gain of one level is the difference of two compounded values: with 1.5 at the shown
    // level and 1.75 at the next, the text is given 0.25. Zero is passed where the other texts
    // pass the row's count.
    return row->Describe(row->secondTextKey, 1, 0, nullptr, row->CompoundValue(shown + 1) - row->CompoundValue(shown));
}

corvane::String* LevelledEntry::GetBonusText()
{
    StatBonusRow* row = GetStatRow(true);
    if (row == nullptr)
        return corvane::String::Empty();
    return row->Describe(row->firstTextKey, 1, row->count, nullptr, row->CompoundValue(get_ShownLevel()));
}

corvane::String* LevelledEntry::GetValueText(bool second)
{
    StatBonusRow* row = GetStatRow(second);
    if (row == nullptr)
        return corvane::String::Empty();
    float value = row->CompoundValue(get_ShownLevel());
    // Box copies from an address, so the value needs a local variable; no text key is involved
    // here.
    return row->FormatValue(corvane::Box(corvane::ClassOf<float>(), &value));
}

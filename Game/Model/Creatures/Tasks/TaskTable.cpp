/*
 * Finds task definitions by row or by the text of a task id, and splits them into the ordered
 * sequence and the random pool. A task's id is its row number, so a text key is first parsed to a
 * QuestId value, which then serves as the index. The two list builders scan the table on each call
 * and hand out a new list, so a caller may change what it gets without touching the table.
 */
#include "Game/Model/Creatures/Tasks/TaskTable.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Rendering/Sprite.h"

#include <string>

// The name stays in HeroKey once made, so a later change of HeroId does not alter the text
// returned. An empty text counts as not made yet.
corvane::String* QuestDefinition::GetHeroKey()
{
    if (HeroKey == nullptr || HeroKey->GetLength() == 0)
        HeroKey = System::EnumServices::ToString(corvane::ClassOf<::HeroId>(), HeroId);
    return HeroKey;
}

QuestDefinition* TaskTable::GetByIndex(int32_t index)
{
    return GameDataLookup::RowOrWarning(Definitions, index, kIndexWarning, corvane::ClassOf<QuestId>());
}

// A null key is reported with nothing between the quotes. A valid name whose row the table lacks
// passes the parse and gets GetByIndex's warning instead of this one.
QuestDefinition* TaskTable::GetByKey(corvane::String* key)
{
    int32_t id = 0;
    if (ParseId(key, id))
        return GetByIndex(id);
    std::string text = kKeyWarningBefore;
    if (key != nullptr)
        text += key->ToUtf8();
    text += kKeyWarningAfter;
    KestrumEngine::Debug::LogWarning(corvane::String::New(text.c_str()));
    return nullptr;
}

TaskTable::DefinitionList* TaskTable::AvailableSorted()
{
    DefinitionList* sequence = DefinitionList::New();
    for (int32_t i = 0; i < GameDataLookup::RowCount(Definitions); ++i)
    {
        QuestDefinition* definition = Definitions->UncheckedAt(static_cast<size_t>(i));
        if (definition == nullptr || !definition->InSequence)
            continue;
        // Inserted after every definition of the same or a lower tier, so the order is stable.
        int32_t at = sequence->get_Count();
        // With tiers 2, 1, 2 in table order, the 1 moves in front of the first 2, and the last 2
        // stays behind both, because only a strictly higher tier is passed.
        while (at > 0 && sequence->get_Item(at - 1)->UnlockTier > definition->UnlockTier)
            --at;
        sequence->Insert(at, definition);
    }
    return sequence;
}

// Takes the rows AvailableSorted leaves out, so a non-null definition is in exactly one of the two
// lists.
TaskTable::DefinitionList* TaskTable::AvailableAll()
{
    DefinitionList* pool = DefinitionList::New();
    for (int32_t i = 0; i < GameDataLookup::RowCount(Definitions); ++i)
    {
        QuestDefinition* definition = Definitions->UncheckedAt(static_cast<size_t>(i));
        if (definition != nullptr && !definition->InSequence)
            pool->Add(definition);
    }
    return pool;
}

// When the parse fails, id keeps the value the caller gave it.
bool TaskTable::ParseId(corvane::String* key, int32_t& id)
{
    int64_t parsed = 0;
    if (!GameDataLookup::ParseMemberName(corvane::ClassOf<QuestId>(), key, parsed))
        return false;
    // QuestId is a 32-bit enum, so narrowing the value of one of its members loses nothing.
    id = static_cast<int32_t>(parsed);
    return true;
}

// Compares addresses, not contents, so an equal copy of a row is not found.
int32_t TaskTable::IdOf(QuestDefinition* definition)
{
    for (int32_t i = 0; i < GameDataLookup::RowCount(Definitions); ++i)
        if (Definitions->UncheckedAt(static_cast<size_t>(i)) == definition)
            return i;
    return -1;
}

// ParseId matches keys against these names, so renaming a member changes which keys GetByKey
// accepts.
CORVANE_DEFINE_ENUM(QuestId, GameAssembly, "", "QuestId", corvane::kClassPublic, CORVANE_ENUM_VALUE(ReachStage),
                    CORVANE_ENUM_VALUE(RaiseHero), CORVANE_ENUM_VALUE(UseBoost), CORVANE_ENUM_VALUE(StartOver),
                    CORVANE_ENUM_VALUE(OpenChest), CORVANE_ENUM_VALUE(CollectGift), CORVANE_ENUM_VALUE(UpgradeItem),
                    CORVANE_ENUM_VALUE(DefeatRare), CORVANE_ENUM_VALUE(DefeatBosses), CORVANE_ENUM_VALUE(HireHero),
                    CORVANE_ENUM_VALUE(PlayMinutes))
CORVANE_DEFINE_CLASS(QuestDefinition, GameAssembly, "", "QuestDefinition",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(InSequence, corvane::kFieldPublic), CORVANE_FIELD(UnlockTier, corvane::kFieldPublic),
                     CORVANE_FIELD(Type, corvane::kFieldPublic), CORVANE_FIELD(HeroId, corvane::kFieldPublic),
                     CORVANE_FIELD(TargetId, corvane::kFieldPublic), CORVANE_FIELD(TargetCount, corvane::kFieldPublic),
                     CORVANE_FIELD(RewardIndex, corvane::kFieldPublic),
                     CORVANE_FIELD(DescriptionKey, corvane::kFieldPublic),
                     CORVANE_FIELD(HeroKey, corvane::kFieldPrivate), CORVANE_FIELD(Icon, corvane::kFieldPublic),
                     CORVANE_METHOD(GetHeroKey), CORVANE_METHOD(GetDescription))
CORVANE_DEFINE_CLASS(TaskTable, GameAssembly, "", "TaskTable", corvane::kClassPublic,
                     CORVANE_FIELD(Definitions, corvane::kFieldPublic), CORVANE_METHOD(GetByIndex),
                     CORVANE_METHOD(GetByKey), CORVANE_METHOD(AvailableSorted), CORVANE_METHOD(AvailableAll))

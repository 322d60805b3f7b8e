#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/ScriptableObject.h"

#include <cstdint>

namespace KestrumEngine
{
class Sprite;
}

// The tasks of the game data; a task's id is its row in the task table, and its name is the
// identity a stored task keeps.
enum class QuestId : int32_t
{
    ReachStage = 0,
    RaiseHero = 1,
    UseBoost = 2,
    StartOver = 3,
    OpenChest = 4,
    CollectGift = 5,
    UpgradeItem = 6,
    DefeatRare = 7,
    DefeatBosses = 8,
    HireHero = 9,
    PlayMinutes = 10,
};
CORVANE_DECLARE_ENUM(QuestId)

// The design row of one task: whether it belongs to the ordered sequence (and raises the board's
// tier when completed) or to the random pool, the tier it unlocks at, its kind (the quest type),
// the hero, item or other object it is about, how many it takes, its reward set and its texts.
class QuestDefinition : public corvane::Object
{
    CORVANE_CLASS(QuestDefinition, corvane::Object)

    // The hero value that stands for the tap upgrade.
    static constexpr int32_t kTapUpgradeHero = 20;

    bool InSequence = false;
    int32_t UnlockTier = 0;
    int32_t Type = 0;
    int32_t HeroId = 0;
    int32_t TargetId = 0;
    int32_t TargetCount = 0;
    int32_t RewardIndex = 0;
    corvane::String* DescriptionKey = nullptr;
    // The name of the hero value, made on first use.
    corvane::String* HeroKey = nullptr;
    // What the quest slots and rows show for the task.
    KestrumEngine::Sprite* Icon = nullptr;

    corvane::String* GetHeroKey();
    // The localized description with {0} the target count, {1} the hero's name for the hero kinds
    // (1 and 9), {2} the item's name for the item kinds (2 and 6) and {3} the target stage's text
    // for the stage kind (0); a placeholder another kind does not use is the empty text.
    corvane::String* GetDescription();
};

// The task table: one definition per task id.
class TaskTable : public KestrumEngine::ScriptableObject
{
    CORVANE_CLASS(TaskTable, KestrumEngine::ScriptableObject)
    using DefinitionList = System::Collections::Generic::List<QuestDefinition*>;

    corvane::Array<QuestDefinition*>* Definitions = nullptr;

    // The definition, or null after a warning for an index outside the table.
    QuestDefinition* GetByIndex(int32_t index);
    // The definition the text names as a task id; a text that names none is a warning and null.
    QuestDefinition* GetByKey(corvane::String* key);
    // The definitions of the ordered sequence, by ascending unlock tier (equal tiers keep their
    // table order).
    DefinitionList* AvailableSorted();
    // The definitions of the random pool, in table order.
    DefinitionList* AvailableAll();
    // The task id whose name the text is, exactly (the runtime's case-sensitive parse, whose
    // argument error is caught); false for a text that is not one name of a task id: another
    // case, a number, a list of names, blanks around it, null.
    static bool ParseId(corvane::String* key, int32_t& id);
    // The task id of the definition: its row; -1 for one the table does not hold.
    int32_t IdOf(QuestDefinition* definition);

    static constexpr char kIndexWarning[] = "No task ";
    static constexpr char kKeyWarningBefore[] = "The task key '";
    static constexpr char kKeyWarningAfter[] = "' names no task";
};

// The task table is the quest table of the quest screens.
using QuestTable = TaskTable;

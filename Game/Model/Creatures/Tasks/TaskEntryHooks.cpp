// The game events a task follows: each kind hooks the events that move its progress, and every
// hook ends by announcing the progress and checking for completion.
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Common/EncounterTable.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroUnlockedArgs.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Rewards/FreeRewardModel.h"
#include "Game/Model/Creatures/Tasks/TaskEntry.h"
#include "Game/Model/Creatures/Tasks/TaskTable.h"
#include "Game/Model/Scenes/Progress/OfflineEarnings.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/TapUpgrade.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/Stats/StatModifier.h"
#include "Game/Model/Stats/UpgradeItem.h"
#include "Platform/Corvane/ManagedConversions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/Math.h"

#include <algorithm>
#include <limits>

namespace TaskEntryHookParts
{
// Connects a new handler of the method to the event, or disconnects the one kept in the slot.
template<class Event>
void Wire(bool connect, Event*& event, System::MulticastDelegate*& slot, TaskEntry* task, const char* method,
          int arguments)
{
    // Event and slot are taken by reference because connecting changes both: the event gains a
    // handler and the slot keeps it. Disconnecting looks up no method; it works from the handler
    // already in the slot.
    if (!connect)
    {
        EventSubscription::Disconnect(event, slot);
        return;
    }
    // Connecting overwrites the slot, and the handler it held could then no longer be disconnected
    // through it. The Subscribed flag in Subscribe prevents a second connect.
    slot = System::MulticastDelegate::New(corvane::ClassOf<Event>(), task,
                                          *corvane::ClassOf<TaskEntry>().FindMethod(method, arguments));
    EventSubscription::Connect(event, slot);
}

// The hooks of the kind, connected or disconnected.
void WireKind(bool connect, int32_t type, TaskEntry* task)
{
    // One switch serves both directions, so a kind is disconnected from the same event and slot it
    // was connected with, as long as its definition keeps its type.
    System::MulticastDelegate*& first = task->firstHook;
    switch (type)
    {
    case 0: Wire(connect, StageProgressModel::HighestStageChanged, first, task, "OnStageChanged", 0); break;
    case 1:
        // A hero level task may name a hero or the tap upgrade, which raise different events. Both
        // are hooked, and each handler filters for its own case; this is the one kind that needs
        // the second slot.
        Wire(connect, HeroRoster::HeroLevelBought, first, task, "OnHeroLevelled", 1);
        Wire(connect, TapUpgrade::LevelsGained, task->secondHook, task, "OnTapLevelsGained", 1);
        break;
    case 2: Wire(connect, StatModifier::Started, first, task, "OnBoostStarted", 1); break;
    case 3: Wire(connect, PlayerProgress::ResetDone, first, task, "OnRunReset", 0); break;
    // Chests and gifts are the free reward the player collects again after each wait.
    case 4:
    case 5: Wire(connect, FreeRewardModel::Restarted, first, task, "OnFreeRewardClaimed", 0); break;
    case 6: Wire(connect, ItemCollection::ItemChanged, first, task, "OnItemChanged", 1); break;
    case 7: Wire(connect, Encounter::Defeated, first, task, "OnRareEncounterDefeated", 1); break;
    case 8: Wire(connect, Encounter::Defeated, first, task, "OnEncounterDefeated", 1); break;
    case 9: Wire(connect, HeroRoster::HeroUnlocked, first, task, "OnHeroUnlocked", 1); break;
    case 10: Wire(connect, OfflineEarnings::Collected, first, task, "OnEarningsCollected", 1); break;
    default: break;
    }
}

// Subscribe refuses types above this, so a new case in WireKind takes effect only when this is
// raised too.
constexpr int32_t kLastType = 10;

// The counter with the minutes of the span added, rounded half to even and counted twice for a
// doubled collection. A span below zero adds nothing, and the sum stops at the largest counter so
// a clock set far ahead cannot wrap the task back below zero.
int32_t AddMinutes(int32_t counter, System::TimeSpan span, bool doubled)
{
    // Rounding comes before doubling: 2.5 minutes round to 2 and count as 4 when doubled, not 5.
    const int64_t minutes = std::max(0, corvane::ConvertToInt32(System::Math::Round(span.get_TotalMinutes())));
    // Summed in 64 bits so the cap below sees the true total. A counter of 100 with 30 doubled
    // minutes becomes 160.
    const int64_t sum = static_cast<int64_t>(counter) + (doubled ? minutes << 1 : minutes);
    return static_cast<int32_t>(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max()));
}
}

void TaskEntry::Subscribe()
{
    QuestDefinition* definition = get_Definition();
    // A refused task keeps Subscribed false, so Unsubscribe does nothing for it and a later call
    // may try again.
    if (Subscribed || definition == nullptr || definition->Type < 0 || definition->Type > TaskEntryHookParts::kLastType)
        return;
    TaskEntryHookParts::WireKind(true, definition->Type, this);
    Subscribed = true;
}

// The events are static and hold the task as their handler's target, so a task taken off the board
// goes on reacting to the game until this is called.
void TaskEntry::Unsubscribe()
{
    if (!Subscribed)
        return;
    QuestDefinition* definition = get_Definition();
    if (definition != nullptr)
        TaskEntryHookParts::WireKind(false, definition->Type, this);
    Subscribed = false;
}

bool TaskEntry::IsOwnHero(HeroState* hero)
{
    HeroDefinition* definition = hero != nullptr ? hero->get_Definition() : nullptr;
    // The task's definition is used without a null test because hooks are connected only after
    // Subscribe has found one.
    return definition != nullptr && corvane::String::op_Equality(definition->id, get_Definition()->GetHeroKey());
}

void TaskEntry::NotifyAndCheck()
{
    // Progress goes out first, so its listeners hear of the final step before the completion is
    // raised.
    NotifyProgress();
    CheckCompleted();
}

void TaskEntry::OnStageChanged()
{
    // Nothing is counted here: GetProgress reads the highest stage itself.
    NotifyAndCheck();
}

void TaskEntry::OnHeroLevelled(HeroState* hero)
{
    if (IsOwnHero(hero))
        NotifyAndCheck();
}

void TaskEntry::OnTapLevelsGained(int32_t)
{
    // The number of levels gained is ignored, since the progress is the upgrade's current level;
    // the test drops the event for tasks that name a real hero.
    if (get_Definition()->HeroId == QuestDefinition::kTapUpgradeHero)
        NotifyAndCheck();
}

void TaskEntry::OnBoostStarted(StatModifier* modifier)
{
    // Only the boost the definition names counts, but the announcement below follows any started
    // boost, so ProgressChanged does not prove that the counter moved.
    if (modifier != nullptr && modifier->get_DefinitionId() == get_Definition()->TargetId)
        Counter = corvane::WrappingAdd(Counter, 1);
    NotifyAndCheck();
}

void TaskEntry::OnRunReset()
{
    Counter = corvane::WrappingAdd(Counter, 1);
    NotifyAndCheck();
}

void TaskEntry::OnItemChanged(UpgradeItem* item)
{
    // Other items are dropped without an announcement; for the right one the level is read afresh
    // from the owned items.
    if (item != nullptr && item->get_DefinitionId() == get_Definition()->TargetId)
        NotifyAndCheck();
}

void TaskEntry::OnEncounterDefeated(Encounter* encounter)
{
    // The event covers ordinary encounters too, and those leave the counter as it is.
    if (encounter != nullptr && encounter->get_IsBoss())
        Counter = corvane::WrappingAdd(Counter, 1);
    NotifyAndCheck();
}

void TaskEntry::OnHeroUnlocked(HeroUnlockedArgs* unlocked)
{
    // The unlock is not counted: the task completes here only if the hero's level is already above
    // zero when GetProgress reads it.
    if (unlocked != nullptr && IsOwnHero(unlocked->hero))
        NotifyAndCheck();
}

void TaskEntry::OnFreeRewardClaimed()
{
    Counter = corvane::WrappingAdd(Counter, 1);
    NotifyAndCheck();
}

void TaskEntry::OnRareEncounterDefeated(Encounter* encounter)
{
    EncounterDefinition* definition = encounter != nullptr ? encounter->get_Definition() : nullptr;
    // Shares its event with the boss kind but selects by the encounter's definition, so a boss
    // counts here only when that definition is enabled.
    if (definition != nullptr && definition->enabled)
        Counter = corvane::WrappingAdd(Counter, 1);
    NotifyAndCheck();
}

void TaskEntry::OnEarningsCollected(CollectedEarnings* earnings)
{
    if (earnings != nullptr)
        Counter = TaskEntryHookParts::AddMinutes(Counter, earnings->awayTime, earnings->doubled);
    NotifyAndCheck();
}

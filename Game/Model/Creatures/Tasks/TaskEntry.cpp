/*
 * Turns a task's id, counter and stored flags into progress, completion and waiting time, and
 * announces changes through static events. A task enters through Setup when freshly drawn or
 * through Bind after its stored fields are read back; both set the progress and the id before
 * Subscribe hooks it to game events. From then on the hooks end in NotifyProgress and
 * CheckCompleted. The definition found by the id decides where progress comes from: the task's own
 * counter, or levels and stages read live from the player's progress.
 */
#include "Game/Model/Creatures/Tasks/TaskEntry.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroUnlockedArgs.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Tasks/TaskTable.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/TapUpgrade.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/Stats/StatModifier.h"
#include "Game/Model/Stats/UpgradeItem.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "Platform/Corvane/System/NumberParsing.h"
#include "ScriptAPI/Logging/Debug.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace TaskEntryKinds
{
// The kinds whose short text is the count still to go.
bool CountsDown(int32_t type)
{
    return type == 2 || type == 7 || type == 8;
}

// The level of the hero the definition names; null when the player has no entry for it.
HeroState* HeroOf(PlayerProgress* progress, QuestDefinition* definition)
{
    return corvane::Required(progress).get_Heroes()->GetHero(definition->GetHeroKey());
}
}

void QuestEvent::Invoke(TaskEntry* quest)
{
    void* arguments[] = {quest};
    MulticastDelegate::Invoke(arguments);
}

TaskEntry* TaskEntry::New()
{
    return static_cast<TaskEntry*>(corvane::NewObject(corvane::ClassOf<TaskEntry>()));
}

void TaskEntry::Setup(PlayerProgress* progress, int32_t id)
{
    Progress = progress;
    IsValid = true;
    Id = id;
    Counter = 0;
    IsClaimed = false;
    // Has to come last: Subscribe finds the definition, and so the events to hook, through the id
    // set above.
    Subscribe();
}

void TaskEntry::ResetProgress()
{
    Counter = 0;
    IsClaimed = false;
}

bool TaskEntry::Bind(PlayerProgress* progress)
{
    Progress = progress;
    // The numeric id is not among the persisted fields, so it is recovered from the name here
    // before anything looks up the definition. A name that fails leaves the task without hooks,
    // because the return comes before Subscribe.
    if (!TaskTable::ParseId(Key, Id))
    {
        std::string text = kUnknownKeyMessage;
        if (Key != nullptr)
            text += Key->ToUtf8();
        KestrumEngine::Debug::Log(corvane::String::New(text.c_str()));
        IsValid = false;
        return false;
    }
    IsValid = true;
    Subscribe();
    return ClampRefreshTime();
}

void TaskEntry::UpdateKey()
{
    // The reverse of the parse in Bind; the name follows a changed id only when this is called.
    Key = System::EnumServices::ToString(corvane::ClassOf<QuestId>(), Id);
}

QuestDefinition* TaskEntry::get_Definition()
{
    // Game data without a task table has logged that when it was loaded.
    GameData* data = GameData::get_Instance();
    // Null is a normal answer here: Subscribe simply hooks nothing then, while the getters below
    // that need a definition wrap the call in Required.
    return data != nullptr && data->taskTable != nullptr ? data->taskTable->GetByIndex(Id) : nullptr;
}

int32_t TaskEntry::get_Target()
{
    return corvane::Required(get_Definition()).TargetCount;
}

int32_t TaskEntry::GetProgress()
{
    QuestDefinition& definition = corvane::Required(get_Definition());
    switch (definition.Type)
    {
    // The stages passed: none before the first stage is reached.
    case 0:
        // Reaching a stage does not pass it: with highest stage 5 the progress is 4, and a highest
        // stage of 0 gives 0 instead of -1.
        return std::max(0,
                        corvane::WrappingAdd(corvane::Required(Progress).get_StageProgress()->get_HighestStage(), -1));
    case 1:
    {
        HeroState* hero = TaskEntryKinds::HeroOf(Progress, &definition);
        if (hero != nullptr)
            return hero->get_Level();
        // Reached only when the roster has no entry under the definition's key; the tap upgrade is
        // levelled like a hero but kept in the tap model.
        if (definition.HeroId == QuestDefinition::kTapUpgradeHero)
            return corvane::Required(Progress->get_TapModel()->get_TapUpgrade()).get_Level();
        return 0;
    }
    case 2:
    case 3:
    case 4:
    case 5:
    case 7:
    case 8: return Counter;
    case 6:
    {
        UpgradeItem* item = corvane::Required(Progress).get_OwnedItems()->FindByDefinitionId(definition.TargetId);
        return item != nullptr ? item->get_Level() : 0;
    }
    case 9:
    {
        HeroState* hero = TaskEntryKinds::HeroOf(Progress, &definition);
        // A yes or no kind: an entry at level 0 is a hero not unlocked yet, so the progress is 0
        // until the level rises and 1 from then on.
        return hero != nullptr && hero->get_Level() > 0 ? 1 : 0;
    }
    // Whole units only: a counter of 119 minutes gives 1, and the 120th minute makes it 2.
    case kTimePlayedType: return Counter / kMinutesPerUnit;
    default: return 0;
    }
}

int32_t TaskEntry::get_Remaining()
{
    return std::max(0, get_Target() - GetProgress());
}

bool TaskEntry::get_IsComplete()
{
    // A target of 0 is complete at once. The two flags keep a task complete even if a level or
    // stage read from the progress is lower later, so an announced task stays claimable.
    return get_Remaining() == 0 || CompletedFlag || CompletionAnnounced;
}

bool TaskEntry::get_CanClaim()
{
    return get_IsComplete() && !IsClaimed;
}

bool TaskEntry::get_IsWaiting()
{
    // The exact refresh moment still counts as waiting; get_IsDue is the opposite for a claimed
    // task, so the two split the claimed state without a gap.
    return IsClaimed && RefreshTime >= System::DateTime::get_UtcNow();
}

bool TaskEntry::get_IsDue()
{
    return IsClaimed && !get_IsWaiting();
}

bool TaskEntry::get_IsAvailable()
{
    QuestDefinition& definition = corvane::Required(get_Definition());
    if (definition.Type != 1)
        return true;
    HeroState* hero = TaskEntryKinds::HeroOf(Progress, &definition);
    return hero != nullptr && hero->get_Level() > 0;
}

bool TaskEntry::ClampRefreshTime()
{
    const System::DateTime latest = System::DateTime::get_UtcNow().AddHours(get_RefreshHours());
    // With a wait of 4 hours at 12:00, a refresh time of 20:00 comes back to 16:00, while 15:00
    // stays. A task never claimed holds the minimum date and passes unchanged.
    if (RefreshTime <= latest)
        return false;
    RefreshTime = latest;
    return true;
}

void TaskEntry::StartRefreshTimer()
{
    RefreshTime = System::DateTime::get_UtcNow().AddHours(get_RefreshHours());
}

double TaskEntry::get_RefreshHours()
{
    return corvane::Required(corvane::Required(GameData::get_Instance()).tuningTable).GetValueAt(kRefreshHoursRow);
}

corvane::String* TaskEntry::GetProgressText()
{
    const int32_t target = get_Target();
    // Progress 12 of 10 reads as 10/10. Only the top is capped: a task complete through its flags
    // alone still shows its real progress, such as 3/10.
    const int32_t shown = std::min(GetProgress(), target);
    return corvane::String::Format(corvane::String::New(kProgressFormat),
                                   corvane::Box(corvane::ClassOf<int32_t>(), &shown),
                                   corvane::Box(corvane::ClassOf<int32_t>(), &target));
}

corvane::String* TaskEntry::GetShortProgressText()
{
    // With a target of 10 and a counter of 3 these kinds show 7, while the others show 3/10.
    if (TaskEntryKinds::CountsDown(corvane::Required(get_Definition()).Type))
        return System::Int32::ToString(get_Remaining());
    return GetProgressText();
}

float TaskEntry::GetProgressFraction()
{
    const int32_t target = get_Target();
    const bool timePlayed = corvane::Required(get_Definition()).Type == kTimePlayedType;
    // The time kind counts minutes against a target in hours.
    const float done = timePlayed ? static_cast<float>(Counter) : static_cast<float>(GetProgress());
    // Scaling the target keeps the bar moving between whole hours: 90 minutes against a target of
    // 2 is 90 / 120 = 0.75, where GetProgress would give 1 of 2.
    const float whole = timePlayed ? static_cast<float>(target) * kMinutesPerUnit : static_cast<float>(target);
    const float fraction = done / whole;
    // A target of 0 counts as reached: 0 / 0 must not reach the bars as NaN.
    if (std::isnan(fraction))
        return 1.0f;
    // Progress above a target of 0 divides to infinity, which the clamp brings to 1. A NaN would
    // pass through the clamp unchanged, hence the test before it.
    return std::clamp(fraction, 0.0f, 1.0f);
}

System::TimeSpan TaskEntry::GetTimeLeft()
{
    if (!get_IsWaiting())
        return System::TimeSpan::get_Zero();
    const double seconds = (RefreshTime - System::DateTime::get_UtcNow()).get_TotalSeconds();
    // The clock is read again after get_IsWaiting, so the refresh time may have passed in between;
    // the floor keeps the result from going negative.
    return System::TimeSpan::FromSeconds(std::max(0.0, seconds));
}

bool TaskEntry::get_ShowsMarker()
{
    const int32_t type = corvane::Required(get_Definition()).Type;
    return type == 1 || type == 5 || type == 6;
}

void TaskEntry::NotifyProgress()
{
    if (ProgressChanged != nullptr)
        ProgressChanged->Invoke(this);
}

void TaskEntry::CheckCompleted()
{
    // Without a listener the task is not marked as announced, so a completion reached before
    // anyone listens is still raised by a later check.
    if (Completed == nullptr || CompletionAnnounced || !get_IsComplete())
        return;
    // Set before the handlers run, so a handler that leads back here does not raise the event a
    // second time.
    CompletionAnnounced = true;
    Completed->Invoke(this);
}

// The method list of TaskEntry holds the hooks that Wire looks up by name and argument count, so a
// renamed hook has to be renamed here and in WireKind as well.
CORVANE_DEFINE_CLASS(QuestEvent, GameAssembly, "", "QuestEvent", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(TaskEntry*)>("Invoke"))
CORVANE_DEFINE_CLASS(
    TaskEntry, GameAssembly, "", "TaskEntry", corvane::kClassPublic | corvane::kClassSerializable,
    CORVANE_FIELD(Key, corvane::kFieldPublic), CORVANE_FIELD(RefreshTime, corvane::kFieldPublic),
    CORVANE_FIELD(Counter, corvane::kFieldPublic), CORVANE_FIELD(IsClaimed, corvane::kFieldPublic),
    CORVANE_FIELD(CompletionAnnounced, corvane::kFieldPublic), CORVANE_FIELD(Progress, corvane::kFieldPublic),
    CORVANE_FIELD(CompletedFlag, corvane::kFieldPublic), CORVANE_FIELD(Id, corvane::kFieldPublic),
    CORVANE_FIELD(IsValid, corvane::kFieldPublic), CORVANE_FIELD(Subscribed, corvane::kFieldPublic),
    CORVANE_FIELD(firstHook, corvane::kFieldPrivate), CORVANE_FIELD(secondHook, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(Completed, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(ProgressChanged, corvane::kFieldPublic), CORVANE_STATIC_FIELD(Claimed, corvane::kFieldPublic),
    CORVANE_METHOD(Claim), CORVANE_METHOD(Setup), CORVANE_METHOD(Bind), CORVANE_METHOD(GetProgress),
    CORVANE_METHOD(CheckCompleted), CORVANE_METHOD(OnStageChanged), CORVANE_METHOD(OnHeroLevelled),
    CORVANE_METHOD(OnTapLevelsGained), CORVANE_METHOD(OnBoostStarted), CORVANE_METHOD(OnRunReset),
    CORVANE_METHOD(OnItemChanged), CORVANE_METHOD(OnEncounterDefeated), CORVANE_METHOD(OnHeroUnlocked),
    CORVANE_METHOD(OnFreeRewardClaimed), CORVANE_METHOD(OnRareEncounterDefeated), CORVANE_METHOD(OnEarningsCollected))

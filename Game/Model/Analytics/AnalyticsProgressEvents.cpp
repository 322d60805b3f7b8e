/*
 * Reports player progress: item levels, entry resets, challenges, quests, hero changes and a
 * summary of saved progress. The Handle methods run their builders inside RunAnalyticsBuilder, and
 * a builder reads the object it was given together with current Game progress, fills a new bag and
 * passes it to Send. Challenge events share one parameter helper and quest events one sending
 * helper, so a change there reaches the whole family. LogSavedProgressSummary stands apart: it
 * sets up no guard itself and logs straight through AnalyticsDispatcher.
 */
#include "Game/Model/Analytics/AnalyticsBuilderGuard.h"
#include "Game/Model/Analytics/AnalyticsDispatcher.h"
#include "Game/Model/Analytics/AnalyticsEvents.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Tasks/TaskEntry.h"
#include "Game/Model/Creatures/Tasks/TaskTable.h"
#include "Game/Model/SceneFlow/Countdown.h"
#include "Game/Model/Scenes/Progress/RowTable.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Stats/UpgradeItem.h"
#include "Game/Model/TapLoop/Challenge.h"
#include "Game/Model/TapLoop/LevelledEntriesModel.h"
#include "Game/Model/TapLoop/LevelledEntry.h"
#include "Game/Model/TapLoop/UpgradeItemTable.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "Platform/Corvane/System/NumberParsing.h"
#include "Platform/Corvane/System/TimeSpan.h"
#include "ScriptAPI/Logging/Debug.h"

#include <algorithm>
#include <cmath>

namespace
{
using Parameters = AnalyticsEvents::Parameters;

corvane::String* ProgressNumber(int32_t value)
{
    return System::Int32::ToString(value);
}

StageProgressModel& Stages()
{
    return corvane::Required(Game::get_Progress()->get_StageProgress());
}

// The challenge's name, then (when asked) how many stages its target lies ahead, never below 0;
// then the current stage and how far it is behind the highest.
void AddChallengeParameters(Parameters* parameters, Challenge* challenge, bool withGap)
{
    // Read once so that the gap and the distance behind are measured from the same stage. At stage
    // 40 with a target of 55 and a highest stage of 62, the gap is 15 and the distance behind is
    // 22; with a target of 38 the gap is 0.
    const int32_t current = Stages().GetCurrent()->get_Number();
    // The challenge passes through Required here, ahead of the plain dereference below and the one
    // in LogChallengeCompleted.
    AnalyticsEvents::PutParameter(parameters, AnalyticsEvents::kChallengeKey, corvane::Required(challenge).contentId);
    if (withGap)
        AnalyticsEvents::PutParameter(parameters, AnalyticsEvents::kStageGapKey,
                                      ProgressNumber(std::max(0, challenge->get_TargetStage() - current)));
    AnalyticsEvents::PutParameter(parameters, AnalyticsEvents::kCurrentStageKey, ProgressNumber(current));
    // This difference is not held at 0 as the gap is, so it relies on the highest stage being at
    // least the current one.
    AnalyticsEvents::PutParameter(parameters, AnalyticsEvents::kBehindKey,
                                  ProgressNumber(Stages().get_HighestStage() - current));
}

// The three quest events differ in name alone; their parameters are built here. Quest and
// definition both pass through Required before the bag is made, and the kind is sent as the text
// of the QuestId value, not as its number.
void SendQuestEvent(const char* name, TaskEntry* quest)
{
    QuestDefinition& definition = corvane::Required(corvane::Required(quest).get_Definition());
    auto* parameters = Parameters::New();
    AnalyticsEvents::PutParameter(parameters, AnalyticsEvents::kQuestKindKey,
                                  System::EnumServices::ToString(static_cast<QuestId>(definition.Type)));
    AnalyticsEvents::AddStandardParameters(parameters);
    AnalyticsEvents::Send(corvane::String::New(name), parameters, 0.0);
}
}

void AnalyticsEvents::HandleItemLevelChanged(UpgradeItem* item)
{
    RunAnalyticsBuilder([item] { OnItemLevelChanged(item); });
}

void AnalyticsEvents::OnItemLevelChanged(UpgradeItem* item)
{
    // Level 1 stands for acquiring the item, any other level for an upgrade. Required also covers
    // the plain use of item a few lines down.
    const int32_t level = corvane::Required(item).get_Level();
    auto* parameters = Parameters::New();
    AnalyticsEvents::PutParameter(parameters, kItemKey,
                                  System::EnumServices::ToString(static_cast<UpgradeItemId>(item->get_Id())));
    // The level is left out for a new item because the event name already implies it: level 1
    // sends kItemAcquiredEvent without it, level 4 sends kItemUpgradedEvent with 4. Keep this test
    // in step with the one that picks the name.
    if (level != 1)
        AnalyticsEvents::PutParameter(parameters, kLevelKey, ProgressNumber(level));
    AddStandardParameters(parameters);
    Send(corvane::String::New(level == 1 ? kItemAcquiredEvent : kItemUpgradedEvent), parameters, 5.0);
}

void AnalyticsEvents::HandleEntryReset(LevelledEntry* entry)
{
    RunAnalyticsBuilder([entry] { OnEntryReset(entry); });
}

void AnalyticsEvents::OnEntryReset(LevelledEntry* entry)
{
    LevelledEntry& reset = corvane::Required(entry);
    RefreshProperties({12, 13});
    auto* parameters = Parameters::New();
    // Level and price are read from the entry when this runs, so the event shows what the entry
    // holds at the time of the call. Changing the entry before calling HandleEntryReset changes
    // what is reported.
    AnalyticsEvents::PutParameter(parameters, kResetLevelKey, ProgressNumber(reset.level));
    AnalyticsEvents::PutParameter(parameters, kEntryValueKey, System::Double::ToString(reset.ResetPrice()));
    AddEntryParameters(parameters, entry);
    Send(corvane::String::New(kEntryResetEvent), parameters, 0.0);
}

void AnalyticsEvents::HandleChallengeStarted(Challenge* challenge)
{
    RunAnalyticsBuilder([challenge] { LogChallengeStarted(challenge); });
}

void AnalyticsEvents::HandleChallengeExpired(Challenge* challenge)
{
    RunAnalyticsBuilder([challenge] { LogChallengeExpired(challenge); });
}

void AnalyticsEvents::HandleChallengeCompleted(Challenge* challenge)
{
    RunAnalyticsBuilder([challenge] { LogChallengeCompleted(challenge); });
}

void AnalyticsEvents::LogChallengeStarted(Challenge* challenge)
{
    auto* parameters = Parameters::New();
    // Started and expired events carry the same parameters, gap included, so the two can be set
    // side by side for one challenge.
    AddChallengeParameters(parameters, challenge, true);
    Send(corvane::String::New(kChallengeStartedEvent), parameters, 5.0);
}

void AnalyticsEvents::LogChallengeExpired(Challenge* challenge)
{
    auto* parameters = Parameters::New();
    AddChallengeParameters(parameters, challenge, true);
    Send(corvane::String::New(kChallengeExpiredEvent), parameters, 5.0);
}

void AnalyticsEvents::LogChallengeCompleted(Challenge* challenge)
{
    auto* parameters = Parameters::New();
    // Completion leaves out the gap and reports the time left instead. This call must stay ahead
    // of the timer read, since it is what passes the challenge through Required.
    AddChallengeParameters(parameters, challenge, false);
    Countdown* timer = challenge->get_Timer();
    // Whole seconds left, halves to even; a timer that ran out (or none) leaves 0.
    const double left = timer != nullptr ? timer->GetRemaining().get_TotalSeconds() : 0.0;
    // Negative time is cut off before rounding, so -3.2 gives 0, while 12.5 gives 12 and 13.5
    // gives 14.
    AnalyticsEvents::PutParameter(parameters, kRemainingKey,
                                  ProgressNumber(static_cast<int32_t>(std::nearbyint(std::max(0.0, left)))));
    Send(corvane::String::New(kChallengeCompletedEvent), parameters, 5.0);
}

void AnalyticsEvents::HandleQuestAvailable(TaskEntry* quest)
{
    RunAnalyticsBuilder([quest] { OnQuestAvailable(quest); });
}

void AnalyticsEvents::HandleQuestCompleted(TaskEntry* quest)
{
    RunAnalyticsBuilder([quest] { OnQuestCompleted(quest); });
}

void AnalyticsEvents::HandleQuestClaimed(TaskEntry* quest, RewardItem* reward)
{
    RunAnalyticsBuilder([quest, reward] { OnQuestClaimed(quest, reward); });
}

void AnalyticsEvents::OnQuestAvailable(TaskEntry* quest)
{
    SendQuestEvent(kQuestAvailableEvent, quest);
}

void AnalyticsEvents::OnQuestCompleted(TaskEntry* quest)
{
    SendQuestEvent(kQuestCompletedEvent, quest);
}

// The reward is not read, so a claimed event carries the same parameters as the available and
// completed ones.
void AnalyticsEvents::OnQuestClaimed(TaskEntry* quest, RewardItem*)
{
    SendQuestEvent(kQuestClaimedEvent, quest);
}

void AnalyticsEvents::HandleHeroChanged(HeroState* hero, bool flag)
{
    RunAnalyticsBuilder([hero, flag] { OnHeroChanged(hero, flag); });
}

void AnalyticsEvents::OnHeroChanged(HeroState* hero, bool flag)
{
    // Hero and definition are both resolved before property 14 is refreshed, and the later plain
    // use of hero depends on this line.
    HeroDefinition& definition = corvane::Required(corvane::Required(hero).get_Definition());
    RefreshProperty(14);
    auto* parameters = Parameters::New();
    AnalyticsEvents::PutParameter(parameters, kHeroKey, definition.id);
    // A level without an upgrade row of its own counts as row 0.
    StatBonusRow* row = hero->GetCurrentUpgradeRow();
    // The reported level is the key of the current upgrade row, not a level read from the hero
    // itself.
    AnalyticsEvents::PutParameter(parameters, kHeroLevelKey, ProgressNumber(row != nullptr ? row->key : 0));
    AnalyticsEvents::PutParameter(parameters, kHeroFlagKey, FlagText(flag));
    AddStandardParameters(parameters);
    Send(corvane::String::New(kHeroChangedEvent), parameters, 5.0);
}

// Does nothing with the encounter, so a notification routed here sends no event.
void AnalyticsEvents::IgnoreNotification(Encounter*) {}

void AnalyticsEvents::LogSavedProgressSummary(const SavedProgressSummary& summary)
{
    auto* parameters = Parameters::New();
    // The order matters: a count is paired by index with kSavedProgressKeys, first with key 0 and
    // fourth with key 3. Adding or moving a count needs the same change in that table.
    const int32_t counts[] = {summary.first, summary.second, summary.third, summary.fourth};
    for (size_t i = 0; i < std::size(counts); ++i)
        AnalyticsEvents::PutParameter(parameters, kSavedProgressKeys[i], ProgressNumber(counts[i]));
    KestrumEngine::Debug::Log(
        corvane::String::Concat(corvane::String::New(kSavedProgressLine), corvane::String::New(kSavedProgressEvent)));
    // Bypasses Send, so no interval is passed, and the bag holds just the four counts when it
    // reaches the dispatcher.
    AnalyticsDispatcher::LogEvent(corvane::String::New(kSavedProgressEvent), parameters);
}

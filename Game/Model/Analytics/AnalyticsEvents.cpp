/*
 * Turns game notifications into analytics events. Enable installs the snapshot listener and a new
 * rate-limit table, then attaches one static handler per notification; Disable swaps the listener
 * and detaches the handlers. A notification reaches its handler, which runs a builder inside
 * RunAnalyticsBuilder, and the builder refreshes user properties, fills a text dictionary and
 * passes it to Send. All state is static: the subscription flag and handler list pair attaching
 * with detaching, the last reported stage stops repeats, and three aggregate fields hold a running
 * sum of level purchases between notifications.
 */
#include "Game/Model/Analytics/AnalyticsEvents.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Analytics/AnalyticsBuilderGuard.h"
#include "Game/Model/Analytics/AnalyticsDispatcher.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/TimedMode.h"
#include "Game/Model/Creatures/Rewards/FreeRewardModel.h"
#include "Game/Model/Creatures/Rewards/RewardItem.h"
#include "Game/Model/Creatures/Tasks/TaskBoardModel.h"
#include "Game/Model/Creatures/Tasks/TaskEntry.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/PlatformServices/GameNotifications.h"
#include "Game/Model/Purchasing/Flow/PurchaseFlow.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Scenes/Progress/CurrencyAccountEvents.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Scenes/Rewards/RewardPresenter.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Screens/ScreenEvents.h"
#include "Game/Model/Screens/StagePlay.h"
#include "Game/Model/Services/PurchaseManager.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/Stats/RatePrompt.h"
#include "Game/Model/Stats/UpgradeItem.h"
#include "Game/Model/TapLoop/Challenge.h"
#include "Game/Model/TapLoop/LevelledEntriesModel.h"
#include "Game/Model/TapLoop/LevelledEntry.h"
#include "Game/Model/TapLoop/LevelledEntryTable.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "Platform/Corvane/System/NumberParsing.h"
#include "Platform/Services/AttributionTrackerStandIns.h"
#include "ScriptAPI/Logging/Debug.h"

// Called directly rather than through a notification, so it works whether or not the handlers are
// attached. It hands the event straight to the dispatcher instead of Send, so no per-name interval
// applies and closing two tips in quick succession logs two events.
void AnalyticsEvents::TipClosed(corvane::String* tipId)
{
    auto* parameters = Parameters::New();
    PutParameter(parameters, kTipKey, tipId);
    AnalyticsDispatcher::LogEvent(corvane::String::New(kTipClosed), parameters);
}

void AnalyticsEvents::Enable()
{
    GameLog::Verbose(corvane::String::New(kEnabledLine));
    // The listener and the table are both in place before Subscribe, so a notification that fires
    // right after attaching finds them ready.
    AnalyticsDispatcher::listener = SnapshotHandler();
    // A new table forgets earlier send times, so the first event of each name after Enable is not
    // held back by one sent before it.
    throttle = ThrottleTable::New();
    Subscribe();
}

void AnalyticsEvents::Disable()
{
    KestrumEngine::Debug::Log(corvane::String::New(kDisabledLine));
    AnalyticsDispatcher::listener = EmptyHandler();
    // Does nothing when no handlers are attached, so a Disable without an earlier Enable changes
    // only the listener.
    Unsubscribe();
}

namespace
{
// Attaching makes a handler of the static method of the given arity, attaches it to the
// notification and keeps it, in order; detaching removes the kept handler at the same place.
template<class D>
void Wire(D*& notification, const char* method, int32_t arity, AnalyticsEvents::HandlerList& kept, int32_t& place,
          bool attach)
{
    if (!attach)
    {
        // The index moves on with each call, so every detach must be reached in the same order as
        // its attach. Skipping one would pair all later notifications with the wrong handler.
        System::MulticastDelegate* handler = kept.get_Item(place++);
        EventSubscription::Disconnect(notification, handler);
        return;
    }
    // The null target fits a static method. The method is found by its name and arity at run time,
    // so a misspelt name or wrong count still compiles and shows up only when Subscribe runs.
    System::MulticastDelegate* handler = System::MulticastDelegate::New(
        corvane::ClassOf<D>(), nullptr, *corvane::ClassOf<AnalyticsEvents>().FindMethod(method, arity));
    EventSubscription::Connect(notification, handler);
    kept.Add(handler);
}

// One list serves both directions, which keeps attach and detach in step:
// HandleHighestStageReached is stored at place 0 and HandleEntryLevelBought at place 1, and the
// detaching pass reads them back from 0 and 1. A new line may go anywhere in the list, but must
// not depend on a condition that can change between the two passes.
void WireBuilders(AnalyticsEvents::HandlerList& kept, bool attach)
{
    int32_t place = 0;
    // The notification is taken by reference so that Connect and Disconnect receive the static
    // variable itself, not a copy of its pointer.
    auto wire = [&](auto*& notification, const char* method, int32_t arity) {
        Wire(notification, method, arity, kept, place, attach);
    };
    wire(StageProgressModel::HighestStageChanged, "HandleHighestStageReached", 0);
    wire(LevelledEntriesModel::EntryLevelled, "HandleEntryLevelBought", 1);
    wire(LevelledEntriesModel::EntryTaken, "HandleEntrySlotted", 1);
    wire(LevelledEntriesModel::EntryReset, "HandleEntryReset", 1);
    wire(LevelledEntriesModel::SlotUnlocked, "HandleSlotLimitChanged", 0);
    wire(ScreenEvents::EntriesScreenHidden, "OnEntriesScreenClosed", 0);
    wire(CurrencyAccount::Spent, "HandleCurrencySpent", 1);
    wire(CurrencyAccount::Added, "HandleCurrencyAdded", 1);
    wire(PurchaseManager::ResultReported, "HandlePurchaseResult", 1);
    wire(PurchaseFlow::Succeeded, "HandleItemGranted", 1);
    wire(ItemCollection::ItemChanged, "HandleItemLevelChanged", 1);
    wire(Challenge::Started, "HandleChallengeStarted", 1);
    wire(Challenge::Failed, "HandleChallengeExpired", 1);
    wire(Challenge::Completed, "HandleChallengeCompleted", 1);
    wire(TaskBoardModel::EntryAdded, "HandleQuestAvailable", 1);
    wire(TaskEntry::Completed, "HandleQuestCompleted", 1);
    wire(TaskEntry::Claimed, "HandleQuestClaimed", 2);
    wire(HeroState::TierCompleted, "HandleHeroChanged", 2);
    wire(Encounter::Started, "IgnoreNotification", 1);
    wire(PlayerProgress::ResetDone, "HandleStageState", 0);
    wire(Game::SyncStarted, "HandleSessionFlag", 1);
    wire(Game::SyncFinished, "HandleSessionStatus", 2);
    wire(FreeRewardModel::Restarted, "HandleBonusCountdownStarted", 0);
    wire(CurrencyAccount::CurrencyKind1Granted, "HandleCurrency1Granted", 0);
    wire(RewardPresenter::GrantAccepted, "HandleCoinGrantAccepted", 1);
    wire(GameNotifications::Toggled, "HandleNotificationsToggled", 0);
    wire(StagePlay::StateChanged, "HandleStageResult", 2);
    wire(TimedMode::Started, "HandleTimedModeStarted", 1);
    wire(TimedMode::Ended, "HandleTimedModeEnded", 1);
    wire(ScreenEvents::EarningsCollected, "HandleCoinsCollected", 1);
    wire(RatePrompt::Answered, "HandleRatePromptAnswered", 1);
    wire(GameNotifications::PromptAccepted, "HandleNotificationPromptAccepted", 0);
}
}

void AnalyticsEvents::Subscribe()
{
    // A second call would otherwise attach each handler twice and replace the list needed to
    // detach the first set.
    if (subscribed)
        return;
    subscribed = true;
    handlers = HandlerList::New();
    WireBuilders(*handlers, true);
}

void AnalyticsEvents::Unsubscribe()
{
    if (!subscribed)
        return;
    subscribed = false;
    WireBuilders(*handlers, false);
    // Dropped only after detaching, since WireBuilders reads the handlers out of this list.
    handlers = nullptr;
}

void AnalyticsEvents::HandleHighestStageReached()
{
    RunAnalyticsBuilder([] { OnHighestStageReached(); });
}

void AnalyticsEvents::OnHighestStageReached()
{
    StageProgressModel& stages = corvane::Required(Game::get_Progress()->get_StageProgress());
    const int32_t current = stages.GetCurrent()->get_Number();
    const int32_t highest = stages.get_HighestStage();
    // Reports a stage once, and only while the player stands at the record. With a highest stage
    // of 40, a current stage of 38 returns; reaching 40 reports it and stores 40; a further
    // notification at 40 returns, because 40 >= 40.
    if (current < highest || lastReportedHighestStage >= highest)
        return;
    RefreshProperties({6, 7});
    // Stored before the event is built, so a failure further down does not lead to a second report
    // of the same stage.
    lastReportedHighestStage = highest;
    auto* parameters = Parameters::New();
    AddStandardParameters(parameters);
    Send(corvane::String::New(kStageRecordEvent), parameters, kStageRecordInterval);
    auto& tracker = services::MeasurementTrackerStandIn::Get();
    // The measurement bypasses Send, so the stage event's interval does not hold it back. If the
    // tracker is not initialised, the measurement is skipped and the analytics event above has
    // still been handed to Send.
    if (tracker.IsInitialised())
    {
        services::MeasurementTrackerStandIn::Event reached;
        reached.name = kLevelReachedMeasure;
        reached.level = highest;
        tracker.Measure(reached);
    }
}

void AnalyticsEvents::HandleEntryLevelBought(LevelledEntry* entry)
{
    RunAnalyticsBuilder([entry] { OnEntryLevelBought(entry); });
}

// Sums a run of purchases of one entry. If entry A is bought twice at costs read as 10 and 12, the
// fields hold count 2 and total 22; buying entry B then flushes those values and starts a new run
// with count 1.
void AnalyticsEvents::OnEntryLevelBought(LevelledEntry* entry)
{
    // Entries are compared by object identity, not by kind. On the first purchase the stored entry
    // is null and the flush returns at once.
    if (entry != aggregatedEntry)
        FlushEntryPurchases();
    aggregatedEntry = entry;
    ++aggregatedCount;
    // The cost is read at each notification because it may differ from level to level; multiplying
    // one cost by the count would not give the same total.
    aggregatedTotal += corvane::Required(entry).CurrentCost();
}

void AnalyticsEvents::HandleCurrencySpent(CurrencySpentEvent* spent)
{
    RunAnalyticsBuilder([spent] { OnCurrencySpent(spent); });
}

void AnalyticsEvents::HandleCurrencyAdded(CurrencyAddedEvent* added)
{
    RunAnalyticsBuilder([added] { OnCurrencyAdded(added); });
}

// Attached directly as a handler despite its name, so it does its own guarding. Closing the screen
// with no purchases pending sends nothing.
void AnalyticsEvents::OnEntriesScreenClosed()
{
    RunAnalyticsBuilder([] { FlushEntryPurchases(); });
}

// Adds to a dictionary the caller has already started, so callers must not use these keys
// themselves: Add raises on a duplicate. With a null entry or one without a definition the kind is
// left out, and the two counts are still added.
void AnalyticsEvents::AddEntryParameters(Parameters* parameters, LevelledEntry* entry)
{
    auto put = [&](const char* key, corvane::String* value) { parameters->Add(corvane::String::New(key), value); };
    if (entry != nullptr && entry->definition != nullptr)
        put(AnalyticsEvents::kEntryKindKey, System::EnumServices::ToString(entry->definition->id));
    put(AnalyticsEvents::kActiveEntriesKey,
        System::Int32::ToString(corvane::Required(Game::get_Progress()->get_LevelledEntries()).TakenCount()));
    put(AnalyticsEvents::kCount0Key,
        System::Int32::ToString(corvane::Required(Game::get_Progress()->get_KeyedCounts()).GetOrDefault(0)));
}

void AnalyticsEvents::FlushEntryPurchases()
{
    LevelledEntry* entry = aggregatedEntry;
    if (entry == nullptr)
        return;
    // The sum is spent whatever happens to its event below.
    const int32_t count = aggregatedCount;
    // Copied to locals because the shared fields are cleared before the event is built.
    const double total = aggregatedTotal;
    aggregatedEntry = nullptr;
    aggregatedCount = 0;
    aggregatedTotal = 0.0;
    RefreshProperties({12, 13});
    auto* parameters = Parameters::New();
    // The level is read at flush time, so it is the one the entry holds after the whole run, not
    // the one at its first purchase.
    parameters->Add(corvane::String::New(kLevelKey), System::Int32::ToString(entry->level));
    parameters->Add(corvane::String::New(kPurchasesKey), System::Int32::ToString(count));
    parameters->Add(corvane::String::New(kPurchaseTotalKey), System::Double::ToString(total));
    AddEntryParameters(parameters, entry);
    Send(corvane::String::New(kEntryPurchasesEvent), parameters, kEntryPurchasesInterval);
}

void AnalyticsEvents::HandleEntrySlotted(LevelledEntry* entry)
{
    RunAnalyticsBuilder([entry] { OnEntrySlotted(entry); });
}

void AnalyticsEvents::HandleSlotLimitChanged()
{
    RunAnalyticsBuilder([] { OnSlotLimitChanged(); });
}

void AnalyticsEvents::OnEntrySlotted(LevelledEntry* entry)
{
    RefreshProperties({12, 13});
    auto* parameters = Parameters::New();
    AddEntryParameters(parameters, entry);
    // An interval of 0 sets no minimum gap, so several entries slotted in a row are each reported.
    Send(corvane::String::New(kEntrySlottedEvent), parameters, 0.0);
}

void AnalyticsEvents::OnSlotLimitChanged()
{
    RefreshProperties({12, 13});
    auto* parameters = Parameters::New();
    parameters->Add(
        corvane::String::New(kSlotLimitKey),
        System::Int32::ToString(corvane::Required(Game::get_Progress()->get_LevelledEntries()).get_Slots()));
    // No single entry belongs to a slot unlock, so null is passed and the event carries the slot
    // limit and the two counts without an entry kind.
    AddEntryParameters(parameters, nullptr);
    Send(corvane::String::New(kSlotLimitEvent), parameters, 0.0);
}

// Every handler name used in WireBuilders is listed in the AnalyticsEvents definition below as a
// CORVANE_METHOD, since Wire looks methods up by name. When adding or renaming a handler, change
// the name here and in WireBuilders together.
CORVANE_DEFINE_CLASS(ThrottleEntry, GameAssembly, "", "ThrottleEntry", corvane::kClassPublic,
                     CORVANE_FIELD(lastSent, corvane::kFieldPublic),
                     CORVANE_FIELD(suppressedCount, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(
    AnalyticsEvents, GameAssembly, "", "AnalyticsEvents", corvane::kClassPublic, CORVANE_METHOD(TipClosed),
    CORVANE_STATIC_FIELD(throttle, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(handlers, corvane::kFieldPrivate),
    CORVANE_METHOD(Enable), CORVANE_METHOD(Disable), CORVANE_METHOD(HandleHighestStageReached),
    CORVANE_METHOD(HandleStageState), CORVANE_METHOD(HandleSessionFlag), CORVANE_METHOD(HandleSessionStatus),
    CORVANE_METHOD(HandleEntryLevelBought), CORVANE_METHOD(OnEntriesScreenClosed), CORVANE_METHOD(HandleCurrencySpent),
    CORVANE_METHOD(HandleCurrencyAdded), CORVANE_METHOD(HandleEntrySlotted), CORVANE_METHOD(HandleSlotLimitChanged),
    CORVANE_METHOD(AddSnapshot), CORVANE_METHOD(IgnoreEvent), CORVANE_METHOD(HandlePurchaseResult),
    CORVANE_METHOD(HandleItemGranted), CORVANE_METHOD(HandleItemLevelChanged), CORVANE_METHOD(HandleEntryReset),
    CORVANE_METHOD(HandleChallengeStarted), CORVANE_METHOD(HandleChallengeExpired),
    CORVANE_METHOD(HandleChallengeCompleted), CORVANE_METHOD(HandleQuestAvailable),
    CORVANE_METHOD(HandleQuestCompleted), CORVANE_METHOD(HandleQuestClaimed), CORVANE_METHOD(HandleHeroChanged),
    CORVANE_METHOD(IgnoreNotification), CORVANE_STATIC_FIELD(snapshotHandler, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(emptyHandler, corvane::kFieldPrivate), CORVANE_METHOD(HandleBonusCountdownStarted),
    CORVANE_METHOD(HandleCurrency1Granted), CORVANE_METHOD(HandleCoinGrantAccepted),
    CORVANE_METHOD(HandleNotificationsToggled), CORVANE_METHOD(HandleStageResult),
    CORVANE_METHOD(HandleTimedModeStarted), CORVANE_METHOD(HandleTimedModeEnded), CORVANE_METHOD(HandleCoinsCollected),
    CORVANE_METHOD(HandleRatePromptAnswered), CORVANE_METHOD(HandleNotificationPromptAccepted))

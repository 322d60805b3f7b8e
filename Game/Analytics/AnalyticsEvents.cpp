/*
 * Turns notifications from the stage, entry and currency models into analytics events. Enable
 * makes a fresh rate limit table and attaches static handlers to the models' delegates; each
 * handler runs its builder inside RunGuarded, on the stack of whoever raised the notification. The
 * stage and entry builders refresh some user properties, fill a text dictionary and pass it to
 * Send. Level purchases take a detour: they gather in static fields until FlushEntryPurchases
 * turns the sum into one event. Tip and wipe reports stay outside this path and only write a log
 * line.
 */
#include "Game/Analytics/AnalyticsEvents.h"

#include "Game/Analytics/AnalyticsDispatcher.h"
#include "Game/Creatures/Progress/Game.h"
#include "Game/Creatures/Progress/PlayerProgress.h"
#include "Game/Creatures/Progress/ProgressWipe.h"
#include "Game/GameAssembly.h"
#include "Game/Scenes/Progress/CurrencyAccount.h"
#include "Game/Scenes/Progress/CurrencyAccountEvents.h"
#include "Game/Scenes/Progress/StageProgressModel.h"
#include "Game/Screens/KeyedCountsModel.h"
#include "Game/Services/GameLog.h"
#include "Game/TapLoop/LevelledEntriesModel.h"
#include "Game/TapLoop/LevelledEntry.h"
#include "Game/TapLoop/LevelledEntryTable.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "Platform/Corvane/System/NumberParsing.h"
#include "ScriptAPI/Logging/Debug.h"

namespace
{
// The method is looked up by name and argument count, and the result is dereferenced at once, so
// the name must belong to a method registered without arguments in the class definition at the
// end. The null target marks a static method.
System::Action* BuilderHandler(const char* method)
{
    return static_cast<System::Action*>(System::MulticastDelegate::New(
        corvane::ClassOf<System::Action>(), nullptr, *corvane::ClassOf<AnalyticsEvents>().FindMethod(method, 0)));
}

// A handler of one argument over the named static method.
template<class D>
D* HandlerOn(const char* method)
{
    // Same lookup with an argument count of 1. The cast is unchecked, so D has to be the delegate
    // type whose single argument the named handler takes.
    return static_cast<D*>(System::MulticastDelegate::New(corvane::ClassOf<D>(), nullptr,
                                                          *corvane::ClassOf<AnalyticsEvents>().FindMethod(method, 1)));
}

LevelledEntryEvent* EntryHandler()
{
    return HandlerOn<LevelledEntryEvent>("HandleEntryLevelBought");
}

// Only script exceptions are caught and logged; other C++ exceptions pass through. Static state
// the builder changed before it threw stays changed, so the order of steps within a builder
// decides what a failure loses.
template<class Builder>
void RunGuarded(Builder builder)
{
    try
    {
        builder();
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        GameLog::LogException(corvane::String::New(AnalyticsEvents::kBuilderFailed), thrown.GetException());
    }
}
}

void AnalyticsEvents::TipClosed(corvane::String*)
{
    // One line at most is logged until the flag is cleared, and nothing here clears it, Disable
    // included.
    if (tipClosedReported)
        return;
    tipClosedReported = true;
    GameLog::Info(corvane::String::Concat(corvane::String::New(kNotSentMessage), corvane::String::New(kTipClosed)));
}

void AnalyticsEvents::ProgressWiped(WipeRecord*)
{
    // Has a flag of its own, so a closed tip does not silence the wipe line.
    if (progressWipedReported)
        return;
    progressWipedReported = true;
    GameLog::Info(corvane::String::Concat(corvane::String::New(kNotSentMessage), corvane::String::New(kProgressWiped)));
}

void AnalyticsEvents::Enable()
{
    KestrumEngine::Debug::Log(corvane::String::New(kEnabledLine));
    // Made before Subscribe so that the table exists when the first notification arrives. A
    // repeated Enable gets a new table too, which forgets the earlier send times, although
    // Subscribe then returns early.
    throttle = ThrottleTable::New();
    Subscribe();
}

void AnalyticsEvents::Disable()
{
    KestrumEngine::Debug::Log(corvane::String::New(kDisabledLine));
    // Only the handlers are detached. A purchase sum still pending and the last reported stage
    // keep their values into the next Enable.
    Unsubscribe();
}

void AnalyticsEvents::Subscribe()
{
    // Combine appends without looking for duplicates, so attaching twice would run each handler
    // twice per notification.
    if (subscribed)
        return;
    subscribed = true;
    // Combine returns the joined delegate and leaves its inputs as they are, so the result has to
    // be stored back. Handlers that others attached stay in the list.
    StageProgressModel::HighestStageChanged = static_cast<System::Action*>(System::MulticastDelegate::Combine(
        StageProgressModel::HighestStageChanged, BuilderHandler("HandleHighestStageReached")));
    LevelledEntriesModel::EntryLevelled = static_cast<LevelledEntryEvent*>(
        System::MulticastDelegate::Combine(LevelledEntriesModel::EntryLevelled, EntryHandler()));
    LevelledEntriesModel::EntryTaken = static_cast<LevelledEntryEvent*>(System::MulticastDelegate::Combine(
        LevelledEntriesModel::EntryTaken, HandlerOn<LevelledEntryEvent>("HandleEntrySlotted")));
    LevelledEntriesModel::SlotUnlocked = static_cast<System::Action*>(System::MulticastDelegate::Combine(
        LevelledEntriesModel::SlotUnlocked, BuilderHandler("HandleSlotLimitChanged")));
    CurrencyAccount::Spent = static_cast<CurrencySpentHandler*>(System::MulticastDelegate::Combine(
        CurrencyAccount::Spent, HandlerOn<CurrencySpentHandler>("HandleCurrencySpent")));
    CurrencyAccount::Added = static_cast<CurrencyAddedHandler*>(System::MulticastDelegate::Combine(
        CurrencyAccount::Added, HandlerOn<CurrencyAddedHandler>("HandleCurrencyAdded")));
}

void AnalyticsEvents::Unsubscribe()
{
    if (!subscribed)
        return;
    subscribed = false;
    // A new delegate over the same method is built for the removal, which relies on Remove
    // comparing target and method, not object identity. The names here must therefore match those
    // in Subscribe.
    StageProgressModel::HighestStageChanged = static_cast<System::Action*>(System::MulticastDelegate::Remove(
        StageProgressModel::HighestStageChanged, BuilderHandler("HandleHighestStageReached")));
    LevelledEntriesModel::EntryLevelled = static_cast<LevelledEntryEvent*>(
        System::MulticastDelegate::Remove(LevelledEntriesModel::EntryLevelled, EntryHandler()));
    LevelledEntriesModel::EntryTaken = static_cast<LevelledEntryEvent*>(System::MulticastDelegate::Remove(
        LevelledEntriesModel::EntryTaken, HandlerOn<LevelledEntryEvent>("HandleEntrySlotted")));
    LevelledEntriesModel::SlotUnlocked = static_cast<System::Action*>(System::MulticastDelegate::Remove(
        LevelledEntriesModel::SlotUnlocked, BuilderHandler("HandleSlotLimitChanged")));
    CurrencyAccount::Spent = static_cast<CurrencySpentHandler*>(System::MulticastDelegate::Remove(
        CurrencyAccount::Spent, HandlerOn<CurrencySpentHandler>("HandleCurrencySpent")));
    CurrencyAccount::Added = static_cast<CurrencyAddedHandler*>(System::MulticastDelegate::Remove(
        CurrencyAccount::Added, HandlerOn<CurrencyAddedHandler>("HandleCurrencyAdded")));
}

void AnalyticsEvents::HandleHighestStageReached()
{
    RunGuarded([] { OnHighestStageReached(); });
}

void AnalyticsEvents::OnHighestStageReached()
{
    StageProgressModel& stages = corvane::Required(Game::get_Progress()->get_StageProgress());
    const int32_t current = stages.GetCurrent()->get_Number();
    const int32_t highest = stages.get_HighestStage();
    // Passes only when the player stands at the record and that record is new. With highest 12,
    // current 12 and last reported 11 the event goes on; a second notification at 12 stops because
    // 12 >= 12, and a current stage of 9 stops because 9 < 12.
    if (current < highest || lastReportedHighestStage >= highest)
        return;
    RefreshProperties({6, 7});
    // Marked after the refresh but before the event is built: a failed refresh leaves the stage
    // open for the next notification, while an event that fails later or is held back by Send is
    // not tried again for this stage.
    lastReportedHighestStage = highest;
    auto* parameters = Parameters::New();
    AddStandardParameters(parameters);
    Send(corvane::String::New(kStageRecordEvent), parameters, kStageRecordInterval);
}

void AnalyticsEvents::HandleEntryLevelBought(LevelledEntry* entry)
{
    RunGuarded([entry] { OnEntryLevelBought(entry); });
}

void AnalyticsEvents::OnEntryLevelBought(LevelledEntry* entry)
{
    // A different entry closes the running sum. Buying A at 10 and 12 and then B at 5 sends A with
    // 2 purchases and a total of 22, and starts B at 1 and 5. On the first purchase nothing is
    // pending and the flush returns at once.
    if (entry != aggregatedEntry)
        FlushEntryPurchases();
    aggregatedEntry = entry;
    ++aggregatedCount;
    aggregatedTotal += corvane::Required(entry).CurrentCost();
}

void AnalyticsEvents::HandleCurrencySpent(CurrencySpentEvent* spent)
{
    RunGuarded([spent] { OnCurrencySpent(spent); });
}

void AnalyticsEvents::HandleCurrencyAdded(CurrencyAddedEvent* added)
{
    RunGuarded([added] { OnCurrencyAdded(added); });
}

void AnalyticsEvents::OnEntriesScreenClosed()
{
    // After the screen closes there may be no further purchase to push the last sum out, so it is
    // flushed here.
    RunGuarded([] { FlushEntryPurchases(); });
}

namespace
{
// What every entry event ends with: the entry's kind when it has a definition, the active entries
// and the first keyed count.
void AddEntryTail(AnalyticsEvents::Parameters* parameters, LevelledEntry* entry)
{
    auto put = [&](const char* key, corvane::String* value) { parameters->Add(corvane::String::New(key), value); };
    // Without an entry or a definition the key is left out altogether, not sent with an empty
    // value.
    if (entry != nullptr && entry->definition != nullptr)
        put(AnalyticsEvents::kEntryKindKey, System::EnumServices::ToString(entry->definition->id));
    put(AnalyticsEvents::kActiveEntriesKey,
        System::Int32::ToString(corvane::Required(Game::get_Progress()->get_LevelledEntries()).TakenCount()));
    put(AnalyticsEvents::kCount0Key,
        System::Int32::ToString(corvane::Required(Game::get_Progress()->get_KeyedCounts()).GetOrDefault(0)));
}
}

void AnalyticsEvents::FlushEntryPurchases()
{
    LevelledEntry* entry = aggregatedEntry;
    if (entry == nullptr)
        return;
    // The sum is spent whatever happens to its event below.
    const int32_t count = aggregatedCount;
    const double total = aggregatedTotal;
    aggregatedEntry = nullptr;
    aggregatedCount = 0;
    aggregatedTotal = 0.0;
    RefreshProperties({12, 13});
    auto* parameters = Parameters::New();
    // Read at flush time, so this is the level after the purchases of the run, not the one it
    // began with.
    parameters->Add(corvane::String::New(kLevelKey), System::Int32::ToString(entry->level));
    parameters->Add(corvane::String::New(kPurchasesKey), System::Int32::ToString(count));
    parameters->Add(corvane::String::New(kPurchaseTotalKey), System::Double::ToString(total));
    AddEntryTail(parameters, entry);
    // The sum was cleared above, so if Send holds this event back its purchases are not added to a
    // later one.
    Send(corvane::String::New(kEntryPurchasesEvent), parameters, kEntryPurchasesInterval);
}

void AnalyticsEvents::HandleEntrySlotted(LevelledEntry* entry)
{
    RunGuarded([entry] { OnEntrySlotted(entry); });
}

void AnalyticsEvents::HandleSlotLimitChanged()
{
    RunGuarded([] { OnSlotLimitChanged(); });
}

void AnalyticsEvents::OnEntrySlotted(LevelledEntry* entry)
{
    RefreshProperties({12, 13});
    auto* parameters = Parameters::New();
    AddEntryTail(parameters, entry);
    // An interval of 0 asks for no minimum gap, unlike the purchase and stage events.
    Send(corvane::String::New(kEntrySlottedEvent), parameters, 0.0);
}

void AnalyticsEvents::OnSlotLimitChanged()
{
    RefreshProperties({12, 13});
    auto* parameters = Parameters::New();
    // The notification carries no argument, so the new limit is read from the model.
    parameters->Add(
        corvane::String::New(kSlotLimitKey),
        System::Int32::ToString(corvane::Required(Game::get_Progress()->get_LevelledEntries()).get_Slots()));
    AddEntryTail(parameters, nullptr);
    Send(corvane::String::New(kSlotLimitEvent), parameters, 0.0);
}

// The Handle methods must be listed here, since Subscribe finds them by name; the builders they
// call directly need no entry.
CORVANE_DEFINE_CLASS(ThrottleEntry, GameAssembly, "", "ThrottleEntry", corvane::kClassPublic,
                     CORVANE_FIELD(lastSent, corvane::kFieldPublic),
                     CORVANE_FIELD(suppressedCount, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(AnalyticsEvents, GameAssembly, "", "AnalyticsEvents", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(tipClosedReported, corvane::kFieldPrivate), CORVANE_METHOD(TipClosed),
                     CORVANE_STATIC_FIELD(progressWipedReported, corvane::kFieldPrivate), CORVANE_METHOD(ProgressWiped),
                     CORVANE_STATIC_FIELD(throttle, corvane::kFieldPrivate), CORVANE_METHOD(Enable),
                     CORVANE_METHOD(Disable), CORVANE_METHOD(HandleHighestStageReached),
                     CORVANE_METHOD(HandleEntryLevelBought), CORVANE_METHOD(OnEntriesScreenClosed),
                     CORVANE_METHOD(HandleCurrencySpent), CORVANE_METHOD(HandleCurrencyAdded),
                     CORVANE_METHOD(HandleEntrySlotted), CORVANE_METHOD(HandleSlotLimitChanged))

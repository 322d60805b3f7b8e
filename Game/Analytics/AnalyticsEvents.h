#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/GenericDictionary.h"

#include <initializer_list>

class CurrencyAddedEvent;
class CurrencySpentEvent;
class LevelledEntry;
class StageRef;
class WipeRecord;

// When an event was last sent and how many sends of it were held back since.
class ThrottleEntry : public corvane::Object
{
    CORVANE_CLASS(ThrottleEntry, corvane::Object)

    System::DateTime lastSent = System::DateTime::get_MinValue();
    int32_t suppressedCount = 0;
};

// The game's analytics events: happenings of the game turned into events with text parameters,
// each sent through a per-name rate limit to the analytics dispatcher, and the product analytics'
// user properties kept up to date from the player's state.
class AnalyticsEvents : public corvane::Object
{
    CORVANE_CLASS(AnalyticsEvents, corvane::Object)

    using Parameters = System::Collections::Generic::Dictionary<corvane::String*, corvane::String*>;
    using ThrottleTable = System::Collections::Generic::Dictionary<corvane::String*, ThrottleEntry*>;

    // A tip was closed.
    static void TipClosed(corvane::String* tipId);

    static constexpr char kTipClosed[] = "tipClosed";
    static constexpr char kNotSentMessage[] = "Analytics events are not sent yet: ";

    static inline bool tipClosedReported = false;

    // The player's saved progress was wiped; the record tells what it held.
    static void ProgressWiped(WipeRecord* record);
    static constexpr char kProgressWiped[] = "progressWiped";
    static inline bool progressWipedReported = false;

    // Empties the rate limits and attaches the builders to their notifications (once); Disable
    // detaches them.
    static void Enable();
    static void Disable();
    static void Subscribe();
    static void Unsubscribe();

    // Sends unless an event of the name went out less than the interval (seconds) ago; a held
    // back send is counted, and the count travels with the next send of the name. A clock that
    // went back more than a second always sends.
    static void Send(corvane::String* name, Parameters* parameters, double minimumInterval);
    // log10 of the amount above 1, else 0.
    static double SafeLog10(double amount);
    // The device identifier's MD5 in Base64 with '-' and '_' for '+' and '/'.
    static corvane::String* HashedDeviceId();
    static corvane::String* HashedId(corvane::String* deviceId);

    // The user properties of the ids, one bag, sent also when it is empty.
    static void RefreshProperties(std::initializer_list<int32_t> ids);
    static void RefreshProperty(int32_t id) { RefreshProperties({id}); }
    static void RefreshAllProperties();

    // The player's state every event carries: the stage, heroes, damage, tap, two balances and
    // the first keyed count.
    static void AddStandardParameters(Parameters* parameters);
    static void AddStageParameters(Parameters* parameters, StageRef* stage);

    // Builders. Each handler runs its builder guarded: a builder that fails (no running game, a
    // missing model) loses its event, logged, and never breaks the notification that called it.
    static void OnHighestStageReached();
    static void HandleHighestStageReached();
    // Level purchases of one entry in a row are summed into one event, sent when another entry is
    // bought or the entries screen closes.
    static void OnEntryLevelBought(LevelledEntry* entry);
    static void HandleEntryLevelBought(LevelledEntry* entry);
    static void OnEntriesScreenClosed();
    static void FlushEntryPurchases();
    // An entry put into a slot; one more slot unlocked.
    static void OnEntrySlotted(LevelledEntry* entry);
    static void OnSlotLimitChanged();
    static void HandleEntrySlotted(LevelledEntry* entry);
    static void HandleSlotLimitChanged();
    // Spends and adds of the secondary currencies of kinds 0 and 6, above 0 only.
    static void OnCurrencySpent(CurrencySpentEvent* spent);
    static void OnCurrencyAdded(CurrencyAddedEvent* added);
    static void HandleCurrencySpent(CurrencySpentEvent* spent);
    static void HandleCurrencyAdded(CurrencyAddedEvent* added);

    static constexpr char kEnabledLine[] = "Analytics events: enabled";
    static constexpr char kDisabledLine[] = "Analytics events: disabled";
    static constexpr char kSuppressedBefore[] = "Analytics event ";
    static constexpr char kSuppressedMiddle[] = " held back (";
    static constexpr char kSuppressedAfter[] = " so far): sent at most once every ";
    static constexpr char kBuilderFailed[] = "Building an analytics event";

    static constexpr char kStageRecordEvent[] = "stage_record";
    static constexpr char kSuppressedKey[] = "suppressed";
    static constexpr char kStageGroupKey[] = "stage_group";
    static constexpr char kStageNumberKey[] = "stage";
    static constexpr char kHeroCountKey[] = "heroes";
    static constexpr char kHeroDamageKey[] = "hero_damage_log";
    static constexpr char kTapKey[] = "tap_log";
    static constexpr char kCurrency1Key[] = "currency1";
    static constexpr char kCurrency0Key[] = "currency0";
    static constexpr char kCount0Key[] = "count0";
    static constexpr char kDeviceKey[] = "device";
    static constexpr char kKeyedValueKey[] = "keyed_value0";
    static constexpr char kCurrency0PropertyKey[] = "currency0_balance";
    static constexpr char kHighestStageKey[] = "highest_stage";
    static constexpr char kCurrentStageKey[] = "current_stage";
    static constexpr char kCount21Key[] = "count21";

    static constexpr char kEntryPurchasesEvent[] = "entry_levels_bought";
    static constexpr char kEntrySlottedEvent[] = "entry_slotted";
    static constexpr char kSlotLimitEvent[] = "slot_limit_changed";
    static constexpr char kLevelKey[] = "level";
    static constexpr char kPurchasesKey[] = "purchases";
    static constexpr char kPurchaseTotalKey[] = "purchase_total";
    static constexpr char kEntryKindKey[] = "entry_kind";
    static constexpr char kActiveEntriesKey[] = "active_entries";
    static constexpr char kActiveEntriesPropertyKey[] = "active_entries_count";
    static constexpr char kSlotLimitKey[] = "slot_limit";

    static constexpr char kCurrency0SpentEvent[] = "currency0_spent";
    static constexpr char kCurrency0AddedEvent[] = "currency0_added";
    static constexpr char kCurrency6SpentEvent[] = "currency6_spent";
    static constexpr char kCurrency6AddedEvent[] = "currency6_added";
    static constexpr char kCurrencyKindKey[] = "currency_kind";
    static constexpr char kChangeAmountKey[] = "amount";
    static constexpr char kSpendBeforeKey[] = "spend_before";
    static constexpr char kSpendAfterKey[] = "spend_after";
    static constexpr char kFirstTextKey[] = "purpose";
    static constexpr char kSecondTextKey[] = "context";
    static constexpr char kAddBeforeKey[] = "add_before";
    static constexpr char kAddAfterKey[] = "add_after";
    static constexpr char kAddReasonKey[] = "reason";
    static constexpr char kTimedStateKey[] = "timed_state";

    static constexpr double kStageRecordInterval = 5.0;
    static constexpr double kEntryPurchasesInterval = 0.1;

    static inline bool subscribed = false;
    static inline ThrottleTable* throttle = nullptr;
    static inline int32_t lastReportedHighestStage = 0;
    static inline LevelledEntry* aggregatedEntry = nullptr;
    static inline int32_t aggregatedCount = 0;
    static inline double aggregatedTotal = 0.0;
};

#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"

#include <initializer_list>

class AnalyticsListener;
class Challenge;
class CoinGrantRecord;
class CollectedEarnings;
enum class CloudSyncState : int32_t;
class CurrencyAddedEvent;
class Encounter;
class HeroState;
class CurrencySpentEvent;
class LevelledEntry;
class PurchaseRecord;
class PurchaseResult;
class StageRef;
class TaskEntry;
class RewardItem;
class StagePlay;
class UpgradeItem;

// The four counts a saved progress is summarised by when the start-up wipe erases it.
struct SavedProgressSummary
{
    int32_t first = 0;
    int32_t second = 0;
    int32_t third = 0;
    int32_t fourth = 0;
};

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
    using HandlerList = System::Collections::Generic::List<System::MulticastDelegate*>;

    // A tip was closed.
    static void TipClosed(corvane::String* tipId);

    static constexpr char kTipClosed[] = "tip_closed";
    static constexpr char kTipKey[] = "tip";

    // Empties the rate limits and attaches the builders to their notifications (once); Disable
    // detaches them. The game session enables them while it runs: whoever ends the session (the
    // game, a test) leaves nothing attached.
    static void Enable();
    static void Disable();
    static void Subscribe();
    static void Unsubscribe();

    // Sends unless an event of the name went out less than the interval (seconds) ago; a held
    // back send is counted, and the count travels with the next send of the name. A clock that
    // went back more than a second always sends.
    static void Send(corvane::String* name, Parameters* parameters, double minimumInterval);
    // Adds the pair (a null value as the empty text); a key given twice raises.
    static void PutParameter(Parameters* parameters, const char* key, corvane::String* value);
    // A boolean's standard text.
    static corvane::String* FlagText(bool value);
    // log10 of the amount above 1, else 0.
    static double SafeLog10(double amount);
    // The device identifier's MD5 in Base64 with '-' and '_' for '+' and '/'.
    static corvane::String* HashedDeviceId();
    static corvane::String* HashedId(corvane::String* deviceId);

    // The user properties of the ids, one bag, sent also when it is empty.
    static void RefreshProperties(std::initializer_list<int32_t> ids);
    static void RefreshProperty(int32_t id) { RefreshProperties({id}); }
    static void RefreshAllProperties();
    // RefreshAllProperties once a game runs and the product-analytics client is started, guarded
    // like a builder. Called at the session start and when the client starts: whichever comes
    // second sets the properties.
    static void RefreshAllPropertiesWhenReady();

    // The player's state every event carries: the stage, heroes, damage, tap, two balances and
    // the first keyed count.
    static void AddStandardParameters(Parameters* parameters);
    // The standard parameters after the stage: heroes, damage, tap, two balances, the first keyed
    // count.
    static void AddPlayerStateParameters(Parameters* parameters);
    // The first keyed count alone.
    static void AddCount0Parameter(Parameters* parameters);
    static void AddStageParameters(Parameters* parameters, StageRef* stage);
    // What every entry event ends with: the entry's kind when it has a definition, the active
    // entries and the first keyed count.
    static void AddEntryParameters(Parameters* parameters, LevelledEntry* entry);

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

    // While enabled every event that passes the dispatcher carries the saved version, the
    // application's version, keyed value 0 and the highest stage; disabled, nothing is added.
    static void AddSnapshot(Parameters* parameters);
    static void AddSnapshotValues(Parameters* parameters);
    static void IgnoreEvent(Parameters* parameters);
    static AnalyticsListener* SnapshotHandler();
    static AnalyticsListener* EmptyHandler();
    static corvane::String* SavedVersionText();

    // A purchase the store completed unasked (restored, interrupted): a grant from the result. The
    // player's own buys are reported by the shop's grant, with where they were bought.
    static void OnPurchaseResult(PurchaseResult* result);
    static void OnItemGranted(PurchaseRecord* grant);
    static void LogItemGranted(corvane::String* id, corvane::String* source, bool fromResult);
    static void HandlePurchaseResult(PurchaseResult* result);
    static void HandleItemGranted(PurchaseRecord* grant);

    // The first level of an owned item is its acquisition, a later one an upgrade.
    static void OnItemLevelChanged(UpgradeItem* item);
    static void HandleItemLevelChanged(UpgradeItem* item);
    static void OnEntryReset(LevelledEntry* entry);
    static void HandleEntryReset(LevelledEntry* entry);
    // A timed challenge's start, expiry and completion, with how far the player is from its stage.
    static void LogChallengeStarted(Challenge* challenge);
    static void LogChallengeExpired(Challenge* challenge);
    static void LogChallengeCompleted(Challenge* challenge);
    static void HandleChallengeStarted(Challenge* challenge);
    static void HandleChallengeExpired(Challenge* challenge);
    static void HandleChallengeCompleted(Challenge* challenge);
    // Quests added to the board, completed and claimed, by their kind.
    static void OnQuestAvailable(TaskEntry* quest);
    static void OnQuestCompleted(TaskEntry* quest);
    static void OnQuestClaimed(TaskEntry* quest, RewardItem* reward);
    static void HandleQuestAvailable(TaskEntry* quest);
    static void HandleQuestCompleted(TaskEntry* quest);
    static void HandleQuestClaimed(TaskEntry* quest, RewardItem* reward);
    // A hero completed a tier; the flag tells whether its highest level rose with it.
    static void OnHeroChanged(HeroState* hero, bool flag);
    static void HandleHeroChanged(HeroState* hero, bool flag);
    // Encounters are not reported.
    static void IgnoreNotification(Encounter* encounter);
    // The player's stage with its type and state, when the progress was reset.
    static void LogStageState();
    static void HandleStageState();
    // The session's synchronisation started (with its flag), and ended (with its success and state).
    static void OnSessionFlag(bool flag);
    static void OnSessionStatus(bool flag, CloudSyncState status);
    static void HandleSessionFlag(bool flag);
    static void HandleSessionStatus(bool flag, CloudSyncState status);
    // The free reward's next wait started, with the shop's source while the shop is open.
    static void OnBonusCountdownStarted();
    static void HandleBonusCountdownStarted();
    // A grant of the first currency: the coins' size and the currency's new balance.
    static void OnCurrency1Granted();
    static void HandleCurrency1Granted();
    // The player took a grant of the reward system (its record), with the open shop's source.
    static void OnCoinGrantAccepted(CoinGrantRecord* record);
    static void HandleCoinGrantAccepted(CoinGrantRecord* record);
    // The player changed the notifications switch.
    static void OnNotificationsToggled();
    static void HandleNotificationsToggled();
    // A stage play changed its state (the code): a finished play of mode 3 reports its stage, with
    // whether the code was 2; a play that goes on with another refreshes the current stage.
    static void OnStageResult(StagePlay* result, int32_t code);
    static void HandleStageResult(StagePlay* result, int32_t code);
    static void LogStageResult(StageRef* stage, bool flag);
    // The timed mode's start and end (with their flags): its level, spans and factor, the player's
    // play time; the end sends the levels bought during the mode first, and the period's seconds.
    static void OnTimedModeStarted(bool flag);
    static void OnTimedModeEnded(bool flag);
    static void HandleTimedModeStarted(bool flag);
    static void HandleTimedModeEnded(bool flag);
    // Offline coins were collected into the main currency: their size, whether they were doubled,
    // the timed mode's period in minutes, the stage and the coins held.
    static void OnCoinsCollected(CollectedEarnings* collected);
    static void HandleCoinsCollected(CollectedEarnings* collected);
    // The player allowed notifications at the permission prompt, with whether it had been asked
    // before.
    static void OnNotificationPromptAccepted();
    static void HandleNotificationPromptAccepted();
    // The player answered the rate prompt (true: went to rate), with how often it was shown.
    static void OnRatePromptAnswered(bool rated);
    static void HandleRatePromptAnswered(bool rated);
    // The four counts of an erased saved progress, sent at once: the record of what was lost.
    static void LogSavedProgressSummary(const SavedProgressSummary& summary);

    static constexpr char kEnabledLine[] = "Analytics events: enabled";
    static constexpr char kDisabledLine[] = "Analytics events: disabled";
    static constexpr char kSuppressedBefore[] = "Analytics event ";
    static constexpr char kSuppressedMiddle[] = " held back (";
    static constexpr char kSuppressedAfter[] = " so far): sent at most once every ";
    static constexpr char kBuilderFailed[] = "Building an analytics event";

    static constexpr char kStageRecordEvent[] = "stage_record";
    // What the first attribution tracker measures for a new highest stage.
    static constexpr char kLevelReachedMeasure[] = "level_achieved";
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

    static constexpr char kSavedVersionKey[] = "saved_version";
    static constexpr char kApplicationKey[] = "app_version";
    static constexpr char kNotificationsKey[] = "notifications";
    static constexpr char kSubscriptionKey[] = "subscription";

    static constexpr char kItemGrantedEvent[] = "item_granted";
    static constexpr char kGrantIdKey[] = "grant_id";
    static constexpr char kSourceKey[] = "source";
    static constexpr char kFromResultKey[] = "from_result";
    static constexpr char kPurchaseSource[] = "store";
    static constexpr char kNoRecordError[] = "A completed purchase result without its purchase record";

    static constexpr char kItemAcquiredEvent[] = "item_acquired";
    static constexpr char kItemUpgradedEvent[] = "item_upgraded";
    static constexpr char kItemKey[] = "item";
    static constexpr char kEntryResetEvent[] = "entry_reset";
    static constexpr char kResetLevelKey[] = "reset_level";
    static constexpr char kEntryValueKey[] = "entry_value";
    static constexpr char kChallengeStartedEvent[] = "challenge_started";
    static constexpr char kChallengeExpiredEvent[] = "challenge_expired";
    static constexpr char kChallengeCompletedEvent[] = "challenge_completed";
    static constexpr char kChallengeKey[] = "challenge";
    static constexpr char kStageGapKey[] = "stage_gap";
    static constexpr char kBehindKey[] = "behind";
    static constexpr char kRemainingKey[] = "remaining";
    static constexpr char kQuestAvailableEvent[] = "quest_available";
    static constexpr char kQuestCompletedEvent[] = "quest_completed";
    static constexpr char kQuestClaimedEvent[] = "quest_claimed";
    static constexpr char kQuestKindKey[] = "quest_kind";
    static constexpr char kHeroChangedEvent[] = "hero_changed";
    static constexpr char kHeroKey[] = "hero";
    static constexpr char kHeroLevelKey[] = "hero_level";
    static constexpr char kHeroFlagKey[] = "hero_flag";
    static constexpr char kStageStateEvent[] = "stage_state";
    static constexpr char kStageTypeKey[] = "stage_type";
    static constexpr char kSessionFlagEvent[] = "session_flag";
    static constexpr char kSessionStatusEvent[] = "session_status";
    static constexpr char kSessionFlagKey[] = "session_flag";
    static constexpr char kStatusFlagKey[] = "status_flag";
    static constexpr char kSessionStatusKey[] = "session_status";
    static constexpr char kCount14Key[] = "count14";
    static constexpr char kBonusCountdownEvent[] = "bonus_countdown_started";
    static constexpr char kCurrency1GrantedEvent[] = "currency1_granted";
    static constexpr char kAmountLogKey[] = "amount_log";
    static constexpr char kCurrency1BalanceKey[] = "currency1_balance";
    static constexpr char kCoinGrantAcceptedEvent[] = "coin_grant_accepted";
    static constexpr char kGrantAmountKey[] = "grant_amount";
    static constexpr char kGrantCountKey[] = "grant_count";
    static constexpr char kNotificationChoiceEvent[] = "notification_choice";
    static constexpr char kChoiceKey[] = "choice";
    static constexpr char kPromptKey[] = "prompt_asked";
    // Where the player chose: the permission prompt, the settings' switch.
    static constexpr char kPromptChoice[] = "prompt";
    static constexpr char kSettingsChoice[] = "settings";
    static constexpr char kStageResultEvent[] = "stage_result";
    static constexpr char kResultFlagKey[] = "result_flag";
    static constexpr int32_t kReportedStageResultMode = 3;
    static constexpr int32_t kStageResultFlagCode = 2;
    static constexpr char kSavedProgressEvent[] = "saved_progress";
    static constexpr const char* kSavedProgressKeys[] = {"saved_count1", "saved_count2", "saved_count3",
                                                         "saved_count4"};
    static constexpr char kSavedProgressLine[] = "Analytics event sent: ";

    static constexpr char kTimedModeStartedEvent[] = "timed_mode_started";
    static constexpr char kTimedModeEndedEvent[] = "timed_mode_ended";
    static constexpr char kStartFlagKey[] = "start_flag";
    static constexpr char kEndFlagKey[] = "end_flag";
    static constexpr char kModeLevelKey[] = "mode_level";
    static constexpr char kModeNoLevelKey[] = "mode_no_level";
    static constexpr char kSpanKey[] = "span";
    static constexpr char kPeriodKey[] = "period";
    static constexpr char kFactorKey[] = "factor";
    static constexpr char kFirstDurationKey[] = "play_time";
    static constexpr char kSecondDurationKey[] = "since_first_start";
    static constexpr char kElapsedKey[] = "elapsed";
    static constexpr char kModeTotalKey[] = "mode_total";
    static constexpr char kCoinsCollectedEvent[] = "coins_collected";
    // The first flag of a record (coins collected doubled, the kind record's first flag).
    static constexpr char kFlagKey[] = "flag";
    static constexpr char kMinutesKey[] = "minutes";
    static constexpr char kCoinsKey[] = "coins_log";

    static constexpr char kRatePromptEvent[] = "rate_prompt_answered";
    static constexpr char kAnswerKey[] = "answer";
    static constexpr char kPromptCountKey[] = "prompt_count";

    static constexpr double kPromptEventsInterval = 5.0;
    static constexpr double kTimedModeInterval = 5.0;
    static constexpr double kCoinsCollectedInterval = 5.0;
    static constexpr double kStageRecordInterval = 5.0;
    static constexpr double kEntryPurchasesInterval = 0.1;
    static constexpr double kSessionEventsInterval = 5.0;
    static constexpr double kCoinGrantInterval = 0.1;

    static inline bool subscribed = false;
    // The handlers attached by Subscribe, each removed again by Unsubscribe.
    static inline HandlerList* handlers = nullptr;
    static inline ThrottleTable* throttle = nullptr;
    static inline int32_t lastReportedHighestStage = 0;
    static inline LevelledEntry* aggregatedEntry = nullptr;
    static inline int32_t aggregatedCount = 0;
    static inline double aggregatedTotal = 0.0;
    static inline AnalyticsListener* snapshotHandler = nullptr;
    static inline AnalyticsListener* emptyHandler = nullptr;
};

#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/GenericList.h"

#include <optional>
#include <vector>

class HeroDefinition;
class HeroMilestone;
class PlayerProgress;

// Plans the local notifications that bring the player back, when the game leaves the foreground:
// earnings that filled up or grew, reminders after three and seven days, affordable hero
// upgrades, the free reward, an ending challenge and the game event. Fire dates are moved into the
// player's daytime (08:00 to 22:59 local time), and reminders that must not repeat too often pass a
// cooldown kept in the settings store.
class NotificationPlanner : public corvane::Object
{
    CORVANE_CLASS(NotificationPlanner, corvane::Object)

    using HeroList = System::Collections::Generic::List<HeroDefinition*>;
    using OfferList = System::Collections::Generic::List<HeroMilestone*>;

    // Nothing at all while notifications are switched off.
    static void ScheduleAll(PlayerProgress* p);

    // The date in local time, moved forward to 08:xx when it falls from midnight to 07:59 and to
    // 08:xx of the next day when it falls at 23:xx; minutes and seconds stay.
    static System::DateTime ShiftIntoDaytime(System::DateTime d);
    static bool IsDaytime(System::DateTime d);
    // Whether the named reminder may fire at `when`: at least `minutes` after the last date it was
    // allowed for. An allowed date is stored. A stored date after `when` (a clock moved back) is
    // replaced by `when` so it cannot silence the reminder for good, but this call still refuses.
    // No store or an empty name refuses.
    static bool TryStartCooldown(corvane::String* name, System::DateTime when, double minutes);
    // The name other screens use for the cooldown.
    static bool AllowReminder(corvane::String* name, System::DateTime when, double minutes)
    {
        return TryStartCooldown(name, when, minutes);
    }

    static void ScheduleEarningsFull(PlayerProgress* p);
    static void ScheduleEarnings(PlayerProgress* p, int32_t hours);
    // The items reminder: with at least five owned items that can rise a level, at the moment the
    // heroes have earned the cheapest next level, at most once in two hours of fire dates.
    static void ScheduleItems(PlayerProgress* p);
    static void ScheduleComeBack();
    static void ScheduleHeroUpgrades(PlayerProgress* p);
    static void ScheduleBestMilestone(PlayerProgress* p, HeroList* notified);
    // The hero of the offer scheduled, or null when none was.
    static HeroDefinition* ScheduleUpgradeWithin(PlayerProgress* p, int32_t hours, corvane::String* key,
                                                 HeroList* notified, double factor);
    static void ScheduleFreeReward(PlayerProgress* p);
    static void ScheduleChallenge(PlayerProgress* p);
    static void ScheduleEvent(PlayerProgress* p);

    // The offer worth a notification among sorted offers, each with its ready date (none when it
    // can never be earned): not notified already, costing between the coins held and the coins
    // earned by the limit, worth more than `factor` times the damage now and ready more than 5
    // minutes from now. A later candidate wins with more value, or with no more value when it is
    // ready more than 15 minutes sooner. Null when none qualifies.
    static HeroMilestone* ChooseUpgradeOffer(OfferList* sorted,
                                             const std::vector<std::optional<System::DateTime>>& ready,
                                             HeroList* notified, double coins, double earnings, double damage,
                                             double factor, System::DateTime now);

    static constexpr char kTitleKey[] = "notification_title";
    static constexpr char kEarningsFullKey[] = "notification_earnings_full";
    static constexpr char kEarningsKey[] = "notification_earnings";
    static constexpr char kEarningsCappedKey[] = "notification_earnings_capped";
    static constexpr char kNoHeroesKey[] = "notification_no_heroes";
    static constexpr char kThreeDaysKey[] = "notification_three_days";
    static constexpr char kSevenDaysKey[] = "notification_seven_days";
    static constexpr char kBestMilestoneKey[] = "notification_best_milestone";
    static constexpr char kUpgradeEightHoursKey[] = "notification_upgrade_8h";
    static constexpr char kUpgradeThreeHoursKey[] = "notification_upgrade_3h";
    static constexpr char kFreeRewardReadyKey[] = "notification_free_reward_ready";
    static constexpr char kFreeRewardWaitingKey[] = "notification_free_reward_waiting";
    static constexpr char kChallengeKey[] = "notification_challenge";
    static constexpr char kItemsKey[] = "notification_items";
    static constexpr char kCoinSeparator[] = " ";

    static constexpr char kCooldownPrefix[] = "notificationCooldown_";
    static constexpr char kChallengeCooldown[] = "challenge";
    static constexpr char kItemsCooldown[] = "items";

    // Id flag 4: the player has hired heroes that earn.
    static constexpr int32_t kEarningHeroesFlag = 4;
    static constexpr double kMinimumEarnedCoins = 100.0;
    static constexpr double kChallengeCooldownMinutes = 10.0;
    static constexpr int32_t kItemsMinimumCount = 5;
    static constexpr double kItemsMinimumWaitSeconds = 60.0;
    static constexpr double kItemsCooldownMinutes = 120.0;

private:
    // Schedules the body at the date under the common localized title.
    static void Schedule(corvane::String* body, System::DateTime date);
    static corvane::String* Localized(const char* key);
    static corvane::String* LocalizedWith(const char* key, corvane::String* argument);
};

// The name the progression screens use for the same planner.
using ReminderTime = NotificationPlanner;

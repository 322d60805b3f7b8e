/*
 * Turns the player's progress into dated local notifications. ScheduleAll runs the steps in turn;
 * a step works out a fire date, decides whether the reminder is worth showing and passes body and
 * date to the private Schedule, which adds the common title. Two kinds of state link the calls:
 * the list of heroes already named, shared within ScheduleHeroUpgrades, and the last allowed dates
 * in the settings store. TryStartCooldown writes that store as well as answering, so callers ask
 * it only when nothing else can stop the reminder.
 */
#include "Game/Model/Creatures/Reminders/NotificationPlanner.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroMilestone.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/IdFlagsModel.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/Creatures/Reminders/CollectionReminders.h"
#include "Game/Model/Creatures/Reminders/GameEventNotice.h"
#include "Game/Model/Creatures/Rewards/FreeRewardModel.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/PlatformServices/GameNotifications.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/SceneFlow/CoinTypes.h"
#include "Game/Model/SceneFlow/Countdown.h"
#include "Game/Model/Scenes/Content/ContentCatalog.h"
#include "Game/Model/Scenes/Session/GameSession.h"
#include "Game/Model/Stats/ItemCollection.h"
#include "Game/Model/TapLoop/Challenge.h"
#include "Game/Model/TapLoop/ChallengeModel.h"
#include "Game/Model/TapLoop/CoinType.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"

using System::DateTime;
using System::TimeSpan;

namespace
{
corvane::String* PlannerText(const char* text)
{
    return corvane::String::New(text);
}

bool IsEmptyText(corvane::String* text)
{
    return text == nullptr || text->get_Length() == 0;
}

corvane::String* HeroName(HeroDefinition* hero)
{
    HeroRow* row = hero != nullptr ? hero->get_TableRow() : nullptr;
    return row != nullptr ? row->GetLocalizedName() : corvane::String::New("");
}

double CoinsHeld(PlayerProgress* p)
{
    return corvane::Required(corvane::Required(corvane::Required(p).get_Wallet()).get_Coins()).get_Amount();
}

// Whether the span is the largest one, the roster's answer for coins that are never earned.
bool IsNever(TimeSpan wait)
{
    return wait == TimeSpan::get_MaxValue();
}
}

void NotificationPlanner::ScheduleAll(PlayerProgress* p)
{
    if (!GameNotifications::get_Enabled())
        return;
    ScheduleEarningsFull(p);
    ScheduleEarnings(p, 24);
    ScheduleEarnings(p, 48);
    ScheduleItems(p);
    CollectionReminders::Schedule(p);
    ScheduleComeBack();
    ScheduleHeroUpgrades(p);
    ScheduleFreeReward(p);
    ScheduleChallenge(p);
    ScheduleEvent(p);
}

DateTime NotificationPlanner::ShiftIntoDaytime(DateTime d)
{
    // The result is in local time even when nothing is shifted, so callers that subtract the
    // current time from it take get_Now and not get_UtcNow.
    const DateTime local = d.ToLocalTime();
    const int32_t hour = local.get_Hour();
    if (hour > 7 && hour <= 22)
        return local;
    // 03:20 gains 5 hours and becomes 08:20.
    if (hour <= 7)
        return local.AddHours(8 - hour);
    // Only hour 23 gets here: 23:40 plus 9 hours is 08:40 the next day.
    return local.AddHours(9);
}

bool NotificationPlanner::IsDaytime(DateTime d)
{
    const int32_t hour = d.ToLocalTime().get_Hour();
    // The same window as in ShiftIntoDaytime, hours 8 to 22. The two have to change together, or a
    // shifted date could fail this test.
    return hour > 7 && hour < 23;
}

bool NotificationPlanner::TryStartCooldown(corvane::String* name, DateTime when, double minutes)
{
    KeyValueStore* store = StoreRegistry::Find(StoreRegistry::SettingsStoreName());
    if (store == nullptr || IsEmptyText(name))
        return false;
    // The name "items" is stored under "notificationCooldown_items", apart from the other
    // settings.
    corvane::String* key = corvane::String::Concat(PlannerText(kCooldownPrefix), name);
    // The store keeps UTC; both sides are compared there. Compared as a span, so that a damaged
    // date near the end of time cannot overflow the sum.
    const DateTime last = store->GetDateTime(key, DateTime::get_MinValue()).ToUniversalTime();
    // Both dates are fire dates, not the times of the calls. A name that was never stored reads as
    // the earliest date, so its first reminder passes.
    const DateTime at = when.ToUniversalTime();
    // With 120 minutes and a last date of 10:00, a reminder for 11:30 is refused and one for 12:00
    // passes. Negative minutes count as zero.
    if (last <= at && (at - last) >= TimeSpan::FromMinutes(std::max(minutes, 0.0)))
    {
        store->SetDateTime(key, when);
        return true;
    }
    // An ordinary refusal leaves the stored date alone, so repeated attempts do not lengthen the
    // wait. With 18:00 stored and 12:00 asked, 12:00 is stored, and a later request for 14:00
    // passes a cooldown of 120 minutes.
    if (last > at)
        store->SetDateTime(key, when);
    return false;
}

void NotificationPlanner::Schedule(corvane::String* body, DateTime date)
{
    GameNotifications::Schedule(Localized(kTitleKey), body, date);
}

corvane::String* NotificationPlanner::Localized(const char* key)
{
    return Localization::Get(PlannerText(key));
}

corvane::String* NotificationPlanner::LocalizedWith(const char* key, corvane::String* argument)
{
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    (*arguments)[0] = argument;
    return Localization::GetWithArgs(PlannerText(key), arguments);
}

void NotificationPlanner::ScheduleEarningsFull(PlayerProgress* p)
{
    // The cap is added as seconds. A cap of 7200 at 21:30 gives 23:30, which moves to 08:30 the
    // next day.
    const DateTime date = ShiftIntoDaytime(DateTime::get_Now().AddSeconds(Progression::GetElapsedTimeCap(p)));
    Schedule(Localized(kEarningsFullKey), date);
}

void NotificationPlanner::ScheduleEarnings(PlayerProgress* p, int32_t hours)
{
    if (hours < 1)
        return;
    const DateTime now = DateTime::get_Now();
    const DateTime date = ShiftIntoDaytime(now.AddHours(hours));
    PlayerProgress& progress = corvane::Required(p);
    // Without the flag the roster is not asked for earnings. As ScheduleAll calls this for 24 and
    // 48 hours, such a player gets the no-heroes text at both dates.
    if (!corvane::Required(progress.get_IdFlags()).Contains(kEarningHeroesFlag))
    {
        Schedule(Localized(kNoHeroesKey), date);
        return;
    }
    // Counted up to the shifted date, so the amount fits the moment the text is shown. At 23:30
    // with 24 hours the date lands on 08:30, and 33 hours of earnings are counted.
    const double coins = corvane::Required(progress.get_Heroes()).GetCoinsBetween(now, date);
    // Exactly 100 coins are enough. The negated form also stops an amount that is not a number.
    if (!(coins >= kMinimumEarnedCoins))
        return;
    CoinType& coinType = corvane::Required(CoinTypes::GetCurrent(CoinTypes::get_Table()));
    corvane::String* text =
        corvane::String::Concat(coinType.Format(true, coins), PlannerText(kCoinSeparator), coinType.GetLabel(true));
    const double cap = corvane::Required(corvane::Required(GameData::get_Instance()).tuningTable)
                           .GetValueAt(Progression::kElapsedTimeCapRow);
    // Decided on the shifted span too: with a cap of 36000 seconds, a date 24 hours away is 86400
    // seconds off and takes the capped text.
    const char* key = (date - now).get_TotalSeconds() >= cap ? kEarningsCappedKey : kEarningsKey;
    Schedule(LocalizedWith(key, text), date);
}

void NotificationPlanner::ScheduleItems(PlayerProgress* p)
{
    ItemCollection& items = corvane::Required(corvane::Required(p).get_OwnedItems());
    if (items.CountUpgradable() < kItemsMinimumCount)
        return;
    const TimeSpan wait = items.GetNextUpgradeWait();
    // The largest span must be ruled out before it is added to the current time below, since the
    // sum would leave the range of a date. A wait of exactly 60 seconds passes.
    if (IsNever(wait) || wait < TimeSpan::FromSeconds(kItemsMinimumWaitSeconds))
        return;
    const DateTime date = ShiftIntoDaytime(DateTime::get_Now() + wait);
    // Asked last because a grant stores the date; asked earlier, it could use up the two hours
    // without a notification.
    if (TryStartCooldown(PlannerText(kItemsCooldown), date, kItemsCooldownMinutes))
        Schedule(Localized(kItemsKey), date);
}

void NotificationPlanner::ScheduleComeBack()
{
    const DateTime now = DateTime::get_Now();
    // At 23:15 the third day's date moves on to 08:15 of the fourth.
    Schedule(Localized(kThreeDaysKey), ShiftIntoDaytime(now.AddDays(3)));
    Schedule(Localized(kSevenDaysKey), ShiftIntoDaytime(now.AddDays(7)));
}

void NotificationPlanner::ScheduleHeroUpgrades(PlayerProgress* p)
{
    // The calls below share this list, so their order matters: each leaves out heroes named by
    // those before it, and one hero is not announced twice in a plan.
    HeroList* notified = HeroList::New(2);
    ScheduleBestMilestone(p, notified);
    // With a base damage of 100, this call wants an offer above 200, while the three-hour call
    // below settles for one above 150.
    if (HeroDefinition* hero = ScheduleUpgradeWithin(p, 8, PlannerText(kUpgradeEightHoursKey), notified, 2.0))
        notified->Add(hero);
    // The result is not added to the list because nothing reads the list afterwards.
    ScheduleUpgradeWithin(p, 3, PlannerText(kUpgradeThreeHoursKey), notified, 1.5);
}

void NotificationPlanner::ScheduleBestMilestone(PlayerProgress* p, HeroList* notified)
{
    HeroRoster& roster = corvane::Required(corvane::Required(p).get_Heroes());
    HeroMilestone* offer = roster.GetBestMilestoneOffer();
    if (offer == nullptr)
        return;
    const double coins = CoinsHeld(p);
    // An offer the player can already pay for has no moment to wait for, and equal coins count as
    // enough.
    if (coins >= offer->costToReach)
        return;
    // Only the missing part has to be earned: a cost of 500 with 200 held asks for the time to
    // earn 300.
    const TimeSpan wait = roster.GetTimeToEarn(offer->costToReach - coins);
    if (IsNever(wait))
        return;
    const DateTime now = DateTime::get_Now();
    const DateTime date = ShiftIntoDaytime(now + wait);
    if ((date - now) < TimeSpan::FromMinutes(1.0))
        return;
    Schedule(LocalizedWith(kBestMilestoneKey, HeroName(offer->definition)), date);
    // Added only once the notification is scheduled, so after an early return the hero stays open
    // to the two upgrade calls that follow.
    notified->Add(offer->definition);
}

HeroDefinition* NotificationPlanner::ScheduleUpgradeWithin(PlayerProgress* p, int32_t hours, corvane::String* key,
                                                           HeroList* notified, double factor)
{
    PlayerProgress& progress = corvane::Required(p);
    if (!corvane::Required(progress.get_IdFlags()).Contains(kEarningHeroesFlag))
        return nullptr;
    HeroRoster& roster = corvane::Required(progress.get_Heroes());
    OfferList* offers = roster.GetMilestoneOffers();
    if (offers == nullptr || offers->get_Count() == 0)
        return nullptr;
    const DateTime now = DateTime::get_Now();
    // The shift can widen the window well past the hours asked for. At 20:00 with 3 hours the
    // limit is 23:00, which becomes 08:00, so 12 hours of earnings count.
    const DateTime limit = ShiftIntoDaytime(now.AddHours(hours));
    // Sorting has to come before the loop that fills the ready dates, because offer and date are
    // paired by index alone.
    offers->Sort([](HeroMilestone* a, HeroMilestone* b) { return HeroMilestone::CompareByCost(a, b); });
    const double coins = CoinsHeld(p);
    const double earnings = roster.GetCoinsBetween(now, limit);
    const double damage = roster.GetTotalBaseDamage();
    std::vector<std::optional<DateTime>> ready;
    for (HeroMilestone* offer : *offers)
    {
        // A missing offer is treated like one that can never be earned. It still gets a slot,
        // which keeps the indexes of both lists in step.
        const TimeSpan wait =
            offer != nullptr ? roster.GetTimeToEarn(offer->costToReach - coins) : TimeSpan::get_MaxValue();
        ready.push_back(IsNever(wait) ? std::nullopt : std::optional<DateTime>(ShiftIntoDaytime(now + wait)));
    }
    HeroMilestone* choice = ChooseUpgradeOffer(offers, ready, notified, coins, earnings, damage, factor, now);
    if (choice == nullptr)
        return nullptr;
    const int32_t index = offers->IndexOf(choice);
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    (*arguments)[0] = HeroName(choice->definition);
    // The choice comes from this same list and ChooseUpgradeOffer passes over offers without a
    // date, so the index is valid and the date is present.
    Schedule(Localization::GetWithArgs(key, arguments), *ready[static_cast<size_t>(index)]);
    return choice->definition;
}

HeroMilestone* NotificationPlanner::ChooseUpgradeOffer(OfferList* sorted,
                                                       const std::vector<std::optional<DateTime>>& ready,
                                                       HeroList* notified, double coins, double earnings, double damage,
                                                       double factor, DateTime now)
{
    HeroMilestone* choice = nullptr;
    DateTime choiceReady;
    for (int32_t i = 0; i < sorted->get_Count(); ++i)
    {
        HeroMilestone* offer = sorted->get_Item(i);
        const std::optional<DateTime>& date = ready[static_cast<size_t>(i)];
        if (offer == nullptr || !date.has_value() || (notified != nullptr && notified->Contains(offer->definition)))
            continue;
        const double cost = offer->costToReach;
        // With 100 coins held and 400 to be earned, costs from 100 to 500 qualify, both ends
        // included. Damage has to exceed the scaled damage; an equal value fails.
        if (!(coins <= cost && cost <= coins + earnings) || !(offer->damage > damage * factor))
            continue;
        if (!(*date - now > TimeSpan::FromMinutes(5.0)))
            continue;
        // The null test comes first because choiceReady means nothing until an offer is chosen.
        // The daytime shift can give a costlier offer the sooner date: 23:50 becomes 08:50, but
        // 00:05 becomes 08:05. That is 45 minutes sooner, so the later candidate wins even with
        // less damage.
        const bool better = choice == nullptr || offer->damage > choice->damage ||
                            (*date <= choiceReady && choiceReady - *date > TimeSpan::FromMinutes(15.0));
        if (better)
        {
            choice = offer;
            choiceReady = *date;
        }
    }
    return choice;
}

void NotificationPlanner::ScheduleFreeReward(PlayerProgress* p)
{
    FreeRewardModel& reward = corvane::Required(corvane::Required(p).get_FreeReward());
    if (!reward.IsUnlocked())
        return;
    const DateTime now = DateTime::get_Now();
    // A reward still 4 hours away at 20:00 falls on midnight and is announced at 08:00.
    if (reward.IsReady())
        Schedule(Localized(kFreeRewardReadyKey), now.AddMinutes(5.0));
    else
        Schedule(Localized(kFreeRewardWaitingKey), ShiftIntoDaytime(now + reward.GetRemaining()));
}

void NotificationPlanner::ScheduleChallenge(PlayerProgress* p)
{
    ChallengeModel& model = corvane::Required(corvane::Required(p).get_Challenge());
    // Has to precede the dereference of the current challenge below.
    if (!model.HasCurrent())
        return;
    Challenge& challenge = *model.get_Current();
    Countdown& timer = corvane::Required(challenge.get_Timer());
    // Five minutes before the end: a start at 12:00 with 3600 seconds gives 12:55. Moving this
    // into the daytime would add at least an hour and so pass the end.
    const DateTime date = timer.get_StartTime().AddSeconds(timer.get_Duration()).AddMinutes(-5.0);
    // With that example the call must come before 12:50, so more than ten minutes of the challenge
    // are left.
    if (!(date - DateTime::get_UtcNow() > TimeSpan::FromMinutes(5.0)))
        return;
    GameSession* session = Game::get_Session();
    corvane::String* player = session != nullptr ? session->GetDisplayName() : nullptr;
    ChallengeContent* content = challenge.GetContent();
    corvane::String* target = nullptr;
    if (content != nullptr)
        target = IsEmptyText(content->get_DisplayName()) ? content->get_Id() : content->get_DisplayName();
    // The text names both the player and the target, so it is dropped if either is missing. This
    // is settled before the cooldown is taken.
    if (IsEmptyText(player) || IsEmptyText(target))
        return;
    if (!TryStartCooldown(PlannerText(kChallengeCooldown), date, kChallengeCooldownMinutes))
        return;
    auto* arguments = corvane::Array<corvane::Object*>::New(2);
    (*arguments)[0] = player;
    (*arguments)[1] = target;
    Schedule(Localization::GetWithArgs(PlannerText(kChallengeKey), arguments), date);
}

void NotificationPlanner::ScheduleEvent(PlayerProgress*)
{
    const DateTime now = DateTime::get_Now();
    // The start comes first and the loop ends at the first notice scheduled, so the end is
    // announced only when the start is missing, has no text or has passed.
    for (GameEventNotice* notice : {GameEventNotice::Start, GameEventNotice::End})
    {
        if (notice == nullptr || IsEmptyText(notice->get_Text()) || notice->get_FireDate() <= now)
            continue;
        Schedule(notice->get_Text(), notice->get_FireDate());
        return;
    }
}

CORVANE_DEFINE_CLASS(NotificationPlanner, GameAssembly, "", "NotificationPlanner", corvane::kClassPublic,
                     CORVANE_METHOD(ScheduleAll), CORVANE_METHOD(ShiftIntoDaytime), CORVANE_METHOD(IsDaytime),
                     CORVANE_METHOD(TryStartCooldown), CORVANE_METHOD(AllowReminder),
                     CORVANE_METHOD(ScheduleEarningsFull), CORVANE_METHOD(ScheduleEarnings),
                     CORVANE_METHOD(ScheduleItems), CORVANE_METHOD(ScheduleComeBack),
                     CORVANE_METHOD(ScheduleHeroUpgrades), CORVANE_METHOD(ScheduleBestMilestone),
                     CORVANE_METHOD(ScheduleUpgradeWithin), CORVANE_METHOD(ScheduleFreeReward),
                     CORVANE_METHOD(ScheduleChallenge), CORVANE_METHOD(ScheduleEvent))

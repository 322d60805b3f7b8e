/*
 * Turns the roster's damage and coin rates into forecasts: coins for a stretch of days, the time
 * to earn an amount, and the milestones worth offering. The methods store nothing in the roster,
 * but reading a hero's stats may compute them and raise StatsChanged.
 */
#include "Game/Model/Creatures/Heroes/HeroMilestone.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/TimeSpan.h"

#include <cmath>

double HeroRoster::GetCoinsForDays(double days)
{
    // Half a day at base damage 7 gives 30240; a coin factor of 0.33 makes that 9979.2, rounded up
    // to 9980.
    const double damage = std::ceil(days * 24.0 * 3600.0 * GetTotalBaseDamage() / 10.0);
    return std::ceil(GetCoinFactor(true) * damage);
}

System::TimeSpan HeroRoster::GetTimeToEarn(double amount)
{
    const System::TimeSpan longest = System::TimeSpan::get_MaxValue();
    if (GetMaxOfflineCoins() < amount)
        return longest;
    const System::DateTime now = System::DateTime::get_UtcNow();
    const double rate = GetEarnings(now, now.AddSeconds(1.0));
    if (rate == 0.0)
        return longest;
    const double seconds = std::trunc(amount / rate);
    // The negated test also catches NaN, and it keeps the cast and the multiplication to ticks
    // within the int64 range.
    if (!(seconds < longest.get_TotalSeconds()))
        return longest;
    return System::TimeSpan::FromTicks(static_cast<int64_t>(seconds) * 10'000'000);
}

System::Collections::Generic::List<HeroMilestone*>* HeroRoster::GetMilestoneOffers()
{
    auto* offers = System::Collections::Generic::List<HeroMilestone*>::New();
    for (int32_t i = 0; i < heroList->get_Count(); ++i)
    {
        HeroState* hero = heroList->get_Item(i);
        if (hero->get_Level() <= 0)
            continue;
        if (HeroMilestone* offer = hero->GetNextMilestone())
            offers->Add(offer);
    }
    return offers;
}

HeroMilestone* HeroRoster::GetBestMilestoneOffer()
{
    HeroMilestone* best = nullptr;
    for (HeroState* hero : heroes->get_Values())
    {
        const int32_t milestone = hero->get_NextMilestoneLevel();
        // With a margin of 8, level 17 qualifies for a milestone at 25 and level 16 does not.
        if (milestone <= 0 || hero->get_Level() + HeroState::kNearMilestoneLevels < milestone)
            continue;
        HeroMilestone* offer = hero->GetNextMilestone();
        if (offer != nullptr && (best == nullptr || best->damage < offer->damage))
            best = offer;
    }
    return best;
}

/*
 * Works out a currency payout from the time passed since a timer's start and pays it into the
 * wallet. Elapsed is the base of every calculation; Accrued turns it into an amount, and the timer
 * holds a total banked earlier. Bank adds to that total, while Collect pays the total and the
 * accrued amount together and hands the left-over minutes back to the timer. Configure has to
 * supply the period and amount first, as without a period nothing accrues.
 */
#include "Game/Model/Screens/PeriodicGrant.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/GrantTimer.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Math.h"

#include <algorithm>
#include <cmath>

PeriodicGrant* PeriodicGrant::New(corvane::String* currencyKey, GrantTimer* timer)
{
    auto* grant = static_cast<PeriodicGrant*>(corvane::NewObject(corvane::ClassOf<PeriodicGrant>()));
    grant->currencyKey = currencyKey;
    grant->timer = timer;
    return grant;
}

void PeriodicGrant::Configure(int32_t periodMinutes, int32_t amount)
{
    period = periodMinutes;
    amountPerPeriod = amount;
}

System::TimeSpan PeriodicGrant::Elapsed()
{
    // The start is a stored wall-clock time: a clock moved back before it gives no time, never a
    // negative payout or a start in the future.
    const System::TimeSpan elapsed = System::DateTime::get_UtcNow().Subtract(corvane::Required(timer).get_StartTime());
    return elapsed.get_Ticks() > 0 ? elapsed : System::TimeSpan::FromTicks(0);
}

int32_t PeriodicGrant::ElapsedMinutes()
{
    // Part minutes are dropped, so 59.9 gives 59. The cap comes before the cast because converting
    // a double beyond the int32_t range is undefined.
    return static_cast<int32_t>(std::min(std::trunc(Elapsed().get_TotalMinutes()), 2147483647.0));
}

int32_t PeriodicGrant::Accrued()
{
    // A timer that has not started is given period + 1 minutes in the place where Collect gives
    // its left-over minutes: for a period of 60 that is 61, more than one whole period.
    GrantTimer& record = corvane::Required(timer);
    if (!record.get_HasStarted())
        record.TakeTotal(period + 1);
    // A zero period gives no periods and avoids a division by zero.
    const int32_t periods = period != 0 ? ElapsedMinutes() / period : 0;
    // With a period of 60, an amount of 5 and 150 minutes gone, cumulative pays 2 * 5 = 10;
    // otherwise it is a single 5 however many periods passed. The unsigned product wraps on
    // overflow, where a signed one would be undefined.
    if (cumulative)
        return static_cast<int32_t>(static_cast<uint32_t>(amountPerPeriod) * static_cast<uint32_t>(periods));
    return periods > 0 ? amountPerPeriod : 0;
}

int32_t PeriodicGrant::Available()
{
    // Accrued runs first because it may change a timer that has not started; the total is read
    // after that.
    const int32_t accrued = Accrued();
    return corvane::Required(timer).get_Total() + accrued;
}

void PeriodicGrant::Collect(double multiplier)
{
    // Both readings are taken before the timer receives the carry, so they describe the time since
    // the old start.
    const int32_t accrued = Accrued();
    const int32_t minutes = ElapsedMinutes();
    // The unfinished part of a period is kept only in cumulative mode: 150 minutes with a period
    // of 60 carry 30 over. Without a period all the minutes are carried.
    const int32_t carry = cumulative ? (period != 0 ? minutes % period : minutes) : 0;
    const int32_t taken = corvane::Required(timer).TakeTotal(carry);
    // Adding as doubles keeps the sum from overflowing an int32_t. An accrued 10, a banked 7 and a
    // multiplier of 2 pay 34.
    Grant((static_cast<double>(accrued) + static_cast<double>(taken)) * multiplier);
}

void PeriodicGrant::Bank()
{
    const int32_t accrued = Accrued();
    corvane::Required(timer).Bank(accrued, TimeInPeriod());
}

System::TimeSpan PeriodicGrant::TimeToNext()
{
    // 45 minutes into a period of 60 leave 15. The result is not clamped, so it turns negative
    // once more than a period has passed.
    return System::TimeSpan::FromMinutes(period) - Elapsed();
}

System::TimeSpan PeriodicGrant::TimeInPeriod()
{
    System::TimeSpan spent = Elapsed();
    // Without a period there are no whole periods to take away.
    if (period <= 0)
        return spent;
    // The subtraction works in ticks, so seconds survive, unlike in ElapsedMinutes. With a period
    // of 60, 150 minutes lose two whole periods and leave 30.
    const System::TimeSpan one = System::TimeSpan::FromMinutes(period);
    // Whole periods come off while more than one period is left: an exact multiple keeps a full one.
    if (spent > one)
        spent = System::TimeSpan::FromTicks(spent.get_Ticks() -
                                            (spent.get_Ticks() - 1) / one.get_Ticks() * one.get_Ticks());
    return spent;
}

void PeriodicGrant::Grant(double amount)
{
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    Wallet& wallet = corvane::Required(progress.get_Wallet());
    // A key without a currency definition falls through to the coins below, which receive the
    // amount unrounded; a defined currency gets it rounded.
    if (CurrencyDefinition* definition = CurrencyDefinition::GetByKey(currencyKey))
    {
        // The source text is created on the first grant and reused by later ones.
        static corvane::String* const source = corvane::String::New(kGrantSource);
        wallet.AddByDefinition(definition, source, System::Math::Round(amount));
        return;
    }
    corvane::Required(wallet.get_Coins()).Add(amount);
}

CORVANE_DEFINE_CLASS(PeriodicGrant, GameAssembly, "", "PeriodicGrant", corvane::kClassPublic,
                     CORVANE_FIELD(currencyKey, corvane::kFieldPrivate), CORVANE_FIELD(timer, corvane::kFieldPrivate),
                     CORVANE_FIELD(period, corvane::kFieldPrivate),
                     CORVANE_FIELD(amountPerPeriod, corvane::kFieldPrivate),
                     CORVANE_FIELD(cumulative, corvane::kFieldPrivate), CORVANE_METHOD(Configure),
                     CORVANE_METHOD(Accrued), CORVANE_METHOD(Available), CORVANE_METHOD(Collect), CORVANE_METHOD(Bank),
                     CORVANE_METHOD(Grant))

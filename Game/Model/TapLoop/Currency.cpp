/*
 * Keeps the coin balance and derives from it a tier, which is a row index in the coin type table,
 * and a rounding unit. Add and TrySpend change the amount and announce it but leave the tier
 * alone; UpdateTier raises the tier, and RefreshUnit carries it into unitTier and unit. Prices
 * therefore round to a new tier after a refresh, not at the rise itself.
 */
#include "Game/Model/TapLoop/Currency.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/SceneFlow/CoinTypes.h"
#include "Game/Model/TapLoop/CoinType.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/ManagedConversions.h"
#include "Platform/Corvane/System/Math.h"

#include <algorithm>
#include <limits>

using System::Math;

namespace
{

CoinTypeTable& Table()
{
    CoinTypeTable* table = CoinTypes::get_Table();
    if (table == nullptr)
        corvane::Raise(nullptr);
    return *table;
}
}

void CurrencyAmountHandler::Invoke(double amount)
{
    void* arguments[] = {&amount};
    MulticastDelegate::Invoke(arguments);
}

void TierChangeHandler::Invoke(TierChange change)
{
    void* arguments[] = {&change};
    MulticastDelegate::Invoke(arguments);
}

Currency* Currency::New()
{
    auto* currency = static_cast<Currency*>(corvane::NewObject(corvane::ClassOf<Currency>()));
    currency->Reinitialise();
    return currency;
}

void Currency::Reinitialise()
{
    ResetAmount();
    highestTier = 0;
    overflow = false;
}

void Currency::ResetAmount()
{
    amount = 0.0;
    tier = 0;
    observedTier = 0;
    RefreshUnit();
}

void Currency::ClearOverflow()
{
    overflow = false;
    RefreshUnit();
}

void Currency::RefreshUnit()
{
    unitTier = tier;
    unit = 1.0;
    // Tier 0 returns before the table is asked for, so a currency can be created or reset without
    // one.
    if (unitTier < 1)
        return;
    const int32_t exponent = Table().At(unitTier)->exponent;
    if (exponent >= 1)
        unit = Math::Round(Math::Pow(10.0, exponent));
}

void Currency::NotifyRefresh()
{
    // The unit is renewed first, so that listeners to Refreshed read the new one.
    RefreshUnit();
    if (Refreshed != nullptr)
        Refreshed->Invoke();
}

void Currency::Add(double x)
{
    // The negated comparison refuses NaN too; a test for x < 0.0 would let it in and spoil the
    // amount for good.
    if (!(x >= 0.0))
        return;
    amount += x;
    if (AmountAdded != nullptr)
        AmountAdded->Invoke(x);
}

bool Currency::TrySpend(double x)
{
    if (!(x <= amount))
        return false;
    amount -= x;
    if (AmountSpent != nullptr)
        AmountSpent->Invoke(x);
    return true;
}

double Currency::RoundToCoins(double x)
{
    // With unit 1000, 999 gives 0, 1500 gives 2000, and 2500 gives 2000 as well.
    if (unit > x)
        return 0.0;
    // A unit below 1, possible through set_Unit, must not become the divisor.
    const double coin = std::max(unit, 1.0);
    return coin * Math::Round(x / coin);
}

int32_t Currency::TierOf(double x)
{
    // 50000000 / 10000 is 5000, whose log10 is about 3.7, so exponent 3 is looked up.
    const double thousands = x / kTierThreshold;
    // NaN and infinity reach here from arithmetic: the script language's conversion keeps them defined.
    const int32_t exponent = thousands > 1.0 ? corvane::ConvertToInt32(Math::Log10(thousands)) : 0;
    return Table().IndexForExponent(exponent);
}

int32_t Currency::DisplayTierOf(double x)
{
    // Row 0 is used until a first tier is reached. After that no ten thousand threshold applies:
    // 5000000 looks up exponent 6 here, but exponent 2 in TierOf.
    return highestTier <= 0 ? 0 : Table().IndexForValue(x);
}

void Currency::UpdateHighestTier()
{
    // This raises observedTier, not highestTier: it keeps a peak that a later spend may undercut,
    // until UpdateTier takes it up.
    observedTier = std::max(observedTier, TierOf(amount));
}

bool Currency::UpdateTier()
{
    const int32_t reached = std::max(TierOf(amount), observedTier);
    if (reached <= tier)
        return false;
    // A jump over several tiers is one event, such as {1, 3}. Both tier fields are set before it
    // is raised, so listeners read the new values.
    const TierChange change{tier, reached};
    tier = reached;
    highestTier = std::max(highestTier, reached);
    if (TierRaised != nullptr)
        TierRaised->Invoke(change);
    return true;
}

void Currency::Validate()
{
    if (amount < 0.0)
    {
        amount = 0.0;
        overflow = false;
    }
    else
    {
        // Infinity passes this test as well as the largest double.
        overflow = amount >= std::numeric_limits<double>::max();
        if (overflow)
        {
            amount = 0.0;
            tier = 0;
            observedTier = 0;
            RefreshUnit();
        }
    }
    // Clamping tier first means highestTier ends neither negative nor below tier. The observed
    // peak is then dropped, and the loaded unit gives way to one computed from tier.
    tier = std::max(tier, 0);
    highestTier = std::max(highestTier, tier);
    observedTier = 0;
    RefreshUnit();
}

void Currency::Add(corvane::Object*, double x)
{
    Add(x);
}

bool Currency::TrySpend(corvane::String*, corvane::String*, double x)
{
    return TrySpend(x);
}

KestrumEngine::Object* Currency::get_Icon()
{
    // At clamps the index, so a unitTier beyond the table gives the last type's icon.
    return Table().At(unitTier)->icon;
}

CORVANE_DEFINE_VALUE_TYPE(TierChange, 8, GameAssembly, "", "TierChange", corvane::kClassPublic,
                          CORVANE_FIELD(oldTier, corvane::kFieldPublic), CORVANE_FIELD(newTier, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(CurrencyAmountHandler, GameAssembly, "", "CurrencyAmountHandler",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(double)>("Invoke"))
CORVANE_DEFINE_CLASS(TierChangeHandler, GameAssembly, "", "TierChangeHandler",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(TierChange)>("Invoke"))
CORVANE_DEFINE_CLASS(Currency, GameAssembly, "", "Currency", corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(amount, corvane::kFieldPrivate), CORVANE_FIELD(tier, corvane::kFieldPrivate),
                     CORVANE_FIELD(highestTier, corvane::kFieldPrivate),
                     CORVANE_FIELD(observedTier, corvane::kFieldPrivate),
                     CORVANE_FIELD(overflow, corvane::kFieldPrivate), CORVANE_FIELD(unitTier, corvane::kFieldPrivate),
                     CORVANE_FIELD(unit, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(AmountAdded, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(AmountSpent, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(Refreshed, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(TierRaised, corvane::kFieldPublic), CORVANE_METHOD(get_Amount),
                     CORVANE_METHOD(CanAfford), CORVANE_METHOD(RoundToCoins), CORVANE_METHOD(TierOf),
                     CORVANE_METHOD(DisplayTierOf), CORVANE_METHOD(UpdateTier), CORVANE_METHOD(Validate))

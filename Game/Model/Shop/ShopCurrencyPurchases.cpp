// The offers of the shop paid in the shop currency: currency offers and time warps.

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/CurrencyAmount.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Scenes/Progress/ClaimCounters.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Shop/ShopOffers.h"
#include "Game/Model/Shop/ShopRows.h"
#include "Game/Model/TapLoop/Currency.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/EnumServices.h"
#include "Platform/Corvane/System/Math.h"

#include <algorithm>
#include <string>

namespace
{
// The shop currency every one of these offers is priced in.
constexpr int32_t kShopCurrency = 0;
constexpr char kOfferReason[] = "shop offer ";
constexpr char kReasonSeparator[] = " x";
constexpr char kWarpReason[] = "time warp ";
constexpr char kWarpPlace[] = "shop";
constexpr char kDiscountFormat[] = "{0}%";

// Callers may pass no callback; the result is then dropped.
void Answer(WalletDone* done, bool result)
{
    if (done != nullptr)
        done->Invoke(result);
}

// The method is given by name, so the compiler does not check that Owner has it. Target and method
// must fit a WalletDone, which passes one bool.
template<class Owner>
WalletDone* WalletDoneCalling(Owner* target, const char* method)
{
    return static_cast<WalletDone*>(EventSubscription::HandlerOf(corvane::ClassOf<WalletDone>(), target, method, 1));
}

corvane::String* ShopString(const std::string& text)
{
    return corvane::String::New(text.c_str());
}

corvane::String* DecimalText(int32_t value)
{
    return ShopString(std::to_string(value));
}

// Looked up on each call, so a reward goes to the wallet of the progress current when the payment
// is answered. Callable only while the game has a progress.
Wallet* PlayerWallet()
{
    return Game::get_Progress()->get_Wallet();
}

// Pays the price through the wallet (its shortfall path included) and then answers; a price of 0
// or less answers true at once without touching the wallet.
void PayThen(int32_t price, corvane::String* reasonA, corvane::String* reasonB, WalletDone* then)
{
    if (price > 0)
        PlayerWallet()->TrySpend(CurrencyAmount::New(kShopCurrency, price), reasonA, reasonB, then);
    else
        Answer(then, true);
}
}

// A currency offer waiting for its payment.
class PendingOfferPurchase : public corvane::Object
{
    CORVANE_CLASS(PendingOfferPurchase, corvane::Object)

    void OnPaid(bool paid)
    {
        // The reward is added before the callback runs, so the callback can already read the new
        // balance. A declined payment adds nothing and passes false on.
        if (paid)
            PlayerWallet()->Add(offer->Def->GetRewardAmount(), reason);
        Answer(callback, paid);
    }

    CurrencyOffer* offer = nullptr;
    // The same text the payment gave as its first reason, used again for the reward.
    corvane::String* reason = nullptr;
    WalletDone* callback = nullptr;
};

// A time warp waiting for its payment, with its purchase counter and the coins fixed at the start.
class PendingWarpPurchase : public corvane::Object
{
    CORVANE_CLASS(PendingWarpPurchase, corvane::Object)

    void OnPaid(bool paid)
    {
        // Coins and both counters are updated before the event and the callback, so listeners see
        // the finished purchase. A declined payment leaves the counter alone and so uses up no
        // claim.
        if (paid)
        {
            PlayerProgress* progress = Game::get_Progress();
            progress->get_Wallet()->get_Coins()->Add(corvane::String::New(kWarpReason), coins);
            progress->get_KeyedCounts()->Increment(TimeWarpDef::kBoughtCounter);
            counter->Increment();
            if (TimeWarpDef::Purchased != nullptr)
                TimeWarpDef::Purchased->Invoke(warp);
        }
        Answer(callback, paid);
    }

    TimeWarpDef* warp = nullptr;
    ClaimCounter* counter = nullptr;
    double coins = 0.0;
    WalletDone* callback = nullptr;
};

corvane::String* CurrencyOffer::GetTitle()
{
    return Def->GetTitle();
}

corvane::String* CurrencyOffer::GetDiscountText()
{
    // A multiplier of 1.25 gives 0.25 * 100 = 25, shown as "25%"; an offer without a discount
    // shows "0%". Rounding comes before the cast because the cast cuts off decimals: 24.999998
    // would become 24.
    const int32_t percent =
        Discounted ? static_cast<int32_t>(System::Math::Round(static_cast<float>(Multiplier - 1.0) * 100.0f)) : 0;
    auto* arguments = corvane::Array<corvane::Object*>::New(1);
    (*arguments)[0] = DecimalText(percent);
    return corvane::String::Format(corvane::String::New(kDiscountFormat), arguments);
}

corvane::String* CurrencyOffer::GetPriceText()
{
    return DecimalText(Price);
}

CurrencyAmount* CurrencyOffer::GetPriceAmount()
{
    return CurrencyAmount::New(kShopCurrency, Price);
}

bool CurrencyOffer::CanAfford()
{
    // Only a query: Buy does not ask it first, but leaves a shortfall to the wallet.
    return PlayerWallet()->CanAfford(GetPriceAmount());
}

void CurrencyOffer::Buy(WalletDone* callback)
{
    corvane::String* kindName = System::EnumServices::ToString(corvane::ClassOf<CurrencyKind>(), Def->Kind);
    // The payment carries two reasons, one with the amount and one without. For a kind named K and
    // an amount of 50 they are "shop offer K x50" and "shop offer K".
    const std::string reasonB = kOfferReason + kindName->ToUtf8();
    auto* pending = static_cast<PendingOfferPurchase*>(corvane::NewObject(corvane::ClassOf<PendingOfferPurchase>()));
    pending->offer = this;
    pending->reason = ShopString(reasonB + kReasonSeparator + std::to_string(Def->Amount));
    pending->callback = callback;
    // Must come after the fields are set: at a price of 0 or less, OnPaid runs inside this call.
    PayThen(Price, pending->reason, ShopString(reasonB), WalletDoneCalling(pending, "OnPaid"));
}

void TimeWarpPurchased::Invoke(TimeWarpDef* warp)
{
    // An object is passed as its own pointer, not by the address of the variable as the bool of
    // FirstTimeWarpFreeHandler is.
    void* arguments[] = {warp};
    MulticastDelegate::Invoke(arguments);
}

corvane::String* TimeWarpDef::GetPriceText()
{
    return DecimalText(GetPrice());
}

CurrencyAmount* TimeWarpDef::GetPriceAmount()
{
    return CurrencyAmount::New(kShopCurrency, GetPrice());
}

bool TimeWarpDef::CanAfford()
{
    return PlayerWallet()->CanAfford(GetPriceAmount());
}

bool TimeWarpDef::IsAvailable()
{
    // Reads the same counter, found by the row's Id, that Buy tests and a paid purchase
    // increments.
    return Game::get_Progress()->get_ClaimCounters()->Get(Id)->get_CanClaim();
}

void TimeWarpDef::Buy(WalletDone* callback, double minimumCoins)
{
    ClaimCounter* counter = Game::get_Progress()->get_ClaimCounters()->Get(Id);
    // The caller can raise the yield but not lower it: a coin value of 800 with a minimum of
    // 1000.4 gives 1000, and with a minimum of 300 it stays 800.
    const double coins = std::max(GetCoinValue(), System::Math::Round(minimumCoins));
    // Refused before any payment is taken. The negated comparison also catches a NaN, which coins
    // <= 0.0 would let through.
    if (!(coins > 0.0) || !counter->get_CanClaim())
    {
        Answer(callback, false);
        return;
    }
    auto* pending = static_cast<PendingWarpPurchase*>(corvane::NewObject(corvane::ClassOf<PendingWarpPurchase>()));
    pending->warp = this;
    pending->counter = counter;
    pending->coins = coins;
    pending->callback = callback;
    // A free warp goes the same way with price 0, so OnPaid still grants the coins and counts the
    // claim. For 7 days the first reason reads "time warp 7".
    PayThen(IsFree ? 0 : Price, ShopString(kWarpReason + std::to_string(Days)), corvane::String::New(kWarpPlace),
            WalletDoneCalling(pending, "OnPaid"));
}

// Both Buy methods name OnPaid as text, so renaming it means changing those strings along with the
// entries here.
CORVANE_DEFINE_CLASS(PendingOfferPurchase, GameAssembly, "", "PendingOfferPurchase", corvane::kClassNotPublic,
                     CORVANE_FIELD(offer, corvane::kFieldPrivate), CORVANE_FIELD(reason, corvane::kFieldPrivate),
                     CORVANE_FIELD(callback, corvane::kFieldPrivate), CORVANE_METHOD(OnPaid))
CORVANE_DEFINE_CLASS(PendingWarpPurchase, GameAssembly, "", "PendingWarpPurchase", corvane::kClassNotPublic,
                     CORVANE_FIELD(warp, corvane::kFieldPrivate), CORVANE_FIELD(counter, corvane::kFieldPrivate),
                     CORVANE_FIELD(coins, corvane::kFieldPrivate), CORVANE_FIELD(callback, corvane::kFieldPrivate),
                     CORVANE_METHOD(OnPaid))
CORVANE_DEFINE_CLASS(TimeWarpPurchased, GameAssembly, "", "TimeWarpPurchased",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(TimeWarpDef*)>("Invoke"))

/*
 * Builds shop offers, formats their price and bonus for display and pays for them. Buy settles
 * free offers and the case without a wallet itself and passes any other purchase, with its
 * callback, on to the wallet.
 */
#include "Game/Model/Screens/ShopOffer.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/CurrencyAmount.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Math.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Rendering/Sprite.h"

#include <string>

ShopOffer* ShopOffer::New(corvane::String* name, KestrumEngine::Sprite* icon, int32_t price, int32_t currencyKind,
                          double bonusFactor)
{
    auto* offer = static_cast<ShopOffer*>(corvane::NewObject(corvane::ClassOf<ShopOffer>()));
    offer->name = name;
    offer->icon = icon;
    offer->price = price;
    offer->currencyKind = currencyKind;
    offer->bonusFactor = bonusFactor;
    return offer;
}

corvane::String* ShopOffer::GetPriceText()
{
    return corvane::String::New(std::to_string(price).c_str());
}

corvane::String* ShopOffer::GetBonusText()
{
    // Rounding comes before the cast because the cast only cuts off the fraction: a factor of 1.15
    // gives slightly less than 15 in floating point and would show as 14. A factor of 1.25 gives
    // "+25%".
    const double percent = get_HasBonus() ? System::Math::Round((bonusFactor - 1.0) * 100.0) : 0.0;
    const std::string digits = std::to_string(static_cast<long long>(percent));
    return corvane::String::Format(corvane::String::New(kBonusFormat), corvane::String::New(digits.c_str()));
}

void ShopOffer::Buy(WalletDone* callback)
{
    // Comes before the wallet lookup, so a free offer succeeds even while no game runs. A negative
    // price counts as free and never reaches the wallet.
    if (price <= 0)
    {
        if (callback != nullptr)
            callback->Invoke(true);
        return;
    }
    PlayerProgress* progress = Game::progress;
    Wallet* wallet = progress != nullptr ? progress->get_Wallet() : nullptr;
    if (wallet == nullptr)
    {
        KestrumEngine::Debug::LogError(corvane::String::New(kNoWalletMessage));
        if (callback != nullptr)
            callback->Invoke(false);
        return;
    }
    // From here the answer is the wallet's to give; this method must not invoke the callback as
    // well, or the caller could hear twice.
    wallet->TrySpend(CurrencyAmount::New(currencyKind, static_cast<double>(price)), corvane::String::New(kSpendContext),
                     name, callback);
}

CORVANE_DEFINE_CLASS(ShopOffer, GameAssembly, "", "ShopOffer", corvane::kClassPublic,
                     CORVANE_FIELD(name, corvane::kFieldPublic), CORVANE_FIELD(icon, corvane::kFieldPublic),
                     CORVANE_FIELD(price, corvane::kFieldPublic), CORVANE_FIELD(currencyKind, corvane::kFieldPublic),
                     CORVANE_FIELD(bonusFactor, corvane::kFieldPublic), CORVANE_METHOD(Buy))

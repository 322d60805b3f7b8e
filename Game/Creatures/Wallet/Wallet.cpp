/*
 * Builds a wallet over the balances model the caller supplies, with a coins currency the wallet
 * makes itself.
 */
#include "Game/Creatures/Wallet/Wallet.h"

#include "Game/GameAssembly.h"
#include "Game/Scenes/Progress/CurrencyBalances.h"
#include "Game/TapLoop/Currency.h"

Wallet* Wallet::New(KeyValueStore* store, CurrencyBalances* currencyBalances, bool passive)
{
    auto* wallet = static_cast<Wallet*>(corvane::NewObject(corvane::ClassOf<Wallet>()));
    // Set before the base construction, so that an Initialise run from there finds it.
    wallet->balances = currencyBalances;
    wallet->Construct(store, passive);
    // Made only once Construct has returned, so code run from the base construction still finds
    // coins null.
    wallet->coins = Currency::New();
    return wallet;
}

CORVANE_DEFINE_CLASS(Wallet, GameAssembly, "", "Wallet", corvane::kClassPublic,
                     CORVANE_FIELD(balances, corvane::kFieldPrivate), CORVANE_FIELD(coins, corvane::kFieldPrivate),
                     CORVANE_METHOD(get_Balances))

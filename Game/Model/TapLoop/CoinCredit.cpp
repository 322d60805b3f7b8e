/*
 * Adds won coins to the wallet of the running game and marks it dirty; Credit does not raise
 * Credited itself.
 */
#include "Game/Model/TapLoop/CoinCredit.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/TapLoop/Currency.h"

void CoinsCreditedHandler::Invoke(double amount)
{
    void* arguments[] = {&amount};
    MulticastDelegate::Invoke(arguments);
}

void CoinCredit::Credit(double amount)
{
    Wallet* wallet = Game::get_Progress()->get_Wallet();
    // Currency::Add ignores a negative or NaN amount, but the wallet is marked dirty all the same.
    wallet->get_Coins()->Add(amount);
    wallet->MarkDirty(kStoreDelaySeconds);
}

CORVANE_DEFINE_CLASS(CoinsCreditedHandler, GameAssembly, "", "CoinsCreditedHandler",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(double)>("Invoke"))

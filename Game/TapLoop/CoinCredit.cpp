/*
 * Adds coins to the wallet in the player's progress and marks that wallet dirty, passing
 * kStoreDelaySeconds. Credit does not raise the credited event itself, so a caller that wants
 * listeners told must invoke the handler afterwards.
 */
#include "Game/TapLoop/CoinCredit.h"

#include "Game/Creatures/Progress/Game.h"
#include "Game/Creatures/Progress/PlayerProgress.h"
#include "Game/Creatures/Wallet/Wallet.h"
#include "Game/GameAssembly.h"
#include "Game/TapLoop/Currency.h"

void CoinsCreditedHandler::Invoke()
{
    MulticastDelegate::Invoke(nullptr);
}

void CoinCredit::Credit(double amount)
{
    Wallet* wallet = Game::get_Progress()->get_Wallet();
    wallet->get_Coins()->Add(amount);
    wallet->MarkDirty(kStoreDelaySeconds);
}

CORVANE_DEFINE_CLASS(CoinsCreditedHandler, GameAssembly, "", "CoinsCreditedHandler",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void()>("Invoke"))

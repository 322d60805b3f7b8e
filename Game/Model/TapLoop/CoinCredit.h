#pragma once

#include "Platform/Corvane/System/Delegate.h"

// Takes the coins credited: a large credit is raised again with 0 for each chime that follows it.
class CoinsCreditedHandler : public System::MulticastDelegate
{
    CORVANE_CLASS(CoinsCreditedHandler, System::MulticastDelegate)
    void Invoke(double amount);
};

// Credits coins the player has won to the wallet of the running game.
struct CoinCredit
{
    // Adds the coins to the wallet and writes it into its store at once, so that any save of the
    // store (the one made when the game goes away included) holds them; the store itself is saved
    // within the delay.
    static void Credit(double amount);

    static constexpr float kStoreDelaySeconds = 5.0f;
    // Raised by the rewards shown as they credit coins, once the wallet holds them.
    static inline CoinsCreditedHandler* Credited = nullptr;
};

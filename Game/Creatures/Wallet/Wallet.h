#pragma once

#include "Game/Creatures/Progress/FeatureModel.h"

class CurrencyBalances;
class Currency;

// The player's wallet: the coins and the accounts of the other currencies, whose balances live in
// the currency balances model it is given. Keeps nothing in its store yet.
class Wallet : public FeatureModel
{
    CORVANE_CLASS(Wallet, FeatureModel)

    static Wallet* New(KeyValueStore* store, CurrencyBalances* balances, bool passive);

    void Write() override {}
    void Load() override {}
    void Delete() override {}

    CurrencyBalances* get_Balances() { return balances; }
    Currency* get_Coins() { return coins; }
    void set_Coins(Currency* value) { coins = value; }

    CurrencyBalances* balances = nullptr;
    Currency* coins = nullptr;
};

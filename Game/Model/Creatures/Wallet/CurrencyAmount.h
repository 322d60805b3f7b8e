#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

namespace corvane
{
class String;
}

// A price or a reward: an amount of one currency kind.
class CurrencyAmount : public corvane::Object
{
    CORVANE_CLASS(CurrencyAmount, corvane::Object)

    static CurrencyAmount* New() { return New(0, 0.0); }
    static CurrencyAmount* New(int32_t kind, double amount);
    // "<kind name>: <amount>".
    corvane::String* ToString();

    int32_t kind = 0;
    double amount = 0.0;
};

// The currency kinds: 5 is the coins, the others are the accounts (0 is bought in the store); the
// account names are their currency id texts.
enum class CurrencyKind : int32_t
{
    EffectBurn = 0,
    EffectFreeze = 1,
    EffectSpark = 2,
    EffectGlow = 3,
    EffectMist = 4,
    Coins = 5,
    EffectShock = 6,
};
CORVANE_DECLARE_ENUM(CurrencyKind)

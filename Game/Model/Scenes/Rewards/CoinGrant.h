#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

// What a grant of the reward data pays. Kind 0, coins: a fixed amount, or, with a stage divisor,
// the coins of the stage the grant's stage number divided by it names. Kind 1, a currency: count
// of the currency whose definition key it names.
class CoinGrantRecord : public corvane::Object
{
    CORVANE_CLASS(CoinGrantRecord, corvane::Object)
    double fixedAmount = 0.0;
    int32_t stageDivisor = 0;
    int32_t kind = 0;
    int32_t count = 0;
    corvane::String* definitionKey = nullptr;

    static constexpr int32_t kCoins = 0;
    static constexpr int32_t kCurrency = 1;
};

// One grant of the reward system: its record, the stage it is given at and its multiplier.
class CoinGrant : public corvane::Object
{
    CORVANE_CLASS(CoinGrant, corvane::Object)
    CoinGrantRecord* record = nullptr;
    int32_t stageNumber = 0;
    float multiplier = 1.0f;
};

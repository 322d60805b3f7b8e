#pragma once

#include "Game/Creatures/Wallet/ICurrency.h"

class CurrencyBalances;
class CurrencyDefinition;

// A secondary currency held by the wallet: its balance lives in the currency balances model under
// its definition's id. Without a definition it holds nothing and takes nothing.
class CurrencyAccount : public ICurrency
{
    CORVANE_CLASS(CurrencyAccount, ICurrency)

    // The definition is the one named by the id text.
    static CurrencyAccount* New(CurrencyBalances* balances, int32_t kind, corvane::String* idText);

    double get_Balance() override;
    // A positive amount is added, rounded half to even.
    void Add(corvane::Object* reason, double amount) override;
    // The amount rounded half to even, when the balance covers it; 0 always succeeds, a negative
    // or not-a-number amount never does.
    bool TrySpend(corvane::String* context1, corvane::String* context2, double amount) override;
    KestrumEngine::Object* get_Icon() override;
    int32_t get_Kind() override { return kind; }
    corvane::Object* get_Definition() override;
    CurrencyDefinition* GetCurrencyDefinition() { return definition; }

    CurrencyBalances* balances = nullptr;
    int32_t kind = 0;
    CurrencyDefinition* definition = nullptr;
};

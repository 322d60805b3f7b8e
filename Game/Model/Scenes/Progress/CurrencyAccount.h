#pragma once

#include "Game/Model/Creatures/Wallet/ICurrency.h"

class CurrencyAddedHandler;
class CurrencyBalances;
class CurrencyDefinition;
class CurrencySpentHandler;
namespace System
{
class Action;
}

// A secondary currency held by the wallet: its balance lives in the currency balances model under
// its definition's id. Without a definition it holds nothing and takes nothing. Every add and
// spend made through an account is announced with the balance before and after it, after the
// balances model's own announcement.
class CurrencyAccount : public ICurrency
{
    CORVANE_CLASS(CurrencyAccount, ICurrency)

    // The definition is the one named by the id text.
    static CurrencyAccount* New(CurrencyBalances* balances, int32_t kind, corvane::String* idText);

    double get_Balance() override;
    // A positive amount is added, rounded half to even, and Added raised; an account of kind 1
    // then raises CurrencyKind1Granted too (every grant of the first currency comes through here).
    void Add(corvane::Object* reason, double amount) override;
    // The amount rounded half to even, when the balance covers it; 0 always succeeds, a negative
    // or not-a-number amount never does. Spent is raised for every spend that succeeds.
    bool TrySpend(corvane::String* context1, corvane::String* context2, double amount) override;
    // Against the balance as it is, the amount not rounded.
    bool CanAfford(double amount) { return amount <= get_Balance(); }
    KestrumEngine::Object* get_Icon() override;
    int32_t get_Kind() override { return kind; }
    corvane::Object* get_Definition() override;
    CurrencyDefinition* GetCurrencyDefinition() { return definition; }

    static inline CurrencyAddedHandler* Added = nullptr;
    static inline CurrencySpentHandler* Spent = nullptr;
    static inline System::Action* CurrencyKind1Granted = nullptr;
    static constexpr int32_t kGrantAnnouncedKind = 1;

    CurrencyBalances* balances = nullptr;
    int32_t kind = 0;
    CurrencyDefinition* definition = nullptr;
};

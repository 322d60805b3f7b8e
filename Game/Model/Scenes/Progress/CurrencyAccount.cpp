/*
 * Gives one currency the wallet's interface while the amounts themselves stay in the shared
 * balances model. Add and TrySpend first change the balances and then read the new balance back to
 * build the event they raise. The events are static, so a subscriber hears of all accounts and
 * tells them apart by the account in the event.
 */
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Model/Scenes/Progress/CurrencyAccountEvents.h"
#include "Game/Model/Scenes/Progress/CurrencyBalances.h"
#include "Platform/Corvane/System/Action.h"

CurrencyAccount* CurrencyAccount::New(CurrencyBalances* balances, int32_t kind, corvane::String* idText)
{
    auto* account = static_cast<CurrencyAccount*>(corvane::NewObject(corvane::ClassOf<CurrencyAccount>()));
    account->balances = balances;
    account->kind = kind;
    // Looked up once; the account keeps this definition for good.
    account->definition = CurrencyDefinition::GetByKey(idText);
    return account;
}

double CurrencyAccount::get_Balance()
{
    return balances != nullptr ? balances->GetBalance(definition) : 0.0;
}

void CurrencyAccount::Add(corvane::Object* reason, double amount)
{
    // Written as a negated comparison so that a not-a-number amount is turned away along with zero
    // and negative ones.
    if (balances == nullptr || !(amount > 0.0))
        return;
    balances->Add(definition, amount);
    if (Added != nullptr)
    {
        // Read after the add; the balance before is worked out from it: 15 after adding 5 gives
        // 10.
        const double balance = get_Balance();
        Added->Invoke(CurrencyAddedEvent::New(this, amount, reason, balance - amount, balance));
    }
    // Stands outside the check above, so it is raised even when nobody listens to Added.
    if (kind == kGrantAnnouncedKind)
        if (System::Action* granted = CurrencyKind1Granted)
            granted->Invoke();
}

bool CurrencyAccount::TrySpend(corvane::String* context1, corvane::String* context2, double amount)
{
    // A negative or not-a-number amount spends nothing: it is no success to announce.
    if (!(amount >= 0.0))
        return false;
    // An amount of 0 skips the balances altogether, so it succeeds and is announced even without a
    // balances model.
    if (amount > 0.0 && (balances == nullptr || !balances->TrySpend(definition, amount)))
        return false;
    if (Spent != nullptr)
    {
        // The spend is already taken off here, so the balance before it is the sum: 6 left after
        // spending 4 gives 10.
        const double balance = get_Balance();
        Spent->Invoke(CurrencySpentEvent::New(this, amount, context1, context2, balance + amount, balance));
    }
    return true;
}

KestrumEngine::Object* CurrencyAccount::get_Icon()
{
    return definition != nullptr ? definition->Icon : nullptr;
}

corvane::Object* CurrencyAccount::get_Definition()
{
    return definition;
}

CORVANE_DEFINE_CLASS(CurrencyAccount, GameAssembly, "", "CurrencyAccount", corvane::kClassPublic,
                     CORVANE_FIELD(balances, corvane::kFieldPrivate), CORVANE_FIELD(kind, corvane::kFieldPrivate),
                     CORVANE_FIELD(definition, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(Added, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(Spent, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(CurrencyKind1Granted, corvane::kFieldPublic), CORVANE_METHOD(CanAfford),
                     CORVANE_METHOD(GetCurrencyDefinition))

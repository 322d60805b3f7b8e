/*
 * Gives one currency the wallet's add and spend operations without holding an amount itself. The
 * definition found at construction supplies the id, and reads and writes go through the shared
 * CurrencyBalances under that id. Accounts made over the same balances and definition therefore
 * see the same amount.
 */
#include "Game/Scenes/Progress/CurrencyAccount.h"

#include "Game/GameAssembly.h"
#include "Game/Scenes/Currencies/CurrencyDefinition.h"
#include "Game/Scenes/Progress/CurrencyBalances.h"
#include "Platform/Corvane/System/Math.h"

CurrencyAccount* CurrencyAccount::New(CurrencyBalances* balances, int32_t kind, corvane::String* idText)
{
    auto* account = static_cast<CurrencyAccount*>(corvane::NewObject(corvane::ClassOf<CurrencyAccount>()));
    account->balances = balances;
    account->kind = kind;
    account->definition = CurrencyDefinition::GetByKey(idText);
    return account;
}

double CurrencyAccount::get_Balance()
{
    return definition != nullptr && balances != nullptr ? balances->Get(static_cast<int32_t>(definition->currencyId))
                                                        : 0.0;
}

void CurrencyAccount::Add(corvane::Object*, double amount)
{
    // Written as a negated comparison so that not-a-number is refused together with 0 and negative
    // amounts.
    if (balances == nullptr || !(amount > 0.0))
        return;
    balances->Add(definition, amount);
}

bool CurrencyAccount::TrySpend(corvane::String*, corvane::String*, double amount)
{
    // A negative or not-a-number amount would raise the balance: it is refused.
    if (!(amount >= 0.0))
        return false;
    if (amount == 0.0)
        return true;
    // Rounding comes before the balance check, so the check and the deduction use the same figure:
    // with a balance of 3, 2.5 becomes 2 and leaves 1, while 3.5 becomes 4 and is refused.
    const double spent = System::Math::Round(amount);
    const double balance = get_Balance();
    if (definition == nullptr || balances == nullptr || spent > balance)
        return false;
    balances->Set(static_cast<int32_t>(definition->currencyId), System::Math::Round(balance - spent));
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
                     CORVANE_FIELD(definition, corvane::kFieldPrivate), CORVANE_METHOD(GetCurrencyDefinition))

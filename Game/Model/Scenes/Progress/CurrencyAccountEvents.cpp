/*
 * Builds the records of adds and spends made through a currency account and passes them to the
 * subscribed handlers. The account fills a record completely in New and then hands it to Invoke.
 * The records only carry values: nothing here works out or checks a balance.
 */
#include "Game/Model/Scenes/Progress/CurrencyAccountEvents.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"

// The two balances are neighbouring doubles, so the compiler does not notice when they are
// swapped: the one before the add comes first.
CurrencyAddedEvent* CurrencyAddedEvent::New(CurrencyAccount* account, double amount, corvane::Object* source,
                                            double previousBalance, double newBalance)
{
    auto* added = static_cast<CurrencyAddedEvent*>(corvane::NewObject(corvane::ClassOf<CurrencyAddedEvent>()));
    added->account = account;
    added->amount = amount;
    added->source = source;
    added->previousBalance = previousBalance;
    added->newBalance = newBalance;
    return added;
}

// Purpose and context have the same type, so their order matters as well;
// CurrencyAccount::TrySpend passes its first context as the purpose and its second as the context.
CurrencySpentEvent* CurrencySpentEvent::New(CurrencyAccount* account, double amount, corvane::Object* purpose,
                                            corvane::Object* context, double previousBalance, double newBalance)
{
    auto* spent = static_cast<CurrencySpentEvent*>(corvane::NewObject(corvane::ClassOf<CurrencySpentEvent>()));
    spent->account = account;
    spent->amount = amount;
    spent->purpose = purpose;
    spent->context = context;
    spent->previousBalance = previousBalance;
    spent->newBalance = newBalance;
    return spent;
}

void CurrencyAddedHandler::Invoke(CurrencyAddedEvent* added)
{
    // The base class takes the arguments as an untyped array, so its one slot has to agree with
    // the one parameter in the signature registered below. The typed Invoke keeps callers from
    // passing anything else.
    void* arguments[] = {added};
    MulticastDelegate::Invoke(arguments);
}

// Works as the add handler does, with its own type so that a subscriber to spends cannot be
// connected as one to adds.
void CurrencySpentHandler::Invoke(CurrencySpentEvent* spent)
{
    void* arguments[] = {spent};
    MulticastDelegate::Invoke(arguments);
}

// The fields are listed by name, so a field added to a record in the header needs its entry here
// too. The two handlers register only the signature of Invoke, which has to stay in step with
// their typed Invoke above.
CORVANE_DEFINE_CLASS(CurrencyAddedEvent, GameAssembly, "", "CurrencyAddedEvent", corvane::kClassPublic,
                     CORVANE_FIELD(account, corvane::kFieldPublic), CORVANE_FIELD(amount, corvane::kFieldPublic),
                     CORVANE_FIELD(source, corvane::kFieldPublic),
                     CORVANE_FIELD(previousBalance, corvane::kFieldPublic),
                     CORVANE_FIELD(newBalance, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(CurrencySpentEvent, GameAssembly, "", "CurrencySpentEvent", corvane::kClassPublic,
                     CORVANE_FIELD(account, corvane::kFieldPublic), CORVANE_FIELD(amount, corvane::kFieldPublic),
                     CORVANE_FIELD(purpose, corvane::kFieldPublic), CORVANE_FIELD(context, corvane::kFieldPublic),
                     CORVANE_FIELD(previousBalance, corvane::kFieldPublic),
                     CORVANE_FIELD(newBalance, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(CurrencyAddedHandler, GameAssembly, "", "CurrencyAddedHandler",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(CurrencyAddedEvent*)>("Invoke"))
CORVANE_DEFINE_CLASS(CurrencySpentHandler, GameAssembly, "", "CurrencySpentHandler",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(CurrencySpentEvent*)>("Invoke"))

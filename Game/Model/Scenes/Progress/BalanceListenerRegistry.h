#pragma once

#include "Game/Model/Scenes/Currencies/CurrencyTables.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericDictionary.h"

#include <cstdint>

// What may hold back the spending of one currency and hears of every spend of it.
class IBalanceListener : public corvane::Object
{
    CORVANE_CLASS(IBalanceListener, corvane::Object)

    virtual int32_t get_CurrencyId() = 0;
    virtual bool IsSpendAllowed() = 0;
    virtual void OnSpent(double amount) = 0;
};

// At most one listener per currency: the first one registered for a currency is kept.
class BalanceListenerRegistry : public corvane::Object
{
    CORVANE_CLASS(BalanceListenerRegistry, corvane::Object)

    using Listeners = System::Collections::Generic::Dictionary<CurrencyId, IBalanceListener*>;

    static BalanceListenerRegistry* New();
    // A second listener for a currency is refused with a warning; a null one raises the
    // null-reference exception.
    void Register(IBalanceListener* listener);
    // True when no listener holds the currency back.
    bool IsAllowed(int32_t id);
    // Tells the currency's listener of a positive spend.
    void NotifySpent(int32_t id, double amount);

    static constexpr char kSecondListenerBefore[] = "The currency ";
    static constexpr char kSecondListenerAfter[] = " already has a balance listener; the new one is not registered";

    Listeners* listeners = nullptr;
};

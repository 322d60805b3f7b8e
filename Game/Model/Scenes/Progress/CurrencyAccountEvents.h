#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"

class CurrencyAccount;

// One add made through a currency account, with the balance before and after it.
class CurrencyAddedEvent : public corvane::Object
{
    CORVANE_CLASS(CurrencyAddedEvent, corvane::Object)

    static CurrencyAddedEvent* New(CurrencyAccount* account, double amount, corvane::Object* source,
                                   double previousBalance, double newBalance);

    CurrencyAccount* account = nullptr;
    // As the caller passed it, before rounding.
    double amount = 0.0;
    // The caller's reason.
    corvane::Object* source = nullptr;
    double previousBalance = 0.0;
    double newBalance = 0.0;
};

// One spend made through a currency account, with the balance before and after it.
class CurrencySpentEvent : public corvane::Object
{
    CORVANE_CLASS(CurrencySpentEvent, corvane::Object)

    static CurrencySpentEvent* New(CurrencyAccount* account, double amount, corvane::Object* purpose,
                                   corvane::Object* context, double previousBalance, double newBalance);

    CurrencyAccount* account = nullptr;
    // As the caller passed it, before rounding.
    double amount = 0.0;
    corvane::Object* purpose = nullptr;
    corvane::Object* context = nullptr;
    double previousBalance = 0.0;
    double newBalance = 0.0;
};

// Takes (the add).
class CurrencyAddedHandler : public System::MulticastDelegate
{
    CORVANE_CLASS(CurrencyAddedHandler, System::MulticastDelegate)
    void Invoke(CurrencyAddedEvent* added);
};

// Takes (the spend).
class CurrencySpentHandler : public System::MulticastDelegate
{
    CORVANE_CLASS(CurrencySpentHandler, System::MulticastDelegate)
    void Invoke(CurrencySpentEvent* spent);
};

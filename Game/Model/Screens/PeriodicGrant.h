#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/TimeSpan.h"

class GrantTimer;

// Real time turned into a currency: every period of minutes adds an amount (or, not cumulative,
// one amount once a period has passed); collecting pays the banked and the accrued amount. The
// currency is found by its key; an empty key, or one that names no currency, means coins.
class PeriodicGrant : public corvane::Object
{
    CORVANE_CLASS(PeriodicGrant, corvane::Object)

public:
    static PeriodicGrant* New(corvane::String* currencyKey, GrantTimer* timer);
    void Configure(int32_t periodMinutes, int32_t amountPerPeriod);

    // A record that never started starts one period back. A clock set back before the start
    // accrues nothing.
    int32_t Accrued();
    int32_t Available();
    // Pays (accrued + banked) x multiplier; cumulative grants keep the part of the current period.
    void Collect(double multiplier);
    // Banks the accrued amount, keeping the time already spent in the current period.
    void Bank();
    // Negative once more than one period has passed.
    System::TimeSpan TimeToNext();
    System::TimeSpan TimeInPeriod();
    void Grant(double amount);

    static constexpr char kGrantSource[] = "periodic_grant";

    corvane::String* currencyKey = nullptr;
    GrantTimer* timer = nullptr;
    int32_t period = 0;
    int32_t amountPerPeriod = 0;
    bool cumulative = true;

private:
    System::TimeSpan Elapsed();
    int32_t ElapsedMinutes();
};

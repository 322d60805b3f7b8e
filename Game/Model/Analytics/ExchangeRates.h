#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"

class BackendResponse;
class PurchaseRecord;

// Takes (whether a rate was found, the target currency asked for, the rate: -1 on failure).
class ExchangeRateCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(ExchangeRateCallback, System::MulticastDelegate)
    void Invoke(bool success, corvane::String* currency, float rate);
};

// Finds the rate that converts a purchase's currency into a target currency and reports it once,
// at once when the two are the same, else when the backend answers. Nothing is kept or cached.
class ExchangeRates : public corvane::Object
{
    CORVANE_CLASS(ExchangeRates, corvane::Object)

    // The reference currency revenue is reported in.
    static constexpr char kDefaultTarget[] = "USD";

    static void LookupRate(ExchangeRateCallback* callback, PurchaseRecord* record);
    static void LookupRate(ExchangeRateCallback* callback, PurchaseRecord* record, corvane::String* target);

    static constexpr char kLookupLine[] = "Exchange rate: ";
    static constexpr char kLookupSeparator[] = " -> ";
    static constexpr char kRequestFailed[] = "Exchange rate: the request could not be started: ";
};

// One lookup waiting for the backend: the callback and the target it reports.
class ExchangeRateLookup : public corvane::Object
{
    CORVANE_CLASS(ExchangeRateLookup, corvane::Object)

    void OnRate(BackendResponse* response, double rate);

    ExchangeRateCallback* callback = nullptr;
    corvane::String* target = nullptr;
};

#pragma once

#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/String.h"

class ExchangeRateCallback;
class PurchaseRecord;

// The older way to the rate between two currencies: the rate fetched as JSON over the engine's
// legacy request object. Nothing in the game starts it; the callback is told exactly once on
// every path, (false, target, -1) on every failure.
class ExchangeRateDownload : public corvane::Object
{
    CORVANE_CLASS(ExchangeRateDownload, corvane::Object)

    // The record's currency is the source.
    static corvane::Enumerator Download(PurchaseRecord* holder, corvane::String* target,
                                        ExchangeRateCallback* callback);
    // The rate of a done answer's text: a positive number written as text under the rate key, or
    // -1 (logged).
    static double ReadRate(corvane::String* text);

    static constexpr char kRatePath[] = "exchange-rate/json";
    static constexpr char kAskingLine[] = "Exchange rate download: ";
    static constexpr char kSeparator[] = " -> ";
    static constexpr char kFailed[] = "Exchange rate download failed: ";
    static constexpr char kNotPositive[] = "Exchange rate download gave no positive rate: ";
    static constexpr char kUnreadable[] = "Exchange rate download could not be read: ";
    static constexpr char kReadLine[] = "Exchange rate download done";
};

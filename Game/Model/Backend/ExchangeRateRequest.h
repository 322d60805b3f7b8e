#pragma once

#include "Game/Model/Backend/BackendResponse.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"

// Takes (the backend's answer, the rate it gave: 0 when the answer holds none).
class ExchangeRateHandler : public System::MulticastDelegate
{
    CORVANE_CLASS(ExchangeRateHandler, System::MulticastDelegate)
    void Invoke(BackendResponse* response, double rate);
};

// One exchange-rate request under way: the handler waits for the backend's answer.
class ExchangeRateRequest : public corvane::Object
{
    CORVANE_CLASS(ExchangeRateRequest, corvane::Object)

    void OnResponse(BackendResponse* response);
    // The rate member of a successful answer; 0 when the answer failed or holds no finite number
    // (a body that is no object, or nested past the reader's bound, included).
    static double ReadRate(BackendResponse* response);

    static constexpr char kUnreadableRate[] = "The backend's exchange rate could not be read";
    static constexpr char kNotACurrencyCode[] = "Not a currency code of three letters: ";

    ExchangeRateHandler* handler = nullptr;
};

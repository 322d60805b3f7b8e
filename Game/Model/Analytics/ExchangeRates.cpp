/*
 * Answers a currency lookup either directly or through the backend. Equal currencies get the rate
 * 1 before LookupRate returns. Otherwise the callback and target are stored in an
 * ExchangeRateLookup, whose OnRate is bound as the handler of the backend request and passes the
 * outcome on. A request that raises while starting is logged and reported as a failure.
 */
#include "Game/Model/Analytics/ExchangeRates.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/ExchangeRateRequest.h"
#include "Game/Model/Purchasing/Flow/PurchaseFlow.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"

#include <string>

namespace
{
// Makes an absent currency loggable, since a std::string cannot be built from null.
std::string TextOf(corvane::String* text)
{
    return text != nullptr ? text->ToUtf8() : std::string();
}

// Ordinal: case matters, and two absent texts are the same.
bool SameCurrency(corvane::String* first, corvane::String* second)
{
    // With at least one side null, the pointers are equal only when both are: null and "USD"
    // differ.
    if (first == nullptr || second == nullptr)
        return first == second;
    return corvane::String::CompareOrdinal(first, second) == 0;
}
}

void ExchangeRateCallback::Invoke(bool success, corvane::String* currency, float rate)
{
    // The values go in by address and the string as its own pointer, in the order of the
    // parameters.
    void* arguments[] = {&success, currency, &rate};
    MulticastDelegate::Invoke(arguments);
}

void ExchangeRates::LookupRate(ExchangeRateCallback* callback, PurchaseRecord* record)
{
    LookupRate(callback, record, corvane::String::New(kDefaultTarget));
}

void ExchangeRates::LookupRate(ExchangeRateCallback* callback, PurchaseRecord* record, corvane::String* target)
{
    // Checked before anything is logged or sent, because the callback may not be used until much
    // later.
    corvane::Required(callback);
    corvane::String* from = corvane::Required(record).currencyCode;
    GameLog::Info(corvane::String::New((kLookupLine + TextOf(from) + kLookupSeparator + TextOf(target)).c_str()));
    if (SameCurrency(from, target))
    {
        // The callback runs inside this call, so the caller must be ready for the answer before
        // asking.
        callback->Invoke(true, target, 1.0f);
        return;
    }
    // Each lookup has its own object, so several can wait at once without mixing up their targets.
    auto* lookup = static_cast<ExchangeRateLookup*>(corvane::NewObject(corvane::ClassOf<ExchangeRateLookup>()));
    lookup->callback = callback;
    lookup->target = target;
    try
    {
        // Null currencies are sent as empty text, while the lookup keeps the target as it was
        // given for the callback.
        BackendClient::GetExchangeRate(from != nullptr ? from : corvane::String::Empty(),
                                       target != nullptr ? target : corvane::String::Empty(),
                                       static_cast<ExchangeRateHandler*>(System::MulticastDelegate::New(
                                           corvane::ClassOf<ExchangeRateHandler>(), lookup,
                                           *corvane::ClassOf<ExchangeRateLookup>().FindMethod("OnRate", 2))));
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        GameLog::Error(corvane::String::New((kRequestFailed + TextOf(thrown.GetException()->get_Message())).c_str()));
        callback->Invoke(false, target, -1.0f);
    }
}

void ExchangeRateLookup::OnRate(BackendResponse* response, double rate)
{
    // A rate that is not a number fails the comparison, and so the lookup.
    const bool success = response != nullptr && response->get_IsSuccess() && rate > 0;
    // A rate of 0.92 reports true and 0.92; a rate of 0 or below reports false and -1.
    callback->Invoke(success, target, success ? static_cast<float>(rate) : -1.0f);
}

// OnRate has to stay registered under this name with two parameters, because LookupRate finds it
// by text.
CORVANE_DEFINE_CLASS(ExchangeRateCallback, GameAssembly, "", "ExchangeRateCallback",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(bool, corvane::String*, float)>("Invoke"))
CORVANE_DEFINE_CLASS(ExchangeRates, GameAssembly, "", "ExchangeRates", corvane::kClassPublic | corvane::kClassSealed)
CORVANE_DEFINE_CLASS(ExchangeRateLookup, GameAssembly, "", "ExchangeRateLookup",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(callback, corvane::kFieldPrivate),
                     CORVANE_FIELD(target, corvane::kFieldPrivate), CORVANE_METHOD(OnRate))

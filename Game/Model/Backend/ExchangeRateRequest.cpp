/*
 * Asks the backend for the rate between two currencies and hands the number to a script delegate.
 * GetExchangeRate checks both codes, makes a request object that holds the handler, and binds its
 * OnResponse as the completion of the query. When the answer comes, OnResponse has ReadRate turn
 * it into a double and passes on both. A failed answer, an unreadable body and a rate that is no
 * number all arrive as 0, so a handler that must tell them apart looks at the response.
 */
#include "Game/Model/Backend/ExchangeRateRequest.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/BackendJson.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"

#include <cmath>
#include <cstdint>
#include <string>

void ExchangeRateHandler::Invoke(BackendResponse* response, double rate)
{
    // The delegate takes an array of argument pointers: the object reference goes in as it is, the
    // double by its address.
    void* arguments[] = {response, &rate};
    MulticastDelegate::Invoke(arguments);
}

namespace
{
// A currency code is three ASCII letters, case kept: anything else is refused before it reaches
// the request's address.
bool IsCurrencyCode(corvane::String* code)
{
    if (code == nullptr || code->GetLength() != 3)
        return false;
    for (int32_t i = 0; i < 3; ++i)
    {
        const char16_t unit = code->get_Chars(i);
        if (!((unit >= u'A' && unit <= u'Z') || (unit >= u'a' && unit <= u'z')))
            return false;
    }
    return true;
}

// The answer's numbers only: a text, a truth value or a list is no rate.
bool ReadNumber(corvane::Object* value, double& number)
{
    if (value == nullptr)
        return false;
    // The exact class is compared before unboxing, because the cast that follows trusts it. A
    // boxed int64 of 2 becomes 2.0; a boxed text matches no branch and is refused.
    const corvane::Class& type = value->GetClass();
    if (&type == &corvane::ClassOf<double>())
        number = *static_cast<double*>(corvane::Unbox(value));
    else if (&type == &corvane::ClassOf<int64_t>())
        number = static_cast<double>(*static_cast<int64_t*>(corvane::Unbox(value)));
    else if (&type == &corvane::ClassOf<int32_t>())
        number = *static_cast<int32_t*>(corvane::Unbox(value));
    else
        return false;
    // NaN and infinity are refused only here, after number has been written, so a caller may use
    // number only when the result is true.
    return std::isfinite(number);
}
}

double ExchangeRateRequest::ReadRate(BackendResponse* response)
{
    if (!response->get_IsSuccess())
        return 0;
    // Whatever the body holds, the handler hears of it: an unreadable rate is rate 0, a failure.
    try
    {
        corvane::Object* value = nullptr;
        BackendJson::JsonObject* body = BackendJson::ReadObject(response->Text);
        double rate = 0;
        if (body->TryGetValue(corvane::String::New(BackendProtocol::kRateKey), &value) && ReadNumber(value, rate))
            return rate;
        GameLog::Error(corvane::String::New(kUnreadableRate));
        return 0;
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        GameLog::LogException(corvane::String::New(kUnreadableRate), thrown.GetException());
        return 0;
    }
}

void ExchangeRateRequest::OnResponse(BackendResponse* response)
{
    const double rate = ReadRate(response);
    if (handler != nullptr)
        handler->Invoke(response, rate);
}

void BackendClient::GetExchangeRate(corvane::String* from, corvane::String* to, ExchangeRateHandler* handler)
{
    // Both codes are checked before anything is made, so a bad one raises out of this call and the
    // handler is not called. "usd" passes, while "US", "U5D" and null raise.
    for (corvane::String* code : {from, to})
        if (!IsCurrencyCode(code))
            corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException",
                                    (ExchangeRateRequest::kNotACurrencyCode +
                                     (code != nullptr ? "\"" + code->ToUtf8() + "\"" : std::string("none")))
                                        .c_str());
    auto* request = static_cast<ExchangeRateRequest*>(corvane::NewObject(corvane::ClassOf<ExchangeRateRequest>()));
    request->handler = handler;
    // OnResponse is found by its name and its one argument, so the name here and the registration
    // at the end have to change together.
    auto* completion = static_cast<BackendResponseCallback*>(
        System::MulticastDelegate::New(corvane::ClassOf<BackendResponseCallback>(), request,
                                       *corvane::ClassOf<ExchangeRateRequest>().FindMethod("OnResponse", 1)));
    auto* query = Parameters::New();
    query->Add(corvane::String::New(BackendProtocol::kRateFromKey), from);
    query->Add(corvane::String::New(BackendProtocol::kRateToKey), to);
    GetWithQuery(Url(corvane::String::New(BackendProtocol::kExchangeRatePath)), query, BackendHeaders::New(),
                 completion);
}

CORVANE_DEFINE_CLASS(ExchangeRateHandler, GameAssembly, "", "ExchangeRateHandler",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(BackendResponse*, double)>("Invoke"))
CORVANE_DEFINE_CLASS(ExchangeRateRequest, GameAssembly, "", "ExchangeRateRequest",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(handler, corvane::kFieldPrivate),
                     CORVANE_METHOD(OnResponse))

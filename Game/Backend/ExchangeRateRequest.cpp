/*
 * Asks the backend for the rate between two currencies and hands the caller the response together
 * with the rate as a number. GetExchangeRate stores the caller's handler in a request object and
 * makes that object's OnResponse the completion of a query. When the answer comes, OnResponse
 * reads the rate and passes both on; a rate of 0 stands for a failed, empty or unreadable answer.
 */
#include "Game/Backend/ExchangeRateRequest.h"

#include "Game/Backend/BackendClient.h"
#include "Game/Backend/BackendJson.h"
#include "Game/GameAssembly.h"
#include "Game/Services/GameLog.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Convert.h"

void ExchangeRateHandler::Invoke(BackendResponse* response, double rate)
{
    void* arguments[] = {response, &rate};
    MulticastDelegate::Invoke(arguments);
}

double ExchangeRateRequest::ReadRate(BackendResponse* response)
{
    if (!response->get_IsSuccess())
        return 0;
    try
    {
        // Parsing, lookup and conversion all sit inside the try, so a script exception from them
        // becomes a logged 0 and the caller still gets its answer.
        corvane::Object* value =
            BackendJson::ReadObject(response->Text)->get_Item(corvane::String::New(BackendProtocol::kRateKey));
        return value != nullptr ? System::Convert::ToDouble(value) : 0;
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
    auto* request = static_cast<ExchangeRateRequest*>(corvane::NewObject(corvane::ClassOf<ExchangeRateRequest>()));
    request->handler = handler;
    // The request is the delegate's target, which is how OnResponse reaches the handler after this
    // method has returned.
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

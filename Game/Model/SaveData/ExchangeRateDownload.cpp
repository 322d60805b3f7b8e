/*
 * Fetches the rate between a purchase record's currency and a target currency, and reports it
 * through a callback. Download is a coroutine that its caller must keep advancing: it answers
 * equal currencies itself, otherwise polls a web request and hands the finished text to ReadRate.
 * ReadRate turns script errors into -1, so Download needs only one test, rate > 0, to tell success
 * from failure.
 */
#include "Game/Model/SaveData/ExchangeRateDownload.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Analytics/ExchangeRates.h"
#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/BackendJson.h"
#include "Game/Model/Backend/BackendText.h"
#include "Game/Model/Purchasing/Flow/PurchaseFlow.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/NumberParsing.h"
#include "ScriptAPI/Networking/WWW.h"

using BackendText::Of;
using BackendText::Utf8;

double ExchangeRateDownload::ReadRate(corvane::String* text)
{
    try
    {
        BackendJson::JsonObject* body = BackendJson::AsObject(BackendJson::ParseValue(text));
        corvane::Object* value = body->get_Item(corvane::String::New(BackendProtocol::kRateKey));
        // The rate is expected as JSON text, not as a JSON number, and is parsed from that text.
        auto* rateText =
            static_cast<corvane::String*>(BackendJson::RequireType(value, corvane::ClassOf<corvane::String>()));
        const double rate = System::NumberMembers<double>::Parse(&corvane::Required(rateText));
        // "1.25" gives 1.25, while "0" or "-2" is logged and becomes -1, the same result as
        // unreadable text.
        if (rate > 0)
            return rate;
        GameLog::Warning(Of(kNotPositive + Utf8(text)));
        return -1.0;
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        System::Exception* exception = thrown.GetException();
        GameLog::Error(Of(kUnreadable + (exception != nullptr ? Utf8(exception->get_Message()) : std::string())));
        return -1.0;
    }
}

corvane::Enumerator ExchangeRateDownload::Download(PurchaseRecord* holder, corvane::String* target,
                                                   ExchangeRateCallback* callback)
{
    corvane::String* source = corvane::Required(holder).currencyCode;
    GameLog::Info(Of(kAskingLine + Utf8(source) + kSeparator + Utf8(target)));
    // Equal currencies need no request: the rate is 1 by definition. The null test guards the
    // Equals call on a record without a currency.
    if (source != nullptr && source->Equals(target))
    {
        corvane::Required(callback).Invoke(true, target, 1.0f);
        co_return;
    }
    // The source comes before the target in the path; swapping them would ask for the inverse
    // rate. Each is escaped on its own so that the slashes between them stay separators.
    const std::string url = Utf8(BackendClient::Url(corvane::String::New(kRatePath))) + "/" +
                            Utf8(BackendClient::EscapeValue(source)) + "/" + Utf8(BackendClient::EscapeValue(target));
    KestrumEngine::WWW* request = KestrumEngine::WWW::New(Of(url));
    // One check per step of the coroutine, so waiting does not block the thread.
    while (!request->get_isDone())
        co_yield nullptr;
    if (!corvane::String::IsNullOrEmpty(request->get_error()))
    {
        GameLog::Warning(Of(kFailed + Utf8(request->get_error())));
        corvane::Required(callback).Invoke(false, target, -1.0f);
        co_return;
    }
    const double rate = ReadRate(request->get_text());
    if (rate > 0)
        GameLog::Info(corvane::String::New(kReadLine));
    // A rate of 0.85 is told as (true, target, 0.85), and ReadRate's -1 as (false, target, -1).
    corvane::Required(callback).Invoke(rate > 0, target, rate > 0 ? static_cast<float>(rate) : -1.0f);
}

CORVANE_DEFINE_CLASS(ExchangeRateDownload, GameAssembly, "", "ExchangeRateDownload",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(ReadRate))

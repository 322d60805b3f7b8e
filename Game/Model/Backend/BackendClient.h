#pragma once

#include "Game/Model/Backend/AccountRequest.h"
#include "Game/Model/Backend/BackendTransport.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/GenericList.h"

#include <type_traits>

#include <utility>

class AppSettingsData;
class ExchangeRateHandler;
class SyncedStoresRead;

// Told that the session with the backend broke: the translated message, the answer and whether
// the game cannot go on without a new login.
class BackendSessionError : public System::MulticastDelegate
{
    CORVANE_CLASS(BackendSessionError, System::MulticastDelegate)
    void Invoke(corvane::String* message, BackendResponse* response, bool fatal);
};

// The one road to the game's backend. A request builder names the URL, the fields, the headers and
// a callback; the client refuses a request whose authorisation header is present but empty, hands
// the rest to the transport and, once the transport reports, logs the outcome and calls the
// callback exactly once with a BackendResponse. Every value a builder puts into a URL goes through
// EscapeValue, and every URL that reaches the log goes through RedactUrl.
class BackendClient : public corvane::Object
{
    CORVANE_CLASS(BackendClient, corvane::Object)

    using Parameters = System::Collections::Generic::Dictionary<corvane::String*, corvane::String*>;

    // The installed transport: an HttpTransport unless one was installed before the first request.
    static IBackendTransport* get_Transport();
    static void set_Transport(IBackendTransport* value) { transport = value; }

    // The endpoint record of the application settings; null when the settings hold none.
    static AppSettingsData* GetEndpoint();
    // Read anew on every call; the empty text without an endpoint record.
    static corvane::String* get_BaseAddress();
    // The base address, "/" and the path.
    static corvane::String* Url(corvane::String* path);
    // The text percent-escaped for a URL (unreserved characters as they are).
    static corvane::String* EscapeValue(corvane::String* text);
    // The URL as it may be logged: the query's values and every path segment after a token piece
    // are replaced by a mark.
    static corvane::String* RedactUrl(corvane::String* url);

    static void SendAuthorized(corvane::String* url, BackendHeaders* headers, BackendResponseCallback* callback);
    static void SendAuthorized(corvane::String* url, BackendResponseCallback* callback);
    static void PostAuthorized(corvane::String* url, BackendFields* fields, BackendHeaders* headers,
                               BackendResponseCallback* callback);
    static void PostAuthorized(corvane::String* url, BackendFields* fields, BackendResponseCallback* callback);
    // The URL, "?", then key=value& for every parameter in order, keys and values escaped.
    static void GetWithQuery(corvane::String* url, Parameters* parameters, BackendHeaders* headers,
                             BackendResponseCallback* callback);
    // One more retry of the record, started on the global coroutine runner.
    static KestrumEngine::Coroutine* Resend(RequestRecord* record, BackendResponseCallback* callback);

    // The batched read of other accounts' synced stores: the fields of the named store of each
    // account, asked in batches of the given size, through the installed reader.
    static void ReadSyncedStores(corvane::String* playerAccountId, corvane::String* storeName,
                                 System::Collections::Generic::List<corvane::String*>* fields,
                                 System::Collections::Generic::List<corvane::String*>* accountIds, int32_t batchSize,
                                 SyncedStoresRead* completion);
    // Called by the transport when a sending ended with an answer or a failure.
    static void LogCompletion(corvane::String* url, corvane::String* error, RequestRecord* record);
    static void Dispatch(corvane::String* url, int32_t status, corvane::String* text, corvane::String* error,
                         BackendHeaders* headers, BackendResponseCallback* callback, RequestRecord* record);
    static void ReportFailure(BackendResponse* response);

    // Session handling: an unauthorised answer whose error code says the session expired logs
    // the account out and raises the session error (fatal).
    static void HandleUnauthorized(BackendResponse* response);
    static void RaiseSessionError(corvane::String* messageKey, BackendResponse* response, bool fatal);
    // The error code of the body, or -1 when it has none.
    static int32_t ReadErrorCode(BackendResponse* response);
    static bool HasStatus(BackendResponse* response) { return response->StatusCode != 0; }

    // The items under the key of a done answer (status 200, body status 100), each converted;
    // never raises. An item whose conversion raises is logged and left out; any other failure is
    // logged and gives the empty list.
    template<class T, class Converter>
    static System::Collections::Generic::List<T>* ParseList(BackendResponse* response, corvane::String* key,
                                                            Converter&& convert);

    // The method label of a sending: with a body a POST, else a GET.
    static const char* MethodLabel(RequestRecord* record);
    static constexpr char kGetLabel[] = "GET";
    static constexpr char kPostLabel[] = "POST";

    // Posts the value for the signed-in account; the callback hears the result and the answer's
    // body converted to a T (see AccountRequest).
    template<class T>
    static void RequestForAccount(corvane::Object* value, AccountRequestCallback* callback)
    {
        AccountRequest::Send(value, callback, [](corvane::String* text) -> corvane::Object* {
            return BackendJson::Deserialize<T>(text);
        });
    }

    static constexpr char kSessionExpiredKey[] = "backend.session_expired";
    static constexpr char kRedactedMark[] = "***";

    static inline IBackendTransport* transport = nullptr;
    static inline BackendSessionError* SessionError = nullptr;

    // Asks for the rate from one currency to another (see ExchangeRateRequest).
    static void GetExchangeRate(corvane::String* from, corvane::String* to, ExchangeRateHandler* handler);

private:
    using Items = System::Collections::Generic::List<corvane::Object*>;
    // The list under the key, or null after logging why there is none.
    static Items* ReadListItems(BackendResponse* response, corvane::String* key);
    // The three log entries of an item whose conversion raised.
    static void LogSkippedItem(BackendResponse* response, corvane::String* key, int32_t index,
                               System::Exception* exception);
    static bool RefusedForEmptyAuthorization(corvane::String* url, BackendHeaders* headers,
                                             BackendResponseCallback* callback, const char* reportName);
};

template<class T, class Converter>
System::Collections::Generic::List<T>* BackendClient::ParseList(BackendResponse* response, corvane::String* key,
                                                                Converter&& convert)
{
    auto* result = System::Collections::Generic::List<T>::New();
    Items* items = ReadListItems(response, key);
    if (items == nullptr)
        return result;
    for (int32_t index = 0; index < items->get_Count(); ++index)
    {
        try
        {
            if constexpr (std::is_pointer_v<std::decay_t<Converter>>)
            {
                if (convert == nullptr)
                    corvane::Raise(nullptr);
            }
            result->Add(convert(items->get_Item(index)));
        }
        catch (const corvane::ScriptThrow& thrown)
        {
            LogSkippedItem(response, key, index, thrown.GetException());
        }
    }
    return result;
}

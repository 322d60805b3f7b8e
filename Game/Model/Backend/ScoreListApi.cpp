/*
 * Reads a named score list from the backend, either a range of its entries or one position in it.
 * GetEntries and GetPosition build a URL, store the callback in a new ScoreListRequest and send it
 * with the account's authorisation. The answer arrives at OnEntries or OnPosition, which parse it
 * and pass the result on together with the raw response. RunDiagnostic exercises both paths with
 * callbacks that write to the log.
 */
#include "Game/Model/Backend/ScoreListApi.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/BoxedValue.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/BackendJson.h"
#include "Game/Model/Backend/BackendRequests.h"
#include "Game/Model/Backend/BackendText.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Convert.h"

using BackendText::Of;
using BackendText::Utf8;

namespace
{
corvane::String* ScoreKey(const char* text)
{
    return corvane::String::New(text);
}

ScoreListRequest* NewScoreRequest()
{
    return static_cast<ScoreListRequest*>(corvane::NewObject(corvane::ClassOf<ScoreListRequest>()));
}

// Makes a delegate without a target, so the named method must be static. It must also be listed in
// the ScoreListApi class definition under that name, with the same number of parameters.
template<class Delegate>
Delegate* ScoreStaticDelegate(const char* method, int arguments)
{
    return static_cast<Delegate*>(System::MulticastDelegate::New(
        corvane::ClassOf<Delegate>(), nullptr, *corvane::ClassOf<ScoreListApi>().FindMethod(method, arguments)));
}
}

void ScoreListCallback::Invoke(System::Collections::Generic::List<ScoreEntry*>* entries, BackendResponse* response)
{
    void* arguments[] = {entries, response};
    MulticastDelegate::Invoke(arguments);
}

void ScorePositionCallback::Invoke(int32_t position, BackendResponse* response)
{
    // The position is a value and goes by address; the response is already a pointer. In the
    // entries callback above, both arguments are pointers and go as they are.
    void* arguments[] = {&position, response};
    MulticastDelegate::Invoke(arguments);
}

void ScoreListApi::GetEntries(corvane::String* listName, int32_t first, int32_t second, ScoreListCallback* callback)
{
    // The second number is written before the first: a call with 0 and 1000 puts 1000 after the
    // range piece and 0 after the separator. The list name is escaped because it becomes part of
    // the URL.
    const std::string url = Utf8(BackendClient::Url(ScoreKey(kScorePath))) + BackendRequests::Escaped(listName) +
                            kRangePiece + std::to_string(second) + kRangeSeparator + std::to_string(first);
    ScoreListRequest* request = NewScoreRequest();
    // The callback field and the method name given to Completion belong together: OnEntries reads
    // entriesCallback, and OnPosition reads positionCallback.
    request->entriesCallback = callback;
    BackendClient::SendAuthorized(Of(url), BackendRequests::AccountAuthorization(),
                                  BackendRequests::Completion(request, "OnEntries"));
}

void ScoreListApi::GetPosition(corvane::String* listName, ScorePositionCallback* callback)
{
    const std::string url =
        Utf8(BackendClient::Url(ScoreKey(kScorePath))) + BackendRequests::Escaped(listName) + kPositionPiece;
    ScoreListRequest* request = NewScoreRequest();
    request->positionCallback = callback;
    BackendClient::SendAuthorized(Of(url), BackendRequests::AccountAuthorization(),
                                  BackendRequests::Completion(request, "OnPosition"));
}

// Raises when the value is not an object or a text field has the wrong type, so a returned entry
// has been read completely.
ScoreEntry* ScoreListApi::ParseEntry(corvane::Object* value)
{
    BackendJson::JsonObject* item = BackendJson::AsObject(value);
    auto* entry = static_cast<ScoreEntry*>(corvane::NewObject(corvane::ClassOf<ScoreEntry>()));
    entry->Name = static_cast<corvane::String*>(
        BackendJson::RequireType(item->get_Item(ScoreKey(kNameKey)), corvane::ClassOf<corvane::String>()));
    entry->SecondText = static_cast<corvane::String*>(
        BackendJson::RequireType(item->get_Item(ScoreKey(kSecondTextKey)), corvane::ClassOf<corvane::String>()));
    corvane::Object* score = item->get_Item(ScoreKey(kValueKey));
    // A score that is present but null counts as 0.0. Convert accepts whichever numeric type the
    // JSON reader produced, whole or fractional.
    entry->Value = score != nullptr ? System::Convert::ToDouble(score) : 0.0;
    entry->Position = System::Convert::ToInt32(item->get_Item(ScoreKey(kPositionKey)));
    return entry;
}

void ScoreListApi::RunDiagnostic()
{
    // The delegates are created on the first run and kept in static fields for later runs. They
    // must exist before the requests below, since a null callback is skipped and nothing would be
    // logged.
    if (s_LogEntries == nullptr)
        s_LogEntries = ScoreStaticDelegate<ScoreListCallback>("LogEntries", 2);
    if (s_LogPosition == nullptr)
        s_LogPosition = ScoreStaticDelegate<ScorePositionCallback>("LogPosition", 2);
    GetEntries(ScoreKey(kDiagnosticList), 0, 1000, s_LogEntries);
    // Sent without waiting for the entries, so the position may be logged before, between or after
    // other output.
    GetPosition(ScoreKey(kDiagnosticList), s_LogPosition);
}

void ScoreListApi::LogEntries(System::Collections::Generic::List<ScoreEntry*>* entries, BackendResponse*)
{
    GameLog::Info(ScoreKey(kOpeningLine));
    // A null list raises here, after the opening line has been logged and before the closing one.
    // An empty list logs just those two lines.
    for (ScoreEntry* entry : corvane::Required(entries))
        GameLog::Info(Of(std::to_string(entry->Position) + kEntrySeparator + Utf8(entry->Name) + kValueSeparator +
                         Utf8(System::Convert::ToString(BoxedValue::Box(entry->Value)))));
    GameLog::Info(ScoreKey(kClosingLine));
}

void ScoreListApi::LogPosition(int32_t position, BackendResponse*)
{
    GameLog::Info(Of(kPositionLine + std::to_string(position)));
}

void ScoreListRequest::OnEntries(BackendResponse* response)
{
    // ParseEntry is applied to the items under the entries key, and the outcome is handed on
    // without a check of its own here.
    auto* entries =
        BackendClient::ParseList<ScoreEntry*>(response, ScoreKey(ScoreListApi::kEntriesKey),
                                              [](corvane::Object* item) { return ScoreListApi::ParseEntry(item); });
    if (entriesCallback != nullptr)
        entriesCallback->Invoke(entries, response);
}

void ScoreListRequest::OnPosition(BackendResponse* response)
{
    const int32_t position = BackendResponse::ReadIntField(response, ScoreKey(ScoreListApi::kPositionKey));
    // The number alone does not say whether the request succeeded, so the response goes along for
    // the listener to judge.
    if (positionCallback != nullptr)
        positionCallback->Invoke(position, response);
}

// The signatures given for Invoke below must match, in order and type, the argument arrays built
// by the two Invoke methods above.
CORVANE_DEFINE_CLASS(ScoreEntry, GameAssembly, "", "ScoreEntry", corvane::kClassPublic,
                     CORVANE_FIELD(Name, corvane::kFieldPublic), CORVANE_FIELD(SecondText, corvane::kFieldPublic),
                     CORVANE_FIELD(Value, corvane::kFieldPublic), CORVANE_FIELD(Position, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(
    ScoreListCallback, GameAssembly, "", "ScoreListCallback", corvane::kClassPublic | corvane::kClassSealed,
    corvane::AbstractMethod<void(System::Collections::Generic::List<ScoreEntry*>*, BackendResponse*)>("Invoke"))
CORVANE_DEFINE_CLASS(ScorePositionCallback, GameAssembly, "", "ScorePositionCallback",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(int32_t, BackendResponse*)>("Invoke"))
CORVANE_DEFINE_CLASS(ScoreListApi, GameAssembly, "", "ScoreListApi", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(s_LogEntries, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_LogPosition, corvane::kFieldPrivate), CORVANE_METHOD(GetEntries),
                     CORVANE_METHOD(GetPosition), CORVANE_METHOD(ParseEntry), CORVANE_METHOD(RunDiagnostic),
                     CORVANE_METHOD(LogEntries), CORVANE_METHOD(LogPosition))
CORVANE_DEFINE_CLASS(ScoreListRequest, GameAssembly, "", "ScoreListRequest",
                     corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_FIELD(entriesCallback, corvane::kFieldPrivate),
                     CORVANE_FIELD(positionCallback, corvane::kFieldPrivate), CORVANE_METHOD(OnEntries),
                     CORVANE_METHOD(OnPosition))

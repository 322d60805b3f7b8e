/*
 * Requests the schedule, turns its JSON into a ScheduleDocument and falls back to a stored copy
 * when the backend gives nothing usable. FetchSchedule creates a ScheduleRequest whose OnResponse
 * passes the text to the parser, and the parser builds the document through ScheduleDocument::New.
 * New saves the text as the copy once the required parts have been read. LoadCopy later sends that
 * text through the same parser, marked as coming from the cache. Failures travel as ScriptThrow
 * and are caught per entry, when saving, and in OnResponse.
 */
#include "Game/Model/Backend/ScheduleDocument.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Json/DictListJson.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/BackendJson.h"
#include "Game/Model/Backend/BackendResponse.h"
#include "Game/Model/Backend/BackendText.h"
#include "Game/Model/Backend/RemoteDataService.h"
#include "Game/Model/Presentation/Localization.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Corvane/Exceptions.h"

#include <string>

namespace
{
corvane::String* ScheduleKey(const char* text)
{
    return corvane::String::New(text);
}

// ScheduleTime and ScheduleDocument::New test the result for null themselves. An entry's name is
// stored as it comes, so readers of Name should be ready for null.
corvane::String* ScheduleText(corvane::Object* value)
{
    return static_cast<corvane::String*>(BackendJson::RequireType(value, corvane::ClassOf<corvane::String>()));
}

// A text read as a date-time, in universal time; a null (or no text) raises.
System::DateTime ScheduleTime(corvane::Object* value)
{
    corvane::String* text = ScheduleText(value);
    if (text == nullptr)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "FormatException",
                                "A schedule time is missing");
    return System::DateTime::Parse(text).ToUniversalTime();
}

// The object under the key (the key must be there), or null for a null value.
ScheduleDocument::ValueMap* ScheduleObjectOrNull(ScheduleDocument::ValueMap* dictionary, const char* key)
{
    corvane::Object* value = corvane::Required(dictionary).get_Item(ScheduleKey(key));
    return value != nullptr ? BackendJson::AsObject(value) : nullptr;
}
}

// A failure here reaches the loop in ScheduleDocument::New, which drops just this entry.
// Parameters may be null in the JSON, but its key must exist.
ScheduleEntry* ScheduleEntry::FromDictionary(corvane::Object* value)
{
    ValueMap* dictionary = BackendJson::AsObject(value);
    auto* entry = static_cast<ScheduleEntry*>(corvane::NewObject(corvane::ClassOf<ScheduleEntry>()));
    entry->Start = ScheduleTime(dictionary->get_Item(ScheduleKey(ScheduleDocument::kStartKey)));
    entry->End = ScheduleTime(dictionary->get_Item(ScheduleKey(ScheduleDocument::kEndKey)));
    entry->Name = ScheduleText(dictionary->get_Item(ScheduleKey(ScheduleDocument::kNameKey)));
    entry->Parameters = ScheduleObjectOrNull(dictionary, ScheduleDocument::kParametersKey);
    return entry;
}

// The ticks are compared directly, with no time zone conversion, so the caller must pass a
// universal time. With Start 100 and End 200, a time of 150 is active and neither upcoming nor
// ended.
bool ScheduleEntry::IsActive(System::DateTime time)
{
    return Start.get_Ticks() <= time.get_Ticks() && time.get_Ticks() <= End.get_Ticks();
}

bool ScheduleEntry::IsUpcoming(System::DateTime time)
{
    // The time is held against both ends, which matters when Start lies after End. With Start 200
    // and End 100, a time of 150 is not active, not upcoming and not ended.
    return time.get_Ticks() <= Start.get_Ticks() && time.get_Ticks() <= End.get_Ticks();
}

bool ScheduleEntry::HasEnded(System::DateTime time)
{
    return Start.get_Ticks() <= time.get_Ticks() && End.get_Ticks() <= time.get_Ticks();
}

// The order matters: the required parts are read first and SaveCopy comes last, so a text that
// raises on the way never replaces the stored copy. A text whose only trouble is unreadable
// entries is still saved.
ScheduleDocument* ScheduleDocument::New(corvane::String* json, bool fromCache)
{
    auto* document = static_cast<ScheduleDocument*>(corvane::NewObject(corvane::ClassOf<ScheduleDocument>()));
    document->Root = BackendJson::AsObject(DictListJson::Parse(json));
    document->FirstObject = ScheduleObjectOrNull(document->Root, kFirstObjectKey);
    document->SecondObject = BackendJson::AsObject(document->Root->get_Item(ScheduleKey(kSecondObjectKey)));
    corvane::String* flag = ScheduleText(document->SecondObject->get_Item(ScheduleKey(kFlagKey)));
    // Without this check a null flag would be dereferenced in the comparison below. The raise
    // abandons the whole document, since the flag is one of its required parts.
    if (flag == nullptr)
        corvane::Raise(nullptr);
    // The comparison is exact and case-sensitive: "on" gives true, while "On", "off" or an empty
    // text gives false without an error.
    document->SecondObjectFlag = flag->ToUtf8() == kFlagOnText;
    document->SecondObjectTime = ScheduleTime(document->SecondObject->get_Item(ScheduleKey(kTimeKey)));
    BackendJson::JsonList* entries = BackendJson::AsList(document->Root->get_Item(ScheduleKey(kEntriesKey)));
    document->Entries = EntryList::New();
    for (int32_t index = 0; index < entries->get_Count(); ++index)
    {
        // The try sits inside the loop so that one bad entry does not cost the others. Positions
        // can shift as a result: of three entries with index 1 unreadable, the log names index 1
        // and the entry from index 2 ends up at position 1 of Entries.
        try
        {
            document->Entries->Add(ScheduleEntry::FromDictionary(entries->get_Item(index)));
        }
        catch (const corvane::ScriptThrow& thrown)
        {
            GameLog::Error(BackendText::Of(kEntryUnreadable + std::to_string(index)));
            // The throw may carry no exception object, so it is tested before logging, here and in
            // the other handlers of this kind.
            if (thrown.GetException() != nullptr)
                GameLog::LogException(ScheduleKey(kEntryUnreadableContext), thrown.GetException());
        }
    }
    document->FromCache = fromCache;
    // Runs for a text loaded from the cache too, which writes the same text back. SaveCopy catches
    // script exceptions itself, so a failed save still leaves the caller with a document.
    SaveCopy(json);
    return document;
}

void ScheduleDocument::SaveCopy(corvane::String* json)
{
    try
    {
        // The lookup is inside the try so that a missing store, which Required raises on, is
        // logged like a failed write.
        KeyValueStore* store = StoreRegistry::Find(StoreRegistry::SettingsStoreName());
        corvane::Required(store).Set<corvane::String*>(ScheduleKey(kCopyKey), json);
        store->Save();
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        if (thrown.GetException() != nullptr)
            GameLog::LogException(ScheduleKey(kCopyNotSaved), thrown.GetException());
    }
}

ScheduleDocument* ScheduleDocument::LoadCopy(ScheduleParser* parser)
{
    // Checked before the store is read, so a null parser raises even when there is no copy to
    // parse.
    corvane::Required(parser);
    KeyValueStore* store = StoreRegistry::Find(StoreRegistry::SettingsStoreName());
    corvane::String* text = corvane::Required(store).Get<corvane::String*>(ScheduleKey(kCopyKey));
    if (corvane::String::IsNullOrEmpty(text))
        return nullptr;
    // Nothing is caught here: a damaged copy raises to the caller, and ScheduleRequest::OnResponse
    // handles that.
    return parser->Parse(text, true);
}

corvane::Object* ScheduleDocument::GetOrDefault(ValueMap* dictionary, corvane::String* key,
                                                corvane::Object* defaultValue)
{
    corvane::Object* value = nullptr;
    // The default stands in for a missing key only. A key that is present with a null value gives
    // null.
    return corvane::Required(dictionary).TryGetValue(key, &value) ? value : defaultValue;
}

ScheduleParser* ScheduleParser::New()
{
    return static_cast<ScheduleParser*>(corvane::NewObject(corvane::ClassOf<ScheduleParser>()));
}

ScheduleDocument* ScheduleParser::Parse(corvane::String* json, bool fromCache)
{
    return ScheduleDocument::New(json, fromCache);
}

void ScheduleResultCallback::Invoke(bool success, ScheduleDocument* document)
{
    // The flag is a value and goes by address, while the document is already a pointer and goes as
    // it is.
    void* arguments[] = {&success, document};
    MulticastDelegate::Invoke(arguments);
}

// Tries three sources in turn: the answer's own text, a retry after status 408, then the stored
// copy. A successful answer whose text does not parse falls through to the later steps instead of
// ending here.
void ScheduleRequest::OnResponse(BackendResponse* response)
{
    if (response->get_IsSuccess())
    {
        try
        {
            ScheduleDocument* document = corvane::Required(parser).Parse(response->Text, false);
            if (callback != nullptr)
                callback->Invoke(true, document);
            return;
        }
        catch (const corvane::ScriptThrow& thrown)
        {
            GameLog::Error(ScheduleKey(kDocumentUnreadable));
            if (thrown.GetException() != nullptr)
                GameLog::LogException(ScheduleKey(kDocumentUnreadableContext), thrown.GetException());
        }
    }
    if (response->StatusCode == 408)
    {
        // The new delegate is bound to this same request, so the retried answer finds the same
        // parser and callback.
        auto* again = static_cast<BackendResponseCallback*>(
            System::MulticastDelegate::New(corvane::ClassOf<BackendResponseCallback>(), this,
                                           *corvane::ClassOf<ScheduleRequest>().FindMethod("OnResponse", 1)));
        // When the retry is accepted, the callback is not told yet, because the repeated request
        // will come back through OnResponse. When it is refused, the stored copy is used.
        if (response->TryRetry(again, false))
            return;
    }
    ScheduleDocument* copy = nullptr;
    try
    {
        copy = ScheduleDocument::LoadCopy(parser);
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        // A damaged copy must still answer the caller, who would otherwise wait for ever.
        GameLog::Error(ScheduleKey(kCopyUnreadable));
        if (thrown.GetException() != nullptr)
            GameLog::LogException(ScheduleKey(kCopyUnreadableContext), thrown.GetException());
        copy = nullptr;
    }
    // The copy decides the flag: a loaded copy is reported as success, and a missing or damaged
    // one gives (false, null). Listeners that must tell old data from new can look at FromCache.
    if (callback != nullptr)
        callback->Invoke(copy != nullptr, copy);
}

void RemoteDataService::FetchSchedule(ScheduleParser* parser, corvane::String* clientVersion,
                                      ScheduleResultCallback* callback)
{
    // A separate request object per call keeps the parser and callback of overlapping fetches
    // apart.
    auto* request = static_cast<ScheduleRequest*>(corvane::NewObject(corvane::ClassOf<ScheduleRequest>()));
    request->parser = parser;
    request->callback = callback;
    auto* query = BackendClient::Parameters::New();
    query->Add(ScheduleKey(BackendProtocol::kScheduleVersionKey), clientVersion);
    query->Add(ScheduleKey(BackendProtocol::kScheduleFormatKey), ScheduleKey(BackendProtocol::kScheduleFormatText));
    // The language is read when the request is made, so a later change of language needs a new
    // fetch.
    query->Add(ScheduleKey(BackendProtocol::kScheduleLanguageKey), Localization::get_Language());
    auto* completion = static_cast<BackendResponseCallback*>(
        System::MulticastDelegate::New(corvane::ClassOf<BackendResponseCallback>(), request,
                                       *corvane::ClassOf<ScheduleRequest>().FindMethod("OnResponse", 1)));
    BackendClient::GetWithQuery(BackendClient::Url(ScheduleKey(BackendProtocol::kSchedulePath)), query,
                                BackendHeaders::New(), completion);
}

// The OnResponse entry below must keep its name and single parameter, because FetchSchedule and
// the retry look the method up by both.
CORVANE_DEFINE_CLASS(ScheduleEntry, GameAssembly, "", "ScheduleEntry", corvane::kClassPublic,
                     CORVANE_FIELD(Start, corvane::kFieldPublic), CORVANE_FIELD(End, corvane::kFieldPublic),
                     CORVANE_FIELD(Name, corvane::kFieldPublic), CORVANE_FIELD(Parameters, corvane::kFieldPublic),
                     CORVANE_METHOD(FromDictionary), CORVANE_METHOD(IsActive), CORVANE_METHOD(IsUpcoming),
                     CORVANE_METHOD(HasEnded))
CORVANE_DEFINE_CLASS(ScheduleDocument, GameAssembly, "", "ScheduleDocument", corvane::kClassPublic,
                     CORVANE_FIELD(Root, corvane::kFieldPublic), CORVANE_FIELD(FirstObject, corvane::kFieldPublic),
                     CORVANE_FIELD(Entries, corvane::kFieldPublic), CORVANE_FIELD(SecondObject, corvane::kFieldPublic),
                     CORVANE_FIELD(SecondObjectFlag, corvane::kFieldPublic),
                     CORVANE_FIELD(SecondObjectTime, corvane::kFieldPublic),
                     CORVANE_FIELD(FromCache, corvane::kFieldPublic), CORVANE_METHOD(SaveCopy),
                     CORVANE_METHOD(LoadCopy), CORVANE_METHOD(GetOrDefault))
CORVANE_DEFINE_CLASS(ScheduleParser, GameAssembly, "", "ScheduleParser", corvane::kClassPublic, CORVANE_METHOD(Parse))
CORVANE_DEFINE_CLASS(ScheduleResultCallback, GameAssembly, "", "ScheduleResultCallback",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(bool, ScheduleDocument*)>("Invoke"))
CORVANE_DEFINE_CLASS(ScheduleRequest, GameAssembly, "", "ScheduleRequest",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(parser, corvane::kFieldPrivate),
                     CORVANE_FIELD(callback, corvane::kFieldPrivate), CORVANE_METHOD(OnResponse))

/*
 * Uploads values to the backend and reads its list of items back. The three item uploads share
 * PostValue, which writes the value as JSON into one form field and posts it with the account's
 * authorization. GetItems puts its choices into the address and leaves an ItemListRequest holding
 * the caller's callback; when the answer comes, OnResponse has ParseItem turn the elements into
 * records and passes them on with the answer. DeviceApi's posts send plain fields with the install
 * identifier and give no authorization argument of their own.
 */
#include "Game/Model/Backend/ItemListApi.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Json/DictListJson.h"
#include "Game/Base/SaveData/BoxedValue.h"
#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/BackendJson.h"
#include "Game/Model/Backend/BackendRequests.h"
#include "Game/Model/Backend/BackendText.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Convert.h"

using BackendText::Of;
using BackendText::Utf8;

namespace
{
corvane::String* ItemKey(const char* text)
{
    return corvane::String::New(text);
}

// The text under the key: a missing key raises KeyNotFoundException, another type
// InvalidCastException.
corvane::String* ItemText(BackendJson::JsonObject* item, const char* key)
{
    return static_cast<corvane::String*>(
        BackendJson::RequireType(item->get_Item(ItemKey(key)), corvane::ClassOf<corvane::String>()));
}

void PostValue(const char* path, const char* key, corvane::Object* value, BackendResponseCallback* callback)
{
    auto* fields = BackendFields::New();
    // The JSON text travels as the value of a single form field; it is not the request's body by
    // itself.
    fields->Add(ItemKey(key), DictListJson::Serialize(value));
    BackendClient::PostAuthorized(BackendClient::Url(ItemKey(path)), fields, BackendRequests::AccountAuthorization(),
                                  callback);
}
}

void ItemListCallback::Invoke(System::Collections::Generic::List<ItemRecord*>* items, BackendResponse* response)
{
    void* arguments[] = {items, response};
    MulticastDelegate::Invoke(arguments);
}

corvane::String* ItemRecord::GetHeader(corvane::String* key)
{
    corvane::String* value = nullptr;
    // A missing key, a key held with null and a record without a header map all give null, so a
    // caller cannot tell them apart here.
    return Header != nullptr && Header->TryGetValue(key, &value) ? value : nullptr;
}

void ItemListApi::PostFirst(corvane::Object* value, BackendResponseCallback* callback)
{
    // The field is named by kFirstListKey, which OnResponse also uses to find the list in an
    // answer. Changing that constant changes both the upload and the reading.
    PostValue(kFirstPath, kFirstListKey, value, callback);
}

void ItemListApi::PostSecond(corvane::Object* value, BackendResponseCallback* callback)
{
    PostValue(kSecondPath, kValueKey, value, callback);
}

void ItemListApi::PostThird(corvane::Object* value, BackendResponseCallback* callback)
{
    PostValue(kThirdPath, kValueKey, value, callback);
}

void ItemListApi::GetItems(ItemListCallback* callback, corvane::String* filter, bool archived)
{
    // The archived flag is written in every case and brings the question mark, which lets the
    // filter follow with "&".
    std::string url =
        Utf8(BackendClient::Url(ItemKey(kListPath))) + kArchivedPiece + BackendRequests::FlagText(archived);
    // Null leaves the parameter out. The escaping keeps a filter such as "a&b" from being read as
    // two parameters.
    if (filter != nullptr)
        url += kFilterPiece + BackendRequests::Escaped(filter);
    auto* request = static_cast<ItemListRequest*>(corvane::NewObject(corvane::ClassOf<ItemListRequest>()));
    request->callback = callback;
    BackendClient::SendAuthorized(Of(url), BackendRequests::AccountAuthorization(),
                                  BackendRequests::Completion(request, "OnResponse"));
}

ItemRecord* ItemListApi::ParseItem(corvane::Object* value)
{
    BackendJson::JsonObject* item = BackendJson::AsObject(value);
    auto* record = static_cast<ItemRecord*>(corvane::NewObject(corvane::ClassOf<ItemRecord>()));
    record->Header = ItemRecord::HeaderMap::New();
    // The key is put in with null and not read from the item: ItemText would raise on it, as the
    // backend does not send it.
    record->Header->Add(ItemKey(ItemRecord::kOwnerKey), nullptr);
    for (const char* key : {ItemRecord::kKindKey, ItemRecord::kSourceKey, ItemRecord::kTargetKey})
        record->Header->Add(ItemKey(key), ItemText(item, key));
    record->FirstText = ItemText(item, ItemRecord::kTitleKey);
    record->SecondText = ItemText(item, ItemRecord::kBodyKey);
    corvane::String* date = ItemText(item, ItemRecord::kDateKey);
    // ItemText lets a null value through, so it is stopped here before Parse; the item then fails
    // by exception, as it does for a missing key.
    if (date == nullptr)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "FormatException",
                                "The item's date is missing");
    // Times written with different offsets become comparable: 12:00 at +02:00 is stored as 10:00.
    record->Time = System::DateTime::Parse(date).ToUniversalTime();
    corvane::String* flag = ItemText(item, ItemRecord::kReadKey);
    // The platform's flag parse: a text that is no flag reads as false.
    record->Flag = false;
    // Only the parse is forgiven. The flag's text was read outside this block, so a missing key or
    // a value of another type still fails the whole item.
    try
    {
        record->Flag = flag != nullptr && System::Convert::ToBoolean(flag);
    }
    catch (const corvane::ScriptThrow&)
    {
        record->Flag = false;
    }
    return record;
}

void ItemListRequest::OnResponse(BackendResponse* response)
{
    // Success is not tested here. The callback gets the answer beside the items, and can tell from
    // it whether an empty list means a failure.
    auto* items =
        BackendClient::ParseList<ItemRecord*>(response, ItemKey(ItemListApi::kFirstListKey),
                                              [](corvane::Object* item) { return ItemListApi::ParseItem(item); });
    if (callback != nullptr)
        callback->Invoke(items, response);
}

void DeviceApi::PostTextWithFlags(corvane::String* text, bool flagOne, bool flagTwo, BackendResponseCallback* callback)
{
    auto* fields = BackendFields::New();
    fields->Add(ItemKey(kTextField), text);
    // The field values are objects, so the flags are boxed; PostForm of the transport turns them
    // into text.
    fields->Add(ItemKey(kFlagOneField), BoxedValue::Box(flagOne));
    fields->Add(ItemKey(kFlagTwoField), BoxedValue::Box(flagTwo));
    fields->Add(ItemKey(BackendProtocol::kInstallIdKey), AccountRecord::get_Instance()->get_InstallId());
    BackendClient::PostAuthorized(BackendClient::Url(ItemKey(kFlagsPath)), fields, callback);
}

void DeviceApi::PostText(corvane::String* text, BackendResponseCallback* callback)
{
    auto* fields = BackendFields::New();
    fields->Add(ItemKey(kTextField), text);
    fields->Add(ItemKey(BackendProtocol::kInstallIdKey), AccountRecord::get_Instance()->get_InstallId());
    BackendClient::PostAuthorized(BackendClient::Url(ItemKey(kTextPath)), fields, callback);
}

// OnResponse has to stay registered for ItemListRequest below: GetItems passes its name as text,
// and the compiler does not check that it matches.
CORVANE_DEFINE_CLASS(ItemRecord, GameAssembly, "", "ItemRecord", corvane::kClassPublic,
                     CORVANE_FIELD(Header, corvane::kFieldPublic), CORVANE_FIELD(FirstText, corvane::kFieldPublic),
                     CORVANE_FIELD(SecondText, corvane::kFieldPublic), CORVANE_FIELD(Time, corvane::kFieldPublic),
                     CORVANE_FIELD(Flag, corvane::kFieldPublic), CORVANE_METHOD(GetHeader))
CORVANE_DEFINE_CLASS(
    ItemListCallback, GameAssembly, "", "ItemListCallback", corvane::kClassPublic | corvane::kClassSealed,
    corvane::AbstractMethod<void(System::Collections::Generic::List<ItemRecord*>*, BackendResponse*)>("Invoke"))
CORVANE_DEFINE_CLASS(ItemListApi, GameAssembly, "", "ItemListApi", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_METHOD(PostFirst), CORVANE_METHOD(PostSecond), CORVANE_METHOD(PostThird),
                     CORVANE_METHOD(GetItems), CORVANE_METHOD(ParseItem))
CORVANE_DEFINE_CLASS(ItemListRequest, GameAssembly, "", "ItemListRequest",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(callback, corvane::kFieldPrivate),
                     CORVANE_METHOD(OnResponse))
CORVANE_DEFINE_CLASS(DeviceApi, GameAssembly, "", "DeviceApi", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_METHOD(PostTextWithFlags), CORVANE_METHOD(PostText))

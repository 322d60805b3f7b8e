#include "Game/Model/Backend/PlayerItemService.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Json/DictListJson.h"
#include "Game/Base/SaveData/BoxedValue.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Base/Services/TextUtil.h"
#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/BackendJson.h"
#include "Game/Model/Backend/BackendRequests.h"
#include "Game/Model/Backend/BackendText.h"
#include "Game/Model/Backend/PlayerLists.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/Convert.h"

using BackendText::Of;
using BackendText::Utf8;

namespace
{
corvane::String* PlayerItemKey(const char* text)
{
    return corvane::String::New(text);
}

corvane::String* PlayerItemText(BackendJson::JsonObject* item, const char* key)
{
    return static_cast<corvane::String*>(
        BackendJson::RequireType(item->get_Item(PlayerItemKey(key)), corvane::ClassOf<corvane::String>()));
}

// The text form of the value under the key; a missing key raises, a null gives null.
corvane::String* PlayerItemTextForm(BackendJson::JsonObject* item, const char* key)
{
    corvane::Object* value = item->get_Item(PlayerItemKey(key));
    return value != nullptr ? System::Convert::ToString(value) : nullptr;
}

void SendItemRequest(const std::string& url, int32_t reading, const char* key, System::MulticastDelegate* callback,
                     BackendFields* fields)
{
    auto* request = static_cast<PlayerItemRequest*>(corvane::NewObject(corvane::ClassOf<PlayerItemRequest>()));
    request->reading = reading;
    request->key = key != nullptr ? PlayerItemKey(key) : nullptr;
    request->callback = callback;
    BackendResponseCallback* completion = BackendRequests::Completion(request, "OnResponse");
    if (fields != nullptr)
        BackendClient::PostAuthorized(Of(url), fields, BackendRequests::AccountAuthorization(), completion);
    else
        BackendClient::SendAuthorized(Of(url), BackendRequests::AccountAuthorization(), completion);
}

std::string ItemUrl(const char* path)
{
    return Utf8(BackendClient::Url(PlayerItemKey(path)));
}

// "?k1=v1&k2=v2" with both values escaped.
std::string TwoPairs(const char* firstKey, corvane::String* first, const char* secondKey, int32_t second)
{
    return std::string("?") + firstKey + "=" + BackendRequests::Escaped(first) + "&" + secondKey + "=" +
           std::to_string(second);
}

template<class T, class Parse>
System::Collections::Generic::List<T*>* ItemList(BackendResponse* response, corvane::String* key, Parse parse)
{
    return BackendClient::ParseList<T*>(response, key, parse);
}
}

ItemContent::ValueMap* ItemContent::Make(corvane::Object* a, corvane::Object* b, corvane::Object* c, corvane::Object* d,
                                         corvane::String* e)
{
    auto* fields = ValueMap::New();
    fields->set_Item(PlayerItemKey(kTitleKey), a);
    fields->set_Item(PlayerItemKey(kTextKey), b);
    fields->set_Item(PlayerItemKey(kImageKey), c);
    fields->set_Item(PlayerItemKey(kLinkKey), d);
    if (!corvane::String::IsNullOrEmpty(e))
        fields->set_Item(PlayerItemKey(kExtraKey), e);
    return fields;
}

ItemContent* ItemContent::New(ValueMap* fields)
{
    auto* content = static_cast<ItemContent*>(corvane::NewObject(corvane::ClassOf<ItemContent>()));
    content->Fields = fields;
    return content;
}

namespace
{
corvane::String* ContentText(ItemContent::ValueMap* fields, const char* key)
{
    corvane::Object* value = nullptr;
    if (fields == nullptr || !fields->TryGetValue(PlayerItemKey(key), &value))
        return nullptr;
    return BackendJson::AsOrNull<corvane::String>(value);
}
}

corvane::String* ItemContent::GetTitle()
{
    return ContentText(Fields, kTitleKey);
}

corvane::String* ItemContent::GetText()
{
    return ContentText(Fields, kTextKey);
}

corvane::String* ItemContent::GetImage()
{
    return ContentText(Fields, kImageKey);
}

ItemAttachment* ItemAttachment::Parse(corvane::Object* value)
{
    BackendJson::JsonObject* item = BackendJson::AsObject(value);
    auto* attachment = static_cast<ItemAttachment*>(corvane::NewObject(corvane::ClassOf<ItemAttachment>()));
    if (item->ContainsKey(PlayerItemKey("id")))
        attachment->Id = PlayerItemTextForm(item, "id");
    if (item->ContainsKey(PlayerItemKey("data")))
        attachment->Data = PlayerItemTextForm(item, "data");
    return attachment;
}

PlayerItem* PlayerItem::New(corvane::Object* a, corvane::Object* b, corvane::Object* c, corvane::Object* d,
                            corvane::String* id, corvane::String* timeText, ValueMap* extra)
{
    auto* item = static_cast<PlayerItem*>(corvane::NewObject(corvane::ClassOf<PlayerItem>()));
    item->Content = ItemContent::Make(a, b, c, d, nullptr);
    item->Id = id;
    item->TimeText = timeText;
    item->Extra = extra;
    return item;
}

PlayerItem* PlayerItem::Parse(corvane::Object* value)
{
    BackendJson::JsonObject* element = BackendJson::AsObject(value);
    corvane::Object* extra = element->get_Item(PlayerItemKey("extra"));
    return New(PlayerItemText(element, "item_title"), PlayerItemText(element, ItemContent::kTextKey),
               PlayerItemText(element, ItemContent::kImageKey), PlayerItemText(element, ItemContent::kLinkKey),
               PlayerItemText(element, "id"), PlayerItemText(element, "time"),
               extra != nullptr ? BackendJson::AsObject(extra) : nullptr);
}

ItemSummary* ItemSummary::Parse(corvane::Object* value)
{
    BackendJson::JsonObject* element = BackendJson::AsObject(value);
    auto* summary = static_cast<ItemSummary*>(corvane::NewObject(corvane::ClassOf<ItemSummary>()));
    summary->Id = BackendJson::AsOrNull<corvane::String>(element->get_Item(PlayerItemKey("id")));
    summary->Label = BackendJson::AsOrNull<corvane::String>(element->get_Item(PlayerItemKey("label")));
    summary->Owner = BackendJson::AsOrNull<corvane::String>(element->get_Item(PlayerItemKey("owner")));
    return summary;
}

ItemTimeRecord* ItemTimeRecord::Parse(corvane::Object* value)
{
    BackendJson::JsonObject* element = BackendJson::AsObject(value);
    auto* record = static_cast<ItemTimeRecord*>(corvane::NewObject(corvane::ClassOf<ItemTimeRecord>()));
    record->Text = PlayerItemTextForm(element, "text");
    record->Time = System::DateTime::Parse(PlayerItemTextForm(element, "time")).ToUniversalTime();
    return record;
}

void PlayerItemListCallback::Invoke(corvane::Object* list, BackendResponse* response)
{
    void* arguments[] = {list, response};
    MulticastDelegate::Invoke(arguments);
}

void PlayerItemNumberCallback::Invoke(int32_t number, BackendResponse* response)
{
    void* arguments[] = {&number, response};
    MulticastDelegate::Invoke(arguments);
}

void ItemQueryService::ListAttachments(corvane::String* text, int32_t a, int32_t b, PlayerItemListCallback* callback)
{
    SendItemRequest(ItemUrl(kAttachmentsPath) + kQueryPiece + BackendRequests::Escaped(text) + kFromPiece +
                        std::to_string(a) + kCountPiece + std::to_string(b),
                    PlayerItemRequest::kAttachments, kAttachmentsKey, callback, nullptr);
}

void ItemQueryService::ListSummaries(corvane::String* text, PlayerItemListCallback* callback)
{
    SendItemRequest(ItemUrl(kSummariesPath) + kQueryPiece + BackendRequests::Escaped(text),
                    PlayerItemRequest::kSummaries, kSummariesKey, callback, nullptr);
}

void PlayerItemService::PostObject(int32_t kind, corvane::String* text, corvane::Object* value,
                                   PlayerItemListCallback* callback)
{
    corvane::String* json = DictListJson::Serialize(value);
    GameLog::Info(Of(kPostedObject + Utf8(json)));
    auto* fields = BackendFields::New();
    fields->Add(PlayerItemKey(kKindField), PlayerListKindName(kind));
    fields->Add(PlayerItemKey(kTextField), text);
    fields->Add(PlayerItemKey(kObjectField), json);
    SendItemRequest(ItemUrl(kObjectPath), PlayerItemRequest::kTexts, kIdsResultKey, callback, fields);
}

void PlayerItemService::PostIdListA(Ids* ids, PlayerItemListCallback* callback)
{
    auto* fields = BackendFields::New();
    fields->Add(PlayerItemKey(kIdsField), TextUtil::Join(ids, u','));
    SendItemRequest(ItemUrl(kIdsAPath), PlayerItemRequest::kTexts, kAcceptedKey, callback, fields);
}

void PlayerItemService::PostIdListB(Ids* ids, PlayerItemListCallback* callback)
{
    auto* fields = BackendFields::New();
    fields->Add(PlayerItemKey(kIdsField), TextUtil::Join(ids, u','));
    SendItemRequest(ItemUrl(kIdsBPath), PlayerItemRequest::kTexts, kDeclinedKey, callback, fields);
}

void PlayerItemService::SendTo(corvane::String* targetId, corvane::Object* value, int32_t number, int32_t kind,
                               System::Action* done)
{
    auto* fields = BackendFields::New();
    fields->Add(PlayerItemKey(kTargetField), targetId);
    fields->Add(PlayerItemKey(kValueField), value != nullptr ? System::Convert::ToString(value) : nullptr);
    fields->Add(PlayerItemKey(kNumberField), BoxedValue::Box(number));
    fields->Add(PlayerItemKey(kKindField), PlayerListKindName(kind));
    SendItemRequest(ItemUrl(kSendPath), PlayerItemRequest::kNothing, nullptr, done, fields);
}

void PlayerItemService::ListTimedTexts(corvane::String* targetId, int32_t number, PlayerItemListCallback* callback)
{
    SendItemRequest(ItemUrl(kTimedPath) + TwoPairs(kTargetField, targetId, kNumberField, number),
                    PlayerItemRequest::kTimeRecords, kHistoryKey, callback, nullptr);
}

void PlayerItemService::ListForSocialToken(corvane::String* socialToken, int32_t number,
                                           PlayerItemListCallback* callback)
{
    SendItemRequest(ItemUrl(kSocialPath) + TwoPairs(kTokenKey, socialToken, kNumberField, number),
                    PlayerItemRequest::kItemsWithAttachments, kItemsKey, callback, nullptr);
}

void PlayerItemService::ListItems(PlayerItemListCallback* callback)
{
    SendItemRequest(ItemUrl(kItemsPath), PlayerItemRequest::kItems, kItemsKey, callback, nullptr);
}

void PlayerItemService::GetNumberFor(corvane::String* targetId, int32_t number, PlayerItemNumberCallback* callback)
{
    SendItemRequest(ItemUrl(kNumberPath) + TwoPairs(kTargetField, targetId, kNumberField, number),
                    PlayerItemRequest::kNumber, kCountKey, callback, nullptr);
}

void PlayerItemService::GetNumberForMany(Ids* ids, int32_t number, PlayerItemNumberCallback* callback)
{
    SendItemRequest(ItemUrl(kNumberPath) + TwoPairs(kIdsField, TextUtil::Join(ids, u','), kNumberField, number),
                    PlayerItemRequest::kNumber, kCountKey, callback, nullptr);
}

void PlayerItemService::MatchAttachments(System::Collections::Generic::List<PlayerItem*>* items,
                                         System::Collections::Generic::List<ItemAttachment*>* attachments)
{
    for (PlayerItem* item : corvane::Required(items))
    {
        try
        {
            corvane::String* wanted = static_cast<corvane::String*>(
                BackendJson::RequireType(corvane::Required(item->Extra).get_Item(PlayerItemKey(kAttachmentIdKey)),
                                         corvane::ClassOf<corvane::String>()));
            for (ItemAttachment* attachment : corvane::Required(attachments))
            {
                if (corvane::Required(attachment->Id).Equals(wanted))
                {
                    item->Attachment = attachment;
                    break;
                }
            }
        }
        catch (const corvane::ScriptThrow& thrown)
        {
            item->Attachment = nullptr;
            if (thrown.GetException() != nullptr)
                GameLog::LogException(PlayerItemKey(kMatchFailed), thrown.GetException());
        }
    }
}

void PlayerItemRequest::OnResponse(BackendResponse* response)
{
    corvane::Object* result = nullptr;
    switch (reading)
    {
    case kAttachments:
        result = ItemList<ItemAttachment>(response, key, [](corvane::Object* v) { return ItemAttachment::Parse(v); });
        break;
    case kSummaries:
        result = ItemList<ItemSummary>(response, key, [](corvane::Object* v) { return ItemSummary::Parse(v); });
        break;
    case kTexts:
        result = ItemList<corvane::String>(
            response, key, [](corvane::Object* v) { return v != nullptr ? System::Convert::ToString(v) : nullptr; });
        break;
    case kTimeRecords:
        result = ItemList<ItemTimeRecord>(response, key, [](corvane::Object* v) { return ItemTimeRecord::Parse(v); });
        break;
    case kItems:
    case kItemsWithAttachments:
    {
        auto* items = ItemList<PlayerItem>(response, key, [](corvane::Object* v) { return PlayerItem::Parse(v); });
        if (reading == kItemsWithAttachments && items->get_Count() > 0)
            PlayerItemService::MatchAttachments(
                items, ItemList<ItemAttachment>(response, PlayerItemKey(PlayerItemService::kAttachmentsKey),
                                                [](corvane::Object* v) { return ItemAttachment::Parse(v); }));
        result = items;
        break;
    }
    case kNumber:
    {
        const int32_t number = BackendResponse::ReadIntField(response, key);
        if (callback != nullptr)
            static_cast<PlayerItemNumberCallback*>(callback)->Invoke(number, response);
        return;
    }
    default:
        if (callback != nullptr)
            static_cast<System::Action*>(callback)->Invoke();
        return;
    }
    if (callback != nullptr)
        static_cast<PlayerItemListCallback*>(callback)->Invoke(result, response);
}

CORVANE_DEFINE_CLASS(ItemContent, GameAssembly, "", "ItemContent", corvane::kClassPublic,
                     CORVANE_FIELD(Fields, corvane::kFieldPublic), CORVANE_METHOD(Make), CORVANE_METHOD(GetTitle),
                     CORVANE_METHOD(GetText), CORVANE_METHOD(GetImage))
CORVANE_DEFINE_CLASS(ItemAttachment, GameAssembly, "", "ItemAttachment", corvane::kClassPublic,
                     CORVANE_FIELD(Id, corvane::kFieldPublic), CORVANE_FIELD(Data, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(PlayerItem, GameAssembly, "", "PlayerItem", corvane::kClassPublic,
                     CORVANE_FIELD(Content, corvane::kFieldPublic), CORVANE_FIELD(Id, corvane::kFieldPublic),
                     CORVANE_FIELD(TimeText, corvane::kFieldPublic), CORVANE_FIELD(Extra, corvane::kFieldPublic),
                     CORVANE_FIELD(Attachment, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(ItemSummary, GameAssembly, "", "ItemSummary", corvane::kClassPublic,
                     CORVANE_FIELD(Id, corvane::kFieldPublic), CORVANE_FIELD(Label, corvane::kFieldPublic),
                     CORVANE_FIELD(Owner, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(ItemTimeRecord, GameAssembly, "", "ItemTimeRecord", corvane::kClassPublic,
                     CORVANE_FIELD(Text, corvane::kFieldPublic), CORVANE_FIELD(Time, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(PlayerItemListCallback, GameAssembly, "", "PlayerItemListCallback",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(corvane::Object*, BackendResponse*)>("Invoke"))
CORVANE_DEFINE_CLASS(PlayerItemNumberCallback, GameAssembly, "", "PlayerItemNumberCallback",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(int32_t, BackendResponse*)>("Invoke"))
CORVANE_DEFINE_CLASS(ItemQueryService, GameAssembly, "", "ItemQueryService",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(ListAttachments),
                     CORVANE_METHOD(ListSummaries))
CORVANE_DEFINE_CLASS(PlayerItemService, GameAssembly, "", "PlayerItemService",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(PostObject),
                     CORVANE_METHOD(PostIdListA), CORVANE_METHOD(PostIdListB), CORVANE_METHOD(SendTo),
                     CORVANE_METHOD(ListTimedTexts), CORVANE_METHOD(ListForSocialToken), CORVANE_METHOD(ListItems),
                     CORVANE_METHOD(GetNumberFor), CORVANE_METHOD(GetNumberForMany), CORVANE_METHOD(MatchAttachments))
CORVANE_DEFINE_CLASS(PlayerItemRequest, GameAssembly, "", "PlayerItemRequest",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(reading, corvane::kFieldPrivate),
                     CORVANE_FIELD(key, corvane::kFieldPrivate), CORVANE_FIELD(callback, corvane::kFieldPrivate),
                     CORVANE_METHOD(OnResponse))

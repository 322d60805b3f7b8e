#pragma once

#include "Game/Model/Backend/BackendResponse.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"

namespace System
{
class Action;
}

// An item's content: four keys and an optional fifth.
class ItemContent : public corvane::Object
{
    CORVANE_CLASS(ItemContent, corvane::Object)

    using ValueMap = System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>;

    // a to d under the four keys; e under the fifth only when it is neither null nor empty.
    static ValueMap* Make(corvane::Object* a, corvane::Object* b, corvane::Object* c, corvane::Object* d,
                          corvane::String* e);
    static ItemContent* New(ValueMap* fields);
    // The value under the key when it is a text, else null.
    corvane::String* GetTitle();
    corvane::String* GetText();
    corvane::String* GetImage();

    static constexpr char kTitleKey[] = "title";
    static constexpr char kTextKey[] = "text";
    static constexpr char kImageKey[] = "image";
    static constexpr char kLinkKey[] = "link";
    static constexpr char kExtraKey[] = "extra";

    ValueMap* Fields = nullptr;
};

// What an attachment of an item holds: its identifier and data, each when present.
class ItemAttachment : public corvane::Object
{
    CORVANE_CLASS(ItemAttachment, corvane::Object)

    static ItemAttachment* Parse(corvane::Object* value);

    corvane::String* Id = nullptr;
    corvane::String* Data = nullptr;
};

// One item sent between players.
class PlayerItem : public corvane::Object
{
    CORVANE_CLASS(PlayerItem, corvane::Object)

    using ValueMap = System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>;

    // All seven keys must be present; texts must be texts (or null), the extra an object (or null).
    static PlayerItem* Parse(corvane::Object* value);
    static PlayerItem* New(corvane::Object* a, corvane::Object* b, corvane::Object* c, corvane::Object* d,
                           corvane::String* id, corvane::String* timeText, ValueMap* extra);

    ValueMap* Content = nullptr;
    corvane::String* Id = nullptr;
    corvane::String* TimeText = nullptr;
    ValueMap* Extra = nullptr;
    ItemAttachment* Attachment = nullptr;
};

// Three texts of an item (each null when not a text); the three keys must be present.
class ItemSummary : public corvane::Object
{
    CORVANE_CLASS(ItemSummary, corvane::Object)

    static ItemSummary* Parse(corvane::Object* value);

    corvane::String* Id = nullptr;
    corvane::String* Label = nullptr;
    corvane::String* Owner = nullptr;
};

// A text and its time (universal).
class ItemTimeRecord : public corvane::Object
{
    CORVANE_CLASS(ItemTimeRecord, corvane::Object)

    static ItemTimeRecord* Parse(corvane::Object* value);

    corvane::String* Text = nullptr;
    System::DateTime Time{};
};

// Takes (a list of the request's type, the backend's answer); the list is empty unless the
// answer was done.
class PlayerItemListCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(PlayerItemListCallback, System::MulticastDelegate)
    void Invoke(corvane::Object* list, BackendResponse* response);
};

// Takes (the number, 0 on every failure; the backend's answer).
class PlayerItemNumberCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(PlayerItemNumberCallback, System::MulticastDelegate)
    void Invoke(int32_t number, BackendResponse* response);
};

// Item requests for the signed-in account. Every value placed in a URL is percent-escaped.
class ItemQueryService : public corvane::Object
{
    CORVANE_CLASS(ItemQueryService, corvane::Object)

    // List<ItemAttachment*>.
    static void ListAttachments(corvane::String* text, int32_t a, int32_t b, PlayerItemListCallback* callback);
    // List<ItemSummary*>.
    static void ListSummaries(corvane::String* text, PlayerItemListCallback* callback);

    static constexpr char kAttachmentsPath[] = "items/attachments";
    static constexpr char kSummariesPath[] = "items/summaries";
    static constexpr char kQueryPiece[] = "?q=";
    static constexpr char kFromPiece[] = "&from=";
    static constexpr char kCountPiece[] = "&count=";
    static constexpr char kAttachmentsKey[] = "attachments";
    static constexpr char kSummariesKey[] = "summaries";
};

class PlayerItemService : public corvane::Object
{
    CORVANE_CLASS(PlayerItemService, corvane::Object)

    using Ids = System::Collections::Generic::List<corvane::String*>;

    // List<String*> for the three posts.
    static void PostObject(int32_t kind, corvane::String* text, corvane::Object* value,
                           PlayerItemListCallback* callback);
    static void PostIdListA(Ids* ids, PlayerItemListCallback* callback);
    static void PostIdListB(Ids* ids, PlayerItemListCallback* callback);
    // The done action runs once whatever the outcome.
    static void SendTo(corvane::String* targetId, corvane::Object* value, int32_t number, int32_t kind,
                       System::Action* done);
    // List<ItemTimeRecord*>.
    static void ListTimedTexts(corvane::String* targetId, int32_t number, PlayerItemListCallback* callback);
    // List<PlayerItem*> with their attachments matched.
    static void ListForSocialToken(corvane::String* socialToken, int32_t number, PlayerItemListCallback* callback);
    static void ListItems(PlayerItemListCallback* callback);
    static void GetNumberFor(corvane::String* targetId, int32_t number, PlayerItemNumberCallback* callback);
    static void GetNumberForMany(Ids* ids, int32_t number, PlayerItemNumberCallback* callback);
    // Each item's attachment is the first whose identifier is the one its extra names; an item
    // that cannot be matched is logged and keeps none.
    static void MatchAttachments(System::Collections::Generic::List<PlayerItem*>* items,
                                 System::Collections::Generic::List<ItemAttachment*>* attachments);

    static constexpr char kObjectPath[] = "items/object";
    static constexpr char kIdsAPath[] = "items/accept";
    static constexpr char kSendPath[] = "items/send";
    static constexpr char kIdsBPath[] = "items/decline";
    static constexpr char kTimedPath[] = "items/history";
    static constexpr char kSocialPath[] = "items/social";
    static constexpr char kItemsPath[] = "items/all";
    static constexpr char kNumberPath[] = "items/count";
    static constexpr char kKindField[] = "kind";
    static constexpr char kTextField[] = "text";
    static constexpr char kObjectField[] = "object";
    static constexpr char kIdsField[] = "ids";
    static constexpr char kTargetField[] = "target";
    static constexpr char kValueField[] = "value";
    static constexpr char kNumberField[] = "number";
    static constexpr char kTokenKey[] = "token";
    static constexpr char kIdsResultKey[] = "ids";
    static constexpr char kAcceptedKey[] = "accepted";
    static constexpr char kDeclinedKey[] = "declined";
    static constexpr char kHistoryKey[] = "history";
    static constexpr char kItemsKey[] = "items";
    static constexpr char kAttachmentsKey[] = "attachments";
    static constexpr char kCountKey[] = "count";
    static constexpr char kAttachmentIdKey[] = "attachment_id";
    static constexpr char kPostedObject[] = "Posting the item object: ";
    static constexpr char kMatchFailed[] = "An item's attachment could not be matched";
};

// One item request waiting for its answer: what its completion reads and who hears it.
class PlayerItemRequest : public corvane::Object
{
    CORVANE_CLASS(PlayerItemRequest, corvane::Object)

    enum Reading : int32_t
    {
        kAttachments = 0,
        kSummaries = 1,
        kTexts = 2,
        kTimeRecords = 3,
        kItems = 4,
        kItemsWithAttachments = 5,
        kNumber = 6,
        kNothing = 7,
    };

    void OnResponse(BackendResponse* response);

    int32_t reading = 0;
    corvane::String* key = nullptr;
    System::MulticastDelegate* callback = nullptr;
};

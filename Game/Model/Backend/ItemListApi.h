#pragma once

#include "Game/Model/Backend/BackendResponse.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"

// One item of the backend's item list: four header texts (the first never sent by the backend),
// two texts, a time (universal) and a flag.
class ItemRecord : public corvane::Object
{
    CORVANE_CLASS(ItemRecord, corvane::Object)

    using HeaderMap = System::Collections::Generic::Dictionary<corvane::String*, corvane::String*>;

    corvane::String* GetHeader(corvane::String* key);
    HeaderMap* get_Header() { return Header; }

    static constexpr char kOwnerKey[] = "owner";
    static constexpr char kKindKey[] = "kind";
    static constexpr char kSourceKey[] = "source";
    static constexpr char kTargetKey[] = "target";
    static constexpr char kTitleKey[] = "title";
    static constexpr char kBodyKey[] = "body";
    static constexpr char kDateKey[] = "date";
    static constexpr char kReadKey[] = "read";

    HeaderMap* Header = nullptr;
    corvane::String* FirstText = nullptr;
    corvane::String* SecondText = nullptr;
    System::DateTime Time{};
    bool Flag = false;
};

// Takes (the items, the backend's answer).
class ItemListCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(ItemListCallback, System::MulticastDelegate)
    void Invoke(System::Collections::Generic::List<ItemRecord*>* items, BackendResponse* response);
};

// Three uploads of a JSON value and the item list, all for the signed-in account.
class ItemListApi : public corvane::Object
{
    CORVANE_CLASS(ItemListApi, corvane::Object)

    static void PostFirst(corvane::Object* value, BackendResponseCallback* callback);
    static void PostSecond(corvane::Object* value, BackendResponseCallback* callback);
    static void PostThird(corvane::Object* value, BackendResponseCallback* callback);
    // The list (archived ones too when asked); a filter, when not null, is appended escaped.
    static void GetItems(ItemListCallback* callback, corvane::String* filter, bool archived);
    // Every key is required and every value a text (or null); otherwise the failure is raised
    // (and the list leaves the item out).
    static ItemRecord* ParseItem(corvane::Object* value);

    static constexpr char kFirstPath[] = "items/first";
    static constexpr char kSecondPath[] = "items/second";
    static constexpr char kThirdPath[] = "items/third";
    static constexpr char kListPath[] = "items";
    static constexpr char kFirstListKey[] = "items";
    static constexpr char kValueKey[] = "value";
    static constexpr char kArchivedPiece[] = "?archived=";
    static constexpr char kFilterPiece[] = "&filter=";
};

// One item list request waiting for its answer.
class ItemListRequest : public corvane::Object
{
    CORVANE_CLASS(ItemListRequest, corvane::Object)

    void OnResponse(BackendResponse* response);

    ItemListCallback* callback = nullptr;
};

// Two posts keyed by the install identifier.
class DeviceApi : public corvane::Object
{
    CORVANE_CLASS(DeviceApi, corvane::Object)

    static void PostTextWithFlags(corvane::String* text, bool flagOne, bool flagTwo, BackendResponseCallback* callback);
    static void PostText(corvane::String* text, BackendResponseCallback* callback);

    static constexpr char kFlagsPath[] = "device/register";
    static constexpr char kTextPath[] = "device/token";
    static constexpr char kTextField[] = "text";
    static constexpr char kFlagOneField[] = "notify";
    static constexpr char kFlagTwoField[] = "sandbox";
};

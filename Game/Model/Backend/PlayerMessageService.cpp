/*
 * Asks the backend for messages between players, turns the JSON answers into objects and hands
 * them to the caller's callback. Each call makes a request object that carries the callback until
 * the answer comes; the completion, chosen by method name, parses the list and invokes that
 * callback. The two kinds of message query share one URL format and one completion, while the item
 * query has its own. The diagnostic routine chains both: logging the items sends the query for
 * messages, and logging those ends the chain.
 */
#include "Game/Model/Backend/PlayerMessageService.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Base/Services/TextUtil.h"
#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/BackendJson.h"
#include "Game/Model/Backend/BackendRequests.h"
#include "Game/Model/Backend/BackendSessionState.h"
#include "Game/Model/Backend/BackendText.h"
#include "Game/Model/Backend/PlayerLists.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Convert.h"

using BackendText::Of;
using BackendText::Utf8;

namespace
{
corvane::String* MessageKey(const char* text)
{
    return corvane::String::New(text);
}

// The text form of a member: a missing key raises, a null raises NullReferenceException.
corvane::String* MessageTextForm(BackendJson::JsonObject* element, const char* key)
{
    corvane::Object* value = element->get_Item(MessageKey(key));
    // Converting, where a cast would demand a string, also accepts a number: a sender given as 42
    // becomes "42".
    return System::Convert::ToString(&corvane::Required(value));
}

// The shared format: the URL and four escaped key/value pairs.
std::string MessageUrl(const char* path, const char* firstKey, corvane::String* first, int32_t count,
                       corvane::String* text, corvane::String* other)
{
    // The count is an integer and needs no escaping; the three texts do, or an "&" in one would
    // start a new pair. With kind 1, count 20, text "a&b" and other "0" the query is
    // "kind=Friends&count=20&text=a%26b&after=0".
    return Utf8(BackendClient::Url(MessageKey(path))) + "?" + firstKey + "=" + BackendRequests::Escaped(first) + "&" +
           PlayerMessageService::kCountKey + "=" + std::to_string(count) + "&" + PlayerMessageService::kTextKey + "=" +
           BackendRequests::Escaped(text) + "&" + PlayerMessageService::kOtherKey + "=" +
           BackendRequests::Escaped(other);
}

// Each call gets its own request object, so queries that overlap keep their callbacks apart. The
// completion's name is plain text the compiler does not check; it has to stay equal to the name of
// the method that reads messagesCallback.
void SendMessagesRequest(const std::string& url, PlayerMessageListCallback* callback)
{
    auto* request = static_cast<PlayerMessageRequest*>(corvane::NewObject(corvane::ClassOf<PlayerMessageRequest>()));
    request->messagesCallback = callback;
    BackendClient::SendAuthorized(Of(url), BackendRequests::AccountAuthorization(),
                                  BackendRequests::Completion(request, "OnMessages"));
}

void ReplaceEvery(std::string& text, const std::string& from, const std::string& to)
{
    // The search resumes behind the inserted text, so a replacement that contains the searched
    // text is not replaced again. The searched text must not be empty, since an empty one is found
    // at every position. Replacing "{age}" by "5m" in "{age} or {age}" first gives "5m or {age}",
    // continues at index 2 and ends with "5m or 5m".
    for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
}
}

PlayerMessage* PlayerMessage::New(corvane::String* senderId, corvane::String* type, corvane::Object* extra,
                                  corvane::Object* payload, System::DateTime time)
{
    auto* message = static_cast<PlayerMessage*>(corvane::NewObject(corvane::ClassOf<PlayerMessage>()));
    message->SenderId = senderId;
    message->Type = type;
    message->Extra = extra;
    message->Payload = payload;
    message->Time = time;
    return message;
}

PlayerMessageItem* PlayerMessageItem::New(corvane::String* text, PlayerMessage* message)
{
    auto* item = static_cast<PlayerMessageItem*>(corvane::NewObject(corvane::ClassOf<PlayerMessageItem>()));
    item->Text = text;
    item->Message = message;
    return item;
}

void PlayerMessageListCallback::Invoke(System::Collections::Generic::List<PlayerMessage*>* messages,
                                       BackendResponse* response)
{
    // The list goes first and the answer second, the order in which targets such as LogMessages
    // declare them.
    void* arguments[] = {messages, response};
    MulticastDelegate::Invoke(arguments);
}

void PlayerMessageItemListCallback::Invoke(System::Collections::Generic::List<PlayerMessageItem*>* items,
                                           BackendResponse* response)
{
    void* arguments[] = {items, response};
    MulticastDelegate::Invoke(arguments);
}

void PlayerMessageService::GetItems(int32_t kind, corvane::String* text, PlayerMessageItemListCallback* callback)
{
    // This query has neither a count nor an "after" value, so it does not go through MessageUrl.
    // Kind 1 with the text "inbox" gives "kind=Friends&text=inbox".
    const std::string url = Utf8(BackendClient::Url(MessageKey(kItemsPath))) + "?" + kKindKey + "=" +
                            BackendRequests::Escaped(PlayerListKindName(kind)) + "&" + kTextKey + "=" +
                            BackendRequests::Escaped(text);
    // Only itemsCallback is set, because OnItems, named as the completion below, reads that field
    // and no other.
    auto* request = static_cast<PlayerMessageRequest*>(corvane::NewObject(corvane::ClassOf<PlayerMessageRequest>()));
    request->itemsCallback = callback;
    BackendClient::SendAuthorized(Of(url), BackendRequests::AccountAuthorization(),
                                  BackendRequests::Completion(request, "OnItems"));
}

void PlayerMessageService::GetMessages(int32_t kind, int32_t count, corvane::String* text, corvane::String* other,
                                       PlayerMessageListCallback* callback)
{
    // The kind is sent by name, not by number: 5 goes out as "kind=Social".
    SendMessagesRequest(MessageUrl(kMessagesPath, kKindKey, PlayerListKindName(kind), count, text, other), callback);
}

void PlayerMessageService::GetMessagesFor(Ids* ids, int32_t count, corvane::String* text, corvane::String* other,
                                          PlayerMessageListCallback* callback)
{
    // The identifiers are joined first and escaped afterwards as a single value: "7" and "8" are
    // sent as the escaped form of "7,8". An identifier holding a comma could not be told from two.
    SendMessagesRequest(
        MessageUrl(kMessagesForPath, BackendProtocol::kIdsField, TextUtil::Join(ids, u','), count, text, other),
        callback);
}

// Both forms of time end as the same local time. In a zone two hours ahead of universal time,
// "12:00:00" without a zone is taken as universal and becomes 14:00, while "14:00:00+02:00" is
// 14:00 local once parsed and stays so.
PlayerMessage* PlayerMessageService::ParseMessage(corvane::Object* value)
{
    BackendJson::JsonObject* element = BackendJson::AsObject(value);
    // A time without a zone is universal time; one with an offset is already local after parsing.
    const System::DateTime time =
        System::DateTime::Parse(MessageTextForm(element, kTimeMember), System::Globalization::AllowWhiteSpaces)
            .ToLocalTime();
    // This is the one member that may be absent; a missing key and a null value both leave Extra
    // null.
    corvane::Object* extra = nullptr;
    if (!element->TryGetValue(MessageKey(kExtraMember), &extra))
        extra = nullptr;
    corvane::String* sender = MessageTextForm(element, kSenderMember);
    corvane::String* type = MessageTextForm(element, kTypeMember);
    // The value stays the parsed object, whatever its type. Its key must be present, but unlike
    // the sender and the type it may be null.
    return PlayerMessage::New(sender, type, extra, element->get_Item(MessageKey(kPayloadMember)), time);
}

PlayerMessageItem* PlayerMessageService::ParseItem(corvane::Object* value)
{
    BackendJson::JsonObject* element = BackendJson::AsObject(value);
    corvane::String* text = MessageTextForm(element, kItemTextMember);
    // The nested message has the same form as one from a message list, so the same parser serves;
    // whatever it raises, for a missing sender for instance, makes the whole item fail.
    return PlayerMessageItem::New(text, ParseMessage(element->get_Item(MessageKey(kItemMessageMember))));
}

std::string PlayerMessageService::AgeLabel(System::TimeSpan age)
{
    // Integer division drops the rest at each step, so ages are rounded down: 7199 seconds give
    // "1h" and 93784 seconds, a day and some two hours, give "1d". A negative age, possible when
    // the message's time is ahead of the local clock, fails the three tests and is written in
    // seconds, -90 as "-90s".
    const int64_t seconds = age.get_Ticks() / System::TimeSpan::kTicksPerSecond;
    if (seconds / 86400 > 0)
        return std::to_string(seconds / 86400) + kDaysSuffix;
    if (seconds / 3600 > 0)
        return std::to_string(seconds / 3600) + kHoursSuffix;
    if (seconds / 60 > 0)
        return std::to_string(seconds / 60) + kMinutesSuffix;
    return std::to_string(seconds) + kSecondsSuffix;
}

void PlayerMessageService::RunDiagnostics()
{
    // The delegate is made on the first run and reused later. Its target is null because LogItems
    // is static.
    if (s_LogItems == nullptr)
        s_LogItems = static_cast<PlayerMessageItemListCallback*>(
            System::MulticastDelegate::New(corvane::ClassOf<PlayerMessageItemListCallback>(), nullptr,
                                           *corvane::ClassOf<PlayerMessageService>().FindMethod("LogItems", 2)));
    // Kind 1 is PlayerListKind::Friends. LogItems receives the answer and carries the routine on.
    GetItems(1, MessageKey(kDiagnosticText), s_LogItems);
}

void PlayerMessageService::LogItems(System::Collections::Generic::List<PlayerMessageItem*>* items, BackendResponse*)
{
    GameLog::Info(MessageKey(kItemsHeading));
    // Read once before the loop, so every age is measured from the same moment.
    const System::DateTime now = System::DateTime::get_Now();
    for (PlayerMessageItem* item : corvane::Required(items))
    {
        std::string line = Utf8(item->Text);
        // Both sides of the subtraction have to be local times. ParseMessage has already made the
        // message's time local, and converting it again leaves it unchanged. A message five and a
        // half minutes old turns "{age}" into "5m".
        ReplaceEvery(line, kAgePlaceholder, AgeLabel(now - item->Message->Time.ToLocalTime()));
        GameLog::Info(Of(line));
    }
    GameLog::Info(MessageKey(kItemsClosing));
    if (s_LogMessages == nullptr)
        s_LogMessages = static_cast<PlayerMessageListCallback*>(
            System::MulticastDelegate::New(corvane::ClassOf<PlayerMessageListCallback>(), nullptr,
                                           *corvane::ClassOf<PlayerMessageService>().FindMethod("LogMessages", 2)));
    // Sent after the closing line, so the two logs cannot mix, and also when there were no items.
    // The query reads "kind=Friends&count=90&text=inbox&after=0".
    GetMessages(1, 90, MessageKey(kDiagnosticText), MessageKey(kDiagnosticOther), s_LogMessages);
}

void PlayerMessageService::LogMessages(System::Collections::Generic::List<PlayerMessage*>* messages, BackendResponse*)
{
    GameLog::Info(MessageKey(kMessagesHeading));
    for (PlayerMessage* message : corvane::Required(messages))
    {
        // A message carries only the sender's identifier; the display name comes from the
        // session's current entries, and a sender not found there is logged as "someone".
        PlayerListEntry* entry = BackendSessionState::FindCurrentEntryByPlayerId(message->SenderId);
        const std::string sender = entry != nullptr ? Utf8(entry->DisplayName) : kUnknownSender;
        const std::string type = Utf8(message->Type);
        // A gift must match the whole type, whereas "request" may stand anywhere in it: "gift"
        // gives " sent ", "gift_request" gives " asked for ". Case counts, so "Gift" gets no label
        // and its message is left out of the log.
        const char* label = type == kGiftType                                  ? kGiftLabel
                            : type.find(kRequestTypePart) != std::string::npos ? kRequestLabel
                                                                               : nullptr;
        if (label == nullptr)
            continue;
        // The labels and the separator bring their own spaces: a gift of 5 from an unknown sender
        // starts "someone sent 5 at ". The "s" format writes a sortable date and time without a
        // zone, here in local time.
        GameLog::Info(Of(sender + label + Utf8(System::Convert::ToString(message->Payload)) + kTimeSeparator +
                         message->Time.Format("s")));
    }
    GameLog::Info(MessageKey(kMessagesClosing));
}

void PlayerMessageRequest::OnItems(BackendResponse* response)
{
    auto* items = BackendClient::ParseList<PlayerMessageItem*>(
        response, MessageKey(PlayerMessageService::kItemsKey),
        [](corvane::Object* element) { return PlayerMessageService::ParseItem(element); });
    // A request may be sent without a callback; its answer is still parsed, and the result is
    // dropped.
    if (itemsCallback != nullptr)
        itemsCallback->Invoke(items, response);
}

void PlayerMessageRequest::OnMessages(BackendResponse* response)
{
    // GetMessages and GetMessagesFor both end here, so both answers have to keep their list under
    // the same key.
    auto* messages = BackendClient::ParseList<PlayerMessage*>(
        response, MessageKey(PlayerMessageService::kMessagesKey),
        [](corvane::Object* element) { return PlayerMessageService::ParseMessage(element); });
    if (messagesCallback != nullptr)
        messagesCallback->Invoke(messages, response);
}

// The logging methods are looked up in these tables by name and parameter count, so an entry has
// to change together with its method and the string that asks for it.
CORVANE_DEFINE_CLASS(PlayerMessage, GameAssembly, "", "PlayerMessage", corvane::kClassPublic,
                     CORVANE_FIELD(SenderId, corvane::kFieldPublic), CORVANE_FIELD(Type, corvane::kFieldPublic),
                     CORVANE_FIELD(Extra, corvane::kFieldPublic), CORVANE_FIELD(Payload, corvane::kFieldPublic),
                     CORVANE_FIELD(Time, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(PlayerMessageItem, GameAssembly, "", "PlayerMessageItem", corvane::kClassPublic,
                     CORVANE_FIELD(Text, corvane::kFieldPublic), CORVANE_FIELD(Message, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(
    PlayerMessageListCallback, GameAssembly, "", "PlayerMessageListCallback",
    corvane::kClassPublic | corvane::kClassSealed,
    corvane::AbstractMethod<void(System::Collections::Generic::List<PlayerMessage*>*, BackendResponse*)>("Invoke"))
CORVANE_DEFINE_CLASS(
    PlayerMessageItemListCallback, GameAssembly, "", "PlayerMessageItemListCallback",
    corvane::kClassPublic | corvane::kClassSealed,
    corvane::AbstractMethod<void(System::Collections::Generic::List<PlayerMessageItem*>*, BackendResponse*)>("Invoke"))
CORVANE_DEFINE_CLASS(PlayerMessageService, GameAssembly, "", "PlayerMessageService",
                     corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(s_LogItems, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_LogMessages, corvane::kFieldPrivate), CORVANE_METHOD(GetItems),
                     CORVANE_METHOD(GetMessages), CORVANE_METHOD(GetMessagesFor), CORVANE_METHOD(ParseMessage),
                     CORVANE_METHOD(ParseItem), CORVANE_METHOD(RunDiagnostics), CORVANE_METHOD(LogItems),
                     CORVANE_METHOD(LogMessages))
CORVANE_DEFINE_CLASS(PlayerMessageRequest, GameAssembly, "", "PlayerMessageRequest",
                     corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_FIELD(itemsCallback, corvane::kFieldPrivate),
                     CORVANE_FIELD(messagesCallback, corvane::kFieldPrivate), CORVANE_METHOD(OnItems),
                     CORVANE_METHOD(OnMessages))

/*
 * Declares the message types, their callbacks, the service that queries them and the words it
 * shares with the backend. An item wraps a message, so both kinds of answer lead to the same
 * message type. The service's only state is its two cached logging delegates; what belongs to a
 * running query lives in a request object of its own. The constants fall into URL paths, query
 * keys, answer keys and log texts.
 */
#pragma once

#include "Game/Model/Backend/BackendResponse.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Platform/Corvane/System/TimeSpan.h"

#include <string>

// A message one player of a list sent: its sender, type, optional extra, value and time (local).
class PlayerMessage : public corvane::Object
{
    CORVANE_CLASS(PlayerMessage, corvane::Object)

    static PlayerMessage* New(corvane::String* senderId, corvane::String* type, corvane::Object* extra,
                              corvane::Object* payload, System::DateTime time);

    // The backend's player identifier, not the social one; LogMessages looks up the list entry by
    // it.
    corvane::String* SenderId = nullptr;
    corvane::String* Type = nullptr;
    // Null when the message has no such member.
    corvane::Object* Extra = nullptr;
    // The parsed JSON value, possibly null; its type depends on the message, and LogMessages turns
    // it into text.
    corvane::Object* Payload = nullptr;
    // Measure ages against DateTime::get_Now; a universal time would shift them by the zone's
    // offset.
    System::DateTime Time{};
};

// A display text (with a placeholder for the message's age) and its message.
class PlayerMessageItem : public corvane::Object
{
    CORVANE_CLASS(PlayerMessageItem, corvane::Object)

    static PlayerMessageItem* New(corvane::String* text, PlayerMessage* message);

    // LogItems fills the placeholder in a copy, so this text keeps it and can be shown again later
    // with a newer age.
    corvane::String* Text = nullptr;
    // Set by ParseItem; LogItems reads it without a null check.
    PlayerMessage* Message = nullptr;
};

// Takes (the messages, never null; the backend's answer).
class PlayerMessageListCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(PlayerMessageListCallback, System::MulticastDelegate)
    void Invoke(System::Collections::Generic::List<PlayerMessage*>* messages, BackendResponse* response);
};

// Takes (the message items, never null; the backend's answer).
class PlayerMessageItemListCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(PlayerMessageItemListCallback, System::MulticastDelegate)
    void Invoke(System::Collections::Generic::List<PlayerMessageItem*>* items, BackendResponse* response);
};

// Messages held between players of a list, for the signed-in account; only the diagnostic routine
// asks for them. Every value placed in a URL is percent-escaped.
class PlayerMessageService : public corvane::Object
{
    CORVANE_CLASS(PlayerMessageService, corvane::Object)

    using Ids = System::Collections::Generic::List<corvane::String*>;

    // The kind is a PlayerListKind value. In all three queries the callback may be null.
    static void GetItems(int32_t kind, corvane::String* text, PlayerMessageItemListCallback* callback);
    static void GetMessages(int32_t kind, int32_t count, corvane::String* text, corvane::String* other,
                            PlayerMessageListCallback* callback);
    // Names the players by identifier where GetMessages names a kind of list.
    static void GetMessagesFor(Ids* ids, int32_t count, corvane::String* text, corvane::String* other,
                               PlayerMessageListCallback* callback);
    // Raises when the time, sender or type is missing or null, when the time cannot be parsed, or
    // when the value's key is missing.
    static PlayerMessage* ParseMessage(corvane::Object* element);
    static PlayerMessageItem* ParseItem(corvane::Object* element);
    // The largest whole unit of the age with its suffix: days, else hours, else minutes, else seconds.
    static std::string AgeLabel(System::TimeSpan age);

    static void RunDiagnostics();
    // Also sends the query for messages, so calling it directly does more than log.
    static void LogItems(System::Collections::Generic::List<PlayerMessageItem*>* items, BackendResponse* response);
    static void LogMessages(System::Collections::Generic::List<PlayerMessage*>* messages, BackendResponse* response);

    // The paths are relative; BackendClient::Url makes the full address.
    static constexpr char kItemsPath[] = "messages/items";
    static constexpr char kMessagesPath[] = "messages/list";
    static constexpr char kMessagesForPath[] = "messages/for";
    static constexpr char kKindKey[] = "kind";
    static constexpr char kCountKey[] = "count";
    static constexpr char kTextKey[] = "text";
    // Carries the argument called "other" in the methods.
    static constexpr char kOtherKey[] = "after";
    // These two keys name the list within an answer; ParseList receives them.
    static constexpr char kItemsKey[] = "items";
    static constexpr char kMessagesKey[] = "messages";
    static constexpr char kTimeMember[] = "time";
    static constexpr char kExtraMember[] = "extra";
    static constexpr char kSenderMember[] = "sender";
    static constexpr char kTypeMember[] = "type";
    static constexpr char kPayloadMember[] = "value";
    // Same word as kTextKey, but this one is read from answers and that one written into queries,
    // so either can change alone.
    static constexpr char kItemTextMember[] = "text";
    static constexpr char kItemMessageMember[] = "message";
    static constexpr char kDaysSuffix[] = "d";
    static constexpr char kHoursSuffix[] = "h";
    static constexpr char kMinutesSuffix[] = "m";
    static constexpr char kSecondsSuffix[] = "s";
    // Must not be empty, or the replacing loop in LogItems would not end.
    static constexpr char kAgePlaceholder[] = "{age}";
    static constexpr char kItemsHeading[] = "Message items:";
    static constexpr char kItemsClosing[] = "End of the message items";
    static constexpr char kMessagesHeading[] = "Messages:";
    static constexpr char kMessagesClosing[] = "End of the messages";
    static constexpr char kGiftType[] = "gift";
    static constexpr char kRequestTypePart[] = "request";
    // The spaces at both ends are needed, as the log line adds none.
    static constexpr char kGiftLabel[] = " sent ";
    static constexpr char kRequestLabel[] = " asked for ";
    static constexpr char kTimeSeparator[] = " at ";
    static constexpr char kUnknownSender[] = "someone";
    static constexpr char kDiagnosticText[] = "inbox";
    static constexpr char kDiagnosticOther[] = "0";

    // Null until the diagnostics first need them, then kept for later runs.
    static inline PlayerMessageItemListCallback* s_LogItems = nullptr;
    static inline PlayerMessageListCallback* s_LogMessages = nullptr;
};

// One message request waiting for its answer.
class PlayerMessageRequest : public corvane::Object
{
    CORVANE_CLASS(PlayerMessageRequest, corvane::Object)

    void OnItems(BackendResponse* response);
    void OnMessages(BackendResponse* response);

    // A request has at most one of these set, and it must be the one its completion reads:
    // itemsCallback for OnItems, messagesCallback for OnMessages.
    PlayerMessageItemListCallback* itemsCallback = nullptr;
    PlayerMessageListCallback* messagesCallback = nullptr;
};

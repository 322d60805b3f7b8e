#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"

class BackendResponse;

// One timed entry of the schedule: from its start to its end (universal time), its name and its
// parameters. Times compare by ticks; at its start an entry is active and upcoming, at its end
// active and ended.
class ScheduleEntry : public corvane::Object
{
    CORVANE_CLASS(ScheduleEntry, corvane::Object)

    using ValueMap = System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>;

    // The value must be an object with all four keys (else the failure is raised).
    static ScheduleEntry* FromDictionary(corvane::Object* value);
    bool IsActive(System::DateTime time);
    bool IsUpcoming(System::DateTime time);
    bool HasEnded(System::DateTime time);

    System::DateTime Start{};
    System::DateTime End{};
    corvane::String* Name = nullptr;
    ValueMap* Parameters = nullptr;
};

// The schedule the backend gives for this client version and language: two objects and the timed
// entries, the raw text kept in the settings store as the copy used when the backend cannot be
// reached or answers something unreadable.
class ScheduleDocument : public corvane::Object
{
    CORVANE_CLASS(ScheduleDocument, corvane::Object)

    using ValueMap = System::Collections::Generic::Dictionary<corvane::String*, corvane::Object*>;
    using EntryList = System::Collections::Generic::List<ScheduleEntry*>;

    // Every key must be present; unreadable entries are logged (with their index) and left out,
    // anything else that does not read raises. The text is kept as the copy.
    static ScheduleDocument* New(corvane::String* json, bool fromCache);
    // Writes the text under the copy key of the settings store and saves it; a failure is logged.
    static void SaveCopy(corvane::String* json);
    // The document of the stored copy, or null when there is none. A null parser raises.
    static ScheduleDocument* LoadCopy(class ScheduleParser* parser);
    static corvane::Object* GetOrDefault(ValueMap* dictionary, corvane::String* key, corvane::Object* defaultValue);

    static constexpr char kCopyKey[] = "scheduleDocument";
    static constexpr char kFirstObjectKey[] = "offers";
    static constexpr char kSecondObjectKey[] = "event";
    static constexpr char kFlagKey[] = "state";
    static constexpr char kFlagOnText[] = "on";
    static constexpr char kTimeKey[] = "time";
    static constexpr char kEntriesKey[] = "entries";
    static constexpr char kStartKey[] = "start";
    static constexpr char kEndKey[] = "end";
    static constexpr char kNameKey[] = "name";
    static constexpr char kParametersKey[] = "parameters";
    static constexpr char kEntryUnreadable[] = "A schedule entry could not be read: index ";
    static constexpr char kEntryUnreadableContext[] = "ScheduleDocument entry";
    static constexpr char kCopyNotSaved[] = "The schedule's copy could not be saved";

    ValueMap* Root = nullptr;
    ValueMap* FirstObject = nullptr;
    EntryList* Entries = nullptr;
    ValueMap* SecondObject = nullptr;
    bool SecondObjectFlag = false;
    System::DateTime SecondObjectTime{};
    bool FromCache = false;
};

// Makes the document of a schedule text; the game's parser makes a ScheduleDocument.
class ScheduleParser : public corvane::Object
{
    CORVANE_CLASS(ScheduleParser, corvane::Object)

    static ScheduleParser* New();
    virtual ScheduleDocument* Parse(corvane::String* json, bool fromCache);
};

// Takes (whether a document is given, the document or null).
class ScheduleResultCallback : public System::MulticastDelegate
{
    CORVANE_CLASS(ScheduleResultCallback, System::MulticastDelegate)
    void Invoke(bool success, ScheduleDocument* document);
};

// One schedule request waiting for its answer.
class ScheduleRequest : public corvane::Object
{
    CORVANE_CLASS(ScheduleRequest, corvane::Object)

    // The backend's document, else (a 408 retried aside) the stored copy; the callback is told
    // once, (false, null) when neither reads.
    void OnResponse(BackendResponse* response);

    static constexpr char kDocumentUnreadable[] = "The backend's schedule could not be read";
    static constexpr char kDocumentUnreadableContext[] = "RemoteDataService.FetchSchedule";
    static constexpr char kCopyUnreadable[] = "The stored copy of the schedule could not be read";
    static constexpr char kCopyUnreadableContext[] = "ScheduleDocument.LoadCopy";

    ScheduleParser* parser = nullptr;
    ScheduleResultCallback* callback = nullptr;
};

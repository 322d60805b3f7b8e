/*
 * Keeps the engine's notification state in one process-wide object and passes script requests on
 * to the notification service. Received notifications are copied into heap objects that the state
 * owns until the matching clear call, while scheduled ones are copied into cells that the caller
 * owns. A remote registration clears the old token and error, installs the answer handlers and
 * only then sends the request; the answer comes back through the application delegate, or straight
 * into the state when there is none. The calendar functions share a count that is worked out from
 * the system version on first use.
 */
#include "Classes/Kestrum/Notifications.h"

#include "Classes/Kestrum/DeviceFacts.h"
#include "Platform/Shell/ApplicationDelegate.h"
#include "Platform/Shell/HeadlessHost.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"

#include <cstdlib>
#include <iterator>

namespace
{
using services::NotificationServiceStandIn;
using services::PlatformValue;

// Owns the cells and records behind its raw pointers; the vectors do not free them, so removing an
// entry has to go together with its destroy function. A calendarCount of 0 means not yet worked
// out.
struct NotificationState
{
    std::vector<LocalNotificationCell*> receivedLocal;
    std::vector<RemoteNotificationRecord*> receivedRemote;
    std::optional<std::vector<uint8_t>> deviceToken;
    std::string registrationError;
    uint32_t calendarCount = 0;
};

NotificationState& State()
{
    static NotificationState s_State;
    return s_State;
}

// Index order is the script enumeration's; the last four came with system version 4.0.
const char* const kCalendarIdentifiers[] = {"gregorian", "buddhist", "chinese", "hebrew", "islamic", "islamic-civil",
                                            "japanese",  "roc",      "persian", "indian", "iso8601"};
// The first seven entries, "gregorian" to "japanese", so the older systems' table is a prefix of
// the full one and an index means the same calendar on both.
constexpr uint32_t kCalendarsBeforeVersion4 = 7;

// Numeric comparison of dotted version texts: "10.2" is above "4.0".
bool VersionNotLowerThan(const char* version, int major, int minor)
{
    // A missing version counts as lower than any, which leaves the calendars at the shorter table.
    if (version == nullptr)
        return false;
    char* rest = nullptr;
    const long versionMajor = std::strtol(version, &rest, 10);
    // A text without a dot has minor 0, so "4" counts as 4.0. Anything after the second number is
    // ignored.
    const long versionMinor = (rest != nullptr && *rest == '.') ? std::strtol(rest + 1, nullptr, 10) : 0;
    // The minor number decides only when the majors are equal: "10.2" against 4.0 is settled by 10
    // > 4, "3.9" by 3 < 4, and "4.0" by 0 >= 0.
    return versionMajor != major ? versionMajor > major : versionMinor >= minor;
}

uint32_t CalendarCount()
{
    NotificationState& state = State();
    // Both possible counts, 7 and 11, are above 0, so this builds once unless BuildCalendarTables
    // has already been called.
    if (state.calendarCount == 0)
        BuildCalendarTables(ShellSystemVersion());
    return state.calendarCount;
}

// Copies the entries that are present into the record; an absent one leaves the record's default,
// such as hasAction being true.
void ReadApsEntry(const PlatformValue& aps, RemoteNotificationRecord& record)
{
    if (const PlatformValue* alert = aps.Find("alert"))
    {
        // An alert is either a dictionary or the text itself. {"body": "Hi", "show-view": false}
        // gives the body "Hi" and no action, while a plain "Hi" gives the same body and leaves
        // hasAction true.
        if (alert->Is(PlatformValue::Kind::kDictionary))
        {
            if (const PlatformValue* body = alert->Find("body"))
                record.alertBody = body->Text();
            if (const PlatformValue* showView = alert->Find("show-view"))
                record.hasAction = showView->BoolValue();
        }
        else
            record.alertBody = alert->Text();
    }
    if (const PlatformValue* badge = aps.Find("badge"))
        record.applicationIconBadgeNumber = badge->IntValue();
    if (const PlatformValue* sound = aps.Find("sound"))
        record.soundName = sound->Text();
}

shell::ApplicationDelegate* HostDelegate()
{
    const shell::HeadlessHost* host = shell::HeadlessHost::Get();
    return host != nullptr ? host->GetDelegate() : nullptr;
}

// The platform answers a token request through the application's delegate, which tells its
// listeners and then the engine; an engine running without the shell's host takes the answer
// itself.
void RouteRemoteRegistrationAnswers()
{
    // Each handler looks the delegate up when the answer arrives, not when it is installed, so a
    // delegate set or removed in between is respected.
    NotificationServiceStandIn::Get().SetRemoteRegistrationHandlers(
        [](const std::vector<uint8_t>& token) {
            if (shell::ApplicationDelegate* delegate = HostDelegate())
                delegate->DidRegisterForRemoteNotificationsWithDeviceToken(token);
            else
                NotificationsSetDeviceToken(token);
        },
        [](const std::string& description) {
            if (shell::ApplicationDelegate* delegate = HostDelegate())
                delegate->DidFailToRegisterForRemoteNotificationsWithError(description);
            else
                NotificationsSetRegistrationError(description.c_str());
        });
}
}

LocalNotificationCell* NewLocalNotificationCell()
{
    return NewLocalNotificationCell(services::LocalNotification{});
}

// Makes two allocations, the cell and its own copy of the notification, so the cell does not
// depend on the lifetime of the argument. DestroyLocalNotificationCell releases both.
LocalNotificationCell* NewLocalNotificationCell(const services::LocalNotification& copyOf)
{
    LocalNotificationCell* cell = KS_NEW(LocalNotificationCell, MemoryLabel::Default);
    cell->notification = KS_NEW(services::LocalNotification, MemoryLabel::Default)(copyOf);
    return cell;
}

void DestroyLocalNotificationCell(LocalNotificationCell* cell)
{
    if (cell == nullptr)
        return;
    // The notification goes first because its pointer is read from the cell.
    KS_DELETE(cell->notification, MemoryLabel::Default);
    KS_DELETE(cell, MemoryLabel::Default);
}

RemoteNotificationRecord* NewRemoteNotificationRecord(const PlatformValue& userInfo)
{
    RemoteNotificationRecord* record = KS_NEW(RemoteNotificationRecord, MemoryLabel::Default);
    for (const PlatformValue::Entry& entry : userInfo.Entries())
    {
        // Keys are platform values and need not be strings, so the kind is tested before the text
        // is compared.
        if (entry.first.Is(PlatformValue::Kind::kString) && entry.first.Text() == "aps")
        {
            ReadApsEntry(entry.second, *record);
            continue;
        }
        // The dictionary is made at the first entry that is not "aps". A payload holding nothing
        // else leaves userInfo without a value rather than with an empty dictionary.
        if (!record->userInfo)
            record->userInfo = PlatformValue::Dictionary();
        record->userInfo->Set(entry.first, entry.second);
    }
    return record;
}

void DestroyRemoteNotificationRecord(RemoteNotificationRecord* record)
{
    if (record != nullptr)
        KS_DELETE(record, MemoryLabel::Default);
}

void NotificationsAddReceivedLocal(const services::LocalNotification& notification)
{
    State().receivedLocal.push_back(NewLocalNotificationCell(notification));
}

void NotificationsAddReceivedRemote(const PlatformValue& userInfo)
{
    State().receivedRemote.push_back(NewRemoteNotificationRecord(userInfo));
}

void NotificationsSetDeviceToken(const std::vector<uint8_t>& token)
{
    // The token identifies this device to the push service: it is kept, never logged.
    State().deviceToken = token;
}

void NotificationsSetRegistrationError(const char* localizedDescription)
{
    State().registrationError = localizedDescription != nullptr ? localizedDescription : "unknown error";
}

void NotificationsSchedule(const LocalNotificationCell* cell)
{
    if (cell != nullptr && cell->notification != nullptr)
        NotificationServiceStandIn::Get().ScheduleLocalNotification(*cell->notification);
}

void NotificationsCancel(const LocalNotificationCell* cell)
{
    if (cell != nullptr && cell->notification != nullptr)
        NotificationServiceStandIn::Get().CancelLocalNotification(*cell->notification);
}

void NotificationsCancelAll()
{
    NotificationServiceStandIn::Get().CancelAllLocalNotifications();
}

// The caller has to destroy the returned cells: they are not entered in the state, so
// NotificationsClearReceivedLocal does not release them.
std::vector<LocalNotificationCell*> NotificationsGetScheduled()
{
    std::vector<LocalNotificationCell*> cells;
    for (const services::LocalNotification& notification :
         NotificationServiceStandIn::Get().ScheduledLocalNotifications())
        cells.push_back(NewLocalNotificationCell(notification));
    return cells;
}

// Destroys the cells as well as emptying the list, so a pointer taken earlier from
// NotificationsReceivedLocal is dangling afterwards.
void NotificationsClearReceivedLocal()
{
    for (LocalNotificationCell* cell : State().receivedLocal)
        DestroyLocalNotificationCell(cell);
    State().receivedLocal.clear();
}

void NotificationsClearReceivedRemote()
{
    for (RemoteNotificationRecord* record : State().receivedRemote)
        DestroyRemoteNotificationRecord(record);
    State().receivedRemote.clear();
}

void NotificationsRegister(uint32_t types, bool registerForRemote)
{
    NotificationServiceStandIn& service = NotificationServiceStandIn::Get();
    service.RegisterUserNotificationSettings(types);
    // A request for local types alone ends here and keeps an earlier token and error text.
    if (!registerForRemote)
        return;
    NotificationState& state = State();
    // Old results are cleared and the handlers installed before the request goes out. An answer
    // given during the request would otherwise find no handler or be wiped by the clearing.
    state.registrationError.clear();
    state.deviceToken.reset();
    RouteRemoteRegistrationAnswers();
    service.RegisterForRemoteNotifications();
}

// Hands out the live state, not a copy: the reference sees a later token and becomes empty at the
// next remote registration.
const std::optional<std::vector<uint8_t>>& NotificationsGetDeviceToken()
{
    return State().deviceToken;
}

const std::string& NotificationsGetRegistrationError()
{
    return State().registrationError;
}

const std::vector<LocalNotificationCell*>& NotificationsReceivedLocal()
{
    return State().receivedLocal;
}

const std::vector<RemoteNotificationRecord*>& NotificationsReceivedRemote()
{
    return State().receivedRemote;
}

void BuildCalendarTables(const char* systemVersion)
{
    // Only the count is stored; the identifiers stay in the constant array. "3.2" gives 7 and
    // "4.0" gives all 11.
    State().calendarCount =
        VersionNotLowerThan(systemVersion, 4, 0) ? std::size(kCalendarIdentifiers) : kCalendarsBeforeVersion4;
}

uint32_t CalendarIndexCount()
{
    return CalendarCount();
}

const char* CalendarIdentifierForIndex(uint32_t index)
{
    return index < CalendarCount() ? kCalendarIdentifiers[index] : nullptr;
}

int32_t CalendarIndexForIdentifier(const std::string& identifier)
{
    for (uint32_t index = 0; index < CalendarCount(); ++index)
    {
        if (identifier == kCalendarIdentifiers[index])
            return static_cast<int32_t>(index);
    }
    // 0 is also the index of "gregorian", so a caller cannot tell an unknown identifier from that
    // calendar.
    return 0;
}

const char* CurrentCalendarIdentifier()
{
    // The host's locales all use the Gregorian calendar.
    return kCalendarIdentifiers[0];
}

#pragma once

#include "Platform/Services/NotificationServiceStandIn.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The engine's side of the notification services: local notification cells that script objects
// point at, records of received remote notifications, the push device token and the last
// registration failure, and the calendars a repeating notification can use. Everything here runs
// on the main thread.

// A heap cell owning one local notification; null when the host has no local notifications.
struct LocalNotificationCell
{
    services::LocalNotification* notification = nullptr;
};

// What scripts read of a received remote notification.
struct RemoteNotificationRecord
{
    std::string alertBody;
    bool hasAction = true;
    int32_t applicationIconBadgeNumber = 0;
    std::string soundName;
    std::optional<services::PlatformValue> userInfo; // every top-level entry except "aps"
};

// Cells: a new empty notification, a copy of one, and their destruction (a null cell is ignored).
LocalNotificationCell* NewLocalNotificationCell();
LocalNotificationCell* NewLocalNotificationCell(const services::LocalNotification& copyOf);
void DestroyLocalNotificationCell(LocalNotificationCell* cell);

// The record of a payload, "aps" read into its fields and every other entry kept as user info.
RemoteNotificationRecord* NewRemoteNotificationRecord(const services::PlatformValue& userInfo);
void DestroyRemoteNotificationRecord(RemoteNotificationRecord* record);

// What the application controller is told by the system.
void NotificationsAddReceivedLocal(const services::LocalNotification& notification);
void NotificationsAddReceivedRemote(const services::PlatformValue& userInfo);
void NotificationsSetDeviceToken(const std::vector<uint8_t>& token);
// A null description stores "unknown error".
void NotificationsSetRegistrationError(const char* localizedDescription);

// What the script classes ask of the service. A null cell or a cell without a notification does
// nothing.
void NotificationsSchedule(const LocalNotificationCell* cell);
void NotificationsCancel(const LocalNotificationCell* cell);
void NotificationsCancelAll();
// New cells, each holding a copy of one scheduled notification, in the service's order.
std::vector<LocalNotificationCell*> NotificationsGetScheduled();
void NotificationsClearReceivedLocal();
void NotificationsClearReceivedRemote();
// Asks the user for the notification types; with remote registration the token and error text
// are cleared first and a new token is requested.
void NotificationsRegister(uint32_t types, bool registerForRemote);

// The last device token, none before the first and after every remote registration request.
const std::optional<std::vector<uint8_t>>& NotificationsGetDeviceToken();
const std::string& NotificationsGetRegistrationError();
const std::vector<LocalNotificationCell*>& NotificationsReceivedLocal();
const std::vector<RemoteNotificationRecord*>& NotificationsReceivedRemote();

// The calendars scripts name by index. Seven of them exist on every system, four more from
// system version 4.0 on.
uint32_t CalendarIndexCount();
// The calendar identifier of the index; null outside the table.
const char* CalendarIdentifierForIndex(uint32_t index);
// The index of the identifier; 0 when the table has none.
int32_t CalendarIndexForIdentifier(const std::string& identifier);
// The identifier of the user's current calendar.
const char* CurrentCalendarIdentifier();
// Rebuilds the tables for a system version text (compared numerically, "10.0" above "4.0").
void BuildCalendarTables(const char* systemVersion);

#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"

namespace corvane
{
template<class T>
class Array;
}

namespace KestrumEngine::iOS
{
class LocalNotification;

// The kinds of notification to register for, a bit set passed to the platform unchanged.
enum class NotificationType : int32_t
{
    None = 0,
    Badge = 1,
    Sound = 2,
    Alert = 4,
};
CORVANE_DECLARE_ENUM(NotificationType)

// Scheduling local notifications and registering for remote ones.
class NotificationServices : public corvane::Object
{
    CORVANE_CLASS(NotificationServices, corvane::Object)
    // A null notification raises the null-reference exception.
    static void ScheduleLocalNotification(LocalNotification* notification);
    static void CancelLocalNotification(LocalNotification* notification);
    static void CancelAllLocalNotifications();
    static corvane::Array<LocalNotification*>* get_scheduledLocalNotifications();
    static void ClearLocalNotifications();
    static void ClearRemoteNotifications();
    static void RegisterForNotifications(NotificationType notificationTypes, bool registerForRemote);
    // Null until the platform delivered a token.
    static corvane::Array<uint8_t>* get_deviceToken();
};
}

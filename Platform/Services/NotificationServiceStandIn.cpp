/*
 * Keeps the state of a notification service in memory: scheduled notifications, registrations, the
 * icon badge and the remote registration handlers. One mutex guards it all, and lists leave as
 * copies that callers can walk without the lock. Handlers are the exception to working under the
 * lock: they are copied out and called after it is released. Scheduling only stores; nothing in
 * this code fires a notification when its date comes.
 */
#include "Platform/Services/NotificationServiceStandIn.h"

#include <algorithm>

namespace services
{
NotificationServiceStandIn& NotificationServiceStandIn::Get()
{
    static NotificationServiceStandIn s_Service;
    return s_Service;
}

void NotificationServiceStandIn::ScheduleLocalNotification(const LocalNotification& notification)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // Duplicates are kept, so scheduling the same notification twice takes two cancels to undo.
    m_Scheduled.push_back(notification);
}

bool NotificationServiceStandIn::CancelLocalNotification(const LocalNotification& notification)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // Equality covers every field, so a notification that differs only in its badge number or user
    // info is not found. The argument need not be the object that was scheduled, just an equal
    // one.
    auto found = std::find(m_Scheduled.begin(), m_Scheduled.end(), notification);
    if (found == m_Scheduled.end())
        return false;
    m_Scheduled.erase(found);
    return true;
}

void NotificationServiceStandIn::CancelAllLocalNotifications()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Scheduled.clear();
}

std::vector<LocalNotification> NotificationServiceStandIn::ScheduledLocalNotifications() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Scheduled;
}

void NotificationServiceStandIn::RegisterUserNotificationSettings(uint32_t types)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_RegisteredTypes = types;
    // The current kinds are replaced while the history grows: registering 7 and then 1 leaves 1
    // registered and a history of 7, 1. The categories stay as they were.
    m_Registrations.push_back(types);
}

void NotificationServiceStandIn::RegisterUserNotificationSettings(uint32_t types,
                                                                  std::vector<NotificationCategory> categories)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_RegisteredTypes = types;
    m_Registrations.push_back(types);
    // An empty list is a replacement too, and clears the categories.
    m_Categories = std::move(categories);
}

std::vector<NotificationCategory> NotificationServiceStandIn::RegisteredCategories() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Categories;
}

void NotificationServiceStandIn::SetSupportsCategories(bool supports)
{
    // Only the flag changes; categories already registered are kept and still returned.
    std::lock_guard<std::mutex> lock(m_Lock);
    m_SupportsCategories = supports;
}

bool NotificationServiceStandIn::SupportsCategories() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_SupportsCategories;
}

uint32_t NotificationServiceStandIn::RegisteredNotificationTypes() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_RegisteredTypes;
}

void NotificationServiceStandIn::SetRemoteRegistrationHandlers(TokenHandler onToken, FailureHandler onFailure)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // Both handlers are replaced together, so passing an empty one removes the handler that was
    // there.
    m_OnToken = std::move(onToken);
    m_OnFailure = std::move(onFailure);
}

void NotificationServiceStandIn::RegisterForRemoteNotifications()
{
    FailureHandler onFailure;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        // Counted whether or not a failure handler is installed, so the count shows requests, not
        // answers.
        ++m_RemoteRegistrations;
        onFailure = m_OnFailure;
    }
    // Called outside the lock: the handler may ask the service again.
    if (onFailure)
        onFailure(kNoPushServiceMessage);
}

void NotificationServiceStandIn::DeliverDeviceToken(const std::vector<uint8_t>& token)
{
    // Copied out for the same reason as the failure handler: the mutex is not recursive, and a
    // token handler that calls back into the service would otherwise block on it. Without a
    // handler the token is dropped, not kept for one installed later.
    TokenHandler onToken;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        onToken = m_OnToken;
    }
    if (onToken)
        onToken(token);
}

std::vector<uint32_t> NotificationServiceStandIn::RegistrationHistory() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Registrations;
}

int32_t NotificationServiceStandIn::RemoteRegistrationCount() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_RemoteRegistrations;
}

void NotificationServiceStandIn::SetApplicationIconBadgeNumber(int64_t number)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Badge = number;
    // Every call is logged, even one that repeats the current number: setting 3, 3 and 0 gives a
    // badge of 0 and a history of 3, 3, 0.
    m_BadgeHistory.push_back(number);
}

int64_t NotificationServiceStandIn::ApplicationIconBadgeNumber() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Badge;
}

std::vector<int64_t> NotificationServiceStandIn::BadgeHistory() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_BadgeHistory;
}

void NotificationServiceStandIn::Reset()
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Scheduled.clear();
    m_RegisteredTypes = 0;
    m_Registrations.clear();
    m_Categories.clear();
    // Goes back to true, its initial value, and not to false like a cleared flag.
    m_SupportsCategories = true;
    m_RemoteRegistrations = 0;
    m_Badge = 0;
    m_BadgeHistory.clear();
    m_OnToken = nullptr;
    m_OnFailure = nullptr;
}
}

#pragma once

#include "Platform/Services/PlatformValue.h"

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace services
{
// A local notification with the properties the phone's notification service keeps. Every copy
// is independent: scheduling keeps a copy, and the scheduled list is handed out as copies.
struct LocalNotification
{
    std::optional<double> fireDate; // seconds since 2001-01-01 00:00:00 UTC
    std::optional<std::string> timeZone;
    uint32_t repeatInterval = 0;               // calendar-unit bits
    std::optional<std::string> repeatCalendar; // calendar identifier
    std::optional<std::string> alertBody;
    std::optional<std::string> alertAction;
    std::optional<std::string> alertLaunchImage;
    std::optional<std::string> soundName;
    bool hasAction = true;
    int64_t applicationIconBadgeNumber = 0;
    std::optional<PlatformValue> userInfo; // a dictionary
    std::optional<std::string> alertTitle;
    std::optional<std::string> category; // the identifier of a registered category

    bool operator==(const LocalNotification& other) const = default;
};

// One action the player can take from a notification of an interactive category.
struct NotificationAction
{
    std::string identifier;
    std::string title;
    bool foreground = true;
    bool authenticationRequired = false;

    bool operator==(const NotificationAction& other) const = default;
};

// An interactive notification category: its identifier and the actions of its default context.
struct NotificationCategory
{
    std::string identifier;
    std::vector<NotificationAction> actions;

    bool operator==(const NotificationCategory& other) const = default;
};

// The notification service of this host. It keeps the scheduled local notifications in memory
// for the process (there is no system scheduler to hand them to) and records registrations.
// There is no push service here: a request for a remote device token is answered by the failure
// handler, never by a made-up token.
class NotificationServiceStandIn
{
public:
    using TokenHandler = std::function<void(const std::vector<uint8_t>& token)>;
    using FailureHandler = std::function<void(const std::string& description)>;

    static NotificationServiceStandIn& Get();

    void ScheduleLocalNotification(const LocalNotification& notification);
    // Removes the first scheduled notification equal to this one; false when none is.
    bool CancelLocalNotification(const LocalNotification& notification);
    void CancelAllLocalNotifications();
    std::vector<LocalNotification> ScheduledLocalNotifications() const;

    // The notification kinds the user was asked to allow (badge 1, sound 2, alert 4).
    void RegisterUserNotificationSettings(uint32_t types);
    // The same with the interactive categories, which replace those registered before.
    void RegisterUserNotificationSettings(uint32_t types, std::vector<NotificationCategory> categories);
    uint32_t RegisteredNotificationTypes() const;
    std::vector<NotificationCategory> RegisteredCategories() const;
    // Whether the system has interactive categories at all (true unless set otherwise).
    void SetSupportsCategories(bool supports);
    bool SupportsCategories() const;
    // Asks for a device token; the answer reaches the handlers installed by the application.
    void RegisterForRemoteNotifications();
    void SetRemoteRegistrationHandlers(TokenHandler onToken, FailureHandler onFailure);
    // Hands a device token to the application, as a push service would (a host script or a test
    // that plays one).
    void DeliverDeviceToken(const std::vector<uint8_t>& token);

    static constexpr const char* kNoPushServiceMessage = "Remote notifications are not available on this host.";

    // Every registration's kinds in order, and how many device tokens were asked for.
    std::vector<uint32_t> RegistrationHistory() const;
    int32_t RemoteRegistrationCount() const;

    // The number on the application's icon, and every number it was set to in order.
    void SetApplicationIconBadgeNumber(int64_t number);
    int64_t ApplicationIconBadgeNumber() const;
    std::vector<int64_t> BadgeHistory() const;

    // Forgets everything: scheduled notifications, registrations, the badge and handlers.
    void Reset();

private:
    mutable std::mutex m_Lock;
    std::vector<LocalNotification> m_Scheduled;
    uint32_t m_RegisteredTypes = 0;
    std::vector<uint32_t> m_Registrations;
    std::vector<NotificationCategory> m_Categories;
    bool m_SupportsCategories = true;
    int32_t m_RemoteRegistrations = 0;
    int64_t m_Badge = 0;
    std::vector<int64_t> m_BadgeHistory;
    TokenHandler m_OnToken;
    FailureHandler m_OnFailure;
};
}

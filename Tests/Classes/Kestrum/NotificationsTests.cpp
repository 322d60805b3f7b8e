// Received notifications, the device token, scheduling through cells and the calendar tables.

#include "Classes/Kestrum/DeviceFacts.h"
#include "Classes/Kestrum/Notifications.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using services::LocalNotification;
using services::NotificationServiceStandIn;
using services::PlatformValue;

PlatformValue Text(const char* text)
{
    return PlatformValue::String(text);
}

class NotificationsTest : public ::testing::Test
{
protected:
    void SetUp() override { NotificationServiceStandIn::Get().Reset(); }
    void TearDown() override
    {
        NotificationsClearReceivedLocal();
        NotificationsClearReceivedRemote();
        NotificationServiceStandIn::Get().Reset();
        // The calendar test builds tables for made-up versions; this returns them to the version
        // the shell reports.
        BuildCalendarTables(ShellSystemVersion());
    }
};

TEST_F(NotificationsTest, PayloadsBecomeRemoteNotificationRecords)
{
    // A false "show-view" is what turns hasAction off. The other rows have no such key and expect
    // true, even where the alert is missing or of the wrong kind.
    const PlatformValue alertDictionary = PlatformValue::Dictionary(
        {{Text("body"), Text("A gift is waiting")}, {Text("show-view"), PlatformValue::Bool(false)}});
    // The expected user info is the payload without its "aps" entry: {aps, gift: 50} leaves {gift:
    // 50}. A payload holding nothing but "aps" leaves no user info at all, rather than an empty
    // dictionary.
    const PlatformValue extra = PlatformValue::Dictionary({{Text("gift"), PlatformValue::Int32(50)}});
    const struct
    {
        const char* name;
        PlatformValue payload;
        std::string alertBody;
        bool hasAction;
        int32_t badge;
        std::string soundName;
        std::optional<PlatformValue> userInfo;
    } rows[] = {
        {"text alert",
         PlatformValue::Dictionary({{Text("aps"), PlatformValue::Dictionary({{Text("alert"), Text("Come back!")},
                                                                             {Text("badge"), PlatformValue::Int32(3)},
                                                                             {Text("sound"), Text("chime.caf")}})}}),
         "Come back!", true, 3, "chime.caf", std::nullopt},
        {"dictionary alert",
         PlatformValue::Dictionary({{Text("aps"), PlatformValue::Dictionary({{Text("alert"), alertDictionary}})},
                                    {Text("gift"), PlatformValue::Int32(50)}}),
         "A gift is waiting", false, 0, "", extra},
        {"dictionary alert without body",
         PlatformValue::Dictionary(
             {{Text("aps"), PlatformValue::Dictionary({{Text("alert"), PlatformValue::Dictionary({})}})}}),
         "", true, 0, "", std::nullopt},
        {"no aps", PlatformValue::Dictionary({{Text("gift"), PlatformValue::Int32(50)}}), "", true, 0, "", extra},
        {"badge as text",
         PlatformValue::Dictionary({{Text("aps"), PlatformValue::Dictionary({{Text("badge"), Text("7")}})}}), "", true,
         7, "", std::nullopt},
        {"alert of the wrong kind",
         PlatformValue::Dictionary(
             {{Text("aps"), PlatformValue::Dictionary({{Text("alert"), PlatformValue::Int32(1)}})}}),
         "", true, 0, "", std::nullopt},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        NotificationsAddReceivedRemote(row.payload);
        // Records pile up across the rows, so the newest one is at the back, and after the loop
        // the list is as long as the table.
        const RemoteNotificationRecord& record = *NotificationsReceivedRemote().back();
        EXPECT_EQ(record.alertBody, row.alertBody);
        EXPECT_EQ(record.hasAction, row.hasAction);
        EXPECT_EQ(record.applicationIconBadgeNumber, row.badge);
        EXPECT_EQ(record.soundName, row.soundName);
        EXPECT_EQ(record.userInfo, row.userInfo);
        if (record.userInfo)
        {
            EXPECT_EQ(record.userInfo->Find("aps"), nullptr);
        }
    }
    EXPECT_EQ(NotificationsReceivedRemote().size(), std::size(rows));
    NotificationsClearReceivedRemote();
    EXPECT_TRUE(NotificationsReceivedRemote().empty());
}

TEST_F(NotificationsTest, RemoteRegistrationClearsTheTokenUntilTheNextOneArrives)
{
    NotificationsSetDeviceToken({1, 2, 3});
    ASSERT_TRUE(NotificationsGetDeviceToken().has_value());

    // With false as the second argument only the notification types are stored, and the token set
    // above survives.
    NotificationsRegister(7, false);
    EXPECT_EQ(NotificationServiceStandIn::Get().RegisteredNotificationTypes(), 7u);
    EXPECT_TRUE(NotificationsGetDeviceToken().has_value());

    // This host has no push service: the request is answered with a failure, and no token.
    NotificationsRegister(6, true);
    EXPECT_FALSE(NotificationsGetDeviceToken().has_value());
    EXPECT_EQ(NotificationsGetRegistrationError(), NotificationServiceStandIn::kNoPushServiceMessage);

    // A token delivered by the service ends up in the same place as one set directly, so the
    // getter returns it without a further call.
    NotificationServiceStandIn::Get().DeliverDeviceToken({9, 8});
    EXPECT_EQ(NotificationsGetDeviceToken(), (std::vector<uint8_t>{9, 8}));

    // A null error still leaves a readable message, so the text from the failed registration above
    // does not linger.
    NotificationsSetRegistrationError(nullptr);
    EXPECT_EQ(NotificationsGetRegistrationError(), "unknown error");
}

TEST_F(NotificationsTest, ScheduledNotificationsComeBackAsCopiesInNewCells)
{
    LocalNotificationCell* cell = NewLocalNotificationCell();
    cell->notification->alertBody = "Energy full";
    NotificationsSchedule(cell);
    // Scheduling null is ignored: the count checked below stays at one.
    NotificationsSchedule(nullptr);

    std::vector<LocalNotificationCell*> scheduled = NotificationsGetScheduled();
    ASSERT_EQ(scheduled.size(), 1u);
    // The returned cell points to a notification of its own. Changing its text therefore alters
    // neither the caller's original nor what the service has scheduled, as the next two lines
    // show.
    EXPECT_NE(scheduled[0]->notification, cell->notification);
    scheduled[0]->notification->alertBody = "changed";
    EXPECT_EQ(NotificationServiceStandIn::Get().ScheduledLocalNotifications()[0].alertBody, "Energy full");

    // Cancelling works through the cell that was scheduled, although the service handed out
    // different objects for it.
    NotificationsCancel(cell);
    EXPECT_TRUE(NotificationServiceStandIn::Get().ScheduledLocalNotifications().empty());
    // The caller owns the cells returned by NotificationsGetScheduled and has to destroy each of
    // them, besides the one it created itself. Destroying null is allowed.
    for (LocalNotificationCell* copy : scheduled)
        DestroyLocalNotificationCell(copy);
    DestroyLocalNotificationCell(cell);
    DestroyLocalNotificationCell(nullptr);

    NotificationsAddReceivedLocal(LocalNotification{});
    EXPECT_EQ(NotificationsReceivedLocal().size(), 1u);
    NotificationsClearReceivedLocal();
    EXPECT_TRUE(NotificationsReceivedLocal().empty());
}

TEST_F(NotificationsTest, CalendarTablesDependOnTheSystemVersion)
{
    const struct
    {
        const char* version;
        // Versions are compared as numbers, not as text: "10.3" sorts before "4.0" as a string,
        // yet gets the longer table. An empty version gets the shorter one, like 3.2.
        uint32_t count;
    } rows[] = {{"3.2", 7}, {"4.0", 11}, {"10.3", 11}, {"", 7}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.version);
        BuildCalendarTables(row.version);
        EXPECT_EQ(CalendarIndexCount(), row.count);
        // Valid indexes run from 0 to count - 1. With 7 calendars, index 6 has an identifier and
        // index 7 gives null.
        EXPECT_EQ(CalendarIdentifierForIndex(row.count), nullptr);
        EXPECT_NE(CalendarIdentifierForIndex(row.count - 1), nullptr);
    }
    BuildCalendarTables("4.0");
    EXPECT_STREQ(CalendarIdentifierForIndex(6), "japanese");
    EXPECT_EQ(CalendarIndexForIdentifier("persian"), 8);
    // An unknown identifier gives 0, which is also an index inside the table, so the result alone
    // does not tell a caller whether the calendar was found.
    EXPECT_EQ(CalendarIndexForIdentifier("no-such-calendar"), 0);
    EXPECT_EQ(CalendarIndexForIdentifier(CurrentCalendarIdentifier()), 0);
}
}

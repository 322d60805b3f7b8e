// The notification service stand-in and the platform values its notifications carry.

#include "Platform/Services/NotificationServiceStandIn.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using services::LocalNotification;
using services::NotificationServiceStandIn;
using services::PlatformValue;

class NotificationServiceStandInTest : public ::testing::Test
{
protected:
    void SetUp() override { NotificationServiceStandIn::Get().Reset(); }
    void TearDown() override { NotificationServiceStandIn::Get().Reset(); }
};

TEST_F(NotificationServiceStandInTest, ScheduledNotificationsAreKeptAsIndependentCopies)
{
    NotificationServiceStandIn& service = NotificationServiceStandIn::Get();
    LocalNotification reminder;
    reminder.alertBody = "Your energy is full";
    reminder.fireDate = 820000000.0;
    reminder.userInfo = PlatformValue::Dictionary({{PlatformValue::String("kind"), PlatformValue::String("energy")}});
    service.ScheduleLocalNotification(reminder);
    // Editing the caller's object after scheduling would show through in the list if the service
    // held a reference to it.
    reminder.alertBody = "changed after scheduling";

    std::vector<LocalNotification> scheduled = service.ScheduledLocalNotifications();
    ASSERT_EQ(scheduled.size(), 1u);
    EXPECT_EQ(scheduled[0].alertBody, "Your energy is full");
    scheduled[0].alertBody = "changed in the copy";
    EXPECT_EQ(service.ScheduledLocalNotifications()[0].alertBody, "Your energy is full");

    // Cancelling matches a notification equal to the scheduled one.
    EXPECT_FALSE(service.CancelLocalNotification(reminder));
    // With the body restored the reminder equals the scheduled one again. The refused cancel above
    // must have left the entry in place for this one to find it.
    reminder.alertBody = "Your energy is full";
    EXPECT_TRUE(service.CancelLocalNotification(reminder));
    EXPECT_TRUE(service.ScheduledLocalNotifications().empty());

    service.ScheduleLocalNotification(reminder);
    // A notification with no field set is accepted too, so the cancel below has two different
    // entries to remove.
    service.ScheduleLocalNotification(LocalNotification{});
    service.CancelAllLocalNotifications();
    EXPECT_TRUE(service.ScheduledLocalNotifications().empty());
}

TEST_F(NotificationServiceStandInTest, RemoteRegistrationFailsWithoutAPushServiceAndTokensReachTheHandler)
{
    NotificationServiceStandIn& service = NotificationServiceStandIn::Get();
    std::vector<std::string> failures;
    std::vector<std::vector<uint8_t>> tokens;
    // The handlers capture these local vectors by reference, so they must not be called once the
    // test has returned.
    service.SetRemoteRegistrationHandlers([&](const std::vector<uint8_t>& token) { tokens.push_back(token); },
                                          [&](const std::string& description) { failures.push_back(description); });
    service.RegisterUserNotificationSettings(7);
    EXPECT_EQ(service.RegisteredNotificationTypes(), 7u);

    service.RegisterForRemoteNotifications();
    EXPECT_EQ(failures, std::vector<std::string>{NotificationServiceStandIn::kNoPushServiceMessage});
    EXPECT_TRUE(tokens.empty());

    service.DeliverDeviceToken({0xAB, 0x01});
    EXPECT_EQ(tokens, (std::vector<std::vector<uint8_t>>{{0xAB, 0x01}}));
}

TEST(PlatformValueTest, NumbersReadAsThePlatformReadsThem)
{
    // The Int64 row is 2^53 + 1. Its low 32 bits are 1, so IntValue gives 1, and a double cannot
    // hold it, so it rounds to 9007199254740992. 2.75 truncates to 2. Text reads its leading
    // digits as the number, so "yes" is true as a bool but 0 as a number.
    const struct
    {
        PlatformValue value;
        bool boolValue;
        int32_t intValue;
        int64_t integerValue;
        double doubleValue;
    } rows[] = {
        {PlatformValue::Bool(true), true, 1, 1, 1.0},
        {PlatformValue::Int32(-7), true, -7, -7, -7.0},
        {PlatformValue::Int64(9007199254740993), true, 1, 9007199254740993, 9007199254740992.0},
        {PlatformValue::Double(2.75), true, 2, 2, 2.75},
        {PlatformValue::Int32(0), false, 0, 0, 0.0},
        {PlatformValue::String("12 apples"), true, 12, 12, 12.0},
        {PlatformValue::String("yes"), true, 0, 0, 0.0},
        {PlatformValue::Null(), false, 0, 0, 0.0},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.doubleValue);
        EXPECT_EQ(row.value.BoolValue(), row.boolValue);
        EXPECT_EQ(row.value.IntValue(), row.intValue);
        EXPECT_EQ(row.value.IntegerValue(), row.integerValue);
        EXPECT_EQ(row.value.DoubleValue(), row.doubleValue);
    }
}

TEST(PlatformValueTest, DictionariesFindTextKeysAndReplaceEqualKeys)
{
    PlatformValue dictionary = PlatformValue::Dictionary();
    dictionary.Set(PlatformValue::String("badge"), PlatformValue::Int32(1));
    dictionary.Set(PlatformValue::Int32(5), PlatformValue::String("not a text key"));
    // Setting "badge" again overwrites its value, which leaves two entries and not three.
    dictionary.Set(PlatformValue::String("badge"), PlatformValue::Int32(3));
    ASSERT_EQ(dictionary.Entries().size(), 2u);
    ASSERT_NE(dictionary.Find("badge"), nullptr);
    EXPECT_EQ(dictionary.Find("badge")->IntValue(), 3);
    // Find matches text keys, so the entry keyed by the number 5 is not reached through "5".
    EXPECT_EQ(dictionary.Find("5"), nullptr);
    // Asking a value that is not a dictionary gives null, not an error.
    EXPECT_EQ(PlatformValue::String("x").Find("x"), nullptr);
}
}

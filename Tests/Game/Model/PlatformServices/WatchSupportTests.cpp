// The companion watch's requests through the in-process channel (notifications with their
// delayed removal, the remembered list, the step counter), the notification categories, and the
// state files in the group container read and written through the script bridge.

#include "Assets/Plugins/iOS/WatchSupportNative.h"
#include "Game/Model/PlatformServices/WatchBridge.h"
#include "Platform/Services/AppGroupContainer.h"
#include "Platform/Services/CompanionChannelStandIn.h"
#include "Platform/Services/NotificationServiceStandIn.h"
#include "Platform/Services/StepCounterStandIn.h"
#include "Platform/Shell/HeadlessHost.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <vector>

namespace
{
using services::PlatformValue;

constexpr double kWatchTestEpochOffset = 978307200.0;

double WatchTestNow()
{
    return std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count() -
           kWatchTestEpochOffset;
}

PlatformValue WatchDictionary(std::vector<std::pair<const char*, PlatformValue>> members)
{
    PlatformValue dictionary = PlatformValue::Dictionary();
    for (auto& member : members)
        dictionary.Set(PlatformValue::String(member.first), std::move(member.second));
    return dictionary;
}

PlatformValue WatchRequest(const char* name, std::optional<PlatformValue> data = std::nullopt)
{
    PlatformValue request = WatchDictionary({{"request", PlatformValue::String(name)}});
    if (data.has_value())
        request.Set(PlatformValue::String("data"), *data);
    return request;
}

PlatformValue WatchEvent(double fireDate, const char* body, const char* category)
{
    return WatchDictionary({{"eventDate", PlatformValue::Date(fireDate)},
                            {"eventDescription", PlatformValue::String(body)},
                            {"eventCategory", PlatformValue::String(category)},
                            {"eventContext", WatchDictionary({{"zone", PlatformValue::Int32(3)}})}});
}

class WatchSupportTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Root =
            std::make_unique<kestrum::test::ScopedEnvironment>(services::kAppDataRootVariable, m_Folder.Path().c_str());
        Forget();
    }
    void TearDown() override
    {
        Forget();
        m_Root.reset();
        GameFixture::TearDown();
    }
    static void Forget()
    {
        services::StepCounterStandIn::Get().Reset();
        services::NotificationServiceStandIn::Get().Reset();
        ResetWatchSupport();
        WatchBridge::gameValue = 0;
        WatchBridge::rewardPending = false;
        for (int i = 0; i < 5; ++i)
            WatchBridge::SetRewardCount(i, 0);
    }
    // A request as the application's delegate passes it to the native half.
    static PlatformValue Send(const PlatformValue& request)
    {
        PlatformValue answer = PlatformValue::Dictionary();
        services::CompanionChannelStandIn::Get().Handle(request, [&](const PlatformValue& reply) { answer = reply; });
        return answer;
    }
    static std::vector<services::LocalNotification> Scheduled()
    {
        return services::NotificationServiceStandIn::Get().ScheduledLocalNotifications();
    }
    std::string Container() const { return m_Folder.Path() + "/Groups/" + kWatchGroupId + "/"; }
    void WriteWatchState(const std::string& text)
    {
        ASSERT_TRUE(services::ContainerPathForGroup(kWatchGroupId).has_value());
        std::ofstream(Container() + kWatchStateFile, std::ios::binary) << text;
    }
    std::string ReadGameState() const
    {
        std::ifstream file(Container() + kGameStateFile, std::ios::binary);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    kestrum::test::TemporaryFolder m_Folder;
    std::unique_ptr<kestrum::test::ScopedEnvironment> m_Root;
};

TEST_F(WatchSupportTest, RegistrationBuildsTheSeventeenCategoriesInTableOrder)
{
    RegisterWatchNotificationCategories();
    const auto& service = services::NotificationServiceStandIn::Get();
    EXPECT_EQ(service.RegisteredNotificationTypes(), 6u) << "sound and alert, no badge";
    const auto categories = service.RegisteredCategories();
    ASSERT_EQ(categories.size(), 17u);
    const char* expected[][3] = {
        {"Event1H", "Enter +1h", "enter"},           {"Event3H", "Enter +3h", "enter"},
        {"Event8H", "Enter +8h", "enter"},           {"Exploration1H", "Explore +1h", "explore"},
        {"Exploration8H", "Explore +8h", "explore"}, {"FinishAdventure", "Finish", "finish"}};
    const size_t at[] = {0, 2, 7, 8, 15, 16};
    for (size_t i = 0; i < std::size(at); ++i)
    {
        SCOPED_TRACE(expected[i][0]);
        const auto& category = categories[at[i]];
        EXPECT_EQ(category.identifier, expected[i][0]);
        ASSERT_EQ(category.actions.size(), 1u);
        EXPECT_EQ(category.actions[0].title, expected[i][1]);
        EXPECT_EQ(category.actions[0].identifier, expected[i][2]);
        EXPECT_TRUE(category.actions[0].foreground);
        EXPECT_FALSE(category.actions[0].authenticationRequired);
    }
    EXPECT_EQ(WatchRememberedNotificationCount(), 0);

    Forget();
    services::NotificationServiceStandIn::Get().SetSupportsCategories(false);
    RegisterWatchNotificationCategories();
    EXPECT_EQ(EntriesContaining(kNotBeforeIOS8), 1);
    EXPECT_TRUE(services::NotificationServiceStandIn::Get().RegistrationHistory().empty());
    EXPECT_EQ(WatchRememberedNotificationCount(), -1);
}

TEST_F(WatchSupportTest, AnEventShowsItsCategoryAndIsRemoved900SecondsAfterItsFireDateOnTheMainThread)
{
    shell::HeadlessHost host;
    RegisterWatchNotificationCategories();
    // Due in a moment, and due in a minute.
    const PlatformValue soon = WatchEvent(WatchTestNow() - kWatchRemovalDelaySeconds + 0.2, "soon", "Event3H");
    const PlatformValue later = WatchEvent(WatchTestNow() - kWatchRemovalDelaySeconds + 60, "later", "Event1H");
    EXPECT_EQ(Send(WatchRequest("scheduleEvent", soon)), PlatformValue::Dictionary());
    Send(WatchRequest("scheduleEvent", later));
    ASSERT_EQ(Scheduled().size(), 2u);
    const services::LocalNotification shown = Scheduled()[0];
    EXPECT_EQ(shown.category, "Event3H") << "so the \"Enter +3h\" action shows";
    EXPECT_EQ(shown.alertTitle, kWatchAlertTitle);
    EXPECT_EQ(shown.alertBody, "soon");
    EXPECT_EQ(shown.userInfo->Find("zone")->IntValue(), 3);
    EXPECT_EQ(WatchRememberedNotificationCount(), 2);

    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    EXPECT_EQ(Scheduled().size(), 2u) << "the cancellation waits for the main thread";
    host.GetMainQueue().RunPending();
    ASSERT_EQ(Scheduled().size(), 1u);
    EXPECT_EQ(Scheduled()[0].alertBody, "later");
}

TEST_F(WatchSupportTest, RequestTableRepliesAndWrongDataIsRefused)
{
    RegisterWatchNotificationCategories();
    const double fire = WatchTestNow() + 3600;
    Send(WatchRequest("scheduleEvent", WatchEvent(fire, "twin", "Event2H")));
    Send(WatchRequest("scheduleEvent", WatchEvent(fire, "twin", "Event4H")));
    Send(WatchRequest("scheduleEvent", WatchEvent(fire, "other", "Event5H")));

    // Two values equal to one body: the list was read once, so only the first "twin" goes.
    Send(WatchRequest("cancelEvents",
                      WatchDictionary({{"a", PlatformValue::String("twin")}, {"b", PlatformValue::String("twin")}})));
    ASSERT_EQ(Scheduled().size(), 2u);
    EXPECT_EQ(Scheduled()[0].category, "Event4H");

    EXPECT_EQ(Send(WatchRequest("cancelFinish")), PlatformValue::Dictionary()) << "none scheduled";
    EXPECT_EQ(Scheduled().size(), 2u);
    Send(WatchRequest("scheduleFinish", WatchDictionary({{"eventDate", PlatformValue::Date(fire)},
                                                         {"eventDescription", PlatformValue::String("done")}})));
    ASSERT_EQ(Scheduled().size(), 3u);
    EXPECT_EQ(Scheduled()[2].category, "FinishAdventure");
    Send(WatchRequest("cancelFinish"));
    EXPECT_EQ(Scheduled().size(), 2u);

    struct Row
    {
        const char* name;
        PlatformValue request;
    };
    const Row refused[] = {
        {"unknown name", WatchRequest("openChest")},
        {"no name", WatchDictionary({})},
        {"event without data", WatchRequest("scheduleEvent")},
        {"event date as text",
         WatchRequest("scheduleEvent", WatchDictionary({{"eventDate", PlatformValue::String("tomorrow")},
                                                        {"eventDescription", PlatformValue::String("x")},
                                                        {"eventCategory", PlatformValue::String("Event1H")}}))},
        {"cancel with an array", WatchRequest("cancelEvents", PlatformValue::Array())},
        {"steps without a date", WatchRequest("queryPedometer", WatchDictionary({}))},
    };
    for (const Row& row : refused)
    {
        SCOPED_TRACE(row.name);
        const int errorsBefore = ErrorsContaining("Watch: ");
        EXPECT_EQ(Send(row.request), PlatformValue::Dictionary());
        EXPECT_EQ(ErrorsContaining("Watch: "), errorsBefore + 1);
        EXPECT_EQ(Scheduled().size(), 2u);
    }

    // Everything remembered goes, and the list is empty after.
    Send(WatchRequest("cancelAllNotifications"));
    EXPECT_TRUE(Scheduled().empty());
    EXPECT_EQ(WatchRememberedNotificationCount(), 0);
}

TEST_F(WatchSupportTest, CancelAllBeforeRegistrationCancelsNothing)
{
    Send(WatchRequest("scheduleEvent", WatchEvent(WatchTestNow() + 3600, "kept", "Event1H")));
    EXPECT_EQ(WatchRememberedNotificationCount(), -1) << "no list before registration";
    Send(WatchRequest("cancelAllNotifications"));
    EXPECT_EQ(Scheduled().size(), 1u);
}

TEST_F(WatchSupportTest, TheStepCountComesFromTheCounterOrIsZero)
{
    const double start = WatchTestNow() - 7200;
    auto& counter = services::StepCounterStandIn::Get();
    counter.AddPeriod({start + 10, start + 600, 1200});
    counter.AddPeriod({start + 700, start + 1300, 34});
    counter.AddPeriod({start - 100, start + 5, 999}); // before the start: not counted
    const PlatformValue query =
        WatchRequest("queryPedometer", WatchDictionary({{"startDate", PlatformValue::Date(start)}}));
    struct Row
    {
        const char* name;
        services::StepCounterStandIn::Mode mode;
        int64_t steps;
    };
    const Row rows[] = {{"table", services::StepCounterStandIn::Mode::kTable, 1234},
                        {"no device", services::StepCounterStandIn::Mode::kNoDevice, 0},
                        {"error", services::StepCounterStandIn::Mode::kError, 0},
                        {"never answers", services::StepCounterStandIn::Mode::kNeverAnswers, 0}};
    SetWatchPedometerWaitSeconds(0.3);
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        counter.SetMode(row.mode);
        const PlatformValue reply = Send(query);
        ASSERT_NE(reply.Find("steps"), nullptr);
        EXPECT_EQ(reply.Find("steps")->IntegerValue(), row.steps);
    }
    EXPECT_EQ(ErrorsContaining(kPedometerTimedOut), 1) << "only the silent counter ran out the wait";
}

TEST_F(WatchSupportTest, TheWatchStateLoadsIntoTheBridge)
{
    WatchBridge::SetRewardCount(2, 77);
    struct Row
    {
        const char* name;
        std::string text;
        bool loaded;
        bool flag;
        int64_t seconds;
        int32_t count2;
    };
    std::string padded =
        "{\"reward\":true,\"rewardTime\":86400,\"coins\":5,\"items\":9,\"note\":\"" + std::string(2000, 'p') + "\"}";
    const Row rows[] = {
        {"empty object", "{}", true, false, 0, 0},
        {"over 1024 bytes", padded, true, true, 86400, 9},
        {"not JSON", "\"unterminated", false, true, 86400, 9},
        {"over 64 KiB", "{\"reward\":false,\"x\":\"" + std::string(70000, 'x') + "\"}", false, true, 86400, 9},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        WriteWatchState(row.text);
        EXPECT_EQ(WatchBridge::LoadWatchState(), row.loaded);
        EXPECT_EQ(WatchBridge::get_RewardPending(), row.flag);
        EXPECT_EQ(WatchBridge::get_RewardTime().get_Ticks(),
                  System::DateTime::kUnixEpochTicks + row.seconds * 10000000LL);
        EXPECT_EQ(WatchBridge::GetRewardCount(2), row.count2);
    }
    EXPECT_EQ(ErrorsContaining(kWatchStateTooLarge), 1);
    EXPECT_TRUE(std::ifstream(Container() + kWatchStateFile).good()) << "loading leaves the file";
    WatchBridge::ResetRewards();
    EXPECT_FALSE(std::ifstream(Container() + kWatchStateFile).good());
    EXPECT_FALSE(WatchBridge::LoadWatchState()) << "missing file";
    EXPECT_EQ(WatchBridge::GetRewardCount(2), 9) << "fields kept";
}

TEST_F(WatchSupportTest, SettingTheGameValueRewritesTheGameStateAtOnce)
{
    WatchBridge::SetGameValue(42);
    EXPECT_EQ(ReadGameState(), "{\"value\":42,\"time\":0}");
    WatchBridge::SetGameValue(-3);
    EXPECT_EQ(ReadGameState(), "{\"value\":-3,\"time\":0}");
    EXPECT_FALSE(std::ifstream(Container() + kGameStateFile + ".tmp").good()) << "no temporary file left";
    WatchBridge::WriteGameStateText(corvane::String::New("raw"));
    EXPECT_EQ(ReadGameState(), "raw");
    struct stat info
    {
    };
    ASSERT_EQ(::stat(Container().c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(WatchSupportTest, GroupIdsThatCouldLeaveTheRootGetNoContainer)
{
    for (const char* id : {"", "a/b", "..", "group..x", "/abs"})
    {
        SCOPED_TRACE(id);
        EXPECT_FALSE(services::ContainerPathForGroup(id).has_value());
    }
    EXPECT_EQ(services::ContainerPathForGroup("group.ok"), m_Folder.Path() + "/Groups/group.ok/");
}
}

#include "Game/Base/GameAssembly.h"
#include "Game/Model/SceneFlow/Countdown.h"
#include "Platform/Corvane/System/Clock.h"
#include "Platform/Services/NotificationServiceStandIn.h"
#include "ScriptAPI/iOS/LocalNotification.h"
#include "Tests/Support/GameFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace CountdownEventsProbe
{
class CountdownListener : public corvane::Object
{
    CORVANE_CLASS(CountdownListener, corvane::Object)
    static void OnExpired(Countdown* countdown) { s_Expired.push_back(countdown); }
    static inline std::vector<Countdown*> s_Expired;
};
}

CORVANE_DEFINE_CLASS(CountdownEventsProbe::CountdownListener, GameAssembly, "Tests", "CountdownListener",
                     corvane::kClassPublic, CORVANE_METHOD(OnExpired))

namespace
{
using CountdownEventsProbe::CountdownListener;
using System::DateTime;
using System::TimeSpan;

class CountdownTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        services::NotificationServiceStandIn::Get().Reset();
        CountdownListener::s_Expired.clear();
        Countdown::Expired = static_cast<CountdownExpired*>(
            System::MulticastDelegate::New(corvane::ClassOf<CountdownExpired>(), nullptr,
                                           *corvane::ClassOf<CountdownListener>().FindMethod("OnExpired", 1)));
        SetNow(m_Start);
    }
    void TearDown() override
    {
        Countdown::Expired = nullptr;
        corvane::ClearClockForTests();
        services::NotificationServiceStandIn::Get().Reset();
        GameFixture::TearDown();
    }
    void SetNow(DateTime now)
    {
        m_Now = now;
        corvane::SetClockForTests(now.get_Ticks());
    }
    void Advance(double seconds) { SetNow(m_Now.AddSeconds(seconds)); }
    static std::vector<double> ScheduledFireDates()
    {
        std::vector<double> dates;
        for (const auto& notification : services::NotificationServiceStandIn::Get().ScheduledLocalNotifications())
            dates.push_back(notification.fireDate.value_or(-1.0));
        return dates;
    }
    static double SecondsSince2001(DateTime date)
    {
        return KestrumEngine::iOS::LocalNotification::SecondsFromFireDate(date);
    }

    const DateTime m_Start = DateTime::Create(2026, 12, 19, 12, 0, 0, 0, DateTime::kUtc);
    DateTime m_Now{};
};

TEST_F(CountdownTest, DurationsAddTheirPartsInSeconds)
{
    struct Case
    {
        int32_t seconds, minutes, hours, days;
        int32_t expected;
    };
    for (const Case& c : {Case{0, 0, 1, 1, 90000}, Case{5, 2, 0, 0, 125}, Case{0, 0, 0, 0, 0}, Case{-10, 1, 0, 0, 50}})
    {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(Countdown::New(c.seconds, c.minutes, c.hours, c.days)->get_Duration(), c.expected);
    }
    Countdown* countdown = Countdown::New(0, 0, 0, 0);
    countdown->SetDuration(1, 2, 3, 4);
    EXPECT_EQ(countdown->get_Duration(), 86400 + 7200 + 180 + 4);
    EXPECT_FALSE(countdown->IsRunning());
    EXPECT_EQ(countdown->get_StartTime(), DateTime::get_MinValue());
}

TEST_F(CountdownTest, HugeDayCountsAreClampedToThirtyTwoBitsWithAWarning)
{
    constexpr int32_t most = std::numeric_limits<int32_t>::max();
    constexpr int32_t least = std::numeric_limits<int32_t>::min();
    struct Case
    {
        int32_t days;
        int32_t expected;
    };
    // 24856 days are 2147558400 seconds, just past the int32 range: they used to wrap negative.
    for (const Case& c : {Case{24856, most}, Case{most, most}, Case{-24856, least}, Case{least, least}})
    {
        SCOPED_TRACE(c.days);
        const int before = EntriesContaining(Countdown::kClampedMessage);
        EXPECT_EQ(Countdown::New(0, 0, 0, c.days)->get_Duration(), c.expected);
        EXPECT_EQ(EntriesContaining(Countdown::kClampedMessage), before + 1);
    }
    EXPECT_EQ(Countdown::New(most % 86400, 0, 0, most / 86400)->get_Duration(), most) << "the largest fitting span";
    Countdown* huge = Countdown::New(0, 0, 0, 24856);
    EXPECT_TRUE(huge->Start());
    EXPECT_TRUE(huge->IsRunning());
    EXPECT_EQ(huge->GetRemaining(), TimeSpan::FromSeconds(most));
}

TEST_F(CountdownTest, StartRunsOnceAndSchedulesTheEndNotification)
{
    Countdown* countdown = Countdown::New(30, 0, 0, 0);
    EXPECT_TRUE(countdown->Start());
    EXPECT_FALSE(countdown->Start()) << "a running countdown does not start again";
    EXPECT_THAT(ScheduledFireDates(), ::testing::ElementsAre(SecondsSince2001(m_Start.AddSeconds(30))));
    Advance(10);
    EXPECT_EQ(countdown->GetRemaining(), TimeSpan::FromSeconds(20));
    EXPECT_TRUE(countdown->IsRunning());
    EXPECT_FALSE(countdown->HasEnded());
}

TEST_F(CountdownTest, ResetStopsItAndCancelsTheNotification)
{
    Countdown* countdown = Countdown::New(30, 0, 0, 0);
    countdown->Start();
    countdown->Reset();
    EXPECT_FALSE(countdown->IsRunning());
    EXPECT_EQ(countdown->GetRemaining(), TimeSpan::get_Zero());
    EXPECT_THAT(ScheduledFireDates(), ::testing::IsEmpty());
    Advance(40);
    m_Loop->RunFrames(2);
    EXPECT_THAT(CountdownListener::s_Expired, ::testing::IsEmpty()) << "a reset run never expires";
    EXPECT_TRUE(countdown->Start()) << "and it can start again";
}

TEST_F(CountdownTest, TheExpiredEventFiresOncePerRun)
{
    Countdown* countdown = Countdown::New(30, 0, 0, 0);
    countdown->Start();
    m_Loop->RunFrames(2);
    EXPECT_THAT(CountdownListener::s_Expired, ::testing::IsEmpty());
    Advance(30);
    EXPECT_TRUE(countdown->HasEnded());
    EXPECT_EQ(countdown->GetRemaining(), TimeSpan::get_Zero());
    m_Loop->RunFrames(3);
    EXPECT_THAT(CountdownListener::s_Expired, ::testing::ElementsAre(countdown));
    EXPECT_THAT(ScheduledFireDates(), ::testing::IsEmpty());
    EXPECT_TRUE(countdown->Start());
    Advance(31);
    m_Loop->RunFrames(3);
    EXPECT_THAT(CountdownListener::s_Expired, ::testing::ElementsAre(countdown, countdown));
}

TEST_F(CountdownTest, AStartAfterNowReportsAtMostTheDuration)
{
    Countdown* countdown = Countdown::New(0, 0, 1, 0);
    countdown->Start();
    Advance(-7200); // the device clock was moved back two hours
    EXPECT_TRUE(countdown->IsRunning());
    EXPECT_EQ(countdown->GetRemaining(), TimeSpan::FromSeconds(3600));
    Advance(7200 + 1800);
    EXPECT_EQ(countdown->GetRemaining(), TimeSpan::FromSeconds(1800));
}

TEST_F(CountdownTest, RearmSchedulesARunningCountdownAgainAndCancelsOtherwise)
{
    Countdown* countdown = Countdown::New(30, 0, 0, 0);
    countdown->set_StartTime(m_Start.AddSeconds(-10));
    countdown->Rearm();
    EXPECT_THAT(ScheduledFireDates(), ::testing::ElementsAre(SecondsSince2001(m_Start.AddSeconds(20))));
    countdown->Rearm();
    EXPECT_THAT(ScheduledFireDates(), ::testing::SizeIs(1)) << "the earlier notification was replaced";
    Advance(20);
    countdown->Rearm();
    EXPECT_THAT(ScheduledFireDates(), ::testing::IsEmpty());
    m_Loop->RunFrames(2);
    EXPECT_THAT(CountdownListener::s_Expired, ::testing::ElementsAre(countdown));
}
}

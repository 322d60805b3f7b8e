/*
 * Checks a server clock that works as an offset over the device clock, and the request that asks
 * the server for its time. The device time is pinned through SetClockForTests, so the expected
 * times can be worked out exactly. The first test takes the clock from unsynchronised to
 * synchronised to reset while a SyncCounter listens. The second sends one request per row and
 * compares the text a ResponseRecorder noted. Fetching a time does not set the clock; that takes a
 * call of SetServerTime.
 */
#include "Game/Model/Backend/RemoteDataService.h"
#include "Game/Model/Backend/ServerClock.h"
#include "Platform/Backend/BackendProtocol.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/Clock.h"
#include "Tests/Game/Model/Backend/BackendTestSupport.h"

#include <gtest/gtest.h>

#include <string>

using BackendFixtures::BackendTest;
using BackendFixtures::ResponseRecorder;
using System::DateTime;
using System::TimeSpan;

namespace
{
// Counts the clock's synchronisations it is told of.
class SyncCounter : public corvane::Object
{
    CORVANE_CLASS(SyncCounter, corvane::Object)
    void Heard() { ++count; }
    int32_t count = 0;
};

class ServerClockTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        corvane::SetClockForTests(kDevice.get_Ticks());
    }
    void TearDown() override
    {
        // The pinned time is not part of the fixture object and would outlast the test, so it has
        // to be cleared here.
        corvane::ClearClockForTests();
        BackendTest::TearDown();
    }
    static inline const DateTime kDevice = DateTime::Create(2026, 5, 1, 12, 0, 0, 0, DateTime::kUtc);
};

TEST_F(ServerClockTest, TheClockFollowsTheDeviceUntilSynchronisedAndKeepsItsOffsetUntilReset)
{
    EXPECT_EQ(ServerClock::get_Now().get_Ticks(), kDevice.get_Ticks());
    // Before a synchronisation get_Now falls back to the device time, and NowOrNone is how a
    // caller can tell the difference.
    EXPECT_FALSE(ServerClock::NowOrNone().has_value());

    auto* counter = static_cast<SyncCounter*>(corvane::NewObject(corvane::ClassOf<SyncCounter>()));
    // The listener is attached before the first SetServerTime, or that synchronisation would go
    // uncounted. Heard takes no arguments, hence the 0 in the lookup.
    ServerClock::Synced = static_cast<System::Action*>(System::MulticastDelegate::New(
        corvane::ClassOf<System::Action>(), counter, *corvane::ClassOf<SyncCounter>().FindMethod("Heard", 0)));
    // The offset is server time minus device time, here 90 seconds.
    ServerClock::SetServerTime(kDevice.AddSeconds(90.0));
    EXPECT_EQ(counter->count, 1);
    // The device moves on by 30 seconds without a new synchronisation; with the kept offset of 90
    // that makes 120.
    corvane::SetClockForTests(kDevice.AddSeconds(30.0).get_Ticks());
    EXPECT_EQ(ServerClock::get_Now().get_Ticks(), kDevice.AddSeconds(120.0).get_Ticks());
    ASSERT_TRUE(ServerClock::NowOrNone().has_value());
    EXPECT_EQ(ServerClock::NowOrNone()->get_Ticks(), kDevice.AddSeconds(120.0).get_Ticks());
    EXPECT_EQ(ServerClock::get_Offset().get_TotalSeconds(), 90.0);
    EXPECT_EQ(EntriesContaining("offset 90"), 1);

    ServerClock::Reset();
    // The offset is gone, so only the 30 seconds of the device itself remain.
    EXPECT_EQ(ServerClock::get_Now().get_Ticks(), kDevice.AddSeconds(30.0).get_Ticks());
    EXPECT_FALSE(ServerClock::NowOrNone().has_value());
    // The device is 30 seconds past kDevice by now, so this server time lies behind it. It still
    // counts as a synchronisation and calls the listener again.
    ServerClock::SetServerTime(kDevice);
    EXPECT_EQ(counter->count, 2) << "a reset keeps the listeners";
}

TEST_F(ServerClockTest, TheTimeRequestAnswersOnceAndAnUnreadableTimeIsAFailure)
{
    const struct
    {
        const char* name;
        int status;
        const char* body;
        const char* error;
        // The success flag followed by the time; a failure carries the zero DateTime, 0001-01-01.
        const char* heard;
        // 1 where a reply with status 200 held no readable time. A connection that failed is also
        // a failure for the caller, but does not log this error.
        int logged;
    } rows[] = {
        {"a readable time", 200, R"({"server_time":"2026-05-01T12:01:30Z"})", "", "true 2026-05-01T12:01:30", 0},
        {"no answer", 0, "", "Couldn't connect to server", "false 0001-01-01T00:00:00", 0},
        {"not a time", 200, R"({"server_time":"soon"})", "", "false 0001-01-01T00:00:00", 1},
        {"a number", 200, R"({"server_time":5})", "", "false 0001-01-01T00:00:00", 1},
        {"no time field", 200, R"({"status":100})", "", "false 0001-01-01T00:00:00", 1},
        {"an empty body", 200, "", "", "false 0001-01-01T00:00:00", 1},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        ResponseRecorder* recorder = ResponseRecorder::New();
        RemoteDataService::FetchServerTime(recorder->TimeCallback());
        // The request has just been added, so the last index is the one of this row.
        const int index = m_Transport->Count() - 1;
        EXPECT_EQ(m_Transport->UrlAt(index), std::string(kBaseAddress) + "/time");
        EXPECT_EQ(m_Transport->HeaderAt(index, BackendProtocol::kAuthorizationHeader), "<none>");
        const int before = ErrorsContaining(RemoteDataService::kUnreadableTime);
        m_Transport->Answer(index, row.status, row.body, row.error);
        // Asserted before item 0 is read, and also the check that a request answers exactly once.
        ASSERT_EQ(recorder->times->get_Count(), 1);
        EXPECT_EQ(recorder->times->get_Item(0)->ToUtf8(), row.heard);
        EXPECT_EQ(ErrorsContaining(RemoteDataService::kUnreadableTime) - before, row.logged);
    }
    EXPECT_FALSE(ServerClock::get_IsSynced()) << "the request alone leaves the clock as it was";
}
}

// Heard has to be listed here for FindMethod to find it by name.
CORVANE_DEFINE_CLASS(SyncCounter, BackendFixtures::BackendTestsAssembly, "Tests", "SyncCounter", corvane::kClassPublic,
                     CORVANE_FIELD(count, corvane::kFieldPrivate), CORVANE_METHOD(Heard))

/*
 * Exercises the time synchronisation from AppBootstrap::SyncServerTime through the transport's
 * answer to the clock, the account record, the bootstrap and the completion callback. Most tests
 * hold the device clock still and answer requests by hand, which makes the offsets exact; the
 * round-trip tests use the real clock and a local backend instead. The wait must start with the
 * request and end with its outcome, good or bad, because WaitForTimeSync yields for as long as it
 * runs.
 */
#include "Game/Model/Backend/BackendClient.h"
#include "Game/Model/Backend/HttpTransport.h"
#include "Game/Model/Backend/ServerClock.h"
#include "Game/Model/PlatformServices/AccountRecord.h"
#include "Game/Model/PlatformServices/WaitTracker.h"
#include "Game/Model/Stats/TimeSync.h"
#include "Game/Views/Stats/AppBootstrap.h"
#include "Game/Views/Stats/AppSettings.h"
#include "Platform/Backend/TestBackend.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Clock.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Game/Model/Backend/BackendTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>
#include <string>
#include <thread>

// The start-up's synchronisation with the backend's clock: the wait it runs under, what a time
// that comes back changes, and that the game goes on with the device's time when none does.

using BackendFixtures::BackendTest;
using System::DateTime;

namespace
{
// Formats a time as UTC in the form the backend sends, for example 2026-05-01T12:01:30Z. That is
// 20 characters and a terminator, so the buffer of 32 holds it.
std::string UtcText(std::time_t when)
{
    std::tm parts{};
    gmtime_r(&when, &parts);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
    return text;
}

// Notes every outcome a synchronisation reports.
class SyncOutcomes : public corvane::Object
{
    // A runtime class rather than a plain struct, because the delegate needs a runtime object as
    // its target and a registered method to call.
    CORVANE_CLASS(SyncOutcomes, corvane::Object)

    static SyncOutcomes* New()
    {
        return static_cast<SyncOutcomes*>(corvane::NewObject(corvane::ClassOf<SyncOutcomes>()));
    }
    // Binds Heard on this object by its name and its argument count of 1, so it relies on the
    // registration at the end of the file. Renaming Heard means changing the text here too.
    TimeSyncCompleted* Callback()
    {
        return static_cast<TimeSyncCompleted*>(System::MulticastDelegate::New(
            corvane::ClassOf<TimeSyncCompleted>(), this, *corvane::ClassOf<SyncOutcomes>().FindMethod("Heard", 1)));
    }
    // Appends instead of overwriting, so a completion reported twice would show as two letters,
    // such as "TT", and fail the comparison with "T". Before the first outcome heard is null,
    // which Concat takes as empty.
    void Heard(bool succeeded) { heard = corvane::String::Concat(heard, corvane::String::New(succeeded ? "T" : "F")); }
    // One letter per outcome, in order: T when the time was learned, F when not.
    std::string Outcomes() { return heard != nullptr ? heard->ToUtf8() : ""; }

    corvane::String* heard = nullptr;
};

class TimeSyncTest : public BackendTest
{
protected:
    void SetUp() override
    {
        BackendTest::SetUp();
        WaitTracker::Clear();
        // With the device clock held at 12:00:00 UTC, the offset to an answered time comes out as
        // an exact number of seconds.
        corvane::SetClockForTests(kDevice.get_Ticks());
        m_Bootstrap = KestrumEngine::GameObject::New(corvane::String::New("Start-up"))->AddComponent<AppBootstrap>();
    }
    void TearDown() override
    {
        corvane::ClearClockForTests();
        WaitTracker::Clear();
        AppBootstrap::s_Instance = nullptr;
        BackendTest::TearDown();
    }
    static bool Waiting() { return WaitTracker::IsWaiting(corvane::String::New(TimeSyncRequest::kTimeSyncWait)); }

    static inline const DateTime kDevice = DateTime::Create(2026, 5, 1, 12, 0, 0, 0, DateTime::kUtc);
    AppBootstrap* m_Bootstrap = nullptr;
};

TEST_F(TimeSyncTest, AnAnsweredTimeMovesTheClockAndEveryOutcomeEndsTheWait)
{
    // In each row, synced says whether the clock and the account record take the time, and kept
    // whether the bootstrap does too, which needs the strict flag as well. The answered 12:01:30
    // against the device's 12:00:00 gives the 90 seconds expected below.
    const struct
    {
        const char* name;
        bool strict;
        int status;
        const char* body;
        bool synced;
        bool kept;
    } rows[] = {
        {"a time", false, 200, R"({"server_time":"2026-05-01T12:01:30Z"})", true, false},
        {"a time, strictly", true, 200, R"({"server_time":"2026-05-01T12:01:30Z"})", true, true},
        {"no answer", true, 0, "", false, false},
        {"a refusal", true, 500, R"({"status":500})", false, false},
        {"an unreadable time", true, 200, R"({"server_time":"soon"})", false, false},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // The rows share one clock, one account record and one bootstrap. All three are put back
        // first, or a time learned in an earlier row would pass for a result of this one.
        ServerClock::Reset();
        AccountRecord::get_Instance()->SetServerTime(DateTime::get_MinValue());
        m_Bootstrap->serverTime = DateTime::get_MinValue();
        m_Settings->data->strict = row.strict;
        SyncOutcomes* outcomes = SyncOutcomes::New();
        AppBootstrap::SyncServerTime(m_Bootstrap, outcomes->Callback());
        // The wait is running as soon as the call returns, and no outcome may be reported before
        // the transport answers.
        EXPECT_TRUE(Waiting());
        EXPECT_EQ(outcomes->Outcomes(), "");

        // Requests pile up in the transport from row to row, so the last index is the one this row
        // has just sent. Status 0 stands for no answer at all.
        m_Transport->Answer(m_Transport->Count() - 1, row.status, row.body, row.status != 200 ? "no route" : "");
        EXPECT_FALSE(Waiting());
        EXPECT_EQ(outcomes->Outcomes(), row.synced ? "T" : "F");
        EXPECT_EQ(ServerClock::get_IsSynced(), row.synced);
        EXPECT_EQ(ServerClock::get_Now().get_Ticks(), kDevice.AddSeconds(row.synced ? 90.0 : 0.0).get_Ticks())
            << "without the backend's time the device's is used";
        EXPECT_EQ(m_Bootstrap->get_ServerTime().get_Ticks(),
                  row.kept ? kDevice.AddSeconds(90.0).get_Ticks() : DateTime::get_MinValue().get_Ticks());
        EXPECT_EQ(AccountRecord::get_Instance()->GetServerTime().get_Ticks(),
                  row.synced ? kDevice.AddSeconds(90.0).get_Ticks() : DateTime::get_MinValue().get_Ticks())
            << "the account record keeps the time the backend gave, whatever the strict flag";
    }
    EXPECT_EQ(WaitTracker::get_Count(), 0);
    // Equal numbers of begin and end entries over the five rows show that no wait was left open or
    // ended twice.
    EXPECT_EQ(EntriesContaining(WaitTracker::kEndedBefore), EntriesContaining(WaitTracker::kBeganBefore))
        << "each wait ended once";
}

TEST_F(TimeSyncTest, WithoutACompletionTheTimeIsAppliedAndWithoutSettingsTheWaitStillEnds)
{
    // Neither a bootstrap nor a completion is needed for the clock to move: 12:00:10 against the
    // held 12:00:00 gives the offset of 10 seconds.
    AppBootstrap::SyncServerTime(nullptr, nullptr);
    m_Transport->Answer(0, 200, R"({"server_time":"2026-05-01T12:00:10Z"})");
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(ServerClock::get_Offset().get_TotalSeconds(), 10.0);

    // No settings: a build without them has no backend, and its request fails like an
    // unreachable one; the wait still ends.
    ServerClock::Reset();
    AppSettings::s_Instance = nullptr;
    SyncOutcomes* outcomes = SyncOutcomes::New();
    AppBootstrap::SyncServerTime(m_Bootstrap, outcomes->Callback());
    // Put back as soon as the request has been started, so only the start runs without settings,
    // not the answer.
    AppSettings::s_Instance = m_Settings;
    ASSERT_EQ(m_Transport->Count(), 2);
    // Index 1, because the transport still holds the request answered above at index 0.
    m_Transport->Answer(1, 0, "", "Couldn't resolve host");
    EXPECT_FALSE(Waiting());
    EXPECT_EQ(outcomes->Outcomes(), "F");
    EXPECT_FALSE(ServerClock::get_IsSynced());
}

TEST_F(TimeSyncTest, TheWaitForTheTimeYieldsEachFrameUntilTheAnswerAndEndsAtOnceWithoutOne)
{
    // MoveNext returns false once the iterator has finished. With no synchronisation running that
    // happens on the first step, so a caller loses no frame.
    corvane::IteratorBlock* idle = TimeSyncRequest::WaitForTimeSync();
    EXPECT_FALSE(idle->MoveNext()) << "no synchronisation runs: nothing to wait for";

    AppBootstrap::SyncServerTime(m_Bootstrap, nullptr);
    corvane::IteratorBlock* wait = TimeSyncRequest::WaitForTimeSync();
    EXPECT_TRUE(wait->MoveNext());
    EXPECT_TRUE(wait->MoveNext());
    // A resume ends the waits the pause broke off, but the time's.
    m_Bootstrap->Resume();
    EXPECT_TRUE(wait->MoveNext());
    // A failed answer ends the wait just as a good one does, so a start-up that waits for the time
    // isn't held up by a missing network.
    m_Transport->Answer(0, 0, "", "no route");
    EXPECT_FALSE(wait->MoveNext());
}

// Over the real transport: the local test backend's time, and no backend at all.
class TimeSyncRoundTripTest : public TimeSyncTest
{
protected:
    void SetUp() override
    {
        TimeSyncTest::SetUp();
        ASSERT_TRUE(m_Backend.IsRunning()) << m_Backend.Error();
        // The backend's time is derived from the real clock in this fixture. The clock held by the
        // base SetUp has to be released first, or the offset would measure the distance to that
        // fixed date.
        corvane::ClearClockForTests();
        BackendClient::set_Transport(HttpTransport::New());
        m_Settings->data->backendTimeoutSeconds = 5.0f;
    }
    // The answer comes over a real connection, so the frames are spaced by pauses of 5 ms; 800 of
    // them allow about four seconds. Callers assert the result, so a missing answer fails the test
    // instead of hanging it.
    bool WaitFor(SyncOutcomes* outcomes)
    {
        return RunFramesUntil([&] { return !outcomes->Outcomes().empty(); }, 800,
                              [] { std::this_thread::sleep_for(std::chrono::milliseconds(5)); });
    }

    testbackend::TestBackend m_Backend{"app-7", "shared-signing-value"};
};

TEST_F(TimeSyncRoundTripTest, TheBackendsTimeIsLearnedAndWithoutANetworkTheGameGoesOnWithItsOwn)
{
    m_Settings->data->backendBaseAddress = corvane::String::New(m_Backend.BaseAddress().c_str());
    // Two hours ahead is 7200 seconds. The tolerance of 60 takes up the whole-second text and the
    // time the request needs.
    m_Backend.SetServerTime(UtcText(std::time(nullptr) + 2 * 3600));
    SyncOutcomes* outcomes = SyncOutcomes::New();
    AppBootstrap::SyncServerTime(m_Bootstrap, outcomes->Callback());
    ASSERT_TRUE(WaitFor(outcomes));
    EXPECT_EQ(outcomes->Outcomes(), "T");
    EXPECT_FALSE(Waiting());
    EXPECT_NEAR(ServerClock::get_Offset().get_TotalSeconds(), 7200.0, 60.0);
    EXPECT_EQ(m_Backend.RequestCount(), 1u);

    // Nothing listens there and the device reports no network: no retry, the wait ends at once.
    ServerClock::Reset();
    // The address alone would make the request fail; reporting no network as well is what rules
    // out a retry.
    s_Reachability = 0;
    m_Settings->data->backendBaseAddress = corvane::String::New("http://127.0.0.1:9");
    SyncOutcomes* offline = SyncOutcomes::New();
    AppBootstrap::SyncServerTime(m_Bootstrap, offline->Callback());
    ASSERT_TRUE(WaitFor(offline));
    EXPECT_EQ(offline->Outcomes(), "F");
    EXPECT_FALSE(Waiting());
    EXPECT_FALSE(ServerClock::get_IsSynced());
    // After the failed request the game's time must match the device's, with none of the two-hour
    // offset left from the first half.
    EXPECT_NEAR((ServerClock::get_Now() - DateTime::get_UtcNow()).get_TotalSeconds(), 0.0, 1.0);
}
}

// Makes the class known to the runtime: ClassOf and the search for Heard in Callback both depend
// on this entry.
CORVANE_DEFINE_CLASS(SyncOutcomes, BackendFixtures::BackendTestsAssembly, "Tests", "SyncOutcomes",
                     corvane::kClassPublic, CORVANE_FIELD(heard, corvane::kFieldPrivate), CORVANE_METHOD(Heard))

/*
 * Tests the phone-facing script classes against fake natives: fire dates, notifications used after
 * Destroy, advertising events and the advertising identifier. A fire date passes through
 * set_fireDate into s_StoredSeconds and returns through get_fireDate, so a test can check the
 * stored number as well as the date read back. PhoneListener turns delegate calls into strings in
 * a static list. That list and the static delegates outlive a test, so the tests clear the list
 * before use and reset the delegates they set.
 */
#include "Platform/Corvane/InternalCalls.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/iOS/AdvertisingViews.h"
#include "ScriptAPI/iOS/Device.h"
#include "ScriptAPI/iOS/LocalNotification.h"
#include "ScriptAPI/iOS/RemoteNotification.h"
#include "Tests/Support/ScriptApiTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <limits>
#include <string>
#include <vector>

using namespace kestrum::test;
using KestrumEngine::iOS::LocalNotification;
using System::DateTime;

namespace PhoneTestScripts
{
// Records the advertising events and identifiers it hears.
class PhoneListener : public corvane::Object
{
    CORVANE_CLASS(PhoneListener, corvane::Object)
    void Clicked() { s_Calls.push_back("clicked"); }
    void Identifier(corvane::String* id, bool tracking, corvane::String* error)
    {
        // An identifier "0000-AD" with tracking on and an empty error becomes "0000-AD tracked
        // []". Both strings must be non-null, since they are converted without a check.
        s_Calls.push_back(id->ToUtf8() + (tracking ? " tracked" : " untracked") + " [" + error->ToUtf8() + "]");
    }
    static inline std::vector<std::string> s_Calls;
};
}

CORVANE_DEFINE_CLASS(PhoneTestScripts::PhoneListener, KestrumEngine::KestrumEngineAssembly, "KestrumEngine.Tests",
                     "PhoneListener", corvane::kClassPublic, CORVANE_METHOD(Clicked), CORVANE_METHOD(Identifier))

namespace
{
// The platform notification behind the test's LocalNotification objects: its stored fire date.
double s_StoredSeconds = 0.0;
// Counts calls to the date and alert body fakes only. Creating or destroying a notification leaves
// it unchanged.
int s_NativeCalls = 0;

void InitWrapperNative(LocalNotification* self)
{
    // The wrapper only has to be non-null here. The fakes do not read through it but use
    // s_StoredSeconds directly, so all notifications in a test share one stored date.
    self->notificationWrapper = &s_StoredSeconds;
}
double GetFireDateNative(LocalNotification*)
{
    ++s_NativeCalls;
    return s_StoredSeconds;
}
void SetFireDateNative(LocalNotification*, double seconds)
{
    ++s_NativeCalls;
    s_StoredSeconds = seconds;
}
void DestroyNative(LocalNotification* self)
{
    // A null wrapper marks the notification as destroyed. Its accessors are then expected to raise
    // before they call a native.
    self->notificationWrapper = nullptr;
}
corvane::String* GetAlertBodyNative(LocalNotification*)
{
    ++s_NativeCalls;
    return corvane::String::New("body");
}
corvane::String* GetAdvertisingIdentifierNative()
{
    return corvane::String::New("0000-AD");
}
bool GetTrackingNative()
{
    return true;
}

// Stand-ins for the phone's notification and identifier natives, under their script names.
class PhoneServicesTest : public ScriptMathTest
{
protected:
    void SetUp() override
    {
        ScriptMathTest::SetUp();
        // The fakes have different signatures, so they are cast to untyped pointers to fit one
        // table. Each signature must agree with the script name beside it, because the cast
        // removes the compiler's check.
        const struct
        {
            const char* name;
            const void* function;
        } natives[] = {
            {"KestrumEngine.iOS.LocalNotification::InitWrapper()", reinterpret_cast<const void*>(&InitWrapperNative)},
            {"KestrumEngine.iOS.LocalNotification::GetFireDate()", reinterpret_cast<const void*>(&GetFireDateNative)},
            {"KestrumEngine.iOS.LocalNotification::SetFireDate(System.Double)",
             reinterpret_cast<const void*>(&SetFireDateNative)},
            {"KestrumEngine.iOS.LocalNotification::Destroy()", reinterpret_cast<const void*>(&DestroyNative)},
            {"KestrumEngine.iOS.LocalNotification::get_alertBody()",
             reinterpret_cast<const void*>(&GetAlertBodyNative)},
            {"KestrumEngine.iOS.Device::GetAdvertisingIdentifier()",
             reinterpret_cast<const void*>(&GetAdvertisingIdentifierNative)},
            {"KestrumEngine.iOS.Device::get_advertisingTrackingEnabled()",
             reinterpret_cast<const void*>(&GetTrackingNative)},
        };
        for (const auto& native : natives)
            corvane::ScriptRuntimeAddInternalCall(native.name, native.function);
        s_NativeCalls = 0;
    }
};

// The local zone for the scope, as a POSIX TZ value.
class ScopedTimeZone
{
public:
    // Members are constructed before the body runs, so TZ already holds the zone when tzset makes
    // the C library read it.
    explicit ScopedTimeZone(const char* zone) : m_Zone("TZ", zone) { tzset(); }
    ~ScopedTimeZone() { tzset(); }

private:
    ScopedEnvironment m_Zone;
};

TEST_F(PhoneServicesTest, FireDatesAreSecondsSince2001InUniversalTime)
{
    // POSIX zone values count hours west of Greenwich as positive, so "UTC-2" is two hours ahead
    // of UTC.
    ScopedTimeZone plusTwo("UTC-2");
    LocalNotification* notification = LocalNotification::New();
    // Local midnight on 1 January 2001 at UTC+2 is 22:00 UTC the evening before, which is -7200
    // seconds. The unspecified 2 January is treated the same way: 86400 - 7200 = 79200 seconds,
    // read back as 22:00 on 1 January.
    const struct
    {
        const char* what;
        DateTime set;
        double seconds;
        DateTime readBack;
    } cases[] = {
        {"the reference date in UTC", DateTime::Create(2001, 1, 1, 0, 0, 0, 0, DateTime::kUtc), 0.0,
         DateTime::Create(2001, 1, 1)},
        {"the reference date in local time at UTC+2", DateTime::Create(2001, 1, 1, 0, 0, 0, 0, DateTime::kLocal),
         -7200.0, DateTime::Create(2000, 12, 31, 22)},
        {"unspecified kind counts as local", DateTime::Create(2001, 1, 2), 86400.0 - 7200.0,
         DateTime::Create(2001, 1, 1, 22)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        notification->set_fireDate(c.set);
        EXPECT_EQ(s_StoredSeconds, c.seconds);
        const DateTime back = notification->get_fireDate();
        EXPECT_EQ(back.get_Ticks(), c.readBack.get_Ticks());
        // The value read back is in UTC, but its kind does not say so. Setting it again unchanged
        // would treat it as local time and, in this zone, store 7200 seconds less.
        EXPECT_EQ(back.get_Kind(), static_cast<int32_t>(DateTime::kUnspecified));
    }
}

TEST_F(PhoneServicesTest, SecondsWithoutADateRaiseTheOutOfRangeException)
{
    const double huge = std::numeric_limits<double>::max();
    // DateTime covers the years 1 to 9999. 1e12 seconds is more than 31,000 years after 2001 and
    // -1e11 more than 3,000 years before it, so these finite values must fail just as infinity and
    // NaN do.
    const double cases[] = {huge, -huge, std::nan(""), std::numeric_limits<double>::infinity(), 1e12, -1e11};
    for (double seconds : cases)
    {
        SCOPED_TRACE(seconds);
        EXPECT_EQ(RaisedExceptionName([seconds] { LocalNotification::FireDateFromSeconds(seconds); }),
                  "ArgumentOutOfRangeException");
    }
    // Below one tick the fraction is cut toward zero.
    EXPECT_EQ(LocalNotification::FireDateFromSeconds(1.00000005).get_Ticks(),
              LocalNotification::FireDateFromSeconds(1.0).get_Ticks());
    // A tick is 100 nanoseconds, so this is minus half a tick. Rounding down would give one tick
    // before the reference date, while cutting toward zero gives the date itself.
    EXPECT_EQ(LocalNotification::FireDateFromSeconds(-0.00000005).get_Ticks(),
              LocalNotification::FireDateFromSeconds(0.0).get_Ticks());
}

TEST_F(PhoneServicesTest, ANotificationUsedAfterDestroyRaisesWithoutReachingTheEngine)
{
    LocalNotification* notification = LocalNotification::New();
    EXPECT_EQ(notification->get_alertBody()->ToUtf8(), "body");
    notification->Destroy();
    // The successful read above was counted. Starting again from 0 lets the check below show that
    // none of the three raising calls reached a fake.
    s_NativeCalls = 0;
    EXPECT_EQ(RaisedExceptionName([&] { notification->get_alertBody(); }), "NullReferenceException");
    EXPECT_EQ(RaisedExceptionName([&] { notification->get_fireDate(); }), "NullReferenceException");
    EXPECT_EQ(RaisedExceptionName([&] { notification->set_fireDate(DateTime::Create(2001, 1, 1)); }),
              "NullReferenceException");
    EXPECT_EQ(s_NativeCalls, 0);

    // Nothing in this test attaches a platform notification to the object, so reading from it must
    // raise as well.
    auto* remote = static_cast<KestrumEngine::iOS::RemoteNotification*>(
        corvane::NewObject(KestrumEngine::iOS::RemoteNotification::CorvaneStaticClass()));
    EXPECT_EQ(RaisedExceptionName([&] { remote->get_soundName(); }), "NullReferenceException");
}

TEST_F(PhoneServicesTest, AdvertisingEventsCallTheirSubscribersAndNothingWithoutOne)
{
    using KestrumEngine::iOS::ADBannerView;
    using PhoneTestScripts::PhoneListener;
    PhoneListener::s_Calls.clear();
    // An empty name means that no exception was raised: firing without a subscriber does nothing.
    EXPECT_EQ(RaisedExceptionName([] { ADBannerView::FireBannerWasClicked(); }), "");

    auto* listener = static_cast<PhoneListener*>(corvane::NewObject(PhoneListener::CorvaneStaticClass()));
    // The number given to FindMethod is the parameter count: 0 for Clicked, and 3 for Identifier
    // in the next test.
    auto* clicked =
        System::MulticastDelegate::New(KestrumEngine::iOS::AdvertisingEventHandler::CorvaneStaticClass(), listener,
                                       *PhoneListener::CorvaneStaticClass().FindMethod("Clicked", 0));
    // Combining the delegate with itself gives two entries, so one click must be recorded twice.
    ADBannerView::bannerWasClicked =
        static_cast<KestrumEngine::iOS::AdvertisingEventHandler*>(System::MulticastDelegate::Combine(clicked, clicked));
    ADBannerView::FireBannerWasClicked();
    // This event has no subscriber here, so it must add nothing to the recorded calls.
    ADBannerView::FireBannerWasLoaded();
    // The handler is static and would otherwise stay subscribed for later tests.
    ADBannerView::bannerWasClicked = nullptr;
    EXPECT_EQ(PhoneListener::s_Calls, (std::vector<std::string>{"clicked", "clicked"}));
}

TEST_F(PhoneServicesTest, EveryReadOfTheAdvertisingIdentifierDeliversIt)
{
    using PhoneTestScripts::PhoneListener;
    PhoneListener::s_Calls.clear();
    auto* listener = static_cast<PhoneListener*>(corvane::NewObject(PhoneListener::CorvaneStaticClass()));
    KestrumEngine::Application::s_AdvertisingIdCallback = static_cast<KestrumEngine::AdvertisingIdCallback*>(
        System::MulticastDelegate::New(KestrumEngine::AdvertisingIdCallback::CorvaneStaticClass(), listener,
                                       *PhoneListener::CorvaneStaticClass().FindMethod("Identifier", 3)));
    EXPECT_EQ(KestrumEngine::iOS::Device::get_advertisingIdentifier()->ToUtf8(), "0000-AD");
    // The second read must call the callback again although the identifier is the same, so two
    // entries are expected below.
    EXPECT_EQ(KestrumEngine::iOS::Device::get_advertisingIdentifier()->ToUtf8(), "0000-AD");
    KestrumEngine::Application::s_AdvertisingIdCallback = nullptr;
    EXPECT_EQ(PhoneListener::s_Calls, (std::vector<std::string>{"0000-AD tracked []", "0000-AD tracked []"}));
}
}

/*
 * Tests the start-up component: reading a major version from the system text, the lifetime of its
 * single instance, what the models see of it through StartupComponent, and its handling of pause
 * and resume. The instance, the running waits and the recorded time scales are all static, so the
 * fixture resets them before each test. A resume is judged by its effects on WaitTracker and on
 * the recorded time scale, and the last test ties the pause to ErrorPopup.
 */
#include "Game/Model/PlatformServices/WaitTracker.h"
#include "Game/Model/Stats/StartupComponent.h"
#include "Game/Model/Stats/TimeSync.h"
#include "Game/Views/PlatformServices/ErrorPopup.h"
#include "Game/Views/Stats/AppBootstrap.h"
#include "Platform/Corvane/InternalCalls.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using KestrumEngine::GameObject;

std::vector<float> s_TimeScales;

// Takes the place of the engine's setter and keeps each value written, so a test can tell no write
// at all from a single write of 1.0.
void RecordTimeScale(float scale)
{
    s_TimeScales.push_back(scale);
}

corvane::String* WaitName(const char* name)
{
    return corvane::String::New(name);
}

class AppBootstrapTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        corvane::ScriptRuntimeAddInternalCall("KestrumEngine.Time::set_timeScale(System.Single)",
                                              reinterpret_cast<const void*>(&RecordTimeScale));
        // A wrapper bound by an earlier test must bind this stand-in.
        KestrumEngine::ForgetBoundInternalCalls();
        s_TimeScales.clear();
        WaitTracker::Clear();
        // An instance left by an earlier test would make get_Instance return something before this
        // test has created its own component.
        AppBootstrap::s_Instance = nullptr;
    }
    void TearDown() override
    {
        WaitTracker::Clear();
        AppBootstrap::s_Instance = nullptr;
        GameFixture::TearDown();
    }
};

TEST(AppBootstrapVersionTest, TheMajorVersionIsTheFirstWholeNumberOfTheSystemText)
{
    struct Case
    {
        const char* text;
        int32_t major;
    };
    // Only the first run of digits counts: "4.4.2 / API-19" gives 4, because reading stops at the
    // dot and the later 19 is never reached. Text without digits gives -1, and so does
    // 99999999999, which is beyond the int32_t maximum of 2147483647.
    for (const Case& c : {Case{"iPhone OS 9.3", 9}, Case{"Android OS 4.4.2 / API-19 (KOT49H)", 4},
                          Case{"Linux 6.1.0-13-amd64", 6}, Case{"Windows 10 (10.0.19041) 64bit", 10},
                          Case{"no version here", -1}, Case{"", -1}, Case{"OS 99999999999", -1}})
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(AppBootstrap::ParseMajorVersion(corvane::String::New(c.text)), c.major);
    }
    EXPECT_EQ(AppBootstrap::ParseMajorVersion(nullptr), -1);
}

TEST_F(AppBootstrapTest, TheInstanceIsThereFromItsWakeUntilItIsDestroyed)
{
    EXPECT_EQ(AppBootstrap::get_Instance(), nullptr);
    auto* bootstrap = GameObject::New(corvane::String::New("Start-up"))->AddComponent<AppBootstrap>();
    EXPECT_EQ(AppBootstrap::get_Instance(), bootstrap);
    // The version depends on the machine that runs the test, so only the lower bound is checked;
    // -1 is the result when no number can be read.
    EXPECT_GE(bootstrap->get_OsMajorVersion(), -1);
    KestrumEngine::Object::DestroyImmediate(bootstrap->get_gameObject());
    EXPECT_EQ(AppBootstrap::get_Instance(), nullptr);
}

TEST_F(AppBootstrapTest, TheModelsSeeTheAwakeComponentThroughStartupComponent)
{
    // What the models get when no component is awake: -1 as the version and the minimum date as
    // the server time. It is checked before creation and again after destruction, so nothing may
    // linger from the destroyed component.
    const auto expectNone = [] {
        EXPECT_FALSE(StartupComponent::IsAwake());
        EXPECT_EQ(StartupComponent::get_OsMajorVersion(), -1);
        EXPECT_EQ(StartupComponent::get_ServerTime().get_Ticks(), System::DateTime::get_MinValue().get_Ticks());
    };
    expectNone();
    auto* bootstrap = GameObject::New(corvane::String::New("Start-up"))->AddComponent<AppBootstrap>();
    // Written straight into the field to replace whatever the machine's own system text gave.
    bootstrap->osMajorVersion = 12;
    const System::DateTime kept = System::DateTime::Create(2026, 5, 1, 12, 0, 0, 0, System::DateTime::kUtc);
    bootstrap->KeepServerTime(kept);
    EXPECT_TRUE(StartupComponent::IsAwake());
    EXPECT_EQ(StartupComponent::get_OsMajorVersion(), 12);
    EXPECT_EQ(StartupComponent::get_ServerTime().get_Ticks(), kept.get_Ticks());
    KestrumEngine::Object::DestroyImmediate(bootstrap->get_gameObject());
    expectNone();
}

TEST_F(AppBootstrapTest, AResumeClearsThePauseRestoresTimeAndEndsTheWaitsButTheTimeSync)
{
    auto* bootstrap = GameObject::New(corvane::String::New("Start-up"))->AddComponent<AppBootstrap>();
    WaitTracker::Begin(WaitName("login"));
    WaitTracker::Begin(WaitName(TimeSyncRequest::kTimeSyncWait));
    WaitTracker::Begin(WaitName("purchase"));
    bootstrap->OnApplicationPause(true);
    EXPECT_TRUE(bootstrap->get_IsPaused());
    EXPECT_EQ(WaitTracker::get_Count(), 3) << "a pause ends nothing";
    EXPECT_TRUE(s_TimeScales.empty());

    bootstrap->OnApplicationPause(false);
    EXPECT_FALSE(bootstrap->get_IsPaused());
    // Exactly one write is expected, and it comes from the resume, since the record was still
    // empty after the pause.
    EXPECT_EQ(s_TimeScales, std::vector<float>{1.0f});
    // Of the three waits, "login" and "purchase" are ended; the time synchronisation keeps running
    // because its answer may still come.
    EXPECT_EQ(WaitTracker::get_Count(), 1);
    EXPECT_TRUE(WaitTracker::IsWaiting(WaitName(TimeSyncRequest::kTimeSyncWait)));
}

TEST_F(AppBootstrapTest, EndingAllWaitsButSomeKeepsOnlyThoseNamed)
{
    WaitTracker::EndAllExcept(nullptr);
    EXPECT_EQ(EntriesContaining(WaitTracker::kEndingAllAfter), 0) << "nothing runs: nothing is said";
    // Four calls over three names leave a, b and c running. Keeping b ends a and c, while the
    // logged number, 3, is that of the waits running beforehand, b included.
    for (const char* name : {"a", "b", "a", "c"})
        WaitTracker::Begin(WaitName(name));
    auto* keep = corvane::Array<corvane::String*>::New(1);
    (*keep)[0] = WaitName("b");
    WaitTracker::EndAllExcept(keep);
    EXPECT_EQ(WaitTracker::get_Count(), 1);
    EXPECT_TRUE(WaitTracker::IsWaiting(WaitName("b")));
    EXPECT_EQ(EntriesContaining("Ending the 3 running waits"), 1) << "a name begun twice runs once";
    WaitTracker::EndAllExcept(nullptr);
    EXPECT_EQ(WaitTracker::get_Count(), 0) << "null keeps none";
}
}

namespace
{
// A notice shown during a pause must not wait in the queue for the resume: the queue stays empty
// and one log entry records the drop.
TEST_F(AppBootstrapTest, ErrorNoticesAreDroppedWhileTheApplicationIsPaused)
{
    auto* bootstrap = GameObject::New(corvane::String::New("Start-up"))->AddComponent<AppBootstrap>();
    // The queue is shared by all tests, so it is emptied first; the count of 0 below then speaks
    // only for the notice shown here.
    ErrorPopup::Clear();
    bootstrap->OnApplicationPause(true);
    ErrorPopup::Show(corvane::String::New("The shop could not be reached"), false);
    EXPECT_EQ(ErrorPopup::get_QueuedCount(), 0);
    EXPECT_EQ(EntriesContaining(ErrorPopup::kDroppedMessage), 1);
    EXPECT_EQ(EntriesContaining("The shop could not be reached"), 0) << "the message itself is not logged";
    ErrorPopup::Clear();
}
}

// The content timer bar over the active content's encounter timer on a set UTC clock: the slider's
// tolerance, the gain marker's cap and minimum, and the bar without timed content.

#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Common/EncounterTimer.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/Creatures/Hud/ContentTimerBar.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/Clock.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Tests/Game/Views/Creatures/Slots/SlotViewFixture.h"
#include "UISystem/Controls/Slider.h"

#include <gtest/gtest.h>

namespace content_timer_tests
{
using KestrumEngine::GameObject;

// A tick is 100 nanoseconds, so a second is 10,000,000 ticks: 40 seconds gives the fixed UTC start
// plus 400,000,000.
int64_t TimerBarTicks(double seconds)
{
    return System::DateTime::Create(2026, 6, 1, 9, 0, 0, 0, System::DateTime::kUtc).get_Ticks() +
           static_cast<int64_t>(seconds * 10'000'000.0);
}

// Runs the bar on a clock that moves only when a test sets it, so the elapsed time is exact and
// the expected fills can be worked out by hand.
class ContentTimerBarTest : public slot_view_tests::SlotViewFixture
{
protected:
    void SetUp() override
    {
        SlotViewFixture::SetUp();
        corvane::SetClockForTests(TimerBarTicks(0));
    }
    void TearDown() override
    {
        ActiveContent::instance = nullptr;
        ActiveContent::ContentChanged = nullptr;
        corvane::ClearClockForTests();
        SlotViewFixture::TearDown();
    }
    // A timed encounter of the seconds, started now, made the active content.
    EncounterTimer* TimedContent(double seconds)
    {
        auto* encounter = static_cast<Encounter*>(corvane::NewObject(corvane::ClassOf<Encounter>()));
        EncounterTimer* timer = EncounterTimer::New(seconds);
        // Started on the test clock, so setting the clock to 40 seconds afterwards leaves 60 of a
        // 100 second timer.
        timer->Start();
        encounter->set_Timer(timer);
        ActiveContent::get_Instance()->SetCurrent(encounter);
        return timer;
    }
    ContentTimerBar* NewBar()
    {
        GameObject* host = UiObject("Timer Bar", nullptr);
        // The host stays inactive while the slider and the marker are wired, so that the bar's
        // enabling, which already writes the slider, finds both of them set.
        host->SetActive(false);
        auto* bar = host->AddComponent<ContentTimerBar>();
        bar->slider = UiObject("Slider", host)->AddComponent<Slider>();
        bar->gainMarker = UiObject("Gain", host)->GetComponent<KestrumEngine::RectTransform>();
        host->SetActive(true);
        return bar;
    }
    static void Announce()
    {
        // The event is null while nobody listens, and then there is nothing to invoke.
        if (ActiveContent::ContentChanged != nullptr)
            ActiveContent::ContentChanged->Invoke();
    }
};

TEST_F(ContentTimerBarTest, SmallFillChangesLeaveTheSlider)
{
    ContentTimerBar* bar = NewBar();
    EXPECT_FLOAT_EQ(bar->slider->get_value(), 0.0f) << "emptied on enable";
    bar->SetFill(0.5f);
    ASSERT_FLOAT_EQ(bar->slider->get_value(), 0.5f);
    // The cases depend on their order, as each compares with the value the last one left. From
    // 0.5, a step of 0.004 is ignored and 0.006 is taken; from 0.506, going back to 0.5 is again
    // 0.006 and is taken.
    const std::pair<float, float> cases[] = {
        {0.504f, 0.5f}, {0.496f, 0.5f}, {0.506f, 0.506f}, {0.5f, 0.5f}, {0.503f, 0.5f}};
    for (const auto& [fill, shown] : cases)
    {
        SCOPED_TRACE(fill);
        bar->SetFill(fill);
        EXPECT_FLOAT_EQ(bar->slider->get_value(), shown);
    }
}

TEST_F(ContentTimerBarTest, TheSliderShowsTheTimeLeftAndAGainIsCappedAtTheTimeUsed)
{
    TimedContent(100);
    ContentTimerBar* bar = NewBar();
    corvane::SetClockForTests(TimerBarTicks(40));
    // The marker starts at 1 minus the gain's share of the filled part. A gain of 12 is 0.12 / 0.6
    // = 0.2, so it starts at 0.8; a gain of 0.01 would be too thin to see and gets the minimum
    // width of 0.02.
    struct GainCase
    {
        double gain;
        float markerStart;
    };
    // 40 s of 100 used: the bar is 0.6 full; a gain of 80 counts as the 40 used, two thirds of it.
    const GainCase cases[] = {{80, 1.0f - 0.4f / 0.6f}, {12, 1.0f - 0.12f / 0.6f}, {0.01, 0.98f}};
    for (const GainCase& c : cases)
    {
        SCOPED_TRACE(c.gain);
        // The bar joins this event when enabled, so it has to exist before the gain is raised.
        TapModel::BoostReleased->Invoke(c.gain);
        Announce();
        EXPECT_NEAR(bar->slider->get_value(), 0.6f, 1e-5f);
        EXPECT_NEAR(bar->gainMarker->get_anchorMin().x, c.markerStart, 1e-5f);
        EXPECT_FALSE(bar->hasPendingGain) << "a gain is shown once";
    }
}

// The total of 100 was stored while the timed content was active. Without content the bar is full,
// so the marker starts at 1 - 30 / 100 = 0.7.
TEST_F(ContentTimerBarTest, WithoutTimedContentTheBarIsFullAndTheGainUsesItsStoredTotal)
{
    TimedContent(100);
    ContentTimerBar* bar = NewBar();
    corvane::SetClockForTests(TimerBarTicks(40));
    TapModel::BoostReleased->Invoke(30.0);
    ActiveContent::get_Instance()->SetCurrent(nullptr);
    Announce();
    EXPECT_FLOAT_EQ(bar->slider->get_value(), 1.0f);
    EXPECT_NEAR(bar->gainMarker->get_anchorMin().x, 0.7f, 1e-5f) << "30 of the stored 100";

    const float before = bar->gainMarker->get_anchorMin().x;
    Announce();
    EXPECT_FLOAT_EQ(bar->gainMarker->get_anchorMin().x, before) << "no gain, no marker change";
    bar->get_gameObject()->SetActive(false);
    EXPECT_EQ(TapModel::BoostReleased, nullptr) << "a disabled bar leaves the events";
}
}

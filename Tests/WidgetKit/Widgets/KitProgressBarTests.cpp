/*
 * Checks how a KitProgressBar turns a written value into a drawn region, a knob place and a change
 * report. The fixture builds a bar with a foreground, a knob and a probe on its change list; tests
 * write a value, mostly through set_value, and read back what the foreground, knob, labels or
 * probe received. The static KitProgressBar::current names the bar being reported and also decides
 * whether another bar may report, so the fixture clears it, along with the probe's static notes,
 * before a test starts.
 */
#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "Tests/Support/UI/KitTouchScene.h"
#include "WidgetKit/Core/EventDelegate.h"
#include "WidgetKit/Text/UILabel.h"
#include "WidgetKit/Widgets/KitProgressBar.h"

#include <gtest/gtest.h>

#include <vector>

namespace kit_progress_bar_tests
{
using kestrum::test::KitTestQuad;
using KestrumEngine::Vector3;
using KestrumEngine::Vector4;

// Notes each change report with the bar that was current while it ran.
class KitBarChangeProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitBarChangeProbe, KestrumEngine::CorvaneBehaviour)

    void Changed() { reports.push_back(KitProgressBar::current); }

    // Shared by the probes of all bars in a test, so a report can be matched to its bar by
    // pointer. Being static it outlives the scene, hence the clear in SetUp.
    static inline std::vector<KitProgressBar*> reports;
};

// A 100 x 20 foreground centred on the origin of a panel, and a knob under the panel.
class KitProgressBarTest : public kestrum::test::KitTouchScene
{
protected:
    void SetUp() override
    {
        KitTouchScene::SetUp();
        KitBarChangeProbe::reports.clear();
        KitProgressBar::current = nullptr;
        m_Panel = NewPanel("Bars");
        m_BarMaterial = NewMaterial("Bars");
    }
    void TearDown() override
    {
        // A test may leave this pointing at one of its own bars; cleared before the scene goes, it
        // can't dangle into the next test.
        KitProgressBar::current = nullptr;
        KitTouchScene::TearDown();
    }
    KitProgressBar* NewReportingBar(KitBarFill direction, int32_t steps)
    {
        KitTestQuad* fill = NewQuad("Fill", m_Panel, 1, m_BarMaterial);
        fill->ApplySize(100, 20);
        fill->get_transform()->set_localPosition(Vector3::get_zero());
        auto* bar = fill->get_gameObject()->AddComponent<KitProgressBar>();
        bar->frontWidget = fill;
        bar->direction = direction;
        bar->stepCount = steps;
        KestrumEngine::GameObject* knob = NewHost("Knob");
        knob->get_transform()->set_parent(m_Panel->get_transform());
        // An off-axis start with a nonzero z: the expected places, with z 0, can only come from
        // the bar writing the whole position.
        knob->get_transform()->set_localPosition(Vector3(3.0f, 4.0f, 5.0f));
        bar->knob = knob->get_transform();
        auto* probe = fill->get_gameObject()->AddComponent<KitBarChangeProbe>();
        EventDelegate::Add(bar->onChange, EventDelegate::New(probe, corvane::String::New("Changed")));
        return bar;
    }

    KitPanel* m_Panel = nullptr;
    KestrumEngine::Material* m_BarMaterial = nullptr;
};

// The region is left, bottom, right, top as fractions of the foreground. At 0.25 the 100 wide bar
// puts its knob at -50 + 25 = -25 from the left and 50 - 25 = 25 from the right; the 20 high one
// at -10 + 5 = -5 or 10 - 5 = 5. With 5 steps, 0.3 * 4 = 1.2 rounds to 1, shown as 1 / 4 = 0.25.
TEST_F(KitProgressBarTest, ValuesShowAsRegionsAndKnobPlacesInEachDirection)
{
    const struct
    {
        KitBarFill direction;
        int32_t steps;
        float value;
        float shown;
        Vector4 region;
        Vector3 knob;
    } cases[] = {
        {KitBarFill::FromLeft, 0, 0.25f, 0.25f, {0, 0, 0.25f, 1}, {-25, 0, 0}},
        {KitBarFill::FromRight, 0, 0.25f, 0.25f, {0.75f, 0, 1, 1}, {25, 0, 0}},
        {KitBarFill::FromBottom, 0, 0.25f, 0.25f, {0, 0, 1, 0.25f}, {0, -5, 0}},
        {KitBarFill::FromTop, 0, 0.25f, 0.25f, {0, 0.75f, 1, 1}, {0, 5, 0}},
        // Knob places are whole: -50 + 33.3 rounds to -17.
        {KitBarFill::FromLeft, 0, 0.333f, 0.333f, {0, 0, 0.333f, 1}, {-17, 0, 0}},
        {KitBarFill::FromLeft, 5, 0.3f, 0.25f, {0, 0, 0.25f, 1}, {-25, 0, 0}},
        {KitBarFill::FromLeft, 3, 0.75f, 1.0f, {0, 0, 1, 1}, {50, 0, 0}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "direction " << static_cast<int>(c.direction) << ", value " << c.value);
        KitProgressBar* bar = NewReportingBar(c.direction, c.steps);
        // Written straight to the field, so nothing is refreshed or reported yet, and different
        // from the cases' shown values, so the set_value below is a real change.
        bar->rawValue = 0.5f;
        bar->set_value(c.value);
        EXPECT_FLOAT_EQ(bar->get_value(), c.shown);
        const Vector4 region = bar->frontWidget->get_drawFraction();
        EXPECT_NEAR(region.x, c.region.x, 1e-5f);
        EXPECT_NEAR(region.y, c.region.y, 1e-5f);
        EXPECT_NEAR(region.z, c.region.z, 1e-5f);
        EXPECT_NEAR(region.w, c.region.w, 1e-5f);
        EXPECT_EQ(bar->knob->get_localPosition(), c.knob) << "whole numbers, z 0";
    }
}

// With 5 steps, 0.3 and 0.32 give 1.2 and 1.28 quarters, which both round to 1 and show 0.25. The
// bar compares shown values, not raw ones, when deciding to refresh and report.
TEST_F(KitProgressBarTest, AChangeInsideOneStepIsStoredButNeitherShownNorReported)
{
    KitProgressBar* bar = NewReportingBar(KitBarFill::FromLeft, 5);
    bar->set_value(0.3f);
    ASSERT_EQ(KitBarChangeProbe::reports.size(), 1u);
    EXPECT_EQ(KitBarChangeProbe::reports[0], bar) << "the bar is current while its callbacks run";
    EXPECT_EQ(KitProgressBar::current, nullptr);
    // A marker no refresh would produce; if it survives the next set_value, the region was not
    // written.
    bar->frontWidget->set_drawFraction(Vector4(9, 9, 9, 9));
    bar->set_value(0.32f);
    EXPECT_FLOAT_EQ(bar->rawValue, 0.32f);
    EXPECT_EQ(bar->frontWidget->get_drawFraction(), Vector4(9, 9, 9, 9)) << "not refreshed";
    EXPECT_EQ(KitBarChangeProbe::reports.size(), 1u) << "not reported";
}

// A label on the bar's change list shows the value the bar reports, as a number or a percentage.
TEST_F(KitProgressBarTest, LabelsOnTheChangeListShowTheReportedValue)
{
    KitProgressBar* bar = NewReportingBar(KitBarFill::FromLeft, 0);
    UILabel* number = NewHost("Number")->AddComponent<UILabel>();
    UILabel* percent = NewHost("Percent")->AddComponent<UILabel>();
    EventDelegate::Add(bar->onChange, EventDelegate::New(number, corvane::String::New("ShowCurrentProgress")));
    EventDelegate::Add(bar->onChange, EventDelegate::New(percent, corvane::String::New("ShowCurrentPercent")));
    bar->set_value(0.3f);
    EXPECT_EQ(number->get_text()->ToUtf8(), "0.30");
    EXPECT_EQ(percent->get_text()->ToUtf8(), "30%");
    // Outside a report there is no value to show.
    number->set_text(corvane::String::New("kept"));
    // The callback takes no argument and current is null again once set_value has returned, so the
    // label leaves its text alone.
    number->ShowCurrentProgress();
    EXPECT_EQ(number->get_text()->ToUtf8(), "kept");
}

TEST_F(KitProgressBarTest, WhileAnotherBarReportsAChangeRefreshesSilently)
{
    KitProgressBar* other = NewReportingBar(KitBarFill::FromLeft, 0);
    KitProgressBar* bar = NewReportingBar(KitBarFill::FromLeft, 0);
    // Stands in for a report in progress. A bar changed by another bar's callback still redraws,
    // but must not start a nested report.
    KitProgressBar::current = other;
    bar->set_value(0.4f);
    EXPECT_NEAR(bar->frontWidget->get_drawFraction().z, 0.4f, 1e-6f);
    EXPECT_TRUE(KitBarChangeProbe::reports.empty());
}

TEST_F(KitProgressBarTest, AnAlmostEmptyBarHidesItsForegroundAfterPlacingTheKnob)
{
    KitProgressBar* bar = NewReportingBar(KitBarFill::FromLeft, 0);
    // The knob's place is -50 + 0.05, which rounds to -50. It has to be worked out although the
    // foreground ends up disabled.
    bar->set_value(0.0005f);
    EXPECT_FALSE(bar->frontWidget->get_enabled());
    EXPECT_EQ(bar->knob->get_localPosition(), Vector3(-50, 0, 0)) << "placed from the widget's corners all the same";
    bar->set_value(0.5f);
    EXPECT_TRUE(bar->frontWidget->get_enabled()) << "a visible value shows it again";
}

// Steps are held to 0..20 and the raw value to 0..1. The fields are written directly, as set_value
// would not let an out-of-range value be tested this way.
TEST_F(KitProgressBarTest, ValidationKeepsStepsAndValueInRange)
{
    const struct
    {
        int32_t steps;
        float raw;
        int32_t keptSteps;
        float keptRaw;
    } cases[] = {{25, 0.5f, 20, 0.5f}, {-3, 1.5f, 0, 1.0f}, {7, -2.0f, 7, 0.0f}};
    for (const auto& c : cases)
    {
        KitProgressBar* bar = NewReportingBar(KitBarFill::FromLeft, c.steps);
        bar->rawValue = c.raw;
        bar->OnValidate();
        EXPECT_EQ(bar->stepCount, c.keptSteps) << c.steps;
        // The value is clamped but not snapped: with 20 steps, 0.5 stays 0.5 although it lies
        // between two steps.
        EXPECT_FLOAT_EQ(bar->rawValue, c.keptRaw) << c.raw;
    }
}
}

// Lists Changed by name, which is how the delegate made in NewReportingBar refers to it; renaming
// the method means changing both.
CORVANE_DEFINE_CLASS(kit_progress_bar_tests::KitBarChangeProbe, GameAssembly, "Tests.Kit", "KitBarChangeProbe",
                     corvane::kClassPublic, CORVANE_METHOD(Changed))

/*
 * Runs a counter through frames of a virtual clock and checks how its shown value rolls towards a
 * target. The counter asks GetTarget for its goal and the subclass answers from a plain field, so
 * a test writes that field, runs frames and then reads the counter's state and label.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Views/TapLoop/NumberCounter.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/FakePlayerLoop.h"
#include "Tests/Support/ScreenTestSupport.h"
#include "UISystem/Text/Text.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace number_counter_tests
{
using KestrumEngine::GameObject;

// A counter whose target the test sets, counting the punches it plays and the texts it formats.
class SettableCounter : public NumberCounter
{
    CORVANE_CLASS(SettableCounter, NumberCounter)

public:
    double GetTarget() override { return target; }
    void Tick() override
    {
        // The punch is due from the frame a new target arrives until it is played.
        const bool wasDue = changed;
        // The old target is kept because a target that arrives and is punched within one Tick
        // leaves changed false both before and after; only the new targetValue gives it away. A
        // punch left over from an earlier frame is caught by wasDue instead.
        const double oldTarget = targetValue;
        NumberCounter::Tick();
        if ((wasDue || targetValue != oldTarget) && !changed)
            ++punches;
    }

    double target = 0.0;
    int32_t punches = 0;
    int32_t formats = 0;

protected:
    corvane::String* FormatValue(double value) override
    {
        ++formats;
        return NumberCounter::FormatValue(value);
    }
};

// Frames of 0.1 s on the virtual clock; the counter starts settled on 100.
class NumberCounterTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        m_Loop = std::make_unique<kestrum::test::FakePlayerLoop>(0.1f, 0.1f);
        GameObject* host = DestroyedAtTearDown(GameObject::New(corvane::String::New("Counter")));
        m_Counter = host->AddComponent<SettableCounter>();
        m_Counter->label = host->AddComponent<::Text>();
        m_Counter->target = 100.0;
        m_Counter->Snap();
    }
    void TearDown() override
    {
        m_Loop.reset();
        ScreenFixture::TearDown();
    }
    std::string Shown() { return m_Counter->label->get_text()->ToUtf8(); }

    std::unique_ptr<kestrum::test::FakePlayerLoop> m_Loop;
    SettableCounter* m_Counter = nullptr;
};

TEST_F(NumberCounterTest, OnlyARelativeChangeAboveTheToleranceRestartsTheRoll)
{
    const struct
    {
        double relative;
        bool rolls;
    } cases[] = {{1e-8, false}, {1e-6, true}, {0.5, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.relative);
        m_Counter->target = 100.0;
        m_Counter->Snap();
        // An elapsed time of 1 against a roll time of 0 is a finished roll. A restart sets the
        // roll time to 1.5, so elapsed <= rollTime tells a new roll from the old state.
        m_Counter->rollTime = 0.0f;
        m_Counter->elapsed = 1.0f;
        // The targets are 100.000001, 100.0001 and 150; the first is too close to 100 to be taken
        // over, so targetValue keeps the old value.
        m_Counter->target = 100.0 * (1.0 + c.relative);
        m_Loop->RunFrame();
        EXPECT_EQ(m_Counter->elapsed <= m_Counter->rollTime, c.rolls) << "a roll is running";
        EXPECT_EQ(m_Counter->targetValue == m_Counter->target, c.rolls);
        EXPECT_FLOAT_EQ(m_Counter->rollTime, c.rolls ? 1.5f : 0.0f);
    }
}

TEST_F(NumberCounterTest, ARollEasesOverTheDurationPunchesOnceAndEndsOnTheTarget)
{
    m_Counter->target = 1100.0;
    m_Loop->RunFrame();
    EXPECT_EQ(m_Counter->punches, 1);
    // After 0.1 s of 1.5 s the ease-in curve has moved less than the even share would.
    const double early = m_Counter->shownValue;
    EXPECT_GT(early, 100.0);
    // The even share is 1000 * 0.1 / 1.5, about 66.7, so the display must stand between 100 and
    // 166.7.
    EXPECT_LT(early - 100.0, 1000.0 * 0.1 / 1.5);
    // Eight frames have now run, 0.8 s of 1.5 s, a little past the middle; hence the wide margin
    // of 80.
    m_Loop->RunFrames(7);
    EXPECT_NEAR(m_Counter->shownValue, 600.0, 80.0) << "half way in time is about half way in value";
    // Seventeen frames make 1.7 s, beyond the end of the roll, so the value must rest on the
    // target and not overshoot it.
    m_Loop->RunFrames(9);
    EXPECT_DOUBLE_EQ(m_Counter->shownValue, 1100.0);
    EXPECT_TRUE(m_Counter->get_IsFinished());
    EXPECT_EQ(Shown(), "1.1K");
    EXPECT_EQ(m_Counter->punches, 1) << "one punch per new target";
}

TEST_F(NumberCounterTest, AZeroRollTimeJumpsAtOnceAndStillPunchesOnce)
{
    m_Counter->set_DurationOverride(0.0f);
    m_Counter->target = 5000.0;
    m_Loop->RunFrame();
    EXPECT_DOUBLE_EQ(m_Counter->shownValue, 5000.0);
    EXPECT_EQ(Shown(), "5K");
    EXPECT_EQ(m_Counter->punches, 1);
    EXPECT_FLOAT_EQ(m_Counter->get_Duration(), 1.5f) << "the override served one roll";
    m_Loop->RunFrames(3);
    EXPECT_EQ(m_Counter->punches, 1);
    EXPECT_TRUE(m_Counter->get_IsFinished());
}

TEST_F(NumberCounterTest, ATargetMovingEveryFrameRestartsFromTheShownValueWithoutJumpingBack)
{
    double previous = m_Counter->shownValue;
    for (int frame = 1; frame <= 10; ++frame)
    {
        SCOPED_TRACE(frame);
        // The target goes 1100, 2100, 3100 and so on, so no roll lasts longer than one frame
        // before the next replaces it.
        m_Counter->target = 100.0 + 1000.0 * frame;
        const double shownBefore = m_Counter->shownValue;
        m_Loop->RunFrame();
        EXPECT_DOUBLE_EQ(m_Counter->fromValue, shownBefore) << "the roll starts where the display stood";
        EXPECT_GE(m_Counter->shownValue, previous);
        EXPECT_LT(m_Counter->shownValue, m_Counter->target);
        previous = m_Counter->shownValue;
    }
}

TEST_F(NumberCounterTest, TheTextIsFormattedAgainOnlyForANewShownValueOrAfterRefresh)
{
    m_Loop->RunFrame();
    // The count is taken after one frame, so the comparison does not depend on how often Snap or
    // that first frame formatted.
    const int32_t afterFirst = m_Counter->formats;
    m_Loop->RunFrames(3);
    EXPECT_EQ(m_Counter->formats, afterFirst) << "the value stood still";
    m_Counter->Refresh();
    m_Loop->RunFrame();
    EXPECT_EQ(m_Counter->formats, afterFirst + 1);
    EXPECT_TRUE(m_Counter->get_IsFinished());
    EXPECT_EQ(Shown(), "100");
}
}

CORVANE_DEFINE_CLASS(number_counter_tests::SettableCounter, GameAssembly, "Tests", "SettableCounter",
                     corvane::kClassPublic, CORVANE_FIELD(target, corvane::kFieldPublic))

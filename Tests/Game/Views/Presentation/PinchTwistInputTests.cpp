/*
 * Checks how two touches become pinch and twist gestures. Each test plays a script of finger moves
 * and frames through the recognizer fixture and compares the gestures recorded in a shared list,
 * which is cleared between cases. A pinch reports the change of the fingers' distance and a twist
 * the turn of the line between them, raw or smoothed over a ring of recent samples. Contacts have
 * to end with both fingers lifted and a frame run, so that the next one starts afresh.
 */
#include "Game/Views/Presentation/PinchTwistInput.h"
#include "Tests/Game/Views/Presentation/RecognizerTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace pinch_twist_input_tests
{
using kestrum::test::RecognizedGestures;

// Two fingers on a circle of the radius round (160, 240), the first at the angle (degrees,
// counter-clockwise with rows up) and the second opposite, as injector moves (rows down).
std::vector<std::string> FingersAt(const char* verb, float degrees, float radius)
{
    const float radians = degrees * 3.14159265f / 180.0f;
    const float dx = radius * std::cos(radians);
    const float dy = radius * std::sin(radians);
    char first[64];
    char second[64];
    // Subtracting from 480 turns rows counted upwards into rows counted downwards. At 0 degrees
    // and radius 80 the fingers are at (240, 240) and (80, 240).
    std::snprintf(first, sizeof(first), "%s 1 %.3f %.3f", verb, 160.0f + dx, 480.0f - (240.0f + dy));
    std::snprintf(second, sizeof(second), "%s 2 %.3f %.3f", verb, 160.0f - dx, 480.0f - (240.0f - dy));
    return {first, second};
}

class PinchTwistInputTest : public kestrum::test::RecognizerTest
{
protected:
    // Smoothing 0 passes each twist on raw, 1 takes the mean of the samples and 2 weighs them by
    // age.
    PinchTwistInput* NewPinchTwist(int32_t smoothing)
    {
        auto* input = m_Host->AddComponent<PinchTwistInput>();
        input->TwistSmoothing = smoothing;
        return input;
    }
    // The fingers put down at the first angle, turned through the others a frame each, lifted.
    static std::vector<std::string> Circling(const std::vector<float>& angles, float radius)
    {
        // Needs at least one angle, because the first and the last are read unchecked. The first
        // only sets the fingers down, so four angles give three turns.
        std::vector<std::string> script = FingersAt("touch-down", angles.front(), radius);
        script.push_back("frame");
        for (size_t i = 1; i < angles.size(); ++i)
        {
            for (const std::string& line : FingersAt("touch-move", angles[i], radius))
                script.push_back(line);
            script.push_back("frame");
        }
        for (const std::string& line : FingersAt("touch-up", angles.back(), radius))
            script.push_back(line);
        script.push_back("frame");
        return script;
    }
};

TEST_F(PinchTwistInputTest, FingersMovingApartOrTogetherPinchByTheChangeOfTheirDistance)
{
    NewPinchTwist(0);
    // The value is the old distance minus the new one. Apart goes from 120 to 140 to 160, twice
    // -20; together goes from 120 to 100, so 20. In the third case the distance grows by just 0.4.
    // With a single finger moving nothing is raised although the distance does change, and moving
    // both the same way leaves it at 120.
    const struct
    {
        const char* name;
        std::vector<std::string> script;
        std::vector<std::string> expected;
    } cases[] = {
        {"apart: negative",
         {"touch-down 1 100 240", "touch-down 2 220 240", "frame", "touch-move 1 90 240", "touch-move 2 230 240",
          "frame", "touch-move 1 80 240", "touch-move 2 240 240", "frame", "touch-up 1 80 240", "touch-up 2 240 240",
          "frame"},
         {"Pinch -20.000", "Pinch -20.000"}},
        {"together: positive",
         {"touch-down 1 100 240", "touch-down 2 220 240", "frame", "touch-move 1 110 240", "touch-move 2 210 240",
          "frame", "touch-up 1 110 240", "touch-up 2 210 240", "frame"},
         {"Pinch 20.000"}},
        {"a change of half a pixel or less is not raised",
         {"touch-down 1 100 240", "touch-down 2 220 240", "frame", "touch-move 1 99.8 240", "touch-move 2 220.2 240",
          "frame", "touch-up 1 99.8 240", "touch-up 2 220.2 240", "frame"},
         {}},
        {"only one finger moving",
         {"touch-down 1 100 240", "touch-down 2 220 240", "frame", "touch-move 1 80 240", "frame", "touch-up 1 80 240",
          "touch-up 2 220 240", "frame"},
         {}},
        {"both moving the same way",
         {"touch-down 1 100 240", "touch-down 2 220 240", "frame", "touch-move 1 120 240", "touch-move 2 240 240",
          "frame", "touch-up 1 120 240", "touch-up 2 240 240", "frame"},
         {}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // One input serves all the cases, so only this list has to be emptied; the lifted fingers
        // at the end of each script close the contact.
        RecognizedGestures().clear();
        Play(c.script);
        EXPECT_EQ(RecognizedGestures(), c.expected);
    }
}

TEST_F(PinchTwistInputTest, CirclingFingersTwistByTheTurnOfTheirLineRawOrSmoothed)
{
    // The turns are 10, 10 and 20 degrees. The mean of the three is 40 / 3 = 13.333. Weighted, the
    // first is 10 * 1 / 15 = 0.667, the second (10 + 20) / 15 = 2 and the third (10 + 20 + 60) /
    // 15 = 6, so early twists come out small until the ring fills.
    const struct
    {
        int32_t smoothing;
        std::vector<std::string> expected;
    } cases[] = {
        // Turning counter-clockwise lowers nothing: the angle grows, so each twist is negative.
        {0, {"Twist -10.000", "Twist -10.000", "Twist -20.000"}},
        // The mean of the twists so far.
        {1, {"Twist -10.000", "Twist -10.000", "Twist -13.333"}},
        // The linear weights over the capacity of 5 (15 in all), oldest first.
        {2, {"Twist -0.667", "Twist -2.000", "Twist -6.000"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.smoothing);
        RecognizedGestures().clear();
        PinchTwistInput* input = NewPinchTwist(c.smoothing);
        Play(Circling({20.0f, 30.0f, 40.0f, 60.0f}, 80.0f));
        EXPECT_EQ(RecognizedGestures(), c.expected);
        // Without this the input of the previous mode would still be listening and raise its own
        // twists in the next round.
        KestrumEngine::Object::DestroyImmediate(input);
    }
}

TEST_F(PinchTwistInputTest, ARawTwistOfNothingIsStillRaisedAndASmoothedOneAddsNoSample)
{
    // The line turns from (80, 0) to (80, 120), then the fingers part along it to (160, 240): a
    // twist frame (their travel from the start is across the first line) whose angle is unchanged.
    const std::vector<std::string> script = {"touch-down 1 200 240", "touch-down 2 120 240", "frame",
                                             "touch-move 1 200 180", "touch-move 2 120 300", "frame",
                                             "touch-move 1 240 120", "touch-move 2 80 360",  "frame",
                                             "touch-up 1 240 120",   "touch-up 2 80 360",    "frame"};
    // The first turn is atan(120 / 80) = 56.310 degrees. Afterwards the raw mode reports 0, while
    // the mean stays as it was; a stored zero would have halved it to -28.155.
    const struct
    {
        int32_t smoothing;
        std::vector<std::string> expected;
    } cases[] = {{0, {"Twist -56.310", "Twist 0.000"}}, {1, {"Twist -56.310", "Twist -56.310"}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.smoothing);
        RecognizedGestures().clear();
        PinchTwistInput* input = NewPinchTwist(c.smoothing);
        Play(script);
        EXPECT_EQ(RecognizedGestures(), c.expected);
        KestrumEngine::Object::DestroyImmediate(input);
    }
}

TEST_F(PinchTwistInputTest, ThreeFingersRaiseNothingAndBackToTwoStartsANewContact)
{
    PinchTwistInput* input = NewPinchTwist(1);
    // Planted so that the last check has something to see cleared.
    input->AddTwistSample(5.0f);
    // The distance grows by 40 twice: from 120 to 160 with three fingers down, and from 160 to 200
    // with two. Just one pinch may be recorded, and the start positions 80 and 240 below show that
    // it is the second.
    Play({"touch-down 1 100 240", "touch-down 2 220 240", "touch-down 3 160 100", "frame", "touch-move 1 80 240",
          "touch-move 2 240 240", "frame", "touch-up 3 160 100", "frame", "frame", "touch-move 1 60 240",
          "touch-move 2 260 240", "frame", "touch-up 1 60 240", "touch-up 2 260 240", "frame"});
    // Only the two-finger frames count: the first, once the third finger is gone, starts the
    // contact; the next pinches against it.
    EXPECT_EQ(RecognizedGestures(), std::vector<std::string>{"Pinch -40.000"});
    EXPECT_TRUE(input->AwaitingFirstFrame) << "left again when the fingers lifted";
    EXPECT_EQ(input->FirstStart.x, 80.0f);
    EXPECT_EQ(input->SecondStart.x, 240.0f);
    EXPECT_EQ(input->TwistSamples->get_Count(), 0) << "leaving the contact clears the samples";
}

TEST_F(PinchTwistInputTest, TheSmoothingRingKeepsTheNewestSamplesAndWeighsThemOldestFirst)
{
    PinchTwistInput* input = NewPinchTwist(2);
    EXPECT_EQ(input->SmoothedTwist(), 0.0f) << "no samples";
    for (float sample : {1.0f, 2.0f, 3.0f})
        input->AddTwistSample(sample);
    // The index is the place the next sample goes to. The weighted sum is 1*1 + 2*2 + 3*3 = 14,
    // divided by the total for all five places, not for the three in use.
    EXPECT_EQ(input->SampleIndex, 3);
    EXPECT_FLOAT_EQ(input->SmoothedTwist(), 14.0f / 15.0f);
    EXPECT_EQ(input->WeightTotal, 15.0f);
    for (float sample : {4.0f, 5.0f, 6.0f})
        input->AddTwistSample(sample);
    // 4 and 5 fill the last places and 6 wraps round to overwrite the 1, so the next place is 1.
    // Read from the oldest, the sum is 2*1 + 3*2 + 4*3 + 5*4 + 6*5 = 70.
    EXPECT_EQ(input->SampleIndex, 1);
    const float ring[] = {6.0f, 2.0f, 3.0f, 4.0f, 5.0f};
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(input->TwistSamples->get_Item(i), ring[i]) << i;
    EXPECT_FLOAT_EQ(input->SmoothedTwist(), 70.0f / 15.0f);

    input->TwistSmoothing = 7;
    EXPECT_EQ(input->SmoothedTwist(), 0.0f) << "no such mode";

    input->TwistSmoothing = 1;
    // The five samples of the earlier part would otherwise enter the mean, which is (2 + 4) / 2 =
    // 3.
    input->ClearTwistSamples();
    input->AddTwistSample(2.0f);
    input->AddTwistSample(4.0f);
    EXPECT_FLOAT_EQ(input->SmoothedTwist(), 3.0f);

    // With no capacity there is no place to write to or wrap round, so adding a sample must leave
    // the list empty.
    input->SampleCapacity = 0;
    input->ClearTwistSamples();
    input->AddTwistSample(9.0f);
    EXPECT_EQ(input->TwistSamples->get_Count(), 0) << "a ring of no places keeps nothing";
}
}

// Mixing root-motion records: which parts each mask selects, weighted sums and blends.

#include "Runtime/Animation/Core/MotionOutputMixing.h"
#include "Tests/Support/Animation/AnimationExpect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

using namespace halvorn;

namespace
{
// All numbers are positive and at least 0.1, so a field left at zero is noticed, and any two of
// the rotations have a positive dot product. Sign flips are therefore made by hand where a test
// needs them.
MotionOutput RandomMotionOutput(std::mt19937& random)
{
    std::uniform_real_distribution<float> value(0.1f, 1.0f);
    // Braced lists are evaluated from left to right, so a given seed fills the components in a
    // fixed order.
    auto vector = [&] { return float4{value(random), value(random), value(random), 0.0f}; };
    auto transform = [&] {
        return xform{vector(),
                     NormalizeQuaternion({value(random), value(random), value(random), value(random)}),
                     {value(random) + 0.5f, value(random) + 0.5f, value(random) + 0.5f, 1.0f}};
    };
    MotionOutput output;
    InitMotionOutput(output);
    output.m_DeltaTime = value(random);
    output.m_Velocity = vector();
    output.m_AngularVelocity = vector();
    for (xform* x : {&output.m_PreviousMotionX, &output.m_MotionX, &output.m_StartX, &output.m_StopX,
                     &output.m_PreviousRootX, &output.m_LeftFootX, &output.m_RightFootX, &output.m_TargetX})
        *x = transform();
    output.m_GravityWeight = value(random);
    // Fixed at one, which lets the sums and copies of this flag-like value be compared exactly.
    output.m_HorizontalMotion = 1.0f;
    output.m_LeftFootSpeedT = value(random);
    output.m_LeftFootSpeedQ = value(random);
    output.m_RightFootSpeedT = value(random);
    output.m_RightFootSpeedQ = value(random);
    return output;
}

// Compares bytes, so a part that was rewritten with a merely close value counts as changed.
bool SameXformBytes(const xform& a, const xform& b)
{
    return std::memcmp(&a, &b, sizeof(xform)) == 0;
}

// Chooses between two words only, so the bits must be below 64.
HumanPoseMask MaskWithoutBits(std::initializer_list<int> bits)
{
    HumanPoseMask mask = FullHumanPoseMask();
    for (int bit : bits)
        (bit < 32 ? mask.word0 : mask.word1) &= ~(1u << (bit % 32));
    return mask;
}

// Which fields an operation may change for a case.
struct MixCase
{
    // The first three values after the name are passed to the operation. The remaining flags state
    // which groups of fields it is then expected to change.
    const char* name;
    bool rootMotion, human;
    HumanPoseMask mask;
    bool velocities, motion, humanRoot, leftFoot, rightFoot, tail;
};

std::vector<MixCase> MixCases()
{
    const HumanPoseMask full = FullHumanPoseMask();
    const HumanPoseMask noRoot = MaskWithoutBits({kMaskRootBit});
    const HumanPoseMask noLeftFoot = MaskWithoutBits({kMaskFirstGoalBit});
    const HumanPoseMask noFeet = MaskWithoutBits({kMaskFirstGoalBit, kMaskFirstGoalBit + 1});
    // The flags follow one rule: motion needs rootMotion, humanRoot needs human and the root bit,
    // each foot needs human and its goal bit, and tail needs human alone. Velocities change if
    // either motion or humanRoot does, so human without the root bit loses them until rootMotion
    // is on.
    return {
        {"nothing wanted", false, false, full, false, false, false, false, false, false},
        {"generic root motion", true, false, full, true, true, false, false, false, false},
        {"human, full mask", false, true, full, true, false, true, true, true, true},
        {"human without the root bit", false, true, noRoot, false, false, false, true, true, true},
        {"human with root motion, no root bit", true, true, noRoot, true, true, false, true, true, true},
        {"human without bit 53", true, true, noLeftFoot, true, true, true, false, true, true},
        {"human without the feet", false, true, noFeet, true, false, true, false, false, true},
    };
}

// Every field outside the case's parts is still before's.
void ExpectUnselectedKept(const MotionOutput& after, const MotionOutput& before, const MixCase& c)
{
    // These two are checked without a condition, because no case lets an operation change them.
    EXPECT_EQ(after.m_DeltaTime, before.m_DeltaTime);
    EXPECT_TRUE(SameXformBytes(after.m_PreviousMotionX, before.m_PreviousMotionX));
    if (!c.velocities)
    {
        ExpectNear4(after.m_Velocity, before.m_Velocity, 0);
        EXPECT_EQ(after.m_GravityWeight, before.m_GravityWeight);
    }
    if (!c.motion)
    {
        // Each group is represented by one or two of its fields rather than by all of them.
        EXPECT_TRUE(SameXformBytes(after.m_MotionX, before.m_MotionX) && SameXformBytes(after.m_StopX, before.m_StopX));
    }
    if (!c.humanRoot)
    {
        EXPECT_TRUE(SameXformBytes(after.m_TargetX, before.m_TargetX));
    }
    if (!c.leftFoot)
    {
        EXPECT_TRUE(SameXformBytes(after.m_LeftFootX, before.m_LeftFootX));
    }
    if (!c.rightFoot)
    {
        EXPECT_TRUE(SameXformBytes(after.m_RightFootX, before.m_RightFootX));
    }
    if (!c.tail)
    {
        EXPECT_EQ(after.m_HorizontalMotion, before.m_HorizontalMotion);
        EXPECT_EQ(after.m_RightFootSpeedQ, before.m_RightFootSpeedQ);
    }
}

struct MotionMixFixture : testing::Test
{
    // Declared first because both records draw from it, the source before the destination.
    std::mt19937 random{108};
    MotionOutput source = RandomMotionOutput(random);
    MotionOutput destination = RandomMotionOutput(random);
};
}

TEST_F(MotionMixFixture, CopiesTakeTheSelectedParts)
{
    for (const MixCase& c : MixCases())
    {
        SCOPED_TRACE(c.name);
        MotionOutput copy = destination;
        CopyMotionOutput(copy, source, c.rootMotion, c.human, c.mask);
        // The first check catches fields written without being selected, the conditions below
        // catch selected ones that were not copied.
        ExpectUnselectedKept(copy, destination, c);
        if (c.velocities)
        {
            EXPECT_EQ(copy.m_GravityWeight, source.m_GravityWeight);
        }
        if (c.motion)
        {
            EXPECT_TRUE(SameXformBytes(copy.m_StartX, source.m_StartX));
        }
        if (c.humanRoot)
        {
            EXPECT_TRUE(SameXformBytes(copy.m_PreviousRootX, source.m_PreviousRootX));
        }
        if (c.leftFoot)
        {
            EXPECT_TRUE(SameXformBytes(copy.m_LeftFootX, source.m_LeftFootX));
        }
        if (c.tail)
        {
            EXPECT_EQ(copy.m_LeftFootSpeedT, source.m_LeftFootSpeedT);
        }

        // A blend at weight 1 (or more, or NaN) is the copy.
        for (float w : {1.0f, 3.0f, std::numeric_limits<float>::quiet_NaN()})
        {
            // NaN counts as full weight here, whereas BlendHumanPose leaves its destination alone
            // for it.
            MotionOutput blended = destination;
            BlendMotionOutput(blended, source, c.rootMotion, c.human, c.mask, w);
            EXPECT_EQ(std::memcmp(&blended, &copy, sizeof(MotionOutput)), 0) << w;
        }
    }
}

TEST_F(MotionMixFixture, WeightedSumsReproduceOneSourceAndFillTheIdentity)
{
    for (const MixCase& c : MixCases())
    {
        SCOPED_TRACE(c.name);
        MotionOutput sum = destination;
        ClearMotionOutputForAccumulation(sum);
        // Clearing changes fields itself, so the baseline for unselected parts is the cleared
        // record and not the destination.
        MotionOutput cleared = sum;
        AccumulateMotionOutput(sum, source, c.rootMotion, c.human, c.mask, 1.0f);
        FinishMotionOutputAccumulation(sum, c.rootMotion, c.human, c.mask, 1.0f);
        // Finishing has to follow the same selection as accumulating. It may not turn the zero
        // rotation of an unselected part into an identity.
        ExpectUnselectedKept(sum, cleared, c);
        if (c.motion)
            ExpectNearXform(sum.m_MotionX, {source.m_MotionX.t, source.m_MotionX.q, kUnitScale}, 1e-6f);
        if (c.leftFoot)
            ExpectNear4(sum.m_LeftFootX.q, source.m_LeftFootX.q, 1e-6f);
        if (c.velocities)
        {
            ExpectNear4(sum.m_AngularVelocity, source.m_AngularVelocity, 0);
            EXPECT_FLOAT_EQ(sum.m_GravityWeight, source.m_GravityWeight);
        }
        if (c.tail)
        {
            EXPECT_EQ(sum.m_RightFootSpeedT, source.m_RightFootSpeedT);
        }
    }

    // Opposite signs of one rotation add up to that rotation.
    const HumanPoseMask full = FullHumanPoseMask();
    MotionOutput negated = source;
    // The same target rotation with the opposite sign. Half of each would cancel to zero if the
    // signs were not aligned before adding.
    negated.m_TargetX.q = -source.m_TargetX.q;
    MotionOutput sum = destination;
    ClearMotionOutputForAccumulation(sum);
    AccumulateMotionOutput(sum, source, true, true, full, 0.5f);
    AccumulateMotionOutput(sum, negated, true, true, full, 0.5f);
    FinishMotionOutputAccumulation(sum, true, true, full, 1.0f);
    ExpectSameRotation(sum.m_TargetX.q, source.m_TargetX.q, 1e-6f);
    // Both records hold 1, so 0.5 * 1 + 0.5 * 1 gives 1.
    EXPECT_FLOAT_EQ(sum.m_HorizontalMotion, 1.0f);

    // A quarter of the weight: three quarters of the identity in every rotation.
    MotionOutput quarter = destination;
    ClearMotionOutputForAccumulation(quarter);
    AccumulateMotionOutput(quarter, source, true, true, full, 0.25f);
    FinishMotionOutputAccumulation(quarter, true, true, full, 0.25f);
    // The weight missing from one, 0.75, goes to the identity's w before normalising. The
    // translation below gets no such filling and stays at a quarter.
    ExpectNear4(quarter.m_StopX.q, NormalizeQuaternion(source.m_StopX.q * 0.25f + float4{0, 0, 0, 0.75f}), 1e-6f);
    ExpectNear4(quarter.m_StopX.t, source.m_StopX.t * 0.25f, 1e-6f);
    // The gravity weight comes back at the source's full value, so unlike the translations it does
    // not shrink with a total below one.
    EXPECT_FLOAT_EQ(quarter.m_GravityWeight, source.m_GravityWeight);
}

TEST_F(MotionMixFixture, BlendsMoveByTheWeightAndRaiseFootSpeeds)
{
    for (const MixCase& c : MixCases())
    {
        SCOPED_TRACE(c.name);
        MotionOutput blended = destination;
        BlendMotionOutput(blended, source, c.rootMotion, c.human, c.mask, 0.5f);
        ExpectUnselectedKept(blended, destination, c);
        if (c.velocities)
            ExpectNear4(blended.m_Velocity, (destination.m_Velocity + source.m_Velocity) * 0.5f, 1e-6f);
        if (c.rightFoot)
            ExpectNearXform(blended.m_RightFootX, BlendXform(destination.m_RightFootX, source.m_RightFootX, 0.5f), 0);
    }
    // Weight 0 keeps everything, except that foot speeds rise to the source's.
    MotionOutput slow = destination;
    // One speed is set below the source's and one above its range, which ends at 1. The blend
    // keeps the larger of the two values, so 0 rises to the source's speed and 10 stays.
    slow.m_LeftFootSpeedT = 0.0f;
    slow.m_RightFootSpeedQ = 10.0f;
    MotionOutput blended = slow;
    // Weight 0 is not a shortcut that skips the work, as it is for whole poses: the foot speeds
    // still have to be compared.
    BlendMotionOutput(blended, source, true, true, FullHumanPoseMask(), 0.0f);
    ExpectNearXform(blended.m_MotionX, slow.m_MotionX, 1e-6f);
    ExpectNear4(blended.m_Velocity, slow.m_Velocity, 0);
    EXPECT_EQ(blended.m_HorizontalMotion, slow.m_HorizontalMotion);
    EXPECT_EQ(blended.m_LeftFootSpeedT, source.m_LeftFootSpeedT);
    EXPECT_EQ(blended.m_RightFootSpeedQ, 10.0f);
}

TEST(MotionOutputRecord, ResetAndClearKeepWhatTheySay)
{
    std::mt19937 random(3);
    const MotionOutput filled = RandomMotionOutput(random);
    MotionOutput reset = filled;
    // A reset clears the time step, transforms such as the target, and the gravity weight, but
    // carries the previous motion transform and the foot speeds over.
    ResetMotionOutput(reset);
    EXPECT_EQ(reset.m_DeltaTime, 0.0f);
    ExpectNearXform(reset.m_TargetX, kIdentityXform, 0);
    EXPECT_TRUE(SameXformBytes(reset.m_PreviousMotionX, filled.m_PreviousMotionX));
    EXPECT_EQ(reset.m_LeftFootSpeedQ, filled.m_LeftFootSpeedQ);
    EXPECT_EQ(reset.m_GravityWeight, 0.0f);

    MotionOutput cleared = filled;
    ClearMotionOutputForAccumulation(cleared);
    EXPECT_EQ(cleared.m_DeltaTime, filled.m_DeltaTime);
    // Rotations are cleared to all zeros rather than to the identity, so that a sum starts from
    // nothing. Such a record holds no usable rotation until the accumulation is finished.
    ExpectNearXform(cleared.m_LeftFootX, {{0, 0, 0, 0}, {0, 0, 0, 0}, kUnitScale}, 0);
    EXPECT_EQ(cleared.m_RightFootSpeedT, 0.0f);

    MotionOutput fresh;
    // Unlike the reset, this also sets the previous motion transform, so it can start a record
    // that has no earlier content.
    InitMotionOutput(fresh);
    ExpectNearXform(fresh.m_PreviousMotionX, kIdentityXform, 0);
    EXPECT_EQ(fresh.m_HorizontalMotion, 0.0f);
}

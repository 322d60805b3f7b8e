// Copies, weighted sums, layer blending and additive differences of value arrays.

#include "Runtime/Animation/Core/ValueArrayOperations.h"
#include "Runtime/Animation/Core/Xform.h"
#include "Tests/Support/Animation/AnimationExpect.h"
#include "Tests/Support/Animation/ValueArrayFixture.h"

#include <gtest/gtest.h>

using namespace halvorn;

namespace
{
// One value of each blended kind: int, float, position, quaternion, scale.
class ValueArrayBlendTest : public ::testing::Test
{
protected:
    // Blend tests keep several arrays from this one fixture alive by reference at once. Value
    // index 0 is the only one in each kind, and there are no bools.
    ValueArrayFixture m_Fixture{3, 1, 6, 7, 8};

    // Fills a new array with one value of each kind and returns a reference to it. Each call gives
    // a separate array, so a source, a target and defaults can be used side by side.
    ValueArray& Values(int32_t i, float f, float4 position, float4 rotation, float4 scale)
    {
        ValueArray& values = m_Fixture.NewValues();
        values.m_IntValues[0] = i;
        values.m_FloatValues[0] = f;
        values.m_PositionValues[0] = position;
        values.m_QuaternionValues[0] = rotation;
        values.m_ScaleValues[0] = scale;
        return values;
    }
};

// The angle is in radians, pi/2.
const float4 kQuarterTurnY = AxisAngle(0, 1, 0, 1.5707964f);

// For values that must be copied or cancel out exactly, where a tolerance would hide needless
// arithmetic such as a renormalisation.
void ExpectExactly4(float4 actual, float4 expected)
{
    EXPECT_EQ(actual.x, expected.x);
    EXPECT_EQ(actual.y, expected.y);
    EXPECT_EQ(actual.z, expected.z);
    EXPECT_EQ(actual.w, expected.w);
}
}

TEST_F(ValueArrayBlendTest, CopiesTakeTheShorterCountTheMaskOrTheMap)
{
    ValueArrayFixture longer{1, 1, 4};
    ValueArray& wide = longer.NewValues();
    wide.m_FloatValues[0] = 1.0f;
    wide.m_FloatValues[1] = 2.0f;
    wide.m_BoolValues[0] = true;
    ValueArray& narrow = m_Fixture.NewValues();
    // The source has two floats and a bool, the destination one float and no bool. The copy is
    // limited by the smaller count of each kind and does not resize the destination.
    CopyValueArray(wide, narrow);
    EXPECT_EQ(narrow.m_FloatValues[0], 1.0f);
    EXPECT_EQ(narrow.m_BoolCount, 0u);

    ValueArray& source = Values(7, 3.0f, {1, 2, 3, 0}, kQuarterTurnY, {2, 2, 2, 1});
    ValueArray& target = Values(0, 0.0f, {}, kIdentityQuaternion, kUnitScale);
    ValueArrayMask& mask = m_Fixture.NewMask(false);
    // Only the float and the rotation are enabled, so the int and the position must keep the
    // target's zeros.
    mask.m_FloatValues[0] = true;
    mask.m_QuaternionValues[0] = true;
    CopyValueArrayMasked(source, target, mask);
    EXPECT_EQ(target.m_IntValues[0], 0);
    EXPECT_EQ(target.m_FloatValues[0], 3.0f);
    ExpectExactly4(target.m_PositionValues[0], {0, 0, 0, 0});
    ExpectExactly4(target.m_QuaternionValues[0], kQuarterTurnY);

    // Destination entries: int, float, position, quaternion, scale; each names a source entry.
    const struct
    {
        const char* what;
        int32_t map[5];
        int32_t intValue;
        float floatValue;
    } cases[] = {
        {"same types copy", {0, 1, -1, -1, -1}, 7, 3.0f},
        {"a float into an int is skipped", {1, -1, -1, -1, -1}, 0, 0.0f},
        {"out-of-range entries are skipped", {9, 1, -1, -1, -1}, 0, 3.0f},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.what);
        ValueArray& mapped = Values(0, 0.0f, {}, kIdentityQuaternion, kUnitScale);
        // The map is indexed by destination entry. Entries count across all kinds in description
        // order, so entry 1 is the float. A skipped entry does not end the copy: with {9, 1, ...}
        // the int is left alone and the float still arrives.
        CopyValuesByDestinationMap(m_Fixture.Description(), source, m_Fixture.Description(), mapped, test.map);
        EXPECT_EQ(mapped.m_IntValues[0], test.intValue);
        EXPECT_EQ(mapped.m_FloatValues[0], test.floatValue);
        // Every case maps the rotation to -1, so the source's quarter turn must not appear.
        ExpectExactly4(mapped.m_QuaternionValues[0], kIdentityQuaternion);
    }

    // By source map: source entry i goes to destination entry map[i].
    ValueArrayFixture reordered{8, 1};
    ValueArray& other = reordered.NewValues();
    // The source float, entry 1, goes to destination entry 1, and the source scale, entry 4, goes
    // to entry 0. The two descriptions need not share an order.
    const int32_t bySource[] = {-1, 1, -1, -1, 0};
    CopyValuesBySourceMap(m_Fixture.Description(), source, reordered.Description(), other, bySource);
    ExpectExactly4(other.m_ScaleValues[0], {2, 2, 2, 1});
    EXPECT_EQ(other.m_FloatValues[0], 3.0f);
}

TEST_F(ValueArrayBlendTest, AWeightedSumAddsEachSourceAndTheHeaviestIntWins)
{
    ValueArray& sum = m_Fixture.NewValues();
    ValueArrayWeight& weights = m_Fixture.NewWeights();
    ValueArrayMask& written = m_Fixture.NewMask(false);
    const ValueArrayMask& all = m_Fixture.NewMask(true);
    // The second rotation lies in the other hemisphere: it is aligned before it is added.
    const ValueArray& a = Values(1, 2.0f, {2, 0, 0, 0}, kIdentityQuaternion, {1, 1, 1, 1});
    // The negated quaternion is the same rotation, but its dot product with the identity is
    // negative. Added as it stands it would partly cancel the sum, so the expected sum holds it
    // with its sign flipped.
    const ValueArray& b = Values(2, 4.0f, {0, 4, 0, 0}, -kQuarterTurnY, {3, 3, 3, 1});
    const ValueArray& c = Values(3, 0.0f, {}, kIdentityQuaternion, kUnitScale);

    AccumulateValueArray(sum, weights, written, a, all, 0.3f);
    AccumulateValueArray(sum, weights, written, b, all, 0.3f);
    EXPECT_EQ(sum.m_IntValues[0], 1) << "an equal weight does not replace the first int";
    EXPECT_FLOAT_EQ(sum.m_FloatValues[0], 0.3f * 2.0f + 0.3f * 4.0f);
    ExpectNear4(sum.m_PositionValues[0], {0.6f, 1.2f, 0, 0});
    // The sum is not divided by the total weight: even the scale's w is only 0.3 + 0.3 = 0.6 until
    // the accumulation is finished.
    ExpectNear4(sum.m_ScaleValues[0], {1.2f, 1.2f, 1.2f, 0.6f});
    ExpectNear4(sum.m_QuaternionValues[0], kIdentityQuaternion * 0.3f + kQuarterTurnY * 0.3f);
    EXPECT_FLOAT_EQ(weights.m_FloatValues[0], 0.6f);
    // For the other kinds the weight is a running total, but for an int it is the largest weight
    // seen, which the next source has to exceed.
    EXPECT_FLOAT_EQ(weights.m_IntValues[0], 0.3f);

    // A heavier int replaces it; a source whose mask is clear adds nothing.
    ValueArrayMask& onlyInt = m_Fixture.NewMask(false);
    onlyInt.m_IntValues[0] = true;
    // 0.4 is more than the 0.3 recorded for the int, so 3 replaces 1. It need not exceed the 0.6
    // that both sources add up to.
    AccumulateValueArray(sum, weights, written, c, onlyInt, 0.4f);
    EXPECT_EQ(sum.m_IntValues[0], 3);
    EXPECT_FLOAT_EQ(weights.m_FloatValues[0], 0.6f);
}

TEST_F(ValueArrayBlendTest, FinishingASumFillsTheMissingWeightFromTheDefaults)
{
    const ValueArray& defaults = Values(9, 10.0f, {10, 0, 0, 0}, kQuarterTurnY, {5, 5, 5, 1});
    const ValueArray& source = Values(4, 1.0f, {1, 0, 0, 0}, kIdentityQuaternion, {1, 1, 1, 1});
    const ValueArrayMask& all = m_Fixture.NewMask(true);
    // The defaults get whatever weight is missing from 1. A total of 0.25 leaves 0.75, giving 0.25
    // + 7.5 = 7.75, while a total of 1 leaves nothing for them.
    const struct
    {
        float total;
        float expectedFloat;
    } cases[] = {{1.0f, 1.0f}, {0.25f, 0.25f * 1.0f + 0.75f * 10.0f}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.total);
        ValueArray& sum = m_Fixture.NewValues();
        ValueArrayWeight& weights = m_Fixture.NewWeights();
        ValueArrayMask& written = m_Fixture.NewMask(false);
        AccumulateValueArray(sum, weights, written, source, all, test.total);
        FinishValueArrayAccumulation(sum, written, weights, &defaults);
        EXPECT_FLOAT_EQ(sum.m_FloatValues[0], test.expectedFloat);
        EXPECT_EQ(sum.m_IntValues[0], 4) << "ints are never filled from the defaults";
        // The rotation must have unit length after finishing, even where the source and default
        // rotations were mixed.
        EXPECT_NEAR(Dot(sum.m_QuaternionValues[0], sum.m_QuaternionValues[0]), 1.0f, 1e-6f);
    }

    // Without defaults only the written rotations are normalised; unwritten values stay.
    ValueArray& sum = m_Fixture.NewValues();
    ValueArrayWeight& weights = m_Fixture.NewWeights();
    ValueArrayMask& written = m_Fixture.NewMask(false);
    ValueArrayMask& rotationOnly = m_Fixture.NewMask(false);
    rotationOnly.m_QuaternionValues[0] = true;
    AccumulateValueArray(sum, weights, written, source, rotationOnly, 0.5f);
    // Put in after the accumulation and not marked as written, so the finishing step has to leave
    // it alone.
    sum.m_FloatValues[0] = 42.0f;
    FinishValueArrayAccumulation(sum, written, weights, nullptr);
    // The accumulated rotation is 0.5 times the identity, and normalising brings it back to length
    // 1.
    ExpectNear4(sum.m_QuaternionValues[0], kIdentityQuaternion, 1e-6f);
    EXPECT_EQ(sum.m_FloatValues[0], 42.0f);
}

TEST_F(ValueArrayBlendTest, ALayerBlendsOverrideOrAdditiveFromTheDefaultsOrTheOutput)
{
    const ValueArray& defaults = Values(1, 2.0f, {2, 0, 0, 0}, kIdentityQuaternion, {1, 1, 1, 1});
    // Not a unit rotation: a full-weight override copies it as it is.
    const float4 layerRotation = {0.0f, 0.0f, 0.0f, 2.0f};
    const ValueArray& layer = Values(5, 6.0f, {6, 0, 0, 0}, layerRotation, {3, 3, 3, 1});
    const ValueArrayMask& all = m_Fixture.NewMask(true);
    // Override gives default + weight * (layer - default), so 0.75 yields 2 + 0.75 * 4 = 5.
    // Additive gives default + weight * layer, so 0.25 yields 2 + 0.25 * 6 = 3.5, and the scale's
    // w grows the same way to 1.25. Ints cannot be mixed: the layer's int is taken at 0.75 but not
    // at 0.5.
    const struct
    {
        bool additive;
        float weight;
        int32_t intValue;
        float floatValue;
        float positionX;
        float scaleW;
    } cases[] = {
        {false, 1.0f, 5, 6.0f, 6.0f, 1.0f},  {false, 0.5f, 1, 4.0f, 4.0f, 1.0f},  {false, 0.75f, 5, 5.0f, 5.0f, 1.0f},
        {false, 0.25f, 1, 3.0f, 3.0f, 1.0f}, {true, 0.25f, 1, 3.5f, 3.5f, 1.25f}, {true, 0.5f, 1, 5.0f, 5.0f, 1.5f},
        {true, 1.0f, 5, 8.0f, 8.0f, 2.0f},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(testing::Message() << (test.additive ? "additive " : "override ") << test.weight);
        // The output starts with values that fit no expected result, while the set flags say that
        // no layer has written yet. The blend must then start from the defaults and ignore what
        // the output holds.
        ValueArray& output = Values(-1, -1.0f, {-1, -1, -1, -1}, {0, 1, 0, 0}, {-1, -1, -1, -1});
        ValueArrayMask& untouched = m_Fixture.NewMask(true);
        BlendValueArrayLayer(defaults, layer, all, test.additive, output, untouched, test.weight);
        EXPECT_EQ(output.m_IntValues[0], test.intValue);
        EXPECT_FLOAT_EQ(output.m_FloatValues[0], test.floatValue);
        EXPECT_FLOAT_EQ(output.m_PositionValues[0].x, test.positionX);
        EXPECT_FLOAT_EQ(output.m_ScaleValues[0].w, test.scaleW);
        // The layer's rotation has length 2. Only a full-weight override keeps that length; the
        // other cases end in a unit rotation.
        if (!test.additive && test.weight >= 1.0f)
            ExpectExactly4(output.m_QuaternionValues[0], layerRotation);
        else
            ExpectNear4(output.m_QuaternionValues[0], kIdentityQuaternion);
        // The blend clears the flag, which is how the next layer knows to start from the output
        // instead of the defaults.
        EXPECT_FALSE(untouched.m_FloatValues[0]);
    }

    // A value a lower layer wrote blends from the output; a masked-out value keeps output and flag.
    ValueArray& output = Values(-1, 10.0f, {}, kIdentityQuaternion, kUnitScale);
    // With the flag clear the float starts from the output: 10 + 0.5 * (6 - 10) = 8. Starting from
    // the default of 2 would give 4.
    ValueArrayMask& untouched = m_Fixture.NewMask(false);
    ValueArrayMask& floatsOnly = m_Fixture.NewMask(false);
    floatsOnly.m_FloatValues[0] = true;
    // Set beforehand so that the test can see it survive, since the layer's mask leaves the int
    // out.
    untouched.m_IntValues[0] = true;
    BlendValueArrayLayer(defaults, layer, floatsOnly, false, output, untouched, 0.5f);
    EXPECT_FLOAT_EQ(output.m_FloatValues[0], 8.0f);
    EXPECT_EQ(output.m_IntValues[0], -1);
    EXPECT_TRUE(untouched.m_IntValues[0]);
}

TEST_F(ValueArrayBlendTest, SubtractingTheReferenceAndAddingADifference)
{
    const float4 rotation = NormalizeQuaternion({0.2f, 0.4f, -0.1f, 0.9f});
    ValueArray& values = Values(3, 1.5f, {1, 2, 3, 0}, rotation, {2, 3, 4, 1});
    const ValueArray& same = Values(3, 1.5f, {1, 2, 3, 0}, rotation, {2, 3, 4, 1});
    const ValueArrayMask& all = m_Fixture.NewMask(true);
    // Subtracting equal values leaves zero for floats, positions and all four scale components, w
    // included. For rotations the neutral difference is the identity, and the int is not
    // subtracted at all.
    SubtractValueArrayReference(same, values, all);
    EXPECT_EQ(values.m_IntValues[0], 3);
    EXPECT_EQ(values.m_FloatValues[0], 0.0f);
    ExpectExactly4(values.m_PositionValues[0], {0, 0, 0, 0});
    ExpectExactly4(values.m_ScaleValues[0], {0, 0, 0, 0});
    ExpectNear4(values.m_QuaternionValues[0], kIdentityQuaternion, 1e-6f);

    // output += w (a - b): half of a quarter turn from b = identity to a is an eighth turn.
    const ValueArray& a = Values(0, 3.0f, {4, 0, 0, 0}, kQuarterTurnY, {3, 3, 3, 1});
    const ValueArray& b = Values(0, 1.0f, {0, 0, 0, 0}, kIdentityQuaternion, {1, 1, 1, 1});
    ValueArray& output = Values(8, 10.0f, {1, 1, 1, 0}, kIdentityQuaternion, {1, 1, 1, 1});
    // The float becomes 10 + 0.5 * (3 - 1) = 11 and the position's x 1 + 0.5 * 4 = 3. The scale's
    // w stays 1 because both sources have the same w, and the int keeps the output's 8.
    AddValueArrayDifference(a, b, output, all, 0.5f);
    EXPECT_EQ(output.m_IntValues[0], 8);
    EXPECT_FLOAT_EQ(output.m_FloatValues[0], 11.0f);
    ExpectNear4(output.m_PositionValues[0], {3, 1, 1, 0});
    ExpectNear4(output.m_ScaleValues[0], {2, 2, 2, 1});
    ExpectSameRotation(output.m_QuaternionValues[0], WeightQuaternion(kQuarterTurnY, 0.5f));
}

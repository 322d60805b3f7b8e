/*
 * Pins down the value behaviour of the script bone weight: its hash, its equality and its layout
 * in arrays. The hash and equality tests run tables of records built by one helper, and equality
 * boxes the other operand because Equals takes an object. The layout test reads the class
 * description instead, then sends one weight and one bone index through their accessors.
 */
#include "Platform/Corvane/Object.h"
#include "ScriptAPI/Math/Vector4.h"
#include "ScriptAPI/Rendering/BoneWeight.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <iterator>

using KestrumEngine::BoneWeight;

namespace
{
using BoneWeightTest = kestrum::test::CorvaneTest;

BoneWeight Weights(float a, float b, float c, float d, int32_t boneA, int32_t boneB, int32_t boneC, int32_t boneD)
{
    return BoneWeight{a, b, c, d, boneA, boneB, boneC, boneD};
}

corvane::Object* Boxed(const BoneWeight& weight)
{
    return corvane::Box(corvane::ClassOf<BoneWeight>(), &weight);
}

TEST_F(BoneWeightTest, TheHashShiftsEachPartByItsOwnAmount)
{
    // The hash works on the bit patterns of the weights, not on their values. For 1.0f that is
    // 0x3F800000; shifted left by 5 it loses its top bits and becomes 0xF0000000, a negative hash,
    // hence the unsigned shift in the table.
    const int32_t one = std::bit_cast<int32_t>(1.0f);
    const int32_t minusTwo = std::bit_cast<int32_t>(-2.0f);
    struct Case
    {
        BoneWeight weight;
        int32_t hash;
    };
    // Each row but the first and last sets one part, which isolates its shift: bone B gives 5 << 2
    // = 20, bone C 20 >> 2 = 5 and bone D -8 >> 1 = -4. The last row shows that parts are joined
    // by exclusive or.
    const Case cases[] = {
        {Weights(0, 0, 0, 0, 0, 0, 0, 0), 0},
        {Weights(0, 0, 0, 0, 5, 0, 0, 0), 5},
        {Weights(0, 0, 0, 0, 0, 5, 0, 0), 20},
        {Weights(0, 0, 0, 0, 0, 0, 20, 0), 5},
        {Weights(0, 0, 0, 0, 0, 0, 0, -8), -4},
        {Weights(1, 0, 0, 0, 0, 0, 0, 0), static_cast<int32_t>(static_cast<uint32_t>(one) << 5)},
        {Weights(0, 1, 0, 0, 0, 0, 0, 0), static_cast<int32_t>(static_cast<uint32_t>(one) << 4)},
        // Right shifts keep the sign of a negative weight's pattern.
        {Weights(0, 0, -2, 0, 0, 0, 0, 0), minusTwo >> 4},
        {Weights(0, 0, 0, -2, 0, 0, 0, 0), minusTwo >> 3},
        {Weights(0, 0, 0, 0, 1, 1, 0, 0), 1 ^ 4},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(cases[i].weight.GetHashCode(), cases[i].hash);
    }
}

TEST_F(BoneWeightTest, EqualityNeedsABoxedBoneWeightWithTheSameBonesInOrderAndWeights)
{
    const BoneWeight weight = Weights(0.5f, 0.25f, 0.25f, 0, 1, 2, 3, 4);
    const float nan = std::nanf("");
    const KestrumEngine::Vector4 sameFloats(0.5f, 0.25f, 0.25f, 0);
    struct Case
    {
        const char* what;
        BoneWeight self;
        corvane::Object* other;
        bool equal;
    };
    // Weights are compared without tolerance, so 1e-7 against 0 is a difference. It is not a
    // comparison of bits either, since minus zero equals zero, nor the plain == operator, since
    // NaN equals NaN.
    const Case cases[] = {
        {"null", weight, nullptr, false},
        {"a boxed vector", weight, corvane::Box(corvane::ClassOf<KestrumEngine::Vector4>(), &sameFloats), false},
        {"the same record", weight, Boxed(weight), true},
        {"bones in another order", weight, Boxed(Weights(0.5f, 0.25f, 0.25f, 0, 2, 1, 3, 4)), false},
        {"another weight", weight, Boxed(Weights(0.5f, 0.25f, 0.25f, 1e-7f, 1, 2, 3, 4)), false},
        {"minus zero", weight, Boxed(Weights(0.5f, 0.25f, 0.25f, -0.0f, 1, 2, 3, 4)), true},
        {"NaN weights", Weights(nan, 0, 0, 0, 1, 1, 1, 1), Boxed(Weights(nan, 0, 0, 0, 1, 1, 1, 1)), true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.self.Equals(c.other), c.equal);
    }
}

TEST_F(BoneWeightTest, ArraysHoldThirtyTwoByteRecordsWithTheWeightsFirst)
{
    const corvane::Class& type = corvane::ClassOf<BoneWeight>();
    EXPECT_EQ(type.GetArrayElementSize(), 32u);
    const char* names[] = {"m_Weight0",    "m_Weight1",    "m_Weight2",    "m_Weight3",
                           "m_BoneIndex0", "m_BoneIndex1", "m_BoneIndex2", "m_BoneIndex3"};
    // Stops the test on a wrong count, because the loop below indexes the fields by the size of
    // the name list.
    ASSERT_EQ(type.GetFields().size(), std::size(names));
    for (size_t i = 0; i < std::size(names); ++i)
        EXPECT_STREQ(type.GetFields()[i].name, names[i]);
    BoneWeight weight{};
    weight.set_weightA(0.75f);
    weight.set_boneA(9);
    EXPECT_EQ(weight.get_weightA(), 0.75f);
    EXPECT_EQ(weight.get_boneA(), 9);
}
}

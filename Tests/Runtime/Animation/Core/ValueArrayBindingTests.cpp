// Clip samples into value arrays, the clip's start, stop and reference values, skeleton chains and
// the flattened form.

#include "Runtime/Animation/Core/MuscleClip.h"
#include "Runtime/Animation/Core/ValueArrayBinding.h"
#include "Runtime/Serialization/Transfer/BlobWriter.h"
#include "Tests/Support/Animation/AnimationExpect.h"
#include "Tests/Support/Animation/SkeletonBuilder.h"
#include "Tests/Support/Animation/ValueArrayFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace halvorn;

namespace
{
// Rotations about x, then y, then z, in double precision.
float4 ReferenceEulerXYZ(double x, double y, double z)
{
    // Half a degree in radians, because quaternion components use half the rotation angle: 90
    // degrees times this factor is pi/4.
    const double r = 3.14159265358979323846 / 360.0;
    const double cx = std::cos(x * r), sx = std::sin(x * r), cy = std::cos(y * r), sy = std::sin(y * r),
                 cz = std::cos(z * r), sz = std::sin(z * r);
    // The components are those of the product qz * qy * qx, in x, y, z, w order, so the x rotation
    // acts first.
    return {float(sx * cy * cz - cx * sy * sz), float(cx * sy * cz + sx * cy * sz), float(cx * cy * sz - sx * sy * cz),
            float(cx * cy * cz + sx * sy * sz)};
}
}

TEST(EulerToQuaternion, ZeroIsIdentityForEveryOrderAndAQuarterTurnIsThePolynomialsValue)
{
    // The zero case is compared exactly, so every order has to give a true identity. The turned
    // case only checks unit length, with a tolerance, because the conversion is approximate.
    for (int32_t order = 0; order < 6; ++order)
    {
        SCOPED_TRACE(order);
        const float4 q = EulerToQuaternion({0, 0, 0, 0}, order);
        EXPECT_EQ(q.x, 0.0f);
        EXPECT_EQ(q.y, 0.0f);
        EXPECT_EQ(q.z, 0.0f);
        EXPECT_EQ(q.w, 1.0f);
        // Every order gives a rotation.
        const float4 turned = EulerToQuaternion({30, -50, 70, 0}, order);
        EXPECT_NEAR(Dot(turned, turned), 1.0f, 2e-3f);
    }
    const float4 quarter = EulerToQuaternion({90, 0, 0, 0}, 0);
    // The exact sine of 45 degrees is about 0.7071068. The literal pins the approximation itself,
    // so a more precise implementation would also fail here. Squared and doubled it gives about
    // 0.99995, which is why the length check above is loose.
    EXPECT_EQ(quarter.x, 0.7070874f);
    EXPECT_EQ(quarter.y, 0.0f);
    EXPECT_EQ(quarter.z, 0.0f);
    EXPECT_EQ(quarter.w, 0.7070874f);
    // Only order 0 is compared with an independent formula. Three different, non-zero angles make
    // a swapped axis or a wrong multiplication order show up.
    ExpectNear4(EulerToQuaternion({30, -50, 70, 0}, 0), ReferenceEulerXYZ(30, -50, 70), 1e-3f);
}

TEST(ValueArrayFromClipSamples, DrivenValuesComeFromTheSamplesAndTheOthersFromTheDefaults)
{
    // Two of each kind; value 0 driven, value 1 not (the int's second by its row table).
    ValueArrayFixture fixture({6, 6, 7, 7, 7, 8, 8, 1, 1, 3, 3, 4});
    // Each undriven default differs from what a new array holds, so finding it in the output
    // proves that it was copied.
    ValueArray& defaults = fixture.NewValues();
    defaults.m_PositionValues[1] = {9, 9, 9, 9};
    defaults.m_FloatValues[1] = 8.0f;
    defaults.m_IntValues[0] = 77;
    defaults.m_IntValues[1] = 66;
    // Sample layout: 0 to 2 position, 3 to 6 quaternion, 7 to 9 scale, 10 to 12 Euler angles in
    // degrees, 13 the int's row, 14 the float.
    const float samples[] = {1, 2, 3, 0.1f, 0.2f, 0.3f, 0.9f, 4, 5, 6, 0, 90, 0, 2.9f, 0.5f};
    // Each entry is the index of the value's first sample, and -1 means unbound. A rotation can be
    // bound through either the quaternion or the Euler table; rotation 1 is bound in neither and
    // so takes its default.
    const int16_t positions[] = {0, -1}, quaternions[] = {3, -1, -1}, eulers[] = {-1, -1, 10}, orders[] = {0, 0, 0},
                  scales[] = {7, -1}, floats[] = {14, -1}, ints[] = {13, -1};
    // Rows of two ints; the first of each row is read.
    const int32_t table[] = {100, -1, 101, -1, 102, -1, 103, -1};
    const ValueArrayBindingTables tables{positions, quaternions, eulers, orders, scales, floats, ints, table};

    // The mask starts as the opposite of the flag expected for undriven values, so those flags
    // must be written in both passes. The pass that starts from a clear mask also proves that
    // driven flags are set.
    for (bool undriven : {false, true})
    {
        SCOPED_TRACE(undriven);
        ValueArray& values = fixture.NewValues();
        values.m_BoolValues[0] = true;
        ValueArrayMask& mask = fixture.NewMask(!undriven);
        // The stride is given in bytes, here two ints for each row. The sample 2.9 truncates to
        // row 2, whose first int is table[4] = 102.
        ValueArrayFromClipSamples(defaults, samples, tables, 2 * sizeof(int32_t), values, mask, undriven);
        ExpectNear4(values.m_PositionValues[0], {1, 2, 3, 0});
        ExpectNear4(values.m_PositionValues[1], {9, 9, 9, 9});
        ExpectNear4(values.m_QuaternionValues[0], {0.1f, 0.2f, 0.3f, 0.9f});
        ExpectNear4(values.m_QuaternionValues[1], kIdentityQuaternion);
        ExpectNear4(values.m_QuaternionValues[2], {0, 0.7070874f, 0, 0.7070874f});
        // The samples hold three components for each vector. The fourth is filled in as 1 for a
        // scale and 0 for a position.
        ExpectNear4(values.m_ScaleValues[0], {4, 5, 6, 1});
        EXPECT_EQ(values.m_FloatValues[0], 0.5f);
        EXPECT_EQ(values.m_FloatValues[1], 8.0f);
        EXPECT_EQ(values.m_IntValues[0], 102) << "a sample of 2.9 selects row 2";
        EXPECT_EQ(values.m_IntValues[1], 66);
        EXPECT_TRUE(values.m_BoolValues[0]) << "bools are not touched";
        for (bool driven : {mask.m_PositionValues[0], mask.m_QuaternionValues[0], mask.m_QuaternionValues[2],
                            mask.m_ScaleValues[0], mask.m_FloatValues[0], mask.m_IntValues[0]})
            EXPECT_TRUE(driven);
        for (bool flag : {mask.m_PositionValues[1], mask.m_QuaternionValues[1], mask.m_ScaleValues[1],
                          mask.m_FloatValues[1], mask.m_IntValues[1]})
            EXPECT_EQ(flag, undriven);
    }
}

TEST(ValueArrayDeltasFromClip, DrivenValuesTakeTheClipsStartStopAndReferenceValues)
{
    ValueArrayFixture fixture({6, 6, 7, 1});
    std::vector<ValueDelta> deltas;
    // Curve i starts at i and stops at 10 + i, and the reference pose holds 50 + i. Any result
    // therefore tells both the curve and the source it was read from.
    for (int i = 0; i < 8; ++i)
        deltas.push_back({float(i), float(10 + i)});
    std::vector<float> referencePose = {50, 51, 52, 53, 54, 55, 56, 57};
    ClipMuscleConstant clip{};
    clip.m_ValueArrayDeltaCount = static_cast<uint32_t>(deltas.size());
    // The clip only points into the vectors, so they must be filled before their addresses are
    // taken and must not grow afterwards.
    clip.m_ValueArrayDelta = deltas.data();

    // Position 0 from curve 0, position 1 unbound, the rotation by its Euler curves from 3, float 7.
    const int16_t positions[] = {0, -1}, quaternions[] = {-1}, eulers[] = {3}, floats[] = {7};
    // Kinds the fixture has no values for may have a null table. The order table is null too,
    // since the rotation's curves are not converted here.
    const ValueArrayBindingTables tables{positions, quaternions, eulers, nullptr, nullptr, floats, nullptr, nullptr};
    for (bool withReference : {false, true})
    {
        SCOPED_TRACE(withReference);
        // Without a reference pose the start values stand in for it, so position 0 is expected to
        // be {0, 1, 2, 0} in both start and reference.
        clip.m_ValueArrayReferencePoseCount = withReference ? 8 : 0;
        clip.m_ValueArrayReferencePose = withReference ? referencePose.data() : nullptr;
        ValueArray& start = fixture.NewValues();
        ValueArray& stop = fixture.NewValues();
        ValueArray& reference = fixture.NewValues();
        ValueArrayMask& driven = fixture.NewMask(true);
        ValueArrayDeltasFromClip(clip, tables, driven, start, stop, reference);
        ExpectNear4(start.m_PositionValues[0], {0, 1, 2, 0});
        ExpectNear4(stop.m_PositionValues[0], {10, 11, 12, 0});
        ExpectNear4(reference.m_PositionValues[0], withReference ? float4{50, 51, 52, 0} : float4{0, 1, 2, 0});
        ExpectNear4(start.m_PositionValues[1], {0, 0, 0, 0});
        // Although bound through the Euler table, the rotation takes four consecutive curves, 3 to
        // 6, as its raw components. The result is not a unit quaternion.
        ExpectNear4(start.m_QuaternionValues[0], {3, 4, 5, 6});
        ExpectNear4(stop.m_QuaternionValues[0], {13, 14, 15, 16});
        EXPECT_EQ(stop.m_FloatValues[0], 17.0f);
        EXPECT_EQ(reference.m_FloatValues[0], withReference ? 57.0f : 7.0f);
    }

    // A value the mask leaves out, and one whose curves lie past the deltas, keep what they hold.
    ValueArray& start = fixture.NewValues();
    ValueArray& stop = fixture.NewValues();
    ValueArray& reference = fixture.NewValues();
    ValueArrayMask& driven = fixture.NewMask(true);
    // Position 0 still has a valid binding to curve 0, so only the cleared mask flag can keep it
    // at zero.
    driven.m_PositionValues[0] = false;
    // A rotation starting at curve 6 needs curves 6 to 9, but there are only eight deltas. The
    // whole rotation is skipped rather than filled from the two curves that exist.
    const int16_t pastTheEnd[] = {6};
    const ValueArrayBindingTables shortTables{positions, pastTheEnd, nullptr, nullptr,
                                              nullptr,   nullptr,    nullptr, nullptr};
    ValueArrayDeltasFromClip(clip, shortTables, driven, start, stop, reference);
    ExpectNear4(start.m_PositionValues[0], {0, 0, 0, 0});
    ExpectNear4(start.m_QuaternionValues[0], kIdentityQuaternion);
}

TEST(SkeletonValueChains, WriteTheChainFromTheTopDownBetweenNodeAndStop)
{
    // 0 <- 1 <- 2, and 3 under 0. Node 2 has no position binding.
    const AnimationBlob<Skeleton> skeleton = BuildSkeleton({{{-1, -1}, {0, -1}, {1, -1}, {0, -1}}, {}, {}});
    ValueArrayFixture fixture({6, 6, 6, 6, 7, 7, 7, 7, 8, 8, 8, 8});
    ValueArray& values = fixture.NewValues();
    for (uint32_t i = 0; i < 4; ++i)
    {
        // The x component is the node index plus one, which identifies the value each node
        // received.
        values.m_PositionValues[i] = {float(i + 1), 0, 0, 0};
        values.m_ScaleValues[i] = {2, 2, 2, 1};
    }
    // The first member of each binding is the position index. Node 2 leaves it unbound but keeps
    // its other two, so its translation has to come from the default pose.
    const SkeletonValueBinding bindings[] = {{0, 0, 0}, {1, 1, 1}, {kUnboundValueIndex, 2, 2}, {3, 3, 3}};
    const int32_t nodeToBinding[] = {0, 1, 2, 3};
    memory::Allocator& allocator = fixture.GetAllocator();
    SkeletonPose* defaults = CreateSkeletonPose(skeleton.Get(), allocator);
    defaults->m_X[2].t = {7, 7, 7, 0};

    const struct
    {
        const char* what;
        int32_t node, stop;
        bool written[4];
    } cases[] = {
        {"node = stop writes nothing", 2, 2, {false, false, false, false}},
        {"stop -1 runs to the root", 2, -1, {true, true, true, false}},
        {"the stop node itself is not written", 2, 0, {false, true, true, false}},
        {"node -1 writes nothing", -1, -1, {false, false, false, false}},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.what);
        SkeletonPose* pose = CreateSkeletonPose(skeleton.Get(), allocator);
        // A marker that neither the values nor the defaults contain, so a node the chain did not
        // reach can be told from one that was written.
        for (uint32_t i = 0; i < 4; ++i)
            pose->m_X[i].t = {-1, -1, -1, -1};
        // The walk goes through the parents of the given node. From node 2 with stop 0 it covers 2
        // and 1; node 3 hangs on another branch and is not written in any case.
        SkeletonPoseFromValueArrayChain(skeleton.Get(), *defaults, values, bindings, nodeToBinding, *pose, test.node,
                                        test.stop);
        for (uint32_t i = 0; i < 4; ++i)
        {
            const float4 expected = !test.written[i] ? float4{-1, -1, -1, -1}
                                    : i == 2         ? float4{7, 7, 7, 0}
                                                     : float4{float(i + 1), 0, 0, 0};
            ExpectNear4(pose->m_X[i].t, expected);
        }
        DestroySkeletonPose(pose, allocator);
    }

    // Back into values: unbound components are skipped; the whole pose through its bindings.
    SkeletonPose* pose = CreateSkeletonPose(skeleton.Get(), allocator);
    // These translations differ from the values used above, so what is read back can only come
    // from this pose.
    for (uint32_t i = 0; i < 4; ++i)
        pose->m_X[i].t = {float(10 + i), 0, 0, 0};
    ValueArray& back = fixture.NewValues();
    // The chain covers nodes 2, 1 and 0. Position 2 stays zero because node 2 has no position
    // binding, and position 3 because node 3 is not on the chain.
    ValueArrayFromSkeletonPoseChain(skeleton.Get(), *pose, bindings, nodeToBinding, back, 2, -1);
    EXPECT_EQ(back.m_PositionValues[0].x, 10.0f);
    EXPECT_EQ(back.m_PositionValues[1].x, 11.0f);
    EXPECT_EQ(back.m_PositionValues[2].x, 0.0f);
    EXPECT_EQ(back.m_PositionValues[3].x, 0.0f);
    // This form takes a count of bindings and walks no parents, so it also reaches node 3.
    ValueArrayFromSkeletonPose(4, *pose, bindings, back);
    EXPECT_EQ(back.m_PositionValues[3].x, 13.0f);
    DestroySkeletonPose(pose, allocator);
    DestroySkeletonPose(defaults, allocator);
}

TEST(ValueArrayFlattening, AnEmptyArrayIsTheRecordAloneAndValuesFollowAligned)
{
    // Entries of types 2 and 5 add nothing to any of the six value arrays, so the description is
    // not empty but the arrays are.
    ValueArrayFixture empty({2, 5});
    dynamic_array<uint8_t> bytes(MemoryLabel::TempAlloc);
    BlobWriter writer(bytes, 0, BlobWriter::kRunningPlatform);
    WriteValueArray(writer, empty.NewValues());
    // This has to stop the test on failure, because the bytes are read as a ValueArray next.
    ASSERT_EQ(bytes.size(), sizeof(ValueArray));
    const AnimationBlob<ValueArray> emptyBlob(bytes);
    const ValueArray& flatEmpty = emptyBlob.Get();
    EXPECT_TRUE(flatEmpty.m_BoolValues.IsNull() && flatEmpty.m_IntValues.IsNull() && flatEmpty.m_FloatValues.IsNull());
    EXPECT_TRUE(flatEmpty.m_PositionValues.IsNull() && flatEmpty.m_QuaternionValues.IsNull() &&
                flatEmpty.m_ScaleValues.IsNull());

    ValueArrayFixture full({4, 4, 3, 1, 6, 7, 8});
    ValueArray& values = full.NewValues();
    // Only the second bool is set, so the check below also shows that the elements keep their
    // order.
    values.m_BoolValues[1] = true;
    values.m_IntValues[0] = -5;
    values.m_FloatValues[0] = 2.5f;
    values.m_PositionValues[0] = {1, 2, 3, 0};
    values.m_ScaleValues[0] = {4, 5, 6, 1};
    dynamic_array<uint8_t> fullBytes(MemoryLabel::TempAlloc);
    BlobWriter fullWriter(fullBytes, 0, BlobWriter::kRunningPlatform);
    WriteValueArray(fullWriter, values);
    const AnimationBlob<ValueArray> blob(fullBytes);
    // The flattened record lives inside the blob's bytes, so the blob must outlive this reference.
    const ValueArray& flat = blob.Get();
    EXPECT_EQ(flat.m_BoolCount, 2u);
    EXPECT_FALSE(flat.m_BoolValues[0]);
    EXPECT_TRUE(flat.m_BoolValues[1]);
    EXPECT_EQ(flat.m_IntValues[0], -5);
    EXPECT_EQ(flat.m_FloatValues[0], 2.5f);
    ExpectNear4(flat.m_PositionValues[0], {1, 2, 3, 0});
    // The rotation was not assigned above; the identity comes from the fixture's initial values
    // and must survive flattening.
    ExpectNear4(flat.m_QuaternionValues[0], kIdentityQuaternion);
    ExpectNear4(flat.m_ScaleValues[0], {4, 5, 6, 1});
    // Alignment is measured from the start of the blob, since the writer controls offsets and not
    // the address at which the bytes end up.
    for (const void* vectors :
         {static_cast<const void*>(flat.m_PositionValues.Get()),
          static_cast<const void*>(flat.m_QuaternionValues.Get()), static_cast<const void*>(flat.m_ScaleValues.Get())})
        EXPECT_EQ((static_cast<const uint8_t*>(vectors) - blob.Bytes()) % 16, 0);
    EXPECT_LT(static_cast<const uint8_t*>(static_cast<const void*>(flat.m_ScaleValues.Get())),
              blob.Bytes() + blob.Size());
}

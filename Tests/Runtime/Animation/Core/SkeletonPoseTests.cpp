// Skeleton poses: creation, copies, matrices, global and local conversions, index maps and the
// muscle-to-rotation conversion.

#include "Runtime/Animation/Core/Skeleton.h"
#include "Tests/Support/Animation/SkeletonBuilder.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace halvorn;

namespace
{
// 0 root, 1 and 3 children of 0, 2 child of 1, 4 child of 3.
SkeletonSource ChainSkeletonSource()
{
    // Each node is its parent's index and its axes index, -1 for none; the ids and the axes
    // follow, both empty here. Parents stand before their children, as ValidateSkeleton demands.
    return {{{-1, -1}, {0, -1}, {1, -1}, {0, -1}, {3, -1}}, {}, {}};
}

// The axis must have length 1, or the quaternion is not a unit one. The axis (0, 0.6, 0.8) used
// below satisfies this.
float4 SkeletonAxisAngle(float x, float y, float z, float angle)
{
    const float s = std::sin(angle / 2);
    return {x * s, y * s, z * s, std::cos(angle / 2)};
}

// Compares lane by lane, so q and -q count as different although they are the same rotation.
void ExpectXformNear(const xform& a, const xform& b, float tolerance = 2e-5f)
{
    for (const auto& [u, v] : {std::pair{a.t, b.t}, std::pair{a.q, b.q}, std::pair{a.s, b.s}})
    {
        EXPECT_NEAR(u.x, v.x, tolerance);
        EXPECT_NEAR(u.y, v.y, tolerance);
        EXPECT_NEAR(u.z, v.z, tolerance);
        EXPECT_NEAR(u.w, v.w, tolerance);
    }
}

// Stricter than comparing floats: 0 and -0 differ, and the w lanes of position and scale count
// too. It suits values that were copied or computed by the same operations.
bool SameXformBits(const xform& a, const xform& b)
{
    return memcmp(&a, &b, sizeof(xform)) == 0;
}

struct PosePair
{
    explicit PosePair(const Skeleton& skeleton)
        : local(CreateSkeletonPose(skeleton, allocator)),
          global(CreateSkeletonPose(skeleton, allocator))
    {
    }
    ~PosePair()
    {
        DestroySkeletonPose(local, allocator);
        DestroySkeletonPose(global, allocator);
    }
    // Declared before the poses, because members are initialised in this order and both poses are
    // created from the allocator. It is also destroyed after the destructor has given them back.
    memory::HalvornAllocator allocator{MemoryLabel::Animation};
    SkeletonPose* local;
    SkeletonPose* global;
};

void FillLocalPose(SkeletonPose& pose, bool uniformScale = false)
{
    for (uint32_t i = 0; i < pose.m_Count; ++i)
    {
        // Gives each node values of its own, so a mixed-up index shows. Node 0 gets position (1,
        // -1, 0.5) and an angle of 0.3, node 2 gets (3, -3, 1.5) and 0.9.
        const float f = float(i + 1);
        pose.m_X[i] = {{f, -f, 0.5f * f, 0},
                       SkeletonAxisAngle(0, 0.6f, 0.8f, 0.3f * f),
                       uniformScale ? float4{1.5f, 1.5f, 1.5f, 1} : float4{1.0f + 0.1f * f, 1.0f, 2.0f - 0.1f * f, 1}};
    }
}
}

TEST(SkeletonPose, NewPosesAreIdentityAndCopiesTakeTheShorterCount)
{
    const auto five = BuildSkeleton(ChainSkeletonSource());
    const auto two = BuildSkeleton({{{-1, -1}, {0, -1}}, {}, {}});
    memory::HalvornAllocator allocator(MemoryLabel::Animation);
    SkeletonPose* big = CreateSkeletonPose(five.Get(), allocator);
    SkeletonPose* small = CreateSkeletonPose(two.Get(), allocator);
    SkeletonMatrixPose* matrices = CreateSkeletonMatrixPose(five.Get(), allocator);
    ASSERT_EQ(big->m_Count, 5u);
    EXPECT_TRUE(SameXformBits(big->m_X[4], kIdentityXform));
    const float4x4& m = matrices->m_X[4];
    EXPECT_EQ(m.m_Col[0].x, 1.0f);
    EXPECT_EQ(m.m_Col[2].z, 1.0f);
    EXPECT_EQ(m.m_Col[3].x, 0.0f);
    // The translation column has w = 0, not the 1 of a usual homogeneous matrix.
    EXPECT_EQ(m.m_Col[3].w, 0.0f);

    FillLocalPose(*big);
    // Only nodes 0 and 1 are copied, the smaller of 5 and 2.
    CopySkeletonPose(*big, *small);
    EXPECT_TRUE(SameXformBits(small->m_X[1], big->m_X[1]));
    FillLocalPose(*small);
    small->m_X[0].t.x = 99;
    CopySkeletonPose(*small, *big);
    EXPECT_EQ(big->m_X[0].t.x, 99.0f);
    // Node 2 keeps the 3 from its own fill, since the shorter source ends at node 1.
    EXPECT_EQ(big->m_X[2].t.x, 3.0f);

    // Entry i names the destination of source node i: small's node 0 goes to node 4 and its node 1
    // to node 2.
    const int32_t map[] = {4, 2};
    CopySkeletonPoseIndexed(*small, *big, 2, map);
    EXPECT_TRUE(SameXformBits(big->m_X[4], small->m_X[0]));
    SkeletonPoseToMatricesIndexed(*small, *matrices, 2, map);
    EXPECT_EQ(matrices->m_X[4].m_Col[3].x, 99.0f);

    const auto empty = BuildSkeleton({});
    SkeletonPose* none = CreateSkeletonPose(empty.Get(), allocator);
    // A skeleton without nodes still gives a pose to destroy, with a null array inside. Destroying
    // a null pose is accepted as well.
    EXPECT_TRUE(none->m_X.IsNull());
    DestroySkeletonPose(none, allocator);
    DestroySkeletonPose(nullptr, allocator);
    DestroySkeletonPose(big, allocator);
    DestroySkeletonPose(small, allocator);
    DestroySkeletonMatrixPose(matrices, allocator);
}

TEST(SkeletonPose, GlobalAndLocalConversionsRoundTripWholeAndAlongChains)
{
    const auto blob = BuildSkeleton(ChainSkeletonSource());
    const Skeleton& skeleton = blob.Get();
    ASSERT_TRUE(ValidateSkeleton(skeleton));
    PosePair poses(skeleton);
    FillLocalPose(*poses.local);
    SkeletonPoseComputeGlobal(skeleton, *poses.local, *poses.global);
    EXPECT_TRUE(SameXformBits(poses.global->m_X[0], poses.local->m_X[0]));
    // A global is the parent's global times the local, with the parent on the left.
    const xform expected2 = ComposeXform(ComposeXform(poses.local->m_X[0], poses.local->m_X[1]), poses.local->m_X[2]);
    ExpectXformNear(poses.global->m_X[2], expected2);

    // The chain from node 2 to the root gives the whole pose's globals.
    PosePair chain(skeleton);
    FillLocalPose(*chain.local);
    SkeletonPoseComputeGlobalChain(skeleton, *chain.local, *chain.global, 2, -1);
    for (uint32_t i : {0u, 1u, 2u})
        EXPECT_TRUE(SameXformBits(chain.global->m_X[i], poses.global->m_X[i])) << i;
    // Node 3 is not on the way from 2 to the root, so it keeps the identity it was created with.
    EXPECT_TRUE(SameXformBits(chain.global->m_X[3], kIdentityXform));

    // index = stop computes only that node from its parent's global.
    PosePair one(skeleton);
    FillLocalPose(*one.local);
    // With a stop at the node itself the parent's global is read but not computed, so the caller
    // has to supply it.
    one.global->m_X[3] = poses.global->m_X[3];
    SkeletonPoseComputeGlobalChain(skeleton, *one.local, *one.global, 4, 4);
    EXPECT_TRUE(SameXformBits(one.global->m_X[4], poses.global->m_X[4]));
    EXPECT_TRUE(SameXformBits(one.global->m_X[0], kIdentityXform));

    // Back to locals: a chain reaching the root copies the root's global.
    PosePair back(skeleton);
    CopySkeletonPose(*poses.global, *back.global);
    SkeletonPoseComputeLocalChain(skeleton, *back.global, *back.local, 2, -1);
    for (uint32_t i : {1u, 2u})
        ExpectXformNear(back.local->m_X[i], poses.local->m_X[i], 5e-5f);
    // The root has no parent to take off, so its global is its local.
    EXPECT_TRUE(SameXformBits(back.local->m_X[0], poses.global->m_X[0]));
    PosePair stopped(skeleton);
    SkeletonPoseComputeLocalChain(skeleton, *poses.global, *stopped.local, 4, 4);
    ExpectXformNear(stopped.local->m_X[4], poses.local->m_X[4], 5e-5f);
    EXPECT_TRUE(SameXformBits(stopped.local->m_X[3], kIdentityXform));

    // Rotations only: the globals' rotations, other fields untouched.
    PosePair rotations(skeleton);
    FillLocalPose(*rotations.local);
    SkeletonPoseComputeGlobalRotationChain(skeleton, *rotations.local, *rotations.global, 4, -1);
    EXPECT_NEAR(rotations.global->m_X[4].q.z, poses.global->m_X[4].q.z, 1e-6f);
    EXPECT_EQ(rotations.global->m_X[4].t.x, 0.0f);
    // Input and output are the same pose here. That works because only node 4 is rewritten, while
    // its parent, node 3, still holds a global rotation.
    SkeletonPoseComputeLocalRotationChain(skeleton, *rotations.global, *rotations.global, 4, 4);
    EXPECT_NEAR(rotations.global->m_X[4].q.z, poses.local->m_X[4].q.z, 1e-6f);
}

TEST(SkeletonPose, MatrixPosesComposeAndDecomposeLikeTransformsAndAZeroScaleParentUsesTheIdentity)
{
    const auto blob = BuildSkeleton(ChainSkeletonSource());
    const Skeleton& skeleton = blob.Get();
    PosePair poses(skeleton);
    // Uniform scale matters here: an uneven one under a rotation shears the matrix product, which
    // a transform of position, rotation and scale cannot express.
    FillLocalPose(*poses.local, true);
    SkeletonPoseComputeGlobal(skeleton, *poses.local, *poses.global);
    memory::HalvornAllocator allocator(MemoryLabel::Animation);
    SkeletonMatrixPose* local = CreateSkeletonMatrixPose(skeleton, allocator);
    SkeletonMatrixPose* global = CreateSkeletonMatrixPose(skeleton, allocator);
    SkeletonPoseToMatrices(*poses.local, *local);
    SkeletonMatrixPoseComputeGlobal(skeleton, *local, *global);
    // Uniform scales keep the matrix product equal to the transform composition here.
    const float4x4 expected = XformToMatrix(poses.global->m_X[1]);
    for (int c = 0; c < 4; ++c)
    {
        EXPECT_NEAR(global->m_X[1].m_Col[c].x, expected.m_Col[c].x, 1e-4f) << c;
        EXPECT_NEAR(global->m_X[1].m_Col[c].y, expected.m_Col[c].y, 1e-4f) << c;
    }
    SkeletonMatrixPose* back = CreateSkeletonMatrixPose(skeleton, allocator);
    SkeletonMatrixPoseComputeLocalChain(skeleton, *global, *back, 2, -1);
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(back->m_X[2].m_Col[c].z, local->m_X[2].m_Col[c].z, 1e-4f) << c;
    SkeletonMatrixPose* chain = CreateSkeletonMatrixPose(skeleton, allocator);
    SkeletonMatrixPoseComputeGlobalChain(skeleton, *local, *chain, 4, -1);
    // The chain multiplies the same matrices in the same order as the whole pose, so the results
    // agree to the bit.
    EXPECT_EQ(memcmp(&chain->m_X[4], &global->m_X[4], sizeof(float4x4)), 0);

    // A parent squashed to nothing along one axis: its child decomposes by the identity.
    global->m_X[3].m_Col[1] = {0, 0, 0, 0};
    SkeletonMatrixPoseComputeLocalChain(skeleton, *global, *back, 4, 4);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(memcmp(&back->m_X[4].m_Col[c], &global->m_X[4].m_Col[c], sizeof(float4)), 0) << c;
    // The parent's position is still subtracted; the identity replaces only its rotation and
    // scale.
    EXPECT_EQ(back->m_X[4].m_Col[3].x, global->m_X[4].m_Col[3].x - global->m_X[3].m_Col[3].x);
    for (SkeletonMatrixPose* pose : {local, global, back, chain})
        DestroySkeletonMatrixPose(pose, allocator);
}

TEST(SkeletonPose, IndexMapsFindNodesByIdAndTheReverseKeepsTheLaterNode)
{
    // Nodes 1 and 3 share the id 8. A search by id gives the first of them, 1.
    const auto a = BuildSkeleton({{{-1, -1}, {0, -1}, {0, -1}, {2, -1}}, {7, 8, 9, 8}, {}});
    const auto b = BuildSkeleton({{{-1, -1}, {0, -1}, {1, -1}}, {9, 8, 5}, {}});
    EXPECT_EQ(FindSkeletonNodeIndex(a.Get(), 8), 1);
    EXPECT_EQ(FindSkeletonNodeIndex(a.Get(), 42), -1);
    int32_t map[4];
    // The map has one entry for each node of the first skeleton, so it needs room for 4: id 7 is
    // not in the second and gives -1, 8 gives 1, 9 gives 0.
    BuildSkeletonIndexMap(map, a.Get(), b.Get());
    EXPECT_EQ(map[0], -1);
    EXPECT_EQ(map[1], 1);
    EXPECT_EQ(map[2], 0);
    EXPECT_EQ(map[3], 1);
    int32_t reverse[3];
    // One entry for each node of the second skeleton. Nodes 1 and 3 both map to its node 1 and the
    // later one overwrites, giving 3; id 5 has no partner and stays -1.
    BuildSkeletonReverseIndexMap(reverse, map, a.Get(), b.Get());
    EXPECT_EQ(reverse[0], 2);
    EXPECT_EQ(reverse[1], 3);
    EXPECT_EQ(reverse[2], -1);
}

TEST(SkeletonPose, MusclesBecomeRotationsThroughTheNodesAxes)
{
    const float4 none = {0, 0, 0, 1};
    // Pre- and post-rotation are the identity, the signs 1 and the limits -0.5 and 0.8 radians. A
    // positive value scales the upper limit and a negative one the lower, so 0.5 gives 0.4 and -1
    // gives -0.5.
    SkeletonAxes limited = {none, none, {1, 1, 1, 1}, {-0.5f, -0.5f, -0.5f, 0}, {0.8f, 0.8f, 0.8f, 0}, 1, 0};
    SkeletonAxes flipped = limited;
    flipped.m_Sgn = {-1, 1, 1, 1};
    SkeletonAxes euler = limited;
    euler.m_Type = 3;
    SkeletonAxes wide = limited;
    wide.m_LimitMax = {5.0f, 0, 0, 0};
    const struct
    {
        const char* what;
        SkeletonAxes axes;
        float4 values;
        float expectedAngleX;
    } cases[] = {
        {"one gives the upper limit", limited, {1, 0, 0, 0}, 0.8f},
        {"minus one gives the lower limit", limited, {-1, 0, 0, 0}, -0.5f},
        {"half way", limited, {0.5f, 0, 0, 0}, 0.4f},
        {"a negative sign flips it", flipped, {1, 0, 0, 0}, -0.8f},
        {"Euler angles ignore the limits", euler, {1.2f, 0, 0, 0}, 1.2f},
        // 5 radians wraps to 5 - 2 pi before the half-angle tangent.
        {"an angle above pi wraps", wide, {1, 0, 0, 0}, 5.0f - 2 * float(M_PI)},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const float4 q = AxesValuesToRotation(c.axes, c.values);
        // The Euler form's sine polynomial is good to about 1e-4.
        EXPECT_NEAR(2 * std::atan2(q.x, q.w), c.expectedAngleX, c.axes.m_Type == 3 ? 5e-4f : 2e-6f);
        EXPECT_NEAR(q.y, 0.0f, 1e-7f);
    }
    // Types 1 and 2 mix the tangents of the other axes.
    SkeletonAxes mixed = limited;
    for (int type : {0, 1, 2})
    {
        mixed.m_Type = type;
        const float4 q = AxesValuesToRotation(mixed, {1, 0, 1, 0});
        // The value 1 gives 0.8 radians, whose half-angle tangent is 0.423 on x and z. Type 1 puts
        // their product 0.179 on y, type 2 its negative and type 0 nothing; for types 1 and 2, w
        // becomes 1 / 1.179 = 0.848.
        const float t = std::tan(0.4f);
        const float4 r = type == 1 ? float4{t, t * t, t, 1} : type == 2 ? float4{t, -t * t, t, 1} : float4{t, 0, t, 1};
        const float n = std::sqrt(r.x * r.x + r.y * r.y + r.z * r.z + 1);
        EXPECT_NEAR(q.y, r.y / n, 1e-6f) << type;
        EXPECT_NEAR(q.w, 1 / n, 1e-6f) << type;
    }
    // The pre- and post-rotations frame the result; a node without axes normalises the values.
    SkeletonAxes framed = limited;
    // Both frames turn about z by the same angle, so they cancel and 0.8 remains. This holds
    // because the post-rotation enters inverted; otherwise the angle would be 1.4.
    framed.m_PreQ = SkeletonAxisAngle(0, 0, 1, 0.3f);
    framed.m_PostQ = SkeletonAxisAngle(0, 0, 1, 0.3f);
    const float4 q = AxesValuesToRotation(framed, {0, 0, 1, 0});
    EXPECT_NEAR(2 * std::atan2(q.z, q.w), 0.8f, 2e-6f);

    const auto blob = BuildSkeleton({{{-1, -1}, {0, 0}}, {}, {limited}});
    PosePair poses(blob.Get());
    AxesToRotation(blob.Get(), *poses.local, {-1, 0, 0, 0}, 1);
    EXPECT_NEAR(2 * std::atan2(poses.local->m_X[1].q.x, poses.local->m_X[1].q.w), -0.5f, 2e-6f);
    AxesToRotation(blob.Get(), *poses.local, {1, 0, 0, 0}, 0);
    // Node 0 has no axes, so the values become the quaternion's x, y and z with w = 1. Normalising
    // (1, 0, 0, 1) gives x = 0.707.
    EXPECT_NEAR(poses.local->m_X[0].q.x, std::sqrt(0.5f), 1e-6f);
}

TEST(SkeletonPose, SkeletonsFromFilesAreValidatedAndBadParentsCannotLoopTheWalks)
{
    const struct
    {
        const char* what;
        SkeletonSource source;
    } cases[] = {
        {"a root with a parent", {{{0, -1}, {0, -1}}, {}, {}}},
        {"a parent after its child", {{{-1, -1}, {2, -1}, {0, -1}}, {}, {}}},
        {"a node its own parent", {{{-1, -1}, {1, -1}}, {}, {}}},
        {"a second root", {{{-1, -1}, {-1, -1}}, {}, {}}},
        {"an axes index past the axes", {{{-1, -1}, {0, 0}}, {}, {}}},
        {"a negative axes index below -1", {{{-1, -1}, {0, -2}}, {}, {}}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto blob = BuildSkeleton(c.source);
        // Created anew for each case and before the validation, so the count covers this skeleton
        // alone: one message for each rejection.
        kestrum::test::LogEntryRecorder log;
        EXPECT_FALSE(ValidateSkeleton(blob.Get()));
        EXPECT_EQ(log.Count(), 1);
        PosePair poses(blob.Get());
        // The walks run on the rejected skeletons as well. Their results are not checked; what
        // counts is that they return, for instance when node 1 is its own parent and following
        // parents would never reach the root.
        SkeletonPoseComputeGlobal(blob.Get(), *poses.local, *poses.global);
        SkeletonPoseComputeGlobalChain(blob.Get(), *poses.local, *poses.global, 1, -1);
        SkeletonPoseComputeLocalChain(blob.Get(), *poses.global, *poses.local, 1, -1);
        // Two of the cases give node 1 an axes index with nothing behind it, 0 with no axes and
        // -2, so this call has to cope with both.
        AxesToRotation(blob.Get(), *poses.local, {0, 0, 0, 0}, 1);
    }
    EXPECT_TRUE(ValidateSkeleton(BuildSkeleton(ChainSkeletonSource()).Get()));
}

/*
 * Checks the world-space queries and setters of Transform against values worked out independently.
 * ReferenceLocalToWorld multiplies the local matrices up the parent chain, and the tests compare
 * its result with what the queries return. Make builds the hierarchies and records parentless
 * objects in m_Roots of the base fixture. Hand-picked cases cover type bits, the cache window,
 * mirrored, zero and near-one scales, world setters and reparenting; a seeded random run then
 * mixes the operations on a single tree.
 */
#include "Runtime/CoreServices/Math/Rotations.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Tests/Runtime/CoreServices/Math/MathTestHelpers.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace
{
using Kestrum::GameObject;
using kestrum::test::AxisAngle;
using kestrum::test::kPi;
using kestrum::test::NewGameObject;
using kestrum::test::SceneGraphTest;
using kestrum::test::TransformOf;

// The world matrix as the product of full local T*R*S matrices, computed without any cache.
Matrix4x4f ReferenceLocalToWorld(const Transform& transform)
{
    Matrix4x4f result;
    result.SetTRS(transform.GetLocalPosition(), transform.GetLocalRotation(), transform.GetLocalScale());
    Matrix4x4f local;
    for (const Transform* ancestor = transform.GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent())
    {
        local.SetTRS(ancestor->GetLocalPosition(), ancestor->GetLocalRotation(), ancestor->GetLocalScale());
        // Ancestors multiply from the left, so the root's matrix is applied last to a point. The
        // output is also the right-hand operand, so this relies on MultiplyMatrices4x4 accepting
        // that overlap.
        MultiplyMatrices4x4(local, result, result);
    }
    return result;
}

void ExpectNear(const Vector3f& actual, const Vector3f& expected, float tolerance)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// The tolerance is absolute, and 0 demands equal values. The x translation sits at index 12, which
// some tests read directly.
void ExpectNear(const Matrix4x4f& actual, const Matrix4x4f& expected, float tolerance)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i;
}

class TransformWorldSpaceTest : public SceneGraphTest
{
protected:
    Transform& Make(const char* name, Transform* parent, const Vector3f& position, const Quaternionf& rotation,
                    const Vector3f& scale)
    {
        GameObject* gameObject = NewGameObject(name);
        Transform& transform = TransformOf(*gameObject);
        if (parent != nullptr)
            transform.SetParent(parent, false);
        else
            m_Roots.push_back(gameObject);
        // Set after the parenting, so the arguments are the final local values whatever SetParent
        // did before.
        transform.SetLocalTRS(position, rotation, scale);
        return transform;
    }
    Transform& Make(Transform* parent, const Vector3f& scale)
    {
        return Make("Node", parent, Vector3f(0.0f, 0.0f, 0.0f), Quaternionf::Identity(), scale);
    }
};

TEST_F(TransformWorldSpaceTest, TransformTypeBitsOfTheChain)
{
    struct Case
    {
        const char* name;
        Vector3f parentScale;
        Vector3f childScale;
        uint32_t expectedChildType;
    };
    // The odd-negative bit follows the parity of the flipped axes along the chain. {-1, 1, 1} with
    // {1, -1, 1} flips two and clears it; the last row flips one axis in the parent and three in
    // the child, four in all, and clears it too.
    const Case cases[] = {
        {"no scale", {1, 1, 1}, {1, 1, 1}, 0},
        {"uniform", {1, 1, 1}, {2, 2, 2}, kUniformScaleTransform},
        {"non-uniform parent wins over a uniform child", {1, 2, 1}, {3, 3, 3}, kNonUniformScaleTransform},
        {"two mirrorings cancel", {-1, 1, 1}, {1, -1, 1}, kNonUniformScaleTransform},
        {"one mirroring", {-1, 1, 1}, {1, 1, 1}, kNonUniformScaleTransform | kOddNegativeScaleTransform},
        {"three mirrorings", {-1, 1, 1}, {-2, -2, -2}, kNonUniformScaleTransform},
    };
    for (const Case& testCase : cases)
    {
        SCOPED_TRACE(testCase.name);
        Transform& parent = Make(nullptr, testCase.parentScale);
        Transform& child = Make(&parent, testCase.childScale);
        Matrix4x4f matrix;
        // This overload fills the matrix and returns the type bits of the whole chain. In the "one
        // mirroring" row the child's own scale is {1, 1, 1}, yet both expected bits come from the
        // parent.
        EXPECT_EQ(child.GetLocalToWorldMatrix(matrix), testCase.expectedChildType);
        ExpectNear(matrix, ReferenceLocalToWorld(child), 1e-5f);
    }

    Transform& root = Make("Root", nullptr, Vector3f(1, 2, 3), AxisAngle(Vector3f(0, 1, 0), 0.5f), Vector3f(1, 1, 1));
    Matrix4x4f expected;
    expected.SetTR(Vector3f(1, 2, 3), AxisAngle(Vector3f(0, 1, 0), 0.5f));
    Matrix4x4f matrix;
    EXPECT_EQ(root.GetLocalToWorldMatrix(matrix), 0u);
    // With no scale on the chain the result must equal the plain SetTR matrix element for element,
    // hence the tolerance of 0.
    ExpectNear(matrix, expected, 0.0f);
}

TEST_F(TransformWorldSpaceTest, ADeepChainCachesOnlyTheComputedWindow)
{
    std::vector<Transform*> chain;
    Transform* parent = nullptr;
    for (int depth = 0; depth < 100; ++depth)
    {
        // Ten of the links stretch z by 1.01, so the leaf's z scale is 1.01 to the tenth, about
        // 1.105. Losing one of them would exceed the 1e-3 tolerance below. The links turn about z,
        // so this scale adds no shear.
        Transform& node = Make("Link", parent, Vector3f(1.0f, 0.0f, 0.0f), AxisAngle(Vector3f(0, 0, 1), 0.01f),
                               depth % 10 == 0 ? Vector3f(1.0f, 1.0f, 1.01f) : Vector3f(1.0f, 1.0f, 1.0f));
        chain.push_back(&node);
        parent = &node;
    }
    Transform& leaf = *chain.back();
    // Nothing else asks for a world matrix before the check, so the valid links found below come
    // from this one call.
    const Matrix4x4f world = leaf.GetLocalToWorldMatrix();

    // The leaf is index 99: it and its 30 nearest ancestors (69 to 99) and the 31st ancestor (68).
    for (int index = 0; index < 100; ++index)
        EXPECT_EQ(chain[static_cast<size_t>(index)]->IsCacheValid(), index >= 68) << "index " << index;
    ExpectNear(world, ReferenceLocalToWorld(leaf), 1e-3f);

    // A change above invalidates the subtree; the next query starts from the nearest valid ancestor.
    chain[80]->SetLocalPosition(Vector3f(5.0f, 1.0f, 0.0f));
    EXPECT_TRUE(chain[79]->IsCacheValid());
    EXPECT_FALSE(chain[80]->IsCacheValid());
    ExpectNear(leaf.GetLocalToWorldMatrix(), ReferenceLocalToWorld(leaf), 1e-3f);
    // The second query can start from link 79, which stayed valid, so it does not reach above the
    // first window and link 67 stays uncached.
    EXPECT_FALSE(chain[67]->IsCacheValid());
}

TEST_F(TransformWorldSpaceTest, PointsRoundTripAndZeroScaleCollapses)
{
    Transform& root =
        Make("Root", nullptr, Vector3f(3, -1, 2), AxisAngle(Vector3f(0, 1, 0), 0.7f), Vector3f(2, 3, 0.5f));
    // The child turns about x under a root that scales y by 3 and z by 0.5, so the world matrix
    // contains shear, and the -2 adds a mirrored axis. A single position, rotation and scale could
    // not express it, which makes this a harder case for the inverse.
    Transform& child =
        Make("Child", &root, Vector3f(-1, 4, 0), AxisAngle(Vector3f(1, 0, 0), -1.1f), Vector3f(1, -2, 1));
    const Vector3f point(0.25f, -7.0f, 3.5f);
    ExpectNear(child.InverseTransformPoint(child.TransformPoint(point)), point, 1e-4f);
    // The round trip alone would also pass if both directions shared the same error, so the
    // forward result is checked against the reference too.
    const Matrix4x4f reference = ReferenceLocalToWorld(child);
    Vector3f expected;
    TransformPoints3x4(reference, &point, sizeof(Vector3f), &expected, sizeof(Vector3f), 1);
    ExpectNear(child.TransformPoint(point), expected, 1e-4f);

    Matrix4x4f product;
    MultiplyMatrices4x4(child.GetWorldToLocalMatrix(), child.GetLocalToWorldMatrix(), product);
    Matrix4x4f identity;
    ExpectNear(product, identity.SetIdentity(), 1e-5f);

    // With y scaled by 0 the point's y of -7 is lost. The way back must give 0 there, not an
    // infinity or NaN from dividing by zero.
    child.SetLocalScale(Vector3f(1.0f, 0.0f, 1.0f));
    EXPECT_EQ(child.InverseTransformPoint(child.TransformPoint(point)).y, 0.0f);
}

TEST_F(TransformWorldSpaceTest, AScaleWithinTheToleranceIsIgnoredOnlyByTheCachedMatrix)
{
    // The scale is close enough to 1 for the parent to be classed as unscaled. Over a distance of
    // 10000 it still matters: 10000 * 1.00005 = 10000.5, a gap far wider than EXPECT_FLOAT_EQ
    // allows, so the checks tell apart the paths that apply the scale.
    Transform& parent = Make("Parent", nullptr, Vector3f(0, 0, 0), Quaternionf::Identity(), Vector3f(1.00005f, 1, 1));
    Transform& child = Make("Child", &parent, Vector3f(10000, 0, 0), Quaternionf::Identity(), Vector3f(1, 1, 1));
    EXPECT_EQ(parent.GetScaleClass(), kNoScaleTransform);
    EXPECT_FLOAT_EQ(child.GetPosition().x, 10000.5f);
    EXPECT_FLOAT_EQ(parent.TransformPoint(Vector3f(10000, 0, 0)).x, 10000.5f);
    // The matrix is built without the scale. InverseTransformPoint gives 10000 as well, where
    // dividing by the scale would give about 9999.5.
    EXPECT_FLOAT_EQ(child.GetLocalToWorldMatrix()[12], 10000.0f);
    EXPECT_FLOAT_EQ(parent.InverseTransformPoint(Vector3f(10000, 0, 0)).x, 10000.0f);
}

TEST_F(TransformWorldSpaceTest, LossyScaleAndWorldScaleMatrix)
{
    Transform& parent = Make(nullptr, Vector3f(1, 3, 1));
    Transform& rotated =
        Make("Rotated", &parent, Vector3f(0, 0, 0), AxisAngle(Vector3f(0, 0, 1), kPi / 2), Vector3f(2, 1, 1));
    Transform& plain = Make(&parent, Vector3f(2, 1, 1));
    // A quarter turn about z lays the child's x axis along the parent's y, so x becomes 2 * 3 = 6,
    // while y lies along the parent's x and stays 1. The unrotated sibling keeps its axes and gets
    // (2, 3, 1).
    ExpectNear(rotated.GetWorldScaleLossy(), Vector3f(6, 1, 1), 1e-5f);
    ExpectNear(plain.GetWorldScaleLossy(), Vector3f(2, 3, 1), 1e-5f);

    const Matrix4x4f scaleMatrix = plain.GetWorldScaleMatrix();
    EXPECT_NEAR(scaleMatrix[0], 2.0f, 1e-5f);
    EXPECT_NEAR(scaleMatrix[5], 3.0f, 1e-5f);
    EXPECT_EQ(scaleMatrix[12], 0.0f);
    Transform& unscaled =
        Make("Unscaled", nullptr, Vector3f(4, 4, 4), AxisAngle(Vector3f(0, 1, 0), 1.0f), Vector3f(1, 1, 1));
    Matrix4x4f identity;
    // Position and rotation must leave no trace in the scale matrix: an unscaled transform at (4,
    // 4, 4), turned by 1 radian, gives the exact identity.
    ExpectNear(unscaled.GetWorldScaleMatrix(), identity.SetIdentity(), 0.0f);
}

TEST_F(TransformWorldSpaceTest, WorldSettersPlaceTheTransform)
{
    Transform& parent =
        Make("Parent", nullptr, Vector3f(1, 2, 3), AxisAngle(Vector3f(0, 1, 0), 0.9f), Vector3f(2, 2, 2));
    Transform& child = Make("Child", &parent, Vector3f(0, 0, 0), Quaternionf::Identity(), Vector3f(1, 1, 1));
    // The target is in world space, so the setter has to undo the parent's offset, turn and scale
    // of 2 to find the local position.
    child.SetPosition(Vector3f(-4, 5, 6));
    ExpectNear(child.GetPosition(), Vector3f(-4, 5, 6), 1e-4f);

    const Quaternionf target = AxisAngle(Vector3f(1, 0, 0), 0.3f);
    // The factor 3 makes the quaternion non-unit, and the result must still be the target
    // rotation. The absolute dot product is compared because a quaternion and its negative stand
    // for the same rotation.
    child.SetRotationSafe(target * 3.0f);
    const Quaternionf world = child.GetRotation();
    EXPECT_NEAR(std::fabs(Dot(world, target)), 1.0f, 1e-5f);
    // A zero quaternion has no direction to normalise. The fallback is an identity local rotation,
    // so the child takes on the parent's orientation, not the world's.
    child.SetRotationSafe(Quaternionf(0, 0, 0, 0));
    EXPECT_EQ(child.GetLocalRotation(), Quaternionf::Identity());

    // A singular world matrix leaves a zero scale.
    Matrix3x3f zero;
    for (int i = 0; i < 9; ++i)
        zero[i] = 0.0f;
    // The parent becomes singular as well, so a local matrix cannot be had by inverting it. The
    // child's scale was 1 on all axes and must end as plain zeros.
    parent.SetLocalScale(Vector3f(0, 1, 1));
    child.ApplyWorldRotationAndScale(zero);
    EXPECT_EQ(child.GetLocalScale(), Vector3f(0, 0, 0));
}

// Random hierarchies under random operations: every cached world matrix must equal the product of the
// local matrices recomputed from scratch, and points must survive the round trip.
TEST_F(TransformWorldSpaceTest, RandomOperationsKeepTheCachesExact)
{
    // The fixed seed repeats the same run. The engine's sequence is set by the standard, but the
    // distributions and the order in which arguments are evaluated are not, so a failing step may
    // differ under another toolchain.
    std::mt19937 random(20240611u);
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    // Magnitudes stay well away from zero, so the world matrices can be inverted for the round
    // trip below.
    std::uniform_real_distribution<float> magnitude(0.5f, 2.0f);
    auto randomVector = [&](float range) {
        return Vector3f(unit(random) * range, unit(random) * range, unit(random) * range);
    };
    auto randomRotation = [&] {
        const Vector3f axis = Normalize(Vector3f(unit(random), unit(random), unit(random)) + Vector3f(0.01f, 0, 0));
        return AxisAngle(axis, unit(random) * kPi);
    };
    auto randomScale = [&] {
        // About one draw in five is below -0.6 and mirrors the scale. The uniform case then flips
        // all three axes and the non-uniform case just x, an odd count either way. The unscaled
        // case ignores the sign.
        const float sign = unit(random) < -0.6f ? -1.0f : 1.0f;
        switch (random() % 3)
        {
        case 0: return Vector3f(1, 1, 1);
        case 1:
        {
            const float s = magnitude(random) * sign;
            return Vector3f(s, s, s);
        }
        default: return Vector3f(magnitude(random) * sign, magnitude(random), magnitude(random));
        }
    };

    // The holder is not in nodes, so it is never moved or reparented and stays the ancestor of all
    // twelve nodes. It is added to m_Roots by hand because Make did not create it.
    GameObject* holder = NewGameObject("Holder");
    m_Roots.push_back(holder);
    std::vector<Transform*> nodes;
    for (int i = 0; i < 12; ++i)
        nodes.push_back(&Make("Node", &TransformOf(*holder), randomVector(5), randomRotation(), randomScale()));

    for (int step = 0; step < 400; ++step)
    {
        Transform& target = *nodes[random() % nodes.size()];
        switch (random() % 6)
        {
        case 0:
        case 1:
        {
            Transform* father = random() % 4 == 0 ? &TransformOf(*holder) : nodes[random() % nodes.size()];
            const bool keepWorldPose = random() % 2 == 0;
            Vector3f position;
            Quaternionf rotation;
            target.GetPositionAndRotation(position, rotation);
            // The drawn father may be the target itself or lie below it, which would close a loop;
            // SetParent must refuse exactly what IsChildOf reports. This is asked before the move,
            // since the move changes the answer's basis.
            const bool allowed = !father->IsChildOf(&target);
            const bool moved = target.SetParent(father, keepWorldPose);
            EXPECT_EQ(moved, allowed);
            if (moved && keepWorldPose)
            {
                Vector3f after;
                Quaternionf rotationAfter;
                target.GetPositionAndRotation(after, rotationAfter);
                // The tolerance grows with the distance from the origin: at a magnitude of 9 it is
                // 0.02. Scale is not compared, because shear from non-uniform ancestors cannot be
                // carried over into a local scale.
                ExpectNear(after, position, 2e-3f * (1.0f + Magnitude(position)));
                EXPECT_NEAR(std::fabs(Dot(rotationAfter, rotation)), 1.0f, 1e-3f);
            }
            break;
        }
        case 2: target.SetLocalPosition(randomVector(5)); break;
        case 3: target.SetLocalRotation(randomRotation()); break;
        case 4: target.SetLocalScale(randomScale()); break;
        default:
            target.SetLocalPositionDeferred(randomVector(5));
            target.SetLocalRotationDeferred(randomRotation());
            target.SetLocalScaleDeferred(randomScale());
            // Dispatching from the holder reaches the target wherever it now hangs, and it must
            // come before the comparison below.
            TransformOf(*holder).DispatchPendingChanges();
            break;
        }

        // Drawn independently of the target, so a stale cache in a descendant or an unrelated node
        // can be caught too.
        Transform& queried = *nodes[random() % nodes.size()];
        const Matrix4x4f reference = ReferenceLocalToWorld(queried);
        const Matrix4x4f cached = queried.GetLocalToWorldMatrix();
        for (int i = 0; i < 16; ++i)
            ASSERT_NEAR(cached[i], reference[i], 1e-3f * (1.0f + std::fabs(reference[i]))) << "step " << step;
        const Vector3f point = randomVector(3);
        const Vector3f back = queried.InverseTransformPoint(queried.TransformPoint(point));
        ASSERT_NEAR(back.x, point.x, 1e-2f) << "step " << step;
        ASSERT_NEAR(back.y, point.y, 1e-2f) << "step " << step;
        ASSERT_NEAR(back.z, point.z, 1e-2f) << "step " << step;
    }
}

TEST_F(TransformWorldSpaceTest, ReparentingKeepsTheWorldPoseWhenAsked)
{
    Transform& oldFather =
        Make("Old", nullptr, Vector3f(1, 2, 3), AxisAngle(Vector3f(0, 0, 1), 0.4f), Vector3f(2, 2, 2));
    Transform& newFather =
        Make("New", nullptr, Vector3f(-3, 0, 1), AxisAngle(Vector3f(1, 0, 0), 1.2f), Vector3f(0.5f, 0.5f, 0.5f));
    Transform& moved =
        Make("Moved", &oldFather, Vector3f(1, 1, 1), AxisAngle(Vector3f(0, 1, 0), 0.3f), Vector3f(1, 1, 1));
    const Vector3f position = moved.GetPosition();
    const Vector3f lossy = moved.GetWorldScaleLossy();

    ASSERT_TRUE(moved.SetParent(&newFather, true));
    ExpectNear(moved.GetPosition(), position, 1e-4f);
    ExpectNear(moved.GetWorldScaleLossy(), lossy, 1e-4f);
    // The world scale of 2 * 1 under the old father needs 2 / 0.5 = 4 under the new one.
    ExpectNear(moved.GetLocalScale(), Vector3f(4, 4, 4), 1e-4f);

    // Without keeping the pose the local values stay, so the local scale is still 4 and the world
    // scale becomes 8.
    ASSERT_TRUE(moved.SetParent(&oldFather, false));
    ExpectNear(moved.GetLocalScale(), Vector3f(4, 4, 4), 1e-4f);
}
}

// Ray hits on mesh colliders (the source triangle and where in it), and batches of short segments
// against the colliders near them.

#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Tests/Runtime/Physics/PhysicsTestFixture.h"
#include "Tests/Support/SerializedFileTestBase.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace kestrum::test;

namespace
{
constexpr uint32_t kEveryLayer = 0xFFFFFFFFu;
const Vector3f kDown(0.0f, -1.0f, 0.0f);

// The last value is the sphere radius used by swept batches, so 0 makes a plain segment. The first
// value is the same for each segment here, because a hit refers to a segment by its place in the
// batch.
BatchSegment Segment(const Vector3f& start, const Vector3f& end)
{
    return BatchSegment{0, start, end, 0};
}

class MeshAndBatchQueryTest : public PhysicsTest
{
protected:
    void SetUp() override
    {
        PhysicsTest::SetUp();
        m_Service = GetPhysXRaycast();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use
        // m_Service without checking it.
        ASSERT_NE(m_Service, nullptr);
    }
    // Runs one batch with kinds of bodies and layers left unrestricted, and returns the number of
    // records written. Those records are packed at the front of m_Hits.
    int32_t Batch(const std::vector<BatchSegment>& segments, int32_t maxColliders, bool acceptZeroDistance = false)
    {
        dynamic_array<BatchSegment> batch;
        for (const BatchSegment& segment : segments)
            batch.push_back(segment);
        // There is room for one record per segment, as a segment yields at most its closest hit.
        // The index of -1 keeps an unwritten record from passing as a hit of segment 0.
        m_Hits.assign(segments.size(), BatchHit{-1, Vector3f(0, 0, 0), Vector3f(0, 0, 0), 0, 0});
        return m_Service->BatchIntersect(batch, m_Hits.data(), kEveryLayer, true, maxColliders,
                                         QueryTriggerInteraction::kUseGlobal, acceptZeroDistance);
    }

    IRaycast* m_Service = nullptr;
    std::vector<BatchHit> m_Hits;
};

TEST_F(MeshAndBatchQueryTest, AMeshHitNamesTheSourceTriangleAndWhereInItTheRayMetIt)
{
    // A floor quad of two triangles after a degenerate one, which the cook drops: the kit's
    // triangles 0 and 1 are the source's 1 and 2.
    Produced<Mesh> floor;
    const Vector3f corners[] = {Vector3f(-1, 0, -1), Vector3f(1, 0, -1), Vector3f(1, 0, 1), Vector3f(-1, 0, 1)};
    floor->SetVertices(corners, 4);
    // The last two triangles are wound so that their normals point up, towards the rays: 0 2 1
    // covers the half with x greater than z, and 0 3 2 the other half.
    const uint16_t indices[] = {0, 0, 1, 0, 2, 1, 0, 3, 2};
    ASSERT_TRUE(floor->SetIndices(indices, 9, 0, kPrimitiveTriangles, true, false));
    Kestrum::GameObject& object = MakeRoot("Floor", Vector3f(0, 0, 0));
    MeshCollider& collider = Add<MeshCollider>(object);
    collider.SetSharedMesh(floor->GetInstanceID());
    ASSERT_NE(collider.GetShape(), nullptr);

    // Each origin lies over a different half of the quad: (0.5, -0.5) is over source triangle 1
    // and (-0.5, 0.5) over source triangle 2.
    const struct
    {
        Vector3f origin;
        uint32_t faceID;
    } rays[] = {{Vector3f(0.5f, 5, -0.5f), 1}, {Vector3f(-0.5f, 5, 0.5f), 2}};
    for (const auto& row : rays)
    {
        RaycastHit hit{};
        ASSERT_TRUE(m_Manager->Raycast(Ray{row.origin, kDown}, hit, kEveryLayer, QueryTriggerInteraction::kUseGlobal,
                                       std::numeric_limits<float>::infinity()));
        EXPECT_EQ(hit.collider, &collider);
        EXPECT_EQ(hit.faceID, row.faceID);
        EXPECT_NEAR(hit.distance, 5.0f, 1e-5f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
        // The two stored weights belong to a point in the triangle if their sum is at most 1. A
        // sum of 0 would mean the ray had met the first corner exactly, or that the weights were
        // not filled in.
        EXPECT_GT(hit.barycentricCoordinate.x + hit.barycentricCoordinate.y, 0.0f);
        EXPECT_LE(hit.barycentricCoordinate.x + hit.barycentricCoordinate.y, 1.0f);
    }
    RaycastHit fromBelow{};
    // The floor is 5 away and the ray may go 100, so the miss comes from the side it arrives on
    // and not from its length.
    EXPECT_FALSE(m_Manager->Raycast(Ray{Vector3f(0.5f, -5, -0.5f), Vector3f(0, 1, 0)}, fromBelow, kEveryLayer,
                                    QueryTriggerInteraction::kUseGlobal, 100.0f))
        << "the back of a triangle is not hit";

    AddBox(MakeRoot("Crate", Vector3f(5, 0, 0)));
    RaycastHit boxHit{};
    ASSERT_TRUE(m_Manager->Raycast(Ray{Vector3f(5, 5, 0), kDown}, boxHit, kEveryLayer,
                                   QueryTriggerInteraction::kUseGlobal, 100.0f));
    // A box has no triangles, and this value with each bit set says so.
    EXPECT_EQ(boxHit.faceID, 0xFFFFFFFFu);
}

TEST_F(MeshAndBatchQueryTest, ABatchReportsEachSegmentsClosestColliderWithItsBody)
{
    Kestrum::GameObject& still = MakeRoot("Still", Vector3f(0, 0, 0));
    BoxCollider& stillBox = AddBox(still);
    Kestrum::GameObject& moving = MakeRoot("Moving", Vector3f(5, 0, 0));
    BoxCollider& movingBox = AddBox(moving);
    Rigidbody& body = Add<Rigidbody>(moving);
    Kestrum::GameObject& zone = MakeRoot("Zone", Vector3f(10, 0, 0));
    // Made a trigger so that the fourth segment, which runs right into it, shows that batches pass
    // triggers by.
    AddBox(zone).SetIsTrigger(true);

    const int32_t count =
        Batch({Segment(Vector3f(0, 2, 0), Vector3f(0, 0, 0)), Segment(Vector3f(0, 5, 0), Vector3f(0, 5, 1)),
               Segment(Vector3f(5, 2, 0), Vector3f(5, 0, 0)), Segment(Vector3f(10, 2, 0), Vector3f(10, 0, 0)),
               Segment(Vector3f(0, 0.7f, 0), Vector3f(0, 0.7f - 1e-7f, 0))},
              8);
    ASSERT_EQ(count, 2) << "a miss, a trigger and a too-short segment give no record";
    EXPECT_EQ(m_Hits[0].segmentIndex, 0);
    EXPECT_EQ(m_Hits[0].colliderInstanceID, stillBox.GetInstanceID());
    EXPECT_EQ(m_Hits[0].bodyInstanceID, stillBox.GetInstanceID()) << "a static collider stands for itself";
    EXPECT_NEAR(m_Hits[0].point.y, 0.5f, 1e-5f);
    EXPECT_NEAR(m_Hits[0].normal.y, 1.0f, 1e-5f);
    // Records are packed, not placed by segment: the second record belongs to segment 2, since
    // segment 1 met nothing.
    EXPECT_EQ(m_Hits[1].segmentIndex, 2);
    EXPECT_EQ(m_Hits[1].colliderInstanceID, movingBox.GetInstanceID());
    // A collider on a body reports the body's ID here, not its own as the static one does.
    EXPECT_EQ(m_Hits[1].bodyInstanceID, body.GetInstanceID());

    EXPECT_EQ(Batch({Segment(Vector3f(0, 2, 0), Vector3f(0, 0, 0))}, 0), 0) << "no colliders allowed, no hits";
    // The limit applies to the whole batch. Each segment has a box in its path, but with room for
    // one collider just one of them can give a hit.
    EXPECT_EQ(Batch({Segment(Vector3f(0, 2, 0), Vector3f(0, 0, 0)), Segment(Vector3f(5, 2, 0), Vector3f(5, 0, 0))}, 1),
              1)
        << "only one collider is collected";
}

TEST_F(MeshAndBatchQueryTest, ASegmentStartingInsideAColliderCountsOnlyWhenDistanceZeroIsAccepted)
{
    BoxCollider& box = AddBox(MakeRoot("Crate", Vector3f(0, 0, 0)));
    // Starts at the crate's centre and leaves through the bottom. Passing out of a collider is not
    // a hit, so the result depends entirely on whether distance zero is accepted.
    const std::vector<BatchSegment> inside = {Segment(Vector3f(0, 0, 0), Vector3f(0, -2, 0))};
    EXPECT_EQ(Batch(inside, 4, false), 0);
    ASSERT_EQ(Batch(inside, 4, true), 1);
    EXPECT_EQ(m_Hits[0].colliderInstanceID, box.GetInstanceID());
}
}

namespace
{
TEST_F(MeshAndBatchQueryTest, ASweptBatchStopsEachSphereAtItsRadiusAndLeavesMovingBodiesOutWhenAsked)
{
    AddBox(MakeRoot("Floor", Vector3f(0, 0, 0)));
    Kestrum::GameObject& moving = MakeRoot("Moving", Vector3f(5, 0, 0));
    BoxCollider& movingBox = AddBox(moving);
    // A kinematic body does not fall, so it stays in the ray's way, yet it counts as a moving body
    // for the includeDynamic choice.
    Add<Rigidbody>(moving).SetIsKinematic(true);
    // The IDs 7, 8 and 9 differ from the places 0, 1 and 2, so a hit that returned the ID would be
    // noticed. The third sphere starts at 0.6 with radius 0.25, so it reaches down to 0.35 and
    // overlaps the floor's top at 0.5 from the start. It is the one the interior choice decides.
    dynamic_array<BatchSegment> rays;
    rays.push_back(BatchSegment{7, Vector3f(0, 3, 0), Vector3f(0, 0, 0), 0.25f});
    rays.push_back(BatchSegment{8, Vector3f(5, 3, 0), Vector3f(5, 0, 0), 0.25f});
    rays.push_back(BatchSegment{9, Vector3f(0, 0.6f, 0), Vector3f(0, 0.4f, 0), 0.25f});
    struct Row
    {
        const char* what;
        bool includeDynamic, interior;
        std::vector<int32_t> hitRays;
    };
    const Row rows[] = {
        {"every body, interiors", true, true, {0, 1, 2}},
        {"moving bodies left out", false, true, {0, 2}},
        {"no interior collisions", true, false, {0, 1}},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.what);
        std::vector<BatchHit> hits(rays.size());
        const int32_t count = m_Service->BatchQuery(rays, hits.data(), kEveryLayer, row.includeDynamic, 8,
                                                    QueryTriggerInteraction::kUseGlobal, row.interior);
        ASSERT_EQ(count, static_cast<int32_t>(row.hitRays.size()));
        for (int32_t i = 0; i < count; ++i)
            EXPECT_EQ(hits[i].segmentIndex, row.hitRays[i]) << "the ray's place in the batch";
        // The floor's top is at 0.5: the sphere's centre stops a radius above it.
        EXPECT_NEAR(hits[0].point.y, 0.75f, 1e-4f);
        EXPECT_NEAR(hits[0].normal.y, 1.0f, 1e-4f);
        // The second record is the moving box only when bodies are included. Otherwise it belongs
        // to ray 2, which starts in the floor.
        if (row.includeDynamic)
            EXPECT_EQ(hits[1].colliderInstanceID, movingBox.GetInstanceID());
    }
}
}

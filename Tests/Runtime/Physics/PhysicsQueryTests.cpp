/*
 * Casts rays into small scenes and checks which colliders come back, where they were struck and in
 * what order. The tests vary the inputs of a query one after another: collider shape, trigger
 * interaction, layer mask, starting point, greatest distance and malformed rays. Closest-hit casts
 * fill a record owned by the caller and tell by their return value whether it was written, while
 * the list queries return every counted hit. The last test asks the same questions through the
 * raycast service instead of the manager.
 */
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/Interfaces/IRaycast.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/CapsuleCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Tests/Runtime/Physics/PhysicsTestFixture.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <cmath>
#include <limits>

namespace kestrum::test
{
namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// One bit for each of the 32 layers.
constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
// Starts at the origin with a unit direction along z, so a hit's distance equals its z coordinate.
const Ray kForward{Vector3f(0, 0, 0), Vector3f(0, 0, 1)};

// Keeps the order of the hits, so comparing the result checks order and count together.
std::vector<Collider*> CollidersOf(const dynamic_array<RaycastHit>& hits)
{
    std::vector<Collider*> colliders;
    for (const RaycastHit& hit : hits)
        colliders.push_back(hit.collider);
    return colliders;
}
}

// The box is one unit wide and centred at z = 5, so its near face lies at 5 - 0.5 = 4.5 and its
// normal points back along the ray. The sphere and capsule are on the same line farther out and
// must not win.
TEST_F(PhysicsTest, TheClosestRayHitNamesTheNearestColliderWithItsPointNormalAndDistance)
{
    BoxCollider& box = AddBox(MakeRoot("Box", Vector3f(0, 0, 5)));
    AddSphere(MakeRoot("Sphere", Vector3f(0, 0, 10)));
    AddCapsule(MakeRoot("Capsule", Vector3f(0, 0, 15)));
    RaycastHit hit;
    ASSERT_TRUE(m_Manager->Raycast(kForward, hit, kAllLayers, QueryTriggerInteraction::kUseGlobal, kInfinity));
    EXPECT_EQ(hit.collider, &box);
    EXPECT_FLOAT_EQ(hit.distance, 4.5f);
    EXPECT_EQ(hit.point, Vector3f(0, 0, 4.5f));
    EXPECT_EQ(hit.normal, Vector3f(0, 0, -1));
    // A box has no triangle to name, so the face number is all ones and the barycentric coordinate
    // stays zero.
    EXPECT_EQ(hit.faceID, 0xFFFFFFFFu);
    EXPECT_EQ(hit.barycentricCoordinate.x, 0.0f);
}

TEST_F(PhysicsTest, EveryShapeKindIsHitWhereItsGeometryLies)
{
    // The sphere of radius 0.5 under a scale of 4 is 2 wide; the upright capsule reaches 1 above
    // its centre.
    Kestrum::GameObject& scaled = MakeRoot("Scaled", Vector3f(10, 0, 0));
    TransformOf(scaled).SetLocalScale(Vector3f(4, 4, 4));
    SphereCollider& sphere = AddSphere(scaled);
    CapsuleCollider& capsule = AddCapsule(MakeRoot("Capsule", Vector3f(20, 0, 0)));
    capsule.SetHeight(2.0f);
    // Both rays fall from y = 10. The sphere's radius grows to 0.5 * 4 = 2, giving a distance of
    // 10 - 2 = 8; the capsule of height 2 ends 1 above its centre, giving 10 - 1 = 9.
    struct Case
    {
        Vector3f origin;
        Collider* expected;
        float distance;
    } cases[] = {{Vector3f(10, 10, 0), &sphere, 8.0f}, {Vector3f(20, 10, 0), &capsule, 9.0f}};
    for (const Case& test : cases)
    {
        RaycastHit hit;
        ASSERT_TRUE(m_Manager->Raycast(Ray{test.origin, Vector3f(0, -1, 0)}, hit, kAllLayers,
                                       QueryTriggerInteraction::kUseGlobal, kInfinity));
        EXPECT_EQ(hit.collider, test.expected);
        EXPECT_NEAR(hit.distance, test.distance, 1e-4f);
        EXPECT_NEAR(hit.normal.x, 0.0f, 1e-5f);
        EXPECT_NEAR(hit.normal.y, 1.0f, 1e-5f);
    }
}

TEST_F(PhysicsTest, TriggerCollidersCountAsTheInteractionAndTheSettingsSay)
{
    BoxCollider& trigger = AddBox(MakeRoot("Trigger", Vector3f(0, 0, 3)));
    // The trigger stands in front of the solid box, so the closest hit alone shows whether it
    // counted.
    trigger.SetIsTrigger(true);
    BoxCollider& solid = AddBox(MakeRoot("Solid", Vector3f(0, 0, 6)));
    // Each interaction is tried with both values of the setting. Only kUseGlobal follows the
    // setting; kIgnore and kCollide override it either way.
    struct Case
    {
        QueryTriggerInteraction interaction;
        bool queriesHitTriggers;
        bool triggerCounts;
    } cases[] = {
        {QueryTriggerInteraction::kUseGlobal, true, true}, {QueryTriggerInteraction::kUseGlobal, false, false},
        {QueryTriggerInteraction::kIgnore, true, false},   {QueryTriggerInteraction::kIgnore, false, false},
        {QueryTriggerInteraction::kCollide, true, true},   {QueryTriggerInteraction::kCollide, false, true},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(::testing::Message() << "interaction " << static_cast<int>(test.interaction) << ", setting "
                                          << test.queriesHitTriggers);
        m_Manager->SetQueriesHitTriggers(test.queriesHitTriggers);
        RaycastHit hit;
        // Holds in every case, because the solid box behind is hit even when the trigger is
        // skipped.
        ASSERT_TRUE(m_Manager->Raycast(kForward, hit, kAllLayers, test.interaction, kInfinity));
        EXPECT_EQ(hit.collider, test.triggerCounts ? static_cast<Collider*>(&trigger) : &solid);
        const dynamic_array<RaycastHit>& all = m_Manager->RaycastAll(kForward, kAllLayers, test.interaction, kInfinity);
        EXPECT_EQ(all.size(), test.triggerCounts ? 2u : 1u);
    }
}

TEST_F(PhysicsTest, ALayerCountsOnlyWhenItsBitIsInTheMask)
{
    // Layer 31 uses the top bit, 1u << 31 = 0x80000000, where a signed shift or comparison would
    // go wrong first. The mask 0x7FFFFFFF holds all the other layers.
    BoxCollider& high = AddBox(MakeRoot("Layer31", Vector3f(0, 0, 5), 31));
    struct Case
    {
        uint32_t mask;
        bool hit;
    } cases[] = {{0x7FFFFFFFu, false}, {0x80000000u, true}, {kAllLayers, true}, {0, false}};
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.mask);
        // Must be zeroed: a miss does not write the record, so the null collider expected for a
        // miss comes from here.
        RaycastHit hit{};
        EXPECT_EQ(m_Manager->Raycast(kForward, hit, test.mask, QueryTriggerInteraction::kUseGlobal, kInfinity),
                  test.hit);
        EXPECT_EQ(hit.collider, test.hit ? &high : nullptr);
    }
}

TEST_F(PhysicsTest, ARayStartingInsideAColliderDoesNotReportIt)
{
    // Surrounds the ray's origin. Neither the closest hit nor the full list may name it, so the
    // face through which the ray leaves does not count either.
    AddBox(MakeRoot("Around", Vector3f(0, 0, 0)), Vector3f(2, 2, 2));
    BoxCollider& ahead = AddBox(MakeRoot("Ahead", Vector3f(0, 0, 5)));
    RaycastHit hit;
    ASSERT_TRUE(m_Manager->Raycast(kForward, hit, kAllLayers, QueryTriggerInteraction::kUseGlobal, kInfinity));
    EXPECT_EQ(hit.collider, &ahead);
    EXPECT_EQ(CollidersOf(m_Manager->RaycastAll(kForward, kAllLayers, QueryTriggerInteraction::kUseGlobal, kInfinity)),
              std::vector<Collider*>{&ahead});
}

TEST_F(PhysicsTest, ThreeHundredCollidersOnOneRayAreAllReportedInTheKitsOrder)
{
    // Made far to near: the results keep that order instead of sorting by distance.
    std::vector<Collider*> made;
    // The beads sit one unit apart with a radius of 0.25, so none overlap. The first one made is
    // at z = 2 + 299 = 301 and is struck at 301 - 0.25 = 300.75, which makes the farthest bead
    // hits[0]. Code that wants the nearest hit must not take the first element.
    for (int index = 299; index >= 0; --index)
        made.push_back(&AddSphere(MakeRoot("Bead", Vector3f(0, 0, 2.0f + float(index)), 0), 0.25f));
    const dynamic_array<RaycastHit>& hits =
        m_Manager->RaycastAll(kForward, kAllLayers, QueryTriggerInteraction::kUseGlobal, kInfinity);
    EXPECT_EQ(CollidersOf(hits), made);
    EXPECT_NEAR(hits[0].distance, 300.75f, 1e-3f);
}

TEST_F(PhysicsTest, AMissLeavesTheHitRecordUntouched)
{
    AddBox(MakeRoot("Elsewhere", Vector3f(5, 0, 5)));
    RaycastHit hit;
    // Recognisable values that a cast would overwrite if it wrote on a miss. Callers must go by
    // the return value, since the fields may still describe an earlier hit.
    hit.point = Vector3f(7, 7, 7);
    hit.distance = 42.0f;
    hit.faceID = 3;
    hit.collider = nullptr;
    EXPECT_FALSE(m_Manager->Raycast(kForward, hit, kAllLayers, QueryTriggerInteraction::kUseGlobal, kInfinity));
    EXPECT_EQ(hit.point, Vector3f(7, 7, 7));
    EXPECT_EQ(hit.distance, 42.0f);
    EXPECT_EQ(hit.faceID, 3u);
}

TEST_F(PhysicsTest, MaxDistanceLimitsTheRayAndInfinityReachesFarColliders)
{
    BoxCollider& far = AddBox(MakeRoot("Far", Vector3f(0, 0, 1e6f)));
    RaycastHit hit;
    // The box lies at 1e6, ten times beyond this limit of 1e5. The cast after it shows that
    // infinity is taken as no limit and not cut down to some shorter reach.
    EXPECT_FALSE(m_Manager->Raycast(kForward, hit, kAllLayers, QueryTriggerInteraction::kUseGlobal, 1e5f));
    ASSERT_TRUE(m_Manager->Raycast(kForward, hit, kAllLayers, QueryTriggerInteraction::kUseGlobal, kInfinity));
    EXPECT_EQ(hit.collider, &far);
}

TEST_F(PhysicsTest, ARayWithANonFiniteOriginOrDirectionHitsNothingAndLogsNothing)
{
    AddBox(MakeRoot("Box", Vector3f(0, 0, 5)));
    LogRecorder log;
    const float nan = std::nanf("");
    // One ray has a bad origin, the other a bad direction. Infinity is a valid distance but not a
    // valid ray component, and such a ray must give a quiet miss from both kinds of query.
    const Ray rays[] = {{Vector3f(nan, 0, 0), Vector3f(0, 0, 1)}, {Vector3f(0, 0, 0), Vector3f(0, kInfinity, 1)}};
    for (const Ray& ray : rays)
    {
        RaycastHit hit;
        EXPECT_FALSE(m_Manager->Raycast(ray, hit, kAllLayers, QueryTriggerInteraction::kUseGlobal, kInfinity));
        EXPECT_TRUE(m_Manager->RaycastAll(ray, kAllLayers, QueryTriggerInteraction::kUseGlobal, kInfinity).empty());
    }
    EXPECT_TRUE(log.Entries().empty());
}

TEST_F(PhysicsTest, ABodyThatDetectsNoCollisionsIsNeverHit)
{
    Kestrum::GameObject& ghost = MakeRoot("Ghost", Vector3f(0, 0, 3));
    BoxCollider& ghostBox = AddBox(ghost);
    Rigidbody& body = Add<Rigidbody>(ghost);
    body.SetIsKinematic(true);
    // If the collider were not attached to the body, switching the body's collisions off would not
    // affect it and the test would prove nothing.
    ASSERT_EQ(ghostBox.GetRigidbody(), &body);
    BoxCollider& behind = AddBox(MakeRoot("Behind", Vector3f(0, 0, 8)));
    body.SetDetectCollisions(false);
    RaycastHit hit;
    // Even kCollide does not bring the body back, as the switch is separate from the trigger
    // rules. Turning it on again is enough for the same collider to be hit, without adding it
    // anew.
    ASSERT_TRUE(m_Manager->Raycast(kForward, hit, kAllLayers, QueryTriggerInteraction::kCollide, kInfinity));
    EXPECT_EQ(hit.collider, &behind);
    body.SetDetectCollisions(true);
    ASSERT_TRUE(m_Manager->Raycast(kForward, hit, kAllLayers, QueryTriggerInteraction::kCollide, kInfinity));
    EXPECT_EQ(hit.collider, &ghostBox);
}

TEST_F(PhysicsTest, TheMapTapFindsTheBoxAndSphereUnderTheRayOnTheTapLayer)
{
    constexpr uint32_t kTapLayer = 8;
    // The ray falls at x = z = 0.5. The marker's top is at 1 + 0.5 = 1.5, a distance of 8.5, and
    // the tile's top is at 0.2 / 2 = 0.1, a distance of 9.9. The decoration is on another layer,
    // and the neighbour begins at x = 4.5, out of the ray's way.
    BoxCollider& tile = AddBox(MakeRoot("Tile", Vector3f(0, 0, 0), kTapLayer), Vector3f(4, 0.2f, 4));
    SphereCollider& marker = AddSphere(MakeRoot("Marker", Vector3f(0.5f, 1, 0.5f), kTapLayer));
    AddBox(MakeRoot("Decoration", Vector3f(0, 2, 0), 0));
    AddBox(MakeRoot("Beside", Vector3f(5, 0, 0), kTapLayer));
    IRaycast* service = GetPhysXRaycast();
    ASSERT_NE(service, nullptr);
    dynamic_array<RaycastHit> hits(MemoryLabel::Physics);
    service->RaycastAll(Ray{Vector3f(0.5f, 10, 0.5f), Vector3f(0, -1, 0)}, 1u << kTapLayer,
                        QueryTriggerInteraction::kUseGlobal, hits, kInfinity);
    // The tile comes first because it was made first, although the marker is nearer. The
    // closest-hit cast below does compare distances and picks the marker.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, &tile);
    EXPECT_EQ(hits[1].collider, &marker);
    EXPECT_EQ(service->GetHitGameObject(hits[1]), marker.GetGameObjectPtr());
    RaycastHit closest;
    ASSERT_TRUE(service->Raycast(Ray{Vector3f(0.5f, 10, 0.5f), Vector3f(0, -1, 0)}, 1u << kTapLayer,
                                 QueryTriggerInteraction::kUseGlobal, closest, kInfinity));
    EXPECT_EQ(closest.collider, &marker);
}
}

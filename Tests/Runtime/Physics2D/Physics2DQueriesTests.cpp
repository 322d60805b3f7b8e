// The 2D module's queries over the Box2D world: ray casts nearest first under the layer and depth
// filter, point overlaps, and 3D rays that cross the colliders' depths.

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Tests/Runtime/Physics2D/Physics2DTestSupport.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
constexpr Physics2DQueryFilter kEverything{0xFFFFFFFFu, -FLT_MAX, FLT_MAX};

class Physics2DQueriesTest : public Physics2DTest
{
protected:
    BoxCollider2D& BoxAt(const char* name, const Vector3f& position, uint32_t layer = 0)
    {
        Kestrum::GameObject& gameObject = NewObject(name, position);
        gameObject.SetLayer(layer);
        return AddBox(gameObject);
    }
    dynamic_array<RaycastHit2D> Cast(const Vector2f& origin, float distance,
                                     const Physics2DQueryFilter& filter = kEverything)
    {
        dynamic_array<RaycastHit2D> hits;
        Manager().RaycastAll(origin, Vector2f(1.0f, 0.0f), distance, filter, hits);
        return hits;
    }
};

TEST_F(Physics2DQueriesTest, ARayReportsEachColliderItEntersNearestFirstUnderTheFilter)
{
    // Created far to near, so that the order comes from the cast, not from creation.
    BoxCollider2D& far = BoxAt("far", Vector3f(8, 0, 0));
    BoxCollider2D& middle = BoxAt("middle", Vector3f(5, 0, 0), 3);
    BoxCollider2D& deep = BoxAt("deep", Vector3f(6.3f, 0, 5));
    BoxCollider2D& near = BoxAt("near", Vector3f(2, 0, 0));

    struct Case
    {
        const char* name;
        float distance;
        Physics2DQueryFilter filter;
        std::vector<const Collider2D*> expected;
    };
    const Case cases[] = {
        {"all", 10.0f, kEverything, {&near, &middle, &deep, &far}},
        {"short", 6.0f, kEverything, {&near, &middle, &deep}},
        {"layer 3 left out", 10.0f, {~(1u << 3), -FLT_MAX, FLT_MAX}, {&near, &deep, &far}},
        {"depths about 0", 10.0f, {0xFFFFFFFFu, -1.0f, 1.0f}, {&near, &middle, &far}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const dynamic_array<RaycastHit2D> hits = Cast(Vector2f(0, 0), c.distance, c.filter);
        ASSERT_EQ(hits.size(), c.expected.size());
        for (size_t index = 0; index < hits.size(); ++index)
            EXPECT_EQ(hits[index].collider, c.expected[index]) << index;
    }
    const dynamic_array<RaycastHit2D> hits = Cast(Vector2f(0, 0), 10.0f);
    EXPECT_NEAR(hits[0].point.x, 1.5f, 1e-4f);
    EXPECT_NEAR(hits[0].distance, 1.5f, 1e-4f);
    EXPECT_NEAR(hits[0].fraction, 0.15f, 1e-5f);
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-5f);
    EXPECT_NEAR(hits[3].distance, 7.5f, 1e-4f);
}

TEST_F(Physics2DQueriesTest, ARayThatStartsInsideAColliderReportsItFirstAtFractionZero)
{
    BoxCollider2D& around = BoxAt("around", Vector3f(0, 0, 0));
    BoxCollider2D& ahead = BoxAt("ahead", Vector3f(3, 0, 0));
    const dynamic_array<RaycastHit2D> hits = Cast(Vector2f(0.2f, 0.1f), 5.0f);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, &around);
    EXPECT_EQ(hits[0].fraction, 0.0f);
    EXPECT_EQ(hits[0].point, Vector2f(0.2f, 0.1f));
    EXPECT_EQ(hits[1].collider, &ahead);
}

TEST_F(Physics2DQueriesTest, APointOverlapsTheCollidersWhoseShapesHoldIt)
{
    BoxCollider2D& first = BoxAt("first", Vector3f(0, 0, 0));
    BoxCollider2D& second = BoxAt("second", Vector3f(0.6f, 0, 2));
    BoxAt("apart", Vector3f(4, 0, 0));
    struct Case
    {
        Vector2f point;
        Physics2DQueryFilter filter;
        size_t count;
    };
    const Case cases[] = {
        {Vector2f(0.3f, 0), kEverything, 2},
        {Vector2f(0.3f, 0), {0xFFFFFFFFu, -1.0f, 1.0f}, 1},
        {Vector2f(-0.4f, 0.4f), kEverything, 1},
        {Vector2f(2, 2), kEverything, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        dynamic_array<Collider2D*> colliders;
        Manager().OverlapPointAll(c.point, c.filter, colliders);
        ASSERT_EQ(colliders.size(), c.count);
        if (c.count == 2)
        {
            EXPECT_TRUE((colliders[0] == &first && colliders[1] == &second) ||
                        (colliders[0] == &second && colliders[1] == &first));
        }
    }
}

TEST_F(Physics2DQueriesTest, A3DRayMeetsTheCollidersWhereItCrossesTheirDepthsInsideTheirShapes)
{
    BoxCollider2D& front = BoxAt("front", Vector3f(1, 0, 0));
    BoxCollider2D& back = BoxAt("back", Vector3f(2, 0, 10));
    // The ray passes the middle depth at x = 1.5, beside this box.
    BoxAt("missed", Vector3f(5, 0, 5));
    const float length = std::sqrt(1.01f);
    const Ray ray{Vector3f(0, 0, -10), Vector3f(0.1f / length, 0, 1.0f / length)};

    dynamic_array<RaycastHit2D> hits;
    Manager().GetRayIntersectionAll(ray, 100.0f, 0xFFFFFFFFu, hits);
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].collider, &front);
    EXPECT_NEAR(hits[0].point.x, 1.0f, 1e-4f);
    EXPECT_NEAR(hits[0].distance, 10.0f * length, 1e-3f);
    EXPECT_EQ(hits[1].collider, &back);

    hits.clear();
    Manager().GetRayIntersectionAll(ray, 15.0f, 0xFFFFFFFFu, hits);
    EXPECT_EQ(hits.size(), 1u) << "the back box lies beyond the distance";

    // A ray that keeps one depth crosses no collider's depth, even one lying in its plane.
    hits.clear();
    Manager().GetRayIntersectionAll(Ray{Vector3f(-5, 0, 0), Vector3f(1, 0, 0)}, 20.0f, 0xFFFFFFFFu, hits);
    EXPECT_EQ(hits.size(), 0u);
}

// Under the tap point (0, 0): boxes at depths 1, 3 and -2, a trigger at 0.5, a box on layer 2 at
// depth 2 and a box on a child of a rigid body at depth 4. Away from it, at x = 10, one more box.
class Physics2DTapWorldTest : public Physics2DQueriesTest
{
protected:
    void SetUp() override
    {
        Physics2DQueriesTest::SetUp();
        BoxAt("one", Vector3f(0, 0, 1));
        BoxAt("three", Vector3f(0.2f, 0, 3));
        BoxAt("minus two", Vector3f(-0.2f, 0, -2));
        BoxAt("trigger", Vector3f(0, 0.1f, 0.5f)).SetIsTrigger(true);
        BoxAt("layer two", Vector3f(0, -0.1f, 2), 2);
        Kestrum::GameObject& body = NewObject("body", Vector3f(0, 0, 4));
        AddBody(body).SetGravityScale(0.0f);
        AddBox(NewObject("child", Vector3f(0, 0, 0), 0.0f, &body));
        BoxAt("apart", Vector3f(10, 0, 0));
    }
    static std::vector<std::string> Names(const dynamic_array<RaycastHit2D>& hits)
    {
        std::vector<std::string> names;
        for (const RaycastHit2D& hit : hits)
            names.push_back(hit.collider->GetGameObjectPtr()->GetName());
        return names;
    }
    static std::vector<std::string> Names(const dynamic_array<Collider2D*>& colliders)
    {
        std::vector<std::string> names;
        for (const Collider2D* collider : colliders)
            names.push_back(collider->GetGameObjectPtr()->GetName());
        return names;
    }
};

TEST_F(Physics2DTapWorldTest, ATapFindsTheCollidersUnderItNearestDepthFirstUnderTheQueryFlags)
{
    constexpr uint32_t kAllButLayer2 = ~(1u << 2);
    struct Case
    {
        const char* name;
        bool hitsTriggers;
        bool startsInColliders;
        uint32_t mask;
        Vector2f direction;
        float distance;
        std::vector<std::string> expected;
    };
    const std::vector<std::string> everything = {"minus two", "trigger", "one", "layer two", "three", "child"};
    const Case cases[] = {
        {"the tap", true, true, 0xFFFFFFFFu, Vector2f(0, 0), 100000.0f, everything},
        {"no triggers",
         false,
         true,
         0xFFFFFFFFu,
         Vector2f(0, 0),
         100000.0f,
         {"minus two", "one", "layer two", "three", "child"}},
        {"layer 2 left out",
         true,
         true,
         kAllButLayer2,
         Vector2f(0, 0),
         100000.0f,
         {"minus two", "trigger", "one", "three", "child"}},
        {"no start inside", true, false, 0xFFFFFFFFu, Vector2f(0, 0), 100000.0f, {}},
        {"a ray of no length", true, true, 0xFFFFFFFFu, Vector2f(1, 0), 0.0f, everything},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        m_Settings->SetQueriesHitTriggers(c.hitsTriggers);
        m_Settings->SetQueriesStartInColliders(c.startsInColliders);
        dynamic_array<RaycastHit2D> hits;
        Manager().RaycastAll(Vector2f(0, 0), c.direction, c.distance, {c.mask, -FLT_MAX, FLT_MAX}, hits);
        EXPECT_EQ(Names(hits), c.expected);
        for (const RaycastHit2D& hit : hits)
        {
            EXPECT_EQ(hit.centroid, Vector2f(0, 0));
            EXPECT_EQ(hit.point, Vector2f(0, 0));
            EXPECT_EQ(hit.normal, Vector2f(0, 0));
            EXPECT_EQ(hit.distance, 0.0f);
            EXPECT_EQ(hit.fraction, 0.0f);
        }
    }
}

TEST_F(Physics2DTapWorldTest, APointOverlapGivesTheLowestDepthFirstAndTheRayFromInsideReportsItsStartHitsFirst)
{
    const Physics2DQueryFilter depthsToThree{0xFFFFFFFFu, -5.0f, 3.0f};
    dynamic_array<Collider2D*> colliders;
    Manager().OverlapPointAll(Vector2f(0, 0), depthsToThree, colliders);
    EXPECT_EQ(Names(colliders), (std::vector<std::string>{"minus two", "trigger", "one", "layer two", "three"}));
    EXPECT_EQ(Manager().OverlapPoint(Vector2f(0, 0), depthsToThree)->GetGameObjectPtr()->GetName(),
              std::string("minus two"));
    EXPECT_EQ(Manager().OverlapPoint(Vector2f(5, 5), kEverything), nullptr);

    // Along +x from the tap point: every box holding it at fraction 0 (normal against the ray),
    // then the box at x = 10 at 9.5.
    dynamic_array<RaycastHit2D> hits;
    Manager().RaycastAll(Vector2f(0, 0), Vector2f(2, 0), 20.0f, kEverything, hits);
    ASSERT_EQ(hits.size(), 7u);
    EXPECT_EQ(hits[0].normal, Vector2f(-1, 0));
    EXPECT_EQ(hits[6].collider->GetGameObjectPtr()->GetName(), std::string("apart"));
    EXPECT_NEAR(hits[6].distance, 9.5f, 1e-4f);

    // Each collider once: the first of the buffer only.
    RaycastHit2D first[2];
    EXPECT_EQ(Manager().Raycast(Vector2f(0, 0), Vector2f(1, 0), 20.0f, kEverything, first, 2), 2u);
    EXPECT_EQ(Manager().Raycast(Vector2f(0, 0), Vector2f(1, 0), 20.0f, kEverything, first, 0), 0u);
}

TEST_F(Physics2DTapWorldTest, APickingRayAlongDepthFollowsTheRayAndNamesTheBodysObject)
{
    dynamic_array<RaycastHit2D> hits;
    Manager().GetRayIntersectionAll(Ray{Vector3f(0, 0, -10), Vector3f(0, 0, 1)}, 100.0f, 0xFFFFFFFFu, hits);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"minus two", "trigger", "one", "layer two", "three", "child"}));
    EXPECT_NEAR(hits[0].distance, 8.0f, 1e-4f);
    EXPECT_NEAR(hits[0].fraction, 0.08f, 1e-6f);

    hits.clear();
    Manager().GetRayIntersectionAll(Ray{Vector3f(0, 0, 10), Vector3f(0, 0, -1)}, 100.0f, 0xFFFFFFFFu, hits);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"child", "three", "layer two", "one", "trigger", "minus two"}));

    RaycastHit2D hit{};
    ASSERT_TRUE(Manager().GetRayIntersection(Ray{Vector3f(0, 0, 10), Vector3f(0, 0, -1)}, 100.0f, 0xFFFFFFFFu, hit));
    EXPECT_EQ(Manager().GetRaycastHitGameObject(hit)->GetName(), std::string("body")) << "the body's object";
    EXPECT_FALSE(Manager().GetRayIntersection(Ray{Vector3f(5, 5, 10), Vector3f(0, 0, -1)}, 100.0f, 0xFFFFFFFFu, hit));
    EXPECT_EQ(Manager().GetRaycastHitGameObject(RaycastHit2D{}), nullptr);
}

TEST_F(Physics2DQueriesTest, ACircleCastReportsWhereTheMovingCircleFirstTouchesEachCollider)
{
    BoxAt("near", Vector3f(2, 0, 0));
    BoxAt("far", Vector3f(5, 0.8f, 0));
    RaycastHit2D hits[4];
    const size_t count =
        Manager().CircleCast(Vector2f(0, 0), Vector2f(3, 0), 0.5f, 10.0f, kEverything, hits, std::size(hits));
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(hits[0].collider->GetGameObjectPtr()->GetName(), std::string("near"));
    // The circle's centre stops half its radius before the box's face at x = 1.5.
    EXPECT_NEAR(hits[0].centroid.x, 1.0f, 0.02f);
    EXPECT_NEAR(hits[0].point.x, 1.5f, 0.02f);
    EXPECT_NEAR(hits[0].normal.x, -1.0f, 1e-4f);
    EXPECT_NEAR(hits[0].distance, hits[0].centroid.x, 1e-4f);
    EXPECT_NEAR(hits[0].fraction, hits[0].distance / 10.0f, 1e-4f);
    EXPECT_EQ(hits[1].collider->GetGameObjectPtr()->GetName(), std::string("far"));

    struct Case
    {
        const char* name;
        float radius;
        float distance;
        size_t expected;
    };
    const Case cases[] = {
        {"too small a circle", 0.0001f, 10.0f, 0},
        {"short of the box", 0.5f, 0.5f, 0},
        {"unbounded", 0.5f, std::numeric_limits<float>::infinity(), 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Manager().CircleCast(Vector2f(0, 0), Vector2f(1, 0), c.radius, c.distance, kEverything, hits, 4),
                  c.expected);
    }
    // Unbounded: the fraction is the distance travelled.
    EXPECT_NEAR(hits[0].fraction, hits[0].distance, 1e-2f);

    LogEntryRecorder log;
    EXPECT_EQ(Manager().CircleCast(Vector2f(NAN, 0), Vector2f(1, 0), 0.5f, 10.0f, kEverything, hits, 4), 0u);
    ASSERT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(log.Entries()[0].mode, kLogModeError);
}

TEST_F(Physics2DQueriesTest, ACircleCastThatStartsInsideAColliderCountsItOnlyWhileQueriesMayStartInside)
{
    BoxAt("around", Vector3f(0, 0, 0));
    RaycastHit2D hit{};
    EXPECT_EQ(Manager().CircleCast(Vector2f(0, 0), Vector2f(1, 0), 0.2f, 3.0f, kEverything, &hit, 1), 1u);
    EXPECT_EQ(hit.fraction, 0.0f);
    m_Settings->SetQueriesStartInColliders(false);
    EXPECT_EQ(Manager().CircleCast(Vector2f(0, 0), Vector2f(1, 0), 0.2f, 3.0f, kEverything, &hit, 1), 0u);
}

TEST_F(Physics2DQueriesTest, ABatchOfCircleCastsStopsAfterTheLimitAndNeverWritesPastTheCapacity)
{
    Kestrum::GameObject& wall = NewObject("wall", Vector3f(0, 0, 0));
    AddBody(wall).SetIsKinematic(true);
    AddBox(wall, Vector2f(1, 40));
    // Ten circles moving onto the wall from the left, then one that misses it.
    std::vector<CircleCast2DInput> inputs;
    for (int index = 0; index < 10; ++index)
    {
        const float y = -9.0f + 2.0f * static_cast<float>(index);
        inputs.push_back(CircleCast2DInput{100 + index, Vector2f(-3, y), 0.0f, Vector2f(0, y), 7.0f, 0.25f});
    }
    inputs.insert(inputs.begin(), CircleCast2DInput{99, Vector2f(-3, 30), 0.0f, Vector2f(-2, 30), 7.0f, 0.25f});
    // A record that is not finite is skipped with a logged error.
    inputs.insert(inputs.begin() + 3, CircleCast2DInput{98, Vector2f(NAN, 0), 0.0f, Vector2f(0, 0), 7.0f, 0.25f});

    struct Case
    {
        size_t capacity;
        size_t limit;
        size_t expected;
    };
    const Case cases[] = {{4, 3, 4}, {3, 3, 3}, {20, 3, 4}, {20, 20, 10}, {0, 3, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "capacity " << c.capacity << ", limit " << c.limit);
        // Exactly the capacity on the heap, so that a write past it is caught.
        std::vector<CircleCast2DOutput> outputs(c.capacity);
        EXPECT_EQ(
            Manager().BatchCircleCast(inputs.data(), inputs.size(), outputs.data(), c.capacity, 0xFFFFFFFFu, c.limit),
            c.expected);
    }

    LogEntryRecorder log;
    std::vector<CircleCast2DOutput> all(20);
    ASSERT_EQ(Manager().BatchCircleCast(inputs.data(), inputs.size(), all.data(), all.size(), 0xFFFFFFFFu, 20), 10u);
    EXPECT_EQ(log.Entries().size(), 1u);
    EXPECT_EQ(all[2].identifier, 102) << "the skipped record writes nothing";

    CircleCast2DOutput output{};
    ASSERT_EQ(Manager().BatchCircleCast(inputs.data(), inputs.size(), &output, 1, 0xFFFFFFFFu, 0), 1u);
    EXPECT_EQ(output.identifier, 100) << "the miss writes nothing";
    EXPECT_EQ(output.normal, Vector3f(-1, 0, 0));
    // Offset along the normal by the settings' penetration, at the input's depth.
    EXPECT_NEAR(output.point.x, -0.75f - 0.01f, 0.02f);
    EXPECT_EQ(output.point.z, 7.0f);
    EXPECT_EQ(output.colliderInstanceID, wall.QueryComponent<BoxCollider2D>()->GetInstanceID());
    EXPECT_EQ(output.bodyInstanceID, wall.QueryComponent<Rigidbody2D>()->GetInstanceID());
    EXPECT_EQ(Manager().BatchCircleCast(inputs.data(), inputs.size(), &output, 1, ~1u, 5), 0u) << "layer 0 left out";
}
}

// The 2D module's queries over the Box2D world: ray casts nearest first under the layer and depth
// filter, point overlaps, and 3D rays that cross the colliders' depths.

#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Tests/Runtime/Physics2D/Physics2DTestSupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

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

    // A ray that runs at one depth is cast across the colliders at that depth only.
    hits.clear();
    Manager().GetRayIntersectionAll(Ray{Vector3f(-5, 0, 0), Vector3f(1, 0, 0)}, 20.0f, 0xFFFFFFFFu, hits);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider, &front);
    EXPECT_NEAR(hits[0].distance, 5.5f, 1e-4f);
}
}

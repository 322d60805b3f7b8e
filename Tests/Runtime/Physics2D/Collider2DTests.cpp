// The 2D colliders: where their fixture goes and how its polygon is built, when it is rebuilt,
// its material, density, bounds and point test, the renderer fit, and the stored forms.

#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/PhysicsMaterial2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Rendering/Sprite.h"
#include "Runtime/Rendering/SpriteRenderer.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"
#include "Tests/Runtime/Physics2D/Physics2DTestSupport.h"
#include "Tests/Runtime/Settings/SettingsTestSupport.h"

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using namespace kestrum::test;
using Kestrum::GameObject;

namespace
{
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

class Collider2DTest : public Physics2DTest
{
protected:
    static const b2PolygonShape& PolygonOf(const Collider2D& collider)
    {
        return *static_cast<const b2PolygonShape*>(collider.GetFixture(0)->GetShape());
    }
    static std::vector<Vector2f> VerticesOf(const Collider2D& collider)
    {
        const b2PolygonShape& polygon = PolygonOf(collider);
        std::vector<Vector2f> vertices;
        for (int32 i = 0; i < polygon.m_count; ++i)
            vertices.emplace_back(polygon.m_vertices[i].x, polygon.m_vertices[i].y);
        return vertices;
    }
};

void ExpectVertices(const std::vector<Vector2f>& actual, const std::vector<Vector2f>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-5f);
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-5f);
    }
}

TEST_F(Collider2DTest, ABoxWithoutABodyLiesOnTheGroundBodyInWorldCoordinates)
{
    GameObject& gameObject = NewObject("turned", Vector3f(5.0f, 3.0f, 0.0f), 90.0f);
    BoxCollider2D& box = AddBox(gameObject, Vector2f(2.0f, 1.0f));
    ASSERT_EQ(box.GetFixtureCount(), 1u);
    EXPECT_EQ(box.GetBody(), GetPhysics2DGroundBody());
    EXPECT_EQ(box.GetAttachedRigidbody(true), nullptr);
    ExpectVertices(VerticesOf(box),
                   {Vector2f(5.5f, 2.0f), Vector2f(5.5f, 4.0f), Vector2f(4.5f, 4.0f), Vector2f(4.5f, 2.0f)});
    EXPECT_FLOAT_EQ(PolygonOf(box).m_radius, 0.01f);
    EXPECT_EQ(Collider2D::FromFixture(*box.GetFixture(0)), &box);
}

TEST_F(Collider2DTest, AChildsBoxIsExpressedInItsAncestorsBodyFrame)
{
    GameObject& parent = NewObject("body", Vector3f(5.0f, 3.0f, 0.0f));
    Rigidbody2D& body = AddBody(parent);
    GameObject& child = NewObject("child", Vector3f(1.0f, 0.0f, 0.0f), 0.0f, &parent);
    BoxCollider2D& box = AddBox(child);
    EXPECT_EQ(box.GetBody(), body.GetBody());
    EXPECT_EQ(box.GetAttachedRigidbody(false), &body);
    EXPECT_NEAR(PolygonOf(box).m_centroid.x, 1.0f, 1e-5f);
    EXPECT_NEAR(PolygonOf(box).m_centroid.y, 0.0f, 1e-5f);

    // A turned body keeps its twist out of the polygon; its scale stays in it.
    GameObject& turned = NewObject("turned body", Vector3f(-4.0f, 0.0f, 0.0f), 90.0f);
    TransformOf(turned).SetLocalScale(Vector3f(2.0f, 1.0f, 1.0f));
    AddBody(turned);
    BoxCollider2D& own = AddBox(turned);
    ExpectVertices(VerticesOf(own),
                   {Vector2f(1.0f, -0.5f), Vector2f(1.0f, 0.5f), Vector2f(-1.0f, 0.5f), Vector2f(-1.0f, -0.5f)});
}

TEST_F(Collider2DTest, ABoxFlattenedByItsScaleHasNoFixtureUntilItRegainsAnArea)
{
    GameObject& gameObject = NewObject("flat");
    TransformOf(gameObject).SetLocalScale(Vector3f(0.0f, 1.0f, 1.0f));
    BoxCollider2D& box = AddBox(gameObject);
    EXPECT_EQ(box.GetFixtureCount(), 0u);
    EXPECT_FALSE(box.OverlapPoint(Vector2f(0.0f, 0.0f)));
    TransformOf(gameObject).SetLocalScale(Vector3f(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(box.GetFixtureCount(), 1u);
    box.SetSize(Vector2f(kNaN, 1.0f));
    EXPECT_EQ(box.GetSize().x, BoxCollider2D::kMinimumSize) << "a size below the minimum is raised to it";
}

TEST_F(Collider2DTest, ChangesWithinTheTolerancesRebuildNothing)
{
    GameObject& gameObject = NewObject("steady");
    BoxCollider2D& box = AddBox(gameObject);
    box.SetOffset(Vector2f(0.5f, 0.0f));
    box.SetOffset(Vector2f(0.5f + 1e-6f, 0.0f));
    EXPECT_EQ(box.GetOffset().x, 0.5f) << "an offset change of at most 1e-5 is not taken";
    box.SetSize(Vector2f(1.0f + 1e-6f, 1.0f));
    EXPECT_EQ(box.GetSize().x, 1.0f);
    box.SetOffset(Vector2f(0.6f, 0.0f));
    EXPECT_NEAR(PolygonOf(box).m_centroid.x, 0.6f, 1e-5f);
    box.SetSize(Vector2f(3.0f, 1.0f));
    EXPECT_NEAR(VerticesOf(box)[0].x, 2.1f, 1e-5f);
}

TEST_F(Collider2DTest, FrictionAndBouncinessComeFromTheMaterialTheDefaultMaterialOrTheFallback)
{
    Produced<PhysicsMaterial2D> own;
    own->SetFriction(0.9f);
    own->SetBounciness(0.3f);
    Produced<PhysicsMaterial2D> fallback;
    fallback->SetFriction(0.1f);
    fallback->SetBounciness(0.8f);
    GameObject& gameObject = NewObject("surface");
    BoxCollider2D& box = AddBox(gameObject);
    EXPECT_FLOAT_EQ(box.GetFixture(0)->GetFriction(), 0.4f);
    EXPECT_FLOAT_EQ(box.GetFixture(0)->GetRestitution(), 0.0f);

    m_Settings->SetDefaultMaterial(fallback->GetInstanceID());
    box.SetIsTrigger(true);
    EXPECT_FLOAT_EQ(box.GetFixture(0)->GetFriction(), 0.1f);
    EXPECT_FLOAT_EQ(box.GetFixture(0)->GetRestitution(), 0.8f);
    EXPECT_TRUE(box.GetFixture(0)->IsSensor());

    box.SetMaterial(own->GetInstanceID());
    box.SetIsTrigger(false);
    EXPECT_FLOAT_EQ(box.GetFixture(0)->GetFriction(), 0.9f);
    EXPECT_FLOAT_EQ(box.GetFixture(0)->GetRestitution(), 0.3f);
    EXPECT_FALSE(box.GetFixture(0)->IsSensor());
    EXPECT_FLOAT_EQ(box.GetFixture(0)->GetRestitutionThreshold(), 1.0f);
}

TEST_F(Collider2DTest, TheDensityCountsOnlyOnABodyWithAutoMass)
{
    GameObject& gameObject = NewObject("dense");
    Rigidbody2D& body = AddBody(gameObject);
    BoxCollider2D& box = AddBox(gameObject);
    box.SetDensity(5.0f);
    box.RecreateFixtures(true, nullptr);
    EXPECT_EQ(box.GetFixtureDensity(), 1.0f);
    body.SetUseAutoMass(true);
    box.RecreateFixtures(true, nullptr);
    EXPECT_EQ(box.GetFixtureDensity(), 5.0f);
    EXPECT_EQ(box.GetFixture(0)->GetDensity(), 0.0f) << "Box2D's own mass computation is left at zero";
}

TEST_F(Collider2DTest, BoundsLeaveTheSkinOutAndFollowTheTransformWithoutFixtures)
{
    GameObject& gameObject = NewObject("bounded", Vector3f(0.0f, 0.0f, 7.0f));
    BoxCollider2D& box = AddBox(gameObject, Vector2f(2.0f, 2.0f));
    const AABB bounds = box.GetBounds();
    EXPECT_NEAR(bounds.m_Center.x, 0.0f, 1e-5f);
    EXPECT_EQ(bounds.m_Center.z, 7.0f);
    EXPECT_NEAR(bounds.m_Extent.x, 1.0f, 1e-5f);
    EXPECT_NEAR(bounds.m_Extent.y, 1.0f, 1e-5f);
    EXPECT_EQ(bounds.m_Extent.z, 0.0f);
    EXPECT_TRUE(box.OverlapPoint(Vector2f(0.9f, -0.9f)));
    EXPECT_FALSE(box.OverlapPoint(Vector2f(1.1f, 0.0f)));

    box.SetEnabled(false);
    EXPECT_EQ(box.GetFixtureCount(), 0u);
    TransformOf(gameObject).SetPosition(Vector3f(3.0f, 4.0f, 5.0f));
    const AABB empty = box.GetBounds();
    EXPECT_EQ(empty.m_Center.x, 3.0f);
    EXPECT_EQ(empty.m_Center.y, 4.0f);
    EXPECT_EQ(empty.m_Extent.x, 0.0f);
    box.SetEnabled(true);
    EXPECT_EQ(box.GetFixtureCount(), 1u);
}

TEST_F(Collider2DTest, ReparentingMovesTheFixtureToTheNewBody)
{
    GameObject& first = NewObject("first");
    Rigidbody2D& firstBody = AddBody(first);
    GameObject& second = NewObject("second", Vector3f(10.0f, 0.0f, 0.0f));
    Rigidbody2D& secondBody = AddBody(second);
    GameObject& child = NewObject("child", Vector3f(1.0f, 0.0f, 0.0f), 0.0f, &first);
    BoxCollider2D& box = AddBox(child);
    ASSERT_EQ(box.GetBody(), firstBody.GetBody());
    TransformOf(child).SetParent(&TransformOf(second), true);
    EXPECT_EQ(box.GetBody(), secondBody.GetBody());
    // The world position was kept: one unit right of the first body is nine left of the second.
    EXPECT_NEAR(PolygonOf(box).m_centroid.x, -9.0f, 1e-5f);
    EXPECT_EQ(firstBody.GetBody()->GetFixtureList(), nullptr);
}

TEST_F(Collider2DTest, ABoxAddedFromCodeTakesItsRenderersBounds)
{
    Produced<Sprite> sprite;
    sprite->SetGeometry(Rectf(0.0f, 0.0f, 200.0f, 100.0f), 100.0f, Vector2f(0.0f, 0.0f));
    GameObject& gameObject = NewObject("sprite");
    AddNewComponent<SpriteRenderer>(gameObject)->SetSprite(sprite->GetInstanceID());
    BoxCollider2D& box = AddBox(gameObject, Vector2f(2.0f, 1.0f));
    EXPECT_EQ(box.GetSize(), Vector2f(2.0f, 1.0f));
    EXPECT_EQ(box.GetOffset(), Vector2f(1.0f, 0.5f));
    EXPECT_NEAR(PolygonOf(box).m_centroid.x, 1.0f, 1e-5f);

    // Without a renderer the defaults stay.
    BoxCollider2D& plain = AddBox(NewObject("plain"));
    EXPECT_EQ(plain.GetOffset(), Vector2f(0.0f, 0.0f));
}

TEST_F(Collider2DTest, TheDisabledOrInactiveColliderHasNoFixture)
{
    GameObject& gameObject = NewObject("switched");
    BoxCollider2D& box = AddBox(gameObject);
    gameObject.SetActive(false);
    EXPECT_EQ(box.GetFixtureCount(), 0u);
    box.RecreateFixtures(true, nullptr);
    EXPECT_EQ(box.GetFixtureCount(), 0u);
    gameObject.SetActive(true);
    EXPECT_EQ(box.GetFixtureCount(), 1u);
    DestroyObjectHighLevel(&box);
    EXPECT_EQ(GetPhysics2DGroundBody()->GetFixtureList(), nullptr);
}

// A box as layout 1 stored it: the offset under its old name.
struct FirstLayoutBox
{
    Vector2f center = Vector2f(0.25f, -0.5f);
    Vector2f size = Vector2f(3.0f, 4.0f);
    float density = 2.0f;

    static const char* GetTypeString() { return "BoxCollider2D"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(density, "m_Density");
        transfer.Transfer(center, "m_Center");
        transfer.Transfer(size, "m_Size");
    }
};

TEST_F(Collider2DTest, StoredFormsReadTheOldCentreAndAreRepairedAfterLoading)
{
    Produced<BoxCollider2D> box;
    box->Reset();
    FirstLayoutBox old;
    ReadOldLayout(*box, old, "BoxCollider2D");
    EXPECT_EQ(box->GetOffset(), Vector2f(0.25f, -0.5f));
    EXPECT_EQ(box->GetSize(), Vector2f(3.0f, 4.0f));
    EXPECT_EQ(box->GetDensity(), 2.0f);
    ExpectByteExactRoundTrip(*box);
    const TypeTree tree = TreeOf(*box);
    EXPECT_EQ(TypeTreeIterator(&tree, 0).GetNode().version, 2u);

    old.center = Vector2f(kNaN, 1.0f);
    ReadOldLayout(*box, old, "BoxCollider2D");
    EXPECT_EQ(box->GetOffset(), Vector2f(0.0f, 0.0f));

    const struct
    {
        Vector2f size;
        float density;
        Vector2f expectedSize;
        float expectedDensity;
    } rows[] = {
        {Vector2f(0.0f, 2.0f), -1.0f, Vector2f(1e-4f, 2.0f), 0.0f},
        {Vector2f(kNaN, 2.0f), 2e6f, Vector2f(1.0f, 1.0f), 1e6f},
        {Vector2f(5.0f, -3.0f), 0.5f, Vector2f(5.0f, 1e-4f), 0.5f},
    };
    for (const auto& row : rows)
    {
        old.center = Vector2f(0.0f, 0.0f);
        old.size = row.size;
        old.density = row.density;
        ReadOldLayout(*box, old, "BoxCollider2D");
        box->CheckConsistency();
        EXPECT_EQ(box->GetSize(), row.expectedSize);
        EXPECT_EQ(box->GetDensity(), row.expectedDensity);
    }
}
}

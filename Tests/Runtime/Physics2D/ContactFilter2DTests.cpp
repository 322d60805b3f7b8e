// Which pairs of 2D fixtures may touch at all: one of them on a dynamic body or a sensor, and
// layers the collision matrix lets collide. (A disabled collider has no fixtures to ask about.)

#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CollisionListener2D.h"
#include "Runtime/Physics2D/ContactFilter2D.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Physics2DWorld.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"
#include "Tests/Runtime/Physics2D/Physics2DTestSupport.h"
#include "Tests/Runtime/Settings/SettingsTestSupport.h"

#include <box2d/b2_world.h>

#include <gtest/gtest.h>

using namespace kestrum::test;

namespace
{
constexpr uint32_t kIgnoredLayer = 8;
constexpr uint32_t kOtherLayer = 9;

class ContactFilter2DTest : public Physics2DTest
{
protected:
    void SetUp() override
    {
        Physics2DTest::SetUp();
        Physics2DSettingsRecord record;
        // Both entries, as the matrix holds a pair that ignores each other.
        record.matrix[kIgnoredLayer] &= ~(1u << kOtherLayer);
        record.matrix[kOtherLayer] &= ~(1u << kIgnoredLayer);
        ReadOldLayout(*m_Settings, record, "Physics2DSettings");
        ASSERT_TRUE(m_Settings->GetIgnoreLayerCollision(kIgnoredLayer, kOtherLayer));
    }
    enum Kind
    {
        kNoBody,
        kKinematic,
        kDynamic,
    };
    BoxCollider2D& Collider(const char* name, Kind kind, uint32_t layer, bool trigger, float x = 0.0f)
    {
        Kestrum::GameObject& object = NewObject(name, Vector3f(x, 0, 0));
        object.SetLayer(layer);
        if (kind != kNoBody)
        {
            Rigidbody2D& body = AddBody(object);
            body.SetGravityScale(0.0f);
            body.SetIsKinematic(kind == kKinematic);
        }
        BoxCollider2D& box = AddBox(object);
        box.SetIsTrigger(trigger);
        return box;
    }
};

TEST_F(ContactFilter2DTest, APairTouchesOnlyWithADynamicBodyOrASensorBothEnabledOnLayersThatCollide)
{
    struct Case
    {
        const char* name;
        Kind first;
        Kind second;
        bool sensor;
        uint32_t firstLayer;
        uint32_t secondLayer;
        bool expected;
    };
    const Case cases[] = {
        {"dynamic and none", kDynamic, kNoBody, false, 0, 0, true},
        {"kinematic and none", kKinematic, kNoBody, false, 0, 0, false},
        {"kinematic and kinematic", kKinematic, kKinematic, false, 0, 0, false},
        {"kinematic and a sensor", kKinematic, kNoBody, true, 0, 0, true},
        {"layers ignoring each other", kDynamic, kNoBody, false, kIgnoredLayer, kOtherLayer, false},
        {"the ignored layer with another", kDynamic, kNoBody, false, kIgnoredLayer, 0, true},
    };
    ContactFilter2D filter;
    float x = 0.0f;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each pair far from the others.
        x += 10.0f;
        BoxCollider2D& first = Collider("first", c.first, c.firstLayer, false, x);
        BoxCollider2D& second = Collider("second", c.second, c.secondLayer, c.sensor, x + 0.5f);
        EXPECT_EQ(filter.ShouldCollide(first.GetFixture(0), second.GetFixture(0)), c.expected);
        EXPECT_EQ(filter.ShouldCollide(second.GetFixture(0), first.GetFixture(0)), c.expected) << "either order";
    }
}

TEST_F(ContactFilter2DTest, ALayerIgnoredPairNeverMakesAContactNorAPair)
{
    Collider("ignoring", kDynamic, kIgnoredLayer, false);
    Collider("ignored", kNoBody, kOtherLayer, false);
    Step(2);
    EXPECT_EQ(GetPhysics2DWorld()->GetContactCount(), 0);
    EXPECT_EQ(GetPhysics2DWorldState()->listener->GetPairCount(), 0u);

    Collider("colliding", kNoBody, 0, false, 0.5f);
    Step();
    EXPECT_EQ(GetPhysics2DWorldState()->listener->GetPairCount(), 1u) << "the dynamic box and the layer-0 box";
}
}

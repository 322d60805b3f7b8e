// Contacts against cooked meshes: primitives resting on a triangle-mesh floor, a hull resting on a
// box, the normal's direction with the mesh first or second.

#include "Platform/PhysX/KitContactGeneration.h"
#include "Platform/PhysX/KitMeshes.h"
#include "Tests/Platform/PhysX/KitTestFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace kit3d::test
{
namespace
{
// The kit's arrays need its foundation.
class KitMeshContactTest : public KitTest
{
};

// Separation is negative where shapes overlap, so the smallest value is the deepest point. An
// empty manifold gives kMaxFloat, which matches no expected depth in the table.
float DeepestOf(const Manifold& manifold)
{
    float deepest = kMaxFloat;
    for (uint32_t i = 0; i < manifold.pointCount; ++i)
        deepest = std::min(deepest, manifold.points[i].separation);
    return deepest;
}

// Each row gives two posed shapes and the manifold they must produce. The normal points from the
// first shape towards the second: with the floor first it is +y, with the floor second it is -y,
// at the same depth.
TEST_F(KitMeshContactTest, PrimitivesRestOnAMeshFloorAndAHullOnABoxWithTheNormalFromTheFirstShape)
{
    // Declared before the holders, so it is destroyed after them.
    KitTestMeshes shapes;
    const GeometryHolder floor(shapes.floorGeometry);
    const GeometryHolder hull(shapes.cubeGeometry);
    const GeometryHolder unitBox(BoxGeometry(Vec3(0.5f, 0.5f, 0.5f)));
    const GeometryHolder ball(SphereGeometry(0.5f));
    const GeometryHolder pill(CapsuleGeometry(0.25f, 0.5f));
    const GeometryHolder boxFloor(BoxGeometry(Vec3(5, 0.5f, 5)));
    const Transform atOrigin(Vec3(0, 0, 0));
    const struct
    {
        const char* name;
        const GeometryHolder* first;
        Transform firstPose;
        const GeometryHolder* second;
        Transform secondPose;
        uint32_t points;
        Vec3 normal;
        // Expected separation at the deepest point. A box of half height 0.5 centred at 0.49 has
        // its underside at -0.01, and the floor lies at 0. In the last row the quaternion turns
        // the cube 45 degrees about x, so its lower edge is 0.70710678 below its centre: 1.2 -
        // 0.70710678 - 0.5 = -0.00710678.
        float deepest;
    } cases[] = {
        {"a box on the mesh floor", &floor, atOrigin, &unitBox, Transform(Vec3(0, 0.49f, 0)), 4, Vec3(0, 1, 0), -0.01f},
        {"the floor under the box, the other way round", &unitBox, Transform(Vec3(1, 0.49f, 1)), &floor, atOrigin, 4,
         Vec3(0, -1, 0), -0.01f},
        {"a ball on the mesh floor", &floor, atOrigin, &ball, Transform(Vec3(2, 0.48f, 0)), 1, Vec3(0, 1, 0), -0.02f},
        {"a ball over the edge two triangles share touches once", &floor, atOrigin, &ball, Transform(Vec3(0, 0.48f, 0)),
         1, Vec3(0, 1, 0), -0.02f},
        {"a lying capsule touches at both ends", &floor, atOrigin, &pill, Transform(Vec3(0, 0.24f, 0)), 2,
         Vec3(0, 1, 0), -0.01f},
        {"a hull on a box floor", &hull, Transform(Vec3(0, 0.49f, 0)), &boxFloor, Transform(Vec3(0, -0.5f, 0)), 4,
         Vec3(0, -1, 0), -0.01f},
        {"a hull on the mesh floor", &floor, atOrigin, &hull, Transform(Vec3(1, 0.49f, 0)), 4, Vec3(0, 1, 0), -0.01f},
        {"the mesh floor under a hull, the other way round", &hull, Transform(Vec3(0, 0.49f, 2)), &floor, atOrigin, 4,
         Vec3(0, -1, 0), -0.01f},
        {"a hull on a hull touches at the four corners they share", &hull, atOrigin, &hull,
         Transform(Vec3(0, 0.99f, 0)), 4, Vec3(0, 1, 0), -0.01f},
        {"a hull on a hull shifted half off touches on their common patch", &hull, atOrigin, &hull,
         Transform(Vec3(0.5f, 0.99f, 0)), 4, Vec3(0, 1, 0), -0.01f},
        {"a hull turned on its edge over a hull holds at the edge", &hull, atOrigin, &hull,
         Transform(Vec3(0, 1.2f, 0), Quat(0.38268343f, 0, 0, 0.9238795f)), 2, Vec3(0, 1, 0), -0.00710678f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Manifold manifold;
        // A failed assertion here leaves the whole test, so the rows after it do not run. The
        // trace above tells which row it was.
        ASSERT_TRUE(GenerateContacts(*c.first, c.firstPose, *c.second, c.secondPose, 0.02f, manifold));
        EXPECT_EQ(manifold.pointCount, c.points);
        EXPECT_NEAR(manifold.normal.x, c.normal.x, 1e-4f);
        EXPECT_NEAR(manifold.normal.y, c.normal.y, 1e-4f);
        EXPECT_NEAR(manifold.normal.z, c.normal.z, 1e-4f);
        EXPECT_NEAR(DeepestOf(manifold), c.deepest, 1e-4f);
    }
}

// Most of these pairs are kept apart by distance, with gaps well above the 0.02 passed in. The
// last pair is closer than that and is turned down for its kind alone.
TEST_F(KitMeshContactTest, ShapesAwayFromTheMeshOrOtherMeshesGiveNoContacts)
{
    KitTestMeshes shapes;
    const GeometryHolder floor(shapes.floorGeometry);
    const GeometryHolder hull(shapes.cubeGeometry);
    const Transform atOrigin(Vec3(0, 0, 0));
    Manifold manifold;
    EXPECT_FALSE(GenerateContacts(floor, atOrigin, GeometryHolder(BoxGeometry(Vec3(0.5f, 0.5f, 0.5f))),
                                  Transform(Vec3(0, 2, 0)), 0.02f, manifold));
    // At height 0.4 a ball of radius 0.5 reaches 0.1 below the floor's plane, so a test against
    // the plane alone would report a contact. Only the floor's sideways extent rules it out.
    EXPECT_FALSE(GenerateContacts(floor, atOrigin, GeometryHolder(SphereGeometry(0.5f)), Transform(Vec3(7, 0.4f, 0)),
                                  0.02f, manifold))
        << "beside the floor's edge";
    // The cube's underside is at 0.6 - 0.5 = 0.1, five times the 0.02 passed in.
    EXPECT_FALSE(GenerateContacts(floor, atOrigin, hull, Transform(Vec3(0, 0.6f, 0)), 0.02f, manifold))
        << "a hull above the floor";
    EXPECT_FALSE(GenerateContacts(hull, atOrigin, hull, Transform(Vec3(1.1f, 0, 0)), 0.02f, manifold))
        << "a hull beside a hull";
    // The two floors are 0.01 apart, inside the 0.02, so distance cannot be what gives the false
    // here.
    EXPECT_FALSE(GenerateContacts(floor, atOrigin, floor, Transform(Vec3(0, 0.01f, 0)), 0.02f, manifold))
        << "two triangle meshes have no inside to keep apart";
}

// A body of one convex shape weighs as the hull's volume tells: a unit cube spreads its mass as a
// box does.
TEST_F(KitMeshContactTest, ABodyOfAHullTakesItsInertiaFromTheHull)
{
    KitTestMeshes shapes;
    RigidDynamic* body = AddDynamic(shapes.cubeGeometry, Transform(Vec3(0, 5, 0)), 6.0f);
    // For a solid box each principal moment is mass / 12 times the sum of two squared sides: 6 /
    // 12 * (1 + 1) = 1. The mass of 6 is chosen so that all three come out as 1.
    const Vec3 inertia = body->getMassSpaceInertiaTensor();
    EXPECT_NEAR(inertia.x, 1.0f, 1e-4f);
    EXPECT_NEAR(inertia.y, 1.0f, 1e-4f);
    EXPECT_NEAR(inertia.z, 1.0f, 1e-4f);
    // The body is released by hand while the meshes in shapes still exist. The fixture's list must
    // then be emptied, or it would keep a pointer to a released actor.
    body->release();
    m_Actors.clear();
}
}
}

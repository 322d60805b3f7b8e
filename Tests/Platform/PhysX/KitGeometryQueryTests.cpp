#include "Platform/PhysX/KitGeometryQuery.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace kit3d
{
namespace
{
constexpr float kQuarterTurn = std::numbers::pi_v<float> * 0.5f;
const Quat kQuarterTurnAboutZ = Quat::FromAxisAngle(Vec3(0.0f, 0.0f, 1.0f), kQuarterTurn);

struct RayCase
{
    const char* name;
    GeometryHolder geometry;
    Transform pose;
    Vec3 origin;
    Vec3 direction;
    float maxDistance;
    bool hit;
    float distance;
    Vec3 normal;
};

void ExpectNear(const Vec3& actual, const Vec3& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

TEST(KitGeometryQuery, RaysMeetBoxesSpheresAndCapsulesWhereTheAnalyticAnswerSays)
{
    const Vec3 down(0.0f, -1.0f, 0.0f);
    const RayCase cases[] = {
        {"box from above", BoxGeometry(Vec3(1, 2, 3)), Transform(Vec3(0, 0, 0)), Vec3(0.5f, 10, 0), down, 100, true, 8,
         Vec3(0, 1, 0)},
        {"box side face", BoxGeometry(Vec3(1, 2, 3)), Transform(Vec3(5, 0, 0)), Vec3(0, 0, 0), Vec3(1, 0, 0), 100, true,
         4, Vec3(-1, 0, 0)},
        {"box rotated a quarter turn", BoxGeometry(Vec3(1, 2, 3)), Transform(Vec3(0, 0, 0), kQuarterTurnAboutZ),
         Vec3(10, 0, 0), Vec3(-1, 0, 0), 100, true, 8, Vec3(1, 0, 0)},
        {"box beyond max distance", BoxGeometry(Vec3(1, 1, 1)), Transform(Vec3(0, 0, 0)), Vec3(0, 10, 0), down, 8.9f,
         false, 0, Vec3()},
        {"box passed beside", BoxGeometry(Vec3(1, 1, 1)), Transform(Vec3(0, 0, 0)), Vec3(1.01f, 10, 0), down, 100,
         false, 0, Vec3()},
        {"box behind the ray", BoxGeometry(Vec3(1, 1, 1)), Transform(Vec3(0, 0, 0)), Vec3(0, 10, 0), Vec3(0, 1, 0), 100,
         false, 0, Vec3()},
        {"box start inside", BoxGeometry(Vec3(1, 1, 1)), Transform(Vec3(0, 0, 0)), Vec3(0.5f, 0, 0), down, 100, true, 0,
         Vec3(0, 1, 0)},
        {"sphere head on", SphereGeometry(2), Transform(Vec3(0, 0, 10)), Vec3(0, 0, 0), Vec3(0, 0, 1), 100, true, 8,
         Vec3(0, 0, -1)},
        {"sphere grazing", SphereGeometry(1), Transform(Vec3(0, 0, 0)), Vec3(0.6f, 10, 0), down, 100, true, 10 - 0.8f,
         Vec3(0.6f, 0.8f, 0)},
        {"sphere missed", SphereGeometry(1), Transform(Vec3(0, 0, 0)), Vec3(1.1f, 10, 0), down, 100, false, 0, Vec3()},
        {"sphere start inside", SphereGeometry(1), Transform(Vec3(0, 0, 0)), Vec3(0, 0.5f, 0), down, 100, true, 0,
         Vec3(0, 1, 0)},
        {"capsule side", CapsuleGeometry(0.5f, 2), Transform(Vec3(0, 0, 0)), Vec3(1, 10, 0), down, 100, true, 9.5f,
         Vec3(0, 1, 0)},
        {"capsule end cap", CapsuleGeometry(0.5f, 2), Transform(Vec3(0, 0, 0)), Vec3(10, 0, 0), Vec3(-1, 0, 0), 100,
         true, 7.5f, Vec3(1, 0, 0)},
        {"capsule upright (axis along Y)", CapsuleGeometry(0.5f, 2), Transform(Vec3(0, 0, 0), kQuarterTurnAboutZ),
         Vec3(0, 10, 0), down, 100, true, 7.5f, Vec3(0, 1, 0)},
        {"capsule beside the cap", CapsuleGeometry(0.5f, 2), Transform(Vec3(0, 0, 0)), Vec3(2.4f, 10, 0.4f), down, 100,
         false, 0, Vec3()},
        {"capsule start inside", CapsuleGeometry(0.5f, 2), Transform(Vec3(0, 0, 0)), Vec3(1.9f, 0.1f, 0), down, 100,
         true, 0, Vec3(0, 1, 0)},
    };
    for (const RayCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        RaycastHit hit;
        const uint32_t count = GeometryQuery::raycast(test.origin, test.direction, test.geometry.any(), test.pose,
                                                      test.maxDistance, ePOSITION | eNORMAL | eDISTANCE, 1, &hit);
        ASSERT_EQ(count, test.hit ? 1u : 0u);
        if (!test.hit)
            continue;
        EXPECT_NEAR(hit.distance, test.distance, 1e-4f);
        ExpectNear(hit.normal, test.normal);
        ExpectNear(hit.position, test.origin + test.direction * test.distance);
        EXPECT_EQ(hit.faceIndex, 0xFFFFFFFFu);
    }
}

TEST(KitGeometryQuery, RaysThatCannotBeTracedMeetNothing)
{
    const float nan = std::nanf("");
    const float infinity = INFINITY;
    RaycastHit hit;
    const BoxGeometry box(Vec3(1, 1, 1));
    EXPECT_EQ(GeometryQuery::raycast(Vec3(nan, 0, 0), Vec3(1, 0, 0), box, Transform(), 10, ePOSITION, 1, &hit), 0u);
    EXPECT_EQ(GeometryQuery::raycast(Vec3(-5, 0, 0), Vec3(infinity, 0, 0), box, Transform(), 10, ePOSITION, 1, &hit),
              0u);
    EXPECT_EQ(GeometryQuery::raycast(Vec3(-5, 0, 0), Vec3(1, 0, 0), box, Transform(), nan, ePOSITION, 1, &hit), 0u);
}

struct OverlapCase
{
    const char* name;
    GeometryHolder first;
    Transform firstPose;
    GeometryHolder second;
    Transform secondPose;
    bool overlapping;
};

TEST(KitGeometryQuery, OverlapsSeparateOnTheAxisOrDistanceThatDecides)
{
    const Quat eighthTurnAboutZ = Quat::FromAxisAngle(Vec3(0, 0, 1), kQuarterTurn * 0.5f);
    const Quat eighthTurnAboutY = Quat::FromAxisAngle(Vec3(0, 1, 0), kQuarterTurn * 0.5f);
    const BoxGeometry unitBox(Vec3(1, 1, 1));
    const OverlapCase cases[] = {
        {"boxes sharing a face", unitBox, Transform(Vec3(0, 0, 0)), unitBox, Transform(Vec3(2, 0, 0)), true},
        {"boxes apart", unitBox, Transform(Vec3(0, 0, 0)), unitBox, Transform(Vec3(2.01f, 0, 0)), false},
        // The turned box's corner reaches 1.414 along X: inside at 2.4, outside at 2.42.
        {"box corner into a face", unitBox, Transform(Vec3(0, 0, 0)), unitBox,
         Transform(Vec3(2.4f, 0, 0), eighthTurnAboutZ), true},
        {"box corner short of a face", unitBox, Transform(Vec3(0, 0, 0)), unitBox,
         Transform(Vec3(2.42f, 0, 0), eighthTurnAboutZ), false},
        // Two edges crossed: the face axes all overlap, only the edge-pair axis separates them.
        {"crossed edges apart", unitBox, Transform(Vec3(0, 0, 0), eighthTurnAboutZ), unitBox,
         Transform(Vec3(2.85f, 0, 0), eighthTurnAboutY), false},
        {"crossed edges touching", unitBox, Transform(Vec3(0, 0, 0), eighthTurnAboutZ), unitBox,
         Transform(Vec3(2.8f, 0, 0), eighthTurnAboutY), true},
        {"sphere near a box corner", SphereGeometry(1), Transform(Vec3(1.7f, 1.7f, 0)), unitBox,
         Transform(Vec3(0, 0, 0)), true},
        {"sphere off a box corner", SphereGeometry(1), Transform(Vec3(1.75f, 1.75f, 0)), unitBox,
         Transform(Vec3(0, 0, 0)), false},
        {"spheres touching", SphereGeometry(1), Transform(Vec3(0, 0, 0)), SphereGeometry(0.5f),
         Transform(Vec3(1.5f, 0, 0)), true},
        {"spheres apart", SphereGeometry(1), Transform(Vec3(0, 0, 0)), SphereGeometry(0.5f),
         Transform(Vec3(1.51f, 0, 0)), false},
        {"capsule lying on a box", CapsuleGeometry(0.5f, 2), Transform(Vec3(0, 1.49f, 0)), unitBox,
         Transform(Vec3(0, 0, 0)), true},
        {"capsule above a box", CapsuleGeometry(0.5f, 2), Transform(Vec3(0, 1.51f, 0)), unitBox,
         Transform(Vec3(0, 0, 0)), false},
        {"capsule end near a box", CapsuleGeometry(0.5f, 2), Transform(Vec3(3.45f, 0, 0)), unitBox,
         Transform(Vec3(0, 0, 0)), true},
        {"crossed capsules", CapsuleGeometry(0.5f, 2), Transform(Vec3(0, 0, 0)), CapsuleGeometry(0.5f, 2),
         Transform(Vec3(0, 0.99f, 0), Quat::FromAxisAngle(Vec3(0, 1, 0), kQuarterTurn)), true},
        {"crossed capsules apart", CapsuleGeometry(0.5f, 2), Transform(Vec3(0, 0, 0)), CapsuleGeometry(0.5f, 2),
         Transform(Vec3(0, 1.01f, 0), Quat::FromAxisAngle(Vec3(0, 1, 0), kQuarterTurn)), false},
        {"sphere beside a capsule's middle", SphereGeometry(0.5f), Transform(Vec3(1, 0.99f, 0)),
         CapsuleGeometry(0.5f, 2), Transform(Vec3(0, 0, 0)), true},
    };
    for (const OverlapCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        EXPECT_EQ(GeometryQuery::overlap(test.first.any(), test.firstPose, test.second.any(), test.secondPose),
                  test.overlapping);
        EXPECT_EQ(GeometryQuery::overlap(test.second.any(), test.secondPose, test.first.any(), test.firstPose),
                  test.overlapping);
    }
}

TEST(KitGeometryQuery, WorldBoundsFollowTheRotatedShape)
{
    const Bounds3 box =
        GeometryQuery::getWorldBounds(BoxGeometry(Vec3(1, 2, 3)), Transform(Vec3(1, 1, 1), kQuarterTurnAboutZ), 1.0f);
    ExpectNear(box.minimum, Vec3(-1, 0, -2));
    ExpectNear(box.maximum, Vec3(3, 2, 4));
    const Bounds3 capsule =
        GeometryQuery::getWorldBounds(CapsuleGeometry(0.5f, 2), Transform(Vec3(0, 0, 0), kQuarterTurnAboutZ), 1.0f);
    ExpectNear(capsule.getExtents(), Vec3(0.5f, 2.5f, 0.5f));
}
}
}

namespace kit3d
{
namespace
{
TEST(KitGeometryQuery, ASweptSphereTouchesAtItsRadiusOnFacesEdgesAndRoundShapes)
{
    const Vec3 down(0.0f, -1.0f, 0.0f);
    const float diagonal = std::sqrt(0.5f);
    const struct
    {
        const char* name;
        GeometryHolder geometry;
        Vec3 origin;
        Vec3 direction;
        float radius;
        bool hit;
        float distance;
        Vec3 normal;
    } cases[] = {
        {"onto a box face", BoxGeometry(Vec3(2, 1, 2)), Vec3(0.5f, 10, 0), down, 0.5f, true, 8.5f, Vec3(0, 1, 0)},
        {"onto a box edge, off its top face", BoxGeometry(Vec3(1, 1, 1)), Vec3(1.3f, 10, 0), down, 0.5f, true,
         10.0f - 1.0f - std::sqrt(0.25f - 0.09f), Vec3(0.6f, 0.8f, 0)},
        {"past a box corner by more than the radius", BoxGeometry(Vec3(1, 1, 1)), Vec3(1.6f, 10, 1.6f), down, 0.5f,
         false, 0, Vec3()},
        {"onto a sphere", SphereGeometry(1.0f), Vec3(0, 10, 0), down, 0.5f, true, 8.5f, Vec3(0, 1, 0)},
        {"onto a lying capsule", CapsuleGeometry(0.5f, 2.0f), Vec3(1.5f, 10, 0), down, 0.25f, true, 9.25f,
         Vec3(0, 1, 0)},
        {"starting within its radius of a box", BoxGeometry(Vec3(1, 1, 1)), Vec3(0, 1.2f, 0), down, 0.5f, true, 0,
         Vec3(0, 1, 0)},
        {"a sideways miss", BoxGeometry(Vec3(1, 1, 1)), Vec3(-5, 10, 0), Vec3(diagonal, -diagonal, 0), 0.1f, false, 0,
         Vec3()},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        RaycastHit hit;
        const bool found =
            GeometryQuery::sweepSphere(c.origin, c.direction, c.radius, c.geometry.any(), Transform(Vec3()), 20, hit);
        ASSERT_EQ(found, c.hit);
        if (!found)
            continue;
        EXPECT_NEAR(hit.distance, c.distance, 1e-4f);
        ExpectNear(hit.position, c.origin + c.direction * c.distance);
        if (c.distance > 0.0f)
            ExpectNear(hit.normal, c.normal);
    }
}
}
}

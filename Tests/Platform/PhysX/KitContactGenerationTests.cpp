#include "Platform/PhysX/KitContactGeneration.h"

#include <gtest/gtest.h>

#include <numbers>

namespace kit3d
{
namespace
{
struct ContactCase
{
    const char* name;
    GeometryHolder first;
    Transform firstPose;
    GeometryHolder second;
    Transform secondPose;
    uint32_t points;
    Vec3 normal;
    float deepest;
};

float Deepest(const Manifold& manifold)
{
    float deepest = kMaxFloat;
    for (uint32_t index = 0; index < manifold.pointCount; ++index)
        deepest = std::min(deepest, manifold.points[index].separation);
    return deepest;
}
}

TEST(KitContactGeneration, ManifoldsPointFromTheFirstShapeAndMeasureTheOverlap)
{
    const Quat eighthTurnAboutX = Quat::FromAxisAngle(Vec3(1, 0, 0), std::numbers::pi_v<float> * 0.25f);
    const BoxGeometry unitBox(Vec3(0.5f, 0.5f, 0.5f));
    const BoxGeometry floor(Vec3(5, 0.5f, 5));
    const ContactCase cases[] = {
        {"box resting on a floor", floor, Transform(Vec3(0, -0.5f, 0)), unitBox, Transform(Vec3(0, 0.49f, 0)), 4,
         Vec3(0, 1, 0), -0.01f},
        {"floor under the box, the other way round", unitBox, Transform(Vec3(0, 0.49f, 0)), floor,
         Transform(Vec3(0, -0.5f, 0)), 4, Vec3(0, -1, 0), -0.01f},
        {"box on its edge", floor, Transform(Vec3(0, -0.5f, 0)), unitBox, Transform(Vec3(0, 0.7f, 0), eighthTurnAboutX),
         2, Vec3(0, 1, 0), -0.0071068f},
        {"box just above within the margin", floor, Transform(Vec3(0, -0.5f, 0)), unitBox, Transform(Vec3(0, 0.52f, 0)),
         4, Vec3(0, 1, 0), 0.02f},
        {"sphere on a floor", floor, Transform(Vec3(0, -0.5f, 0)), SphereGeometry(0.5f), Transform(Vec3(2, 0.45f, 1)),
         1, Vec3(0, 1, 0), -0.05f},
        {"sphere sunk into a box", unitBox, Transform(Vec3(0, 0, 0)), SphereGeometry(0.25f),
         Transform(Vec3(0, 0.4f, 0)), 1, Vec3(0, 1, 0), -0.35f},
        {"spheres", SphereGeometry(1), Transform(Vec3(0, 0, 0)), SphereGeometry(1), Transform(Vec3(1.5f, 0, 0)), 1,
         Vec3(1, 0, 0), -0.5f},
        {"capsule lying on a floor", floor, Transform(Vec3(0, -0.5f, 0)), CapsuleGeometry(0.5f, 1),
         Transform(Vec3(0, 0.48f, 0)), 2, Vec3(0, 1, 0), -0.02f},
        {"parallel capsules", CapsuleGeometry(0.5f, 1), Transform(Vec3(0, 0, 0)), CapsuleGeometry(0.5f, 1),
         Transform(Vec3(0, 0.9f, 0)), 2, Vec3(0, 1, 0), -0.1f},
    };
    for (const ContactCase& test : cases)
    {
        SCOPED_TRACE(test.name);
        Manifold manifold;
        ASSERT_TRUE(GenerateContacts(test.first, test.firstPose, test.second, test.secondPose, 0.05f, manifold));
        EXPECT_EQ(manifold.pointCount, test.points);
        EXPECT_NEAR(manifold.normal.x, test.normal.x, 1e-4f);
        EXPECT_NEAR(manifold.normal.y, test.normal.y, 1e-4f);
        EXPECT_NEAR(manifold.normal.z, test.normal.z, 1e-4f);
        EXPECT_NEAR(Deepest(manifold), test.deepest, 1e-4f);
    }
}

TEST(KitContactGeneration, ShapesFartherApartThanTheMarginMakeNoContacts)
{
    Manifold manifold;
    EXPECT_FALSE(GenerateContacts(BoxGeometry(Vec3(1, 1, 1)), Transform(Vec3(0, 0, 0)), SphereGeometry(1),
                                  Transform(Vec3(0, 2.1f, 0)), 0.05f, manifold));
    EXPECT_FALSE(GenerateContacts(BoxGeometry(Vec3(1, 1, 1)), Transform(Vec3(0, 0, 0)), BoxGeometry(Vec3(1, 1, 1)),
                                  Transform(Vec3(2.06f, 0, 0)), 0.05f, manifold));
    EXPECT_EQ(manifold.pointCount, 0u);
}
}

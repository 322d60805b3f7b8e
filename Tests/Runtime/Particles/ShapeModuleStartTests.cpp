// Where the shape module places particles and which way it sends them: every shape with and without
// a random direction stays inside its own bounds with the draws it is known to take, and the
// special directions, the speed carried over and the rotation axis fallbacks hold.

#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleSystemModules.h"
#include "Runtime/Particles/ParticleSystemState.h"

#include <gtest/gtest.h>

#include <cmath>

namespace shape_module_start_tests
{
constexpr size_t kParticles = 200;

Matrix4x4f Identity()
{
    Matrix4x4f m;
    m.SetIdentity();
    return m;
}

// Particles at the origin heading +z at speed 2, as the initial module leaves them.
void StartAtOrigin(ParticleBuffer& particles, size_t count, float speed = 2.0f)
{
    particles.Resize(count);
    for (size_t i = 0; i < count; ++i)
    {
        particles.position[i] = Vector3f(0, 0, 0);
        particles.velocity[i] = Vector3f(0, 0, speed);
    }
}

// The settings are deliberately unequal, radius 2, length 3 and box 1 by 2 by 4, so that a swapped
// pair shows up in the bounds. The seed is fixed at 321 to make the draws repeat from run to run.
ShapeModule ShapeOf(int32_t type, bool randomDirection)
{
    ShapeModule shape;
    shape.type = type;
    shape.radius = 2.0f;
    shape.angle = 30.0f;
    shape.length = 3.0f;
    shape.boxX = 1.0f, shape.boxY = 2.0f, shape.boxZ = 4.0f;
    shape.arc = 270.0f;
    shape.randomDirection = randomDirection;
    ParticleSystemReadOnlyState readOnly;
    readOnly.randomSeed = 321;
    shape.ResetSeed(readOnly);
    return shape;
}

bool Inside(const Vector3f& p, const Vector3f& low, const Vector3f& high)
{
    // Rounding may carry a particle on the very surface slightly past it, so each side gives way
    // by 1e-4.
    const float slack = 1e-4f;
    return p.x >= low.x - slack && p.y >= low.y - slack && p.z >= low.z - slack && p.x <= high.x + slack &&
           p.y <= high.y + slack && p.z <= high.z + slack;
}

TEST(ShapeModuleStart, EveryShapeStaysInItsBoundsAndTakesItsKnownNumberOfDraws)
{
    // Draws are per particle. A random direction costs two more in each row except the mesh types,
    // which take none here either way.
    const struct
    {
        int32_t type;
        int draws;
        int randomDirectionDraws;
    } shapes[] = {
        {ShapeModule::kSphere, 3, 5},
        {ShapeModule::kSphereShell, 2, 4},
        {ShapeModule::kHemisphere, 3, 5},
        {ShapeModule::kHemisphereShell, 2, 4},
        {ShapeModule::kCone, 2, 4},
        {ShapeModule::kBox, 3, 5},
        {ShapeModule::kConeShell, 1, 3},
        {ShapeModule::kConeVolume, 3, 5},
        {ShapeModule::kConeVolumeShell, 2, 4},
        {ShapeModule::kCircle, 2, 4},
        {ShapeModule::kCircleEdge, 1, 3},
        {ShapeModule::kSingleSidedEdge, 1, 3},
        {ShapeModule::kMesh, 0, 0},
        {ShapeModule::kMeshRenderer, 0, 0},
        {ShapeModule::kSkinnedMeshRenderer, 0, 0},
    };
    const ParticleSystemRuntimeState state;
    for (const auto& row : shapes)
        for (const bool randomDirection : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "type " << row.type << (randomDirection ? " random" : ""));
            ShapeModule shape = ShapeOf(row.type, randomDirection);
            // A copy of the generator taken before Start. It is advanced by the expected count,
            // and if the next value of both agrees, Start drew that many: a sphere without random
            // direction takes 200 x 3 = 600.
            ParticleRandom expected = shape.GetRandom();
            ParticleBuffer particles;
            StartAtOrigin(particles, kParticles);
            shape.Start(state, particles, Identity(), 0, true);

            // For the mesh types the product is 0 and the loop does not run, so the comparison
            // below shows that Start left the generator untouched.
            for (size_t draw = 0; draw < kParticles * (randomDirection ? row.randomDirectionDraws : row.draws); ++draw)
                expected.Next();
            EXPECT_EQ(shape.GetRandom().Next(), expected.Next());

            // With no travel the bounds are the shape's own box.
            Vector3f low, high;
            shape.GetBounds(low, high, state.shapeScale, 0.0f, 0.0f);
            for (size_t i = 0; i < kParticles; ++i)
            {
                ASSERT_TRUE(Inside(particles.position[i], low, high))
                    << i << " at " << particles.position[i].x << " " << particles.position[i].y << " "
                    << particles.position[i].z << " within " << high.x << " " << high.y << " " << high.z;
                // The particles came in at speed 2 along +z. Start may turn the velocity but has
                // to keep its length.
                const float speed = Magnitude(particles.velocity[i]);
                ASSERT_NEAR(speed, 2.0f, 1e-4f) << "the speed carries over";
                // After travelling one second the particle is inside the bounds of that travel.
                Vector3f farLow, farHigh;
                // Both travel arguments are 2 because speed 2 for one second covers 2 units, which
                // is also what adding the velocity once to the position does.
                shape.GetBounds(farLow, farHigh, state.shapeScale, 2.0f, 2.0f);
                ASSERT_TRUE(Inside(particles.position[i] + particles.velocity[i], farLow, farHigh)) << i;
            }
        }
}

// At angle 0 a cone has no opening to spread into, so even its random direction must come out as
// +z. The box and the edge keep their direction at an angle of 25.
TEST(ShapeModuleStart, FixedDirectionsOfTheBoxTheEdgeAndANarrowCone)
{
    const struct
    {
        const char* label;
        int32_t type;
        float angle;
        bool randomDirection;
        Vector3f direction;
    } cases[] = {
        {"box", ShapeModule::kBox, 25.0f, false, {0, 0, 1}},
        {"edge", ShapeModule::kSingleSidedEdge, 25.0f, false, {0, 1, 0}},
        {"cone of angle 0", ShapeModule::kCone, 0.0f, false, {0, 0, 1}},
        {"cone of angle 0, random", ShapeModule::kCone, 0.0f, true, {0, 0, 1}},
        {"cone shell of angle 0, random", ShapeModule::kConeShell, 0.0f, true, {0, 0, 1}},
    };
    const ParticleSystemRuntimeState state;
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.label);
        ShapeModule shape = ShapeOf(row.type, row.randomDirection);
        shape.angle = row.angle;
        ParticleBuffer particles;
        // At speed 1 the velocity equals the direction, so its components can be compared with the
        // table directly.
        StartAtOrigin(particles, 20, 1.0f);
        shape.Start(state, particles, Identity(), 0, true);
        for (size_t i = 0; i < 20; ++i)
        {
            EXPECT_NEAR(particles.velocity[i].x, row.direction.x, 1e-6f);
            EXPECT_NEAR(particles.velocity[i].y, row.direction.y, 1e-6f);
            EXPECT_NEAR(particles.velocity[i].z, row.direction.z, 1e-6f);
        }
    }
}

// With speed 0 there is no direction to normalise, and a division by that length would give NaN,
// which fails the exact comparison with zero. With arc 0 the angle is 0 for each draw, so y is
// exactly 0 and x is the distance from the centre.
TEST(ShapeModuleStart, AStillParticleStaysStillAndAClosedArcLiesOnThePositiveXAxis)
{
    const ParticleSystemRuntimeState state;
    ShapeModule shape = ShapeOf(ShapeModule::kCircle, true);
    shape.arc = 0.0f;
    ParticleBuffer particles;
    StartAtOrigin(particles, 50, 0.0f);
    shape.Start(state, particles, Identity(), 0, true);
    for (size_t i = 0; i < 50; ++i)
    {
        EXPECT_EQ(particles.velocity[i], Vector3f(0, 0, 0));
        EXPECT_EQ(particles.position[i].y, 0.0f);
        // The circle keeps its particles a tiny distance of 0.00001 off the centre, and the factor
        // 0.999 leaves room for float rounding. The upper limit is the radius 2.
        EXPECT_GE(particles.position[i].x, 0.00001f * 0.999f);
        EXPECT_LE(particles.position[i].x, 2.0f);
    }
}

// The unscaled edge runs along x from -2 to 2 and sends particles along +y. Scaled by 2 and
// turned, it runs along y from -4 to 4 and sends them along -x.
TEST(ShapeModuleStart, TheEmissionMatrixAndShapeScalePlaceAndTurnTheParticles)
{
    ParticleSystemRuntimeState state;
    state.shapeScale = Vector3f(2, 2, 2);
    ShapeModule shape = ShapeOf(ShapeModule::kSingleSidedEdge, false);
    Matrix4x4f emission;
    // A quarter turn about z with the origin at (5, 0, 0): +x goes to +y, +y to -x.
    emission.SetPositionAndAxes(Vector3f(5, 0, 0), Vector3f(0, 1, 0), Vector3f(-1, 0, 0), Vector3f(0, 0, 1));
    ParticleBuffer particles;
    StartAtOrigin(particles, 10, 3.0f);
    // The particles already stand at the emission origin when Start runs. It adds only the turned
    // offset, so x stays 5; adding the matrix position again would give 10.
    for (size_t i = 0; i < 10; ++i)
        particles.position[i] = Vector3f(5, 0, 0);
    shape.Start(state, particles, emission, 0, true);
    for (size_t i = 0; i < 10; ++i)
    {
        EXPECT_NEAR(particles.position[i].x, 5.0f, 1e-5f);
        EXPECT_LE(std::fabs(particles.position[i].y), 4.0f + 1e-5f) << "radius 2 doubled by the shape scale";
        // The speed is still 3: the shape scale stretches the places, not the velocity.
        EXPECT_NEAR(particles.velocity[i].x, -3.0f, 1e-5f);
        EXPECT_NEAR(particles.velocity[i].y, 0.0f, 1e-5f);
    }
}

TEST(ShapeModuleStart, TheRotationAxisFallsBackToTheOffsetAndThenToUp)
{
    const ParticleSystemRuntimeState state;
    ShapeModule shape = ShapeOf(ShapeModule::kBox, false);
    // The direction is +z too, so the cross product of direction and offset is zero and up is what
    // remains.
    shape.boxX = shape.boxY = 0.0f; // every offset on the z axis
    ParticleBuffer particles;
    StartAtOrigin(particles, 5);
    // The axes are optional data and have to be enabled before Start for it to fill them.
    particles.EnableAxisOfRotation();
    shape.Start(state, particles, Identity(), 0, true);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(particles.axisOfRotation[i], Vector3f(0, 1, 0));

    shape.boxX = 4.0f;
    shape.boxY = 0.0f;
    // The buffer grows from 5 to 40 without enabling the axes again, so Resize has to carry the
    // axis array along with the others.
    StartAtOrigin(particles, 40);
    shape.Start(state, particles, Identity(), 0, true);
    for (size_t i = 0; i < 40; ++i)
    {
        const float x = particles.position[i].x;
        // The cross product of +z and an offset (x, 0, z) is (0, x, 0), so an x of 1.5 gives an
        // axis of +y and -1.5 gives -y. Within 0.1 of the z axis the expected value is up.
        const Vector3f expected = std::fabs(x) > 0.1f ? Vector3f(0, x > 0 ? 1.0f : -1.0f, 0) : Vector3f(0, 1, 0);
        EXPECT_NEAR(particles.axisOfRotation[i].y, expected.y, 1e-5f) << x;
    }
}

TEST(ShapeModuleStart, TheBoundsOfAConeGrowAlongItsOpeningWithTheTravel)
{
    ShapeModule shape = ShapeOf(ShapeModule::kCone, false);
    shape.angle = 90.0f;
    Vector3f low, high;
    // The z range is the whole travel, 0 to 10, even at 90 degrees, where the particles spread
    // sideways. The box holds the particles without being the tightest one.
    shape.GetBounds(low, high, Vector3f(1, 1, 1), 0.0f, 10.0f);
    EXPECT_NEAR(high.x, 12.0f, 1e-4f) << "radius 2 plus sin 90 x 10";
    EXPECT_NEAR(low.x, -12.0f, 1e-4f);
    EXPECT_NEAR(high.z, 10.0f, 1e-4f);
    EXPECT_NEAR(low.z, 0.0f, 1e-4f);
}
}

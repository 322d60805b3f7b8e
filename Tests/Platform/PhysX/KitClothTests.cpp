#include "Platform/PhysX/KitCloth.h"
#include "Tests/Platform/PhysX/KitTestFixture.h"

#include <cmath>

namespace kit3d::test
{
namespace
{
// A square grid of side particles, spacing apart, in the XZ plane at height y; the particles of the
// first row (z = 0) are fixed when asked.
struct ClothGrid
{
    ClothGrid(uint32_t sideCount, float spacing, float y, bool fixFirstRow) : side(sideCount)
    {
        for (uint32_t row = 0; row < side; ++row)
        {
            for (uint32_t column = 0; column < side; ++column)
                particles.push_back(
                    ClothParticle(Vec3(column * spacing, y, row * spacing), fixFirstRow && row == 0 ? 0.0f : 1.0f));
        }
        for (uint32_t row = 0; row + 1 < side; ++row)
        {
            for (uint32_t column = 0; column + 1 < side; ++column)
            {
                const uint16_t corner = static_cast<uint16_t>(row * side + column);
                const uint16_t right = corner + 1, below = static_cast<uint16_t>(corner + side), diagonal = below + 1;
                triangles.insert(triangles.end(), {corner, below, right, right, below, diagonal});
            }
        }
    }
    ClothMeshDesc Description() const
    {
        ClothMeshDesc description;
        description.points = {&particles[0].pos, sizeof(ClothParticle), static_cast<uint32_t>(particles.size())};
        description.invMasses = {&particles[0].invWeight, sizeof(ClothParticle),
                                 static_cast<uint32_t>(particles.size())};
        description.triangles = {triangles.data(), 3 * sizeof(uint16_t), static_cast<uint32_t>(triangles.size() / 3)};
        return description;
    }
    uint32_t side;
    std::vector<ClothParticle> particles;
    std::vector<uint16_t> triangles;
};

class KitClothTest : public KitTest
{
protected:
    void TearDown() override
    {
        for (Cloth* cloth : m_Cloths)
            cloth->release();
        for (ClothFabric* fabric : m_Fabrics)
            fabric->release();
        KitTest::TearDown();
    }
    Cloth* AddCloth(const ClothGrid& grid, const Transform& pose = Transform(Vec3()))
    {
        ClothFabric* fabric = clothFabricCreate(*m_Physics, grid.Description(), Vec3(0, -1, 0));
        EXPECT_NE(fabric, nullptr);
        m_Fabrics.push_back(fabric);
        Cloth* cloth = m_Physics->createCloth(pose, *fabric, grid.particles.data(), 0);
        EXPECT_NE(cloth, nullptr);
        m_Scene->addActor(*cloth);
        m_Cloths.push_back(cloth);
        return cloth;
    }
    void Step(int count, float elapsed = 1.0f / 60.0f)
    {
        for (int index = 0; index < count; ++index)
        {
            ASSERT_TRUE(m_Scene->simulate(elapsed));
            ASSERT_TRUE(m_Scene->fetchResults(true));
        }
    }
    static std::vector<ClothParticle> Particles(Cloth& cloth)
    {
        ClothParticleData* data = cloth.lockParticleData();
        std::vector<ClothParticle> copy(data->particles, data->particles + cloth.getNbParticles());
        data->unlock();
        return copy;
    }

    std::vector<Cloth*> m_Cloths;
    std::vector<ClothFabric*> m_Fabrics;
};
}

// A grid held by its first row swings down under gravity and comes to rest hanging: the held row
// has not moved, the far row hangs below it at about the cloth's length, and the cloth sleeps.
TEST_F(KitClothTest, AHangingGridSettlesWithItsFixedParticlesUnmoved)
{
    const ClothGrid grid(10, 0.1f, 0.0f, true);
    Cloth* cloth = AddCloth(grid);
    cloth->setDampingCoefficient(Vec3(0.1f, 0.1f, 0.1f));
    cloth->setSolverFrequency(240.0f);
    cloth->setSleepLinearVelocity(0.01f);
    EXPECT_EQ(m_Scene->getNbActors(eSELECT_CLOTH), 1u);
    EXPECT_EQ(m_Scene->getNbActors(eSELECT_RIGID_STATIC | eSELECT_RIGID_DYNAMIC), 0u);
    Step(1);
    const std::vector<ClothParticle> early = Particles(*cloth);
    EXPECT_LT(early[99].pos.y, 0.0f) << "the free particles start to fall";
    Step(600);
    const std::vector<ClothParticle> settled = Particles(*cloth);
    for (uint32_t column = 0; column < 10; ++column)
        EXPECT_EQ(settled[column].pos, grid.particles[column].pos) << "held particle " << column;
    for (uint32_t column = 0; column < 10; ++column)
    {
        const Vec3 far = settled[90 + column].pos;
        EXPECT_NEAR(far.y, -0.9f, 0.1f) << "column " << column;
        EXPECT_NEAR(far.z, 0.0f, 0.1f);
    }
    EXPECT_TRUE(cloth->isSleeping());
    const Bounds3 bounds = cloth->getWorldBounds(1.0f);
    EXPECT_NEAR(bounds.maximum.y, 0.0f, 1e-4f);
    EXPECT_NEAR(bounds.minimum.y, -0.9f, 0.1f);
    EXPECT_EQ(m_Errors.take().size(), 0u);
}

// Particles that fall onto a collision sphere, or onto the capsule between two spheres, stay
// outside them; motion spheres keep particles inside.
TEST_F(KitClothTest, CollisionShapesKeepParticlesOutAndMotionSpheresKeepThemIn)
{
    const ClothGrid grid(10, 0.1f, 0.6f, false);
    const Vec3 centre(0.45f, 0.0f, 0.45f);
    const float radius = 0.5f;
    for (const bool capsule : {false, true})
    {
        SCOPED_TRACE(capsule ? "capsule" : "sphere");
        Cloth* cloth = AddCloth(grid);
        cloth->setSolverFrequency(120.0f);
        if (capsule)
        {
            const ClothCollisionSphere ends[2] = {{Vec3(-1.0f, 0.0f, 0.45f), radius},
                                                  {Vec3(2.0f, 0.0f, 0.45f), radius}};
            cloth->setCollisionSpheres(ends, 2);
            cloth->addCollisionCapsule(0, 1);
            EXPECT_EQ(cloth->getNbCollisionCapsules(), 1u);
        }
        else
        {
            const ClothCollisionSphere sphere{centre, radius};
            cloth->setCollisionSpheres(&sphere, 1);
        }
        Step(60);
        for (const ClothParticle& particle : Particles(*cloth))
        {
            const Vec3 nearest = capsule ? Vec3(particle.pos.x, 0.0f, 0.45f) : centre;
            EXPECT_GE((particle.pos - nearest).magnitude(), radius - 1e-3f);
        }
        EXPECT_LT(Particles(*cloth)[45].pos.y, 0.6f) << "the cloth fell onto the shape";
        m_Scene->removeActor(*cloth);
    }

    Cloth* bound = AddCloth(grid);
    std::vector<ClothParticleMotionConstraint> spheres(100);
    for (size_t index = 0; index < spheres.size(); ++index)
        spheres[index] = {grid.particles[index].pos, 0.05f};
    spheres[0].radius = 0.0f;
    bound->setMotionConstraints(spheres.data());
    Step(30);
    const std::vector<ClothParticle> held = Particles(*bound);
    for (size_t index = 0; index < held.size(); ++index)
        EXPECT_LE((held[index].pos - spheres[index].pos).magnitude(), 0.05f + 1e-5f) << index;
    EXPECT_EQ(held[0].pos, spheres[0].pos) << "radius 0 holds the particle at the centre";
    bound->setMotionConstraints(nullptr);
    EXPECT_EQ(bound->getNbMotionConstraints(), 0u);
}

// While its particles are locked a cloth does not step (and says so); a second lock is refused.
TEST_F(KitClothTest, LockedParticlesAreNotSteppedAndCannotBeLockedTwice)
{
    Cloth* cloth = AddCloth(ClothGrid(3, 0.1f, 0.0f, false));
    ClothParticleData* data = cloth->lockParticleData();
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(cloth->lockParticleData(), nullptr);
    const float before = data->particles[4].pos.y;
    Step(1);
    EXPECT_EQ(data->particles[4].pos.y, before);
    EXPECT_EQ(m_Errors.count(eINVALID_OPERATION), 2);
    data->unlock();
    Step(1);
    EXPECT_LT(Particles(*cloth)[4].pos.y, before);
}

// The fabric's phases by the gravity direction, one bending constraint across each inner edge, and
// tethers measured along the edges to the nearest fixed particle; bad descriptions make none.
TEST_F(KitClothTest, TheFabricSortsEdgesIntoPhasesAndTethersFreeParticlesToFixedOnes)
{
    ClothGrid grid(3, 1.0f, 0.0f, true);
    ClothFabric* fabric = clothFabricCreate(*m_Physics, grid.Description(), Vec3(0, 0, 2));
    ASSERT_NE(fabric, nullptr);
    ASSERT_EQ(fabric->getNbPhases(), 3u);
    EXPECT_EQ(fabric->getPhase(0).type, ClothFabricPhaseType::eVERTICAL);
    EXPECT_EQ(fabric->getPhase(0).constraints.size(), 6u + 4u) << "the edges along z and the diagonals";
    EXPECT_EQ(fabric->getPhase(1).constraints.size(), 6u) << "the edges along x";
    EXPECT_EQ(fabric->getPhase(2).constraints.size(), 8u) << "one across every inner edge";
    EXPECT_EQ(fabric->getTetherAnchors()[8], 2u);
    EXPECT_FLOAT_EQ(fabric->getTetherLengths()[8], 2.0f);
    EXPECT_EQ(fabric->getTetherAnchors()[0], 0u) << "a fixed particle has none";
    fabric->release();

    ClothFabric* straight = clothFabricCreate(*m_Physics, grid.Description(), Vec3(0, 0, 2), false);
    EXPECT_FLOAT_EQ(straight->getTetherLengths()[7], 2.0f);
    straight->release();

    grid.triangles[4] = 200;
    EXPECT_EQ(clothFabricCreate(*m_Physics, grid.Description(), Vec3(0, -1, 0)), nullptr);
    EXPECT_EQ(m_Errors.count(eINVALID_PARAMETER), 1);
}
}

#include "Tests/Platform/PhysX/KitTestFixture.h"

#include "Platform/PhysX/KitRigidBodyExt.h"

namespace kit3d::test
{
void InlineDispatcher::submitTask(BaseTask& task)
{
    task.run();
    task.release();
}

void KitTest::SetUp()
{
    m_Foundation = createFoundation(kKitVersionCode, m_Allocator, m_Errors);
    ASSERT_NE(m_Foundation, nullptr);
    m_Physics = createBasePhysics(kKitVersionCode, *m_Foundation, TolerancesScale());
    ASSERT_NE(m_Physics, nullptr);
    m_Material = m_Physics->createMaterial(0.6f, 0.6f, 0.0f);
    CreateScene(m_InlineDispatcher);
}

void KitTest::CreateScene(CpuDispatcher& dispatcher, SimulationFilterShader shader)
{
    if (m_Scene != nullptr)
        m_Scene->release();
    SceneDesc description;
    description.gravity = Vec3(0.0f, -9.81f, 0.0f);
    description.filterShader = shader;
    description.cpuDispatcher = &dispatcher;
    description.bounceThresholdVelocity = 2.0f;
    m_Scene = m_Physics->createScene(description);
    ASSERT_NE(m_Scene, nullptr);
}

void KitTest::TearDown()
{
    for (RigidActor* actor : m_Actors)
        actor->release();
    m_Actors.clear();
    if (m_Physics != nullptr)
        m_Physics->release();
    if (m_Foundation != nullptr)
    {
        m_Foundation->release();
        EXPECT_EQ(m_Allocator.liveBlocks(), 0) << "kit blocks left behind";
    }
    GetKitTestSwitches() = KitTestSwitches();
}

RigidStatic* KitTest::AddStatic(const Geometry& geometry, const Transform& pose, uint8_t flags)
{
    RigidStatic* actor = m_Physics->createRigidStatic(pose);
    EXPECT_NE(actor, nullptr);
    EXPECT_NE(actor->createShape(geometry, &m_Material, 1, flags), nullptr);
    m_Scene->addActor(*actor);
    m_Actors.push_back(actor);
    return actor;
}

RigidDynamic* KitTest::AddDynamic(const Geometry& geometry, const Transform& pose, float mass)
{
    RigidDynamic* actor = m_Physics->createRigidDynamic(pose);
    EXPECT_NE(actor, nullptr);
    EXPECT_NE(actor->createShape(geometry, &m_Material, 1, eSIMULATION_SHAPE | eSCENE_QUERY_SHAPE), nullptr);
    RigidBodyExt::setMassAndUpdateInertia(*actor, mass);
    m_Scene->addActor(*actor);
    m_Actors.push_back(actor);
    return actor;
}

Shape* KitTest::FirstShape(RigidActor& actor)
{
    Shape* shape = nullptr;
    actor.getShapes(&shape, 1);
    return shape;
}
}

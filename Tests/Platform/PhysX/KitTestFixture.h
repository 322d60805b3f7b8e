#pragma once

#include "Platform/PhysX/KitActor.h"
#include "Platform/PhysX/KitFoundation.h"
#include "Platform/PhysX/KitMaterial.h"
#include "Platform/PhysX/KitPhysics.h"
#include "Platform/PhysX/KitScene.h"
#include "Platform/PhysX/KitShape.h"
#include "Tests/Platform/PhysX/KitTestDoubles.h"

#include <gtest/gtest.h>

#include <vector>

namespace kit3d::test
{
// Runs each task at once on the submitting thread.
class InlineDispatcher : public CpuDispatcher
{
public:
    void submitTask(BaseTask& task) override;
    uint32_t getWorkerCount() const override { return 0; }
};

// A foundation, physics object, scene (on the given dispatcher, or inline) and one material.
class KitTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;
    void CreateScene(CpuDispatcher& dispatcher, SimulationFilterShader shader = &DefaultSimulationFilterShader);

    RigidStatic* AddStatic(const Geometry& geometry, const Transform& pose,
                           uint8_t flags = eSIMULATION_SHAPE | eSCENE_QUERY_SHAPE);
    RigidDynamic* AddDynamic(const Geometry& geometry, const Transform& pose, float mass = 1.0f);
    Shape* FirstShape(RigidActor& actor);

    CountingAllocator m_Allocator;
    RecordingErrors m_Errors;
    InlineDispatcher m_InlineDispatcher;
    Foundation* m_Foundation = nullptr;
    Physics* m_Physics = nullptr;
    Scene* m_Scene = nullptr;
    Material* m_Material = nullptr;
    std::vector<RigidActor*> m_Actors;
};
}

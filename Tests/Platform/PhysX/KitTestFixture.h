#pragma once

#include "Platform/PhysX/KitActor.h"
#include "Platform/PhysX/KitFoundation.h"
#include "Platform/PhysX/KitMaterial.h"
#include "Platform/PhysX/KitMeshes.h"
#include "Platform/PhysX/KitPhysics.h"
#include "Platform/PhysX/KitScene.h"
#include "Platform/PhysX/KitShape.h"
#include "Tests/Platform/PhysX/KitTestDoubles.h"

#include <gtest/gtest.h>

#include <vector>

namespace kit3d::test
{
// A 10 x 10 floor of two triangles at y 0 and a hull of the unit cube, built in place.
struct KitTestMeshes
{
    KitTestMeshes()
    {
        floor.m_Vertices = {Vec3(-5, 0, -5), Vec3(5, 0, -5), Vec3(5, 0, 5), Vec3(-5, 0, 5)};
        floor.m_Triangles = {0, 2, 1, 0, 3, 2};
        floor.m_Remap = {0, 1};
        floorGeometry.triangleMesh = &floor;
        for (int i = 0; i < 8; ++i)
            cube.m_Vertices.push_back(Vec3((i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f));
        // Two outward triangles per side.
        cube.m_Faces = {0, 1, 5, 0, 5, 4, 2, 6, 7, 2, 7, 3, 0, 4, 6, 0, 6, 2,
                        1, 3, 7, 1, 7, 5, 0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6};
        cubeGeometry.convexMesh = &cube;
    }
    TriangleMesh floor;
    TriangleMeshGeometry floorGeometry;
    ConvexMesh cube;
    ConvexMeshGeometry cubeGeometry;
};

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

// The kit's reader of cooked collision meshes (the bytes meshes keep as their baked collision
// data), from any bytes: it answers a mesh only when every count, index and coordinate is sound,
// and the mesh it answers holds exactly that.
//
// Input: a kind byte (odd: a convex mesh, even: a triangle mesh), then the cooked bytes.

#include "Platform/PhysX/KitMeshes.h"
#include "Platform/PhysX/KitPhysics.h"
#include "Runtime/Physics/MemoryStream.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Tests/Fuzz/FuzzTarget.h"

#include <cmath>

using kestrum::fuzz::Bytes;
using kestrum::fuzz::Require;

namespace
{
// Starts physics on the first call only. Later runs in the same process find the SDK set and share
// it, so both entry points can call this freely.
kit3d::Physics& StartedKit()
{
    if (GetPhysicsSDK() == nullptr)
        InitializePhysics();
    Require(GetPhysicsSDK() != nullptr && GetPhysicsCooking() != nullptr);
    return *GetPhysicsSDK();
}

// indexCount counts single indices, not triangles, so callers pass three per face. With 4
// vertices, index 3 passes and 4 fails.
void RequireSound(const kit3d::Vec3* vertices, uint32_t vertexCount, const uint16_t* indices, uint32_t indexCount)
{
    Require(vertexCount > 0 && vertexCount <= kit3d::kMaxMeshVertices);
    for (uint32_t i = 0; i < vertexCount; ++i)
        Require(vertices[i].isFinite());
    for (uint32_t i = 0; i < indexCount; ++i)
        Require(indices[i] < vertexCount);
}

Bytes Cooked(bool convex)
{
    const kit3d::Vec3 points[] = {kit3d::Vec3(0, 0, 0), kit3d::Vec3(1, 0, 0), kit3d::Vec3(0, 0, 1),
                                  kit3d::Vec3(0, 1, 0)};
    // Four faces closing the tetrahedron: each edge is shared by two faces that run along it in
    // opposite directions.
    const uint16_t triangles[] = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
    MemoryStream stream(0);
    bool cooked;
    if (convex)
    {
        kit3d::ConvexMeshDesc description;
        description.points = kit3d::BoundedData{points, sizeof(kit3d::Vec3), 4};
        // No faces are given here, so the cooker has to build the hull from the points alone.
        description.flags = kit3d::eCOMPUTE_CONVEX;
        cooked = GetPhysicsCooking()->cookConvexMesh(description, stream);
    }
    else
    {
        kit3d::TriangleMeshDesc description;
        description.points = kit3d::BoundedData{points, sizeof(kit3d::Vec3), 4};
        // The stride of 6 bytes is three 16-bit indices, which the index flag below must match; 4
        // counts triangles, not indices.
        description.triangles = kit3d::BoundedData{triangles, 6, 4};
        description.flags = kit3d::e16_BIT_INDICES;
        cooked = GetPhysicsCooking()->cookTriangleMesh(description, stream);
    }
    Require(cooked);
    // The leading byte has to agree with the bit the target tests, or the seed would reach the
    // other mesh reader.
    return kestrum::fuzz::InputBuilder()
        .Put<uint8_t>(convex ? 1 : 0)
        .PutBytes(stream.GetData(), stream.GetWrittenLength())
        .Get();
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    kit3d::Physics& physics = StartedKit();
    // Without a kind byte, data[0] would be out of bounds and size - 1 would wrap around.
    if (size == 0)
        return 0;
    MemoryStream stream(data + 1, static_cast<uint32_t>(size - 1));
    if ((data[0] & 1) != 0)
    {
        // Null is a valid answer, meaning the bytes were refused; only a mesh that was made is
        // checked and released.
        if (kit3d::ConvexMesh* hull = physics.createConvexMesh(stream))
        {
            RequireSound(hull->getVertices(), hull->getNbVertices(), hull->getIndexBuffer(), 3 * hull->getNbPolygons());
            Require(hull->getNbVertices() <= kit3d::kConvexVertexLimit);
            hull->release();
        }
        return 0;
    }
    if (kit3d::TriangleMesh* mesh = physics.createTriangleMesh(stream))
    {
        RequireSound(mesh->getVertices(), mesh->getNbVertices(), mesh->getTriangles(), 3 * mesh->getNbTriangles());
        mesh->release();
    }
    return 0;
}

void WriteFuzzSeeds(kestrum::fuzz::SeedWriter& seeds)
{
    // Must come first, since Cooked uses the cooking interface without starting it.
    StartedKit();
    seeds.Add("convex-tetrahedron", Cooked(true));
    seeds.Add("triangle-tetrahedron", Cooked(false));
}

/*
 * Turns a render mesh into welded positions, 16-bit triangle indices and a remap from source to
 * welded vertices. The extraction first refuses meshes it cannot read, then gathers the triangles
 * of the sub-meshes into one 32-bit list, checks each index and welds. Narrowing to 16 bits comes
 * last, once the vertex limit and the index check have made it lossless. The caller's data is
 * written only after the last check, so a refused mesh leaves it as it was.
 */
#include "Runtime/Physics/CollisionMeshData.h"

#include "Platform/PhysX/KitMeshes.h"
#include "Runtime/CoreServices/Geometry/TriangleStrip.h"
#include "Runtime/CoreServices/Geometry/WeldVertices.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/ObjectModel/GameObjects/FindGameObjects.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Rendering/Mesh/Mesh.h"

#include <cmath>
#include <string>
#include <utility>

namespace
{
const char* TopologyName(SubMeshTopology topology)
{
    switch (topology)
    {
    case kPrimitiveTriangles: return "Triangles";
    case kPrimitiveTriangleStrip: return "TriangleStrip";
    case kPrimitiveQuads: return "Quads";
    case kPrimitiveLines: return "Lines";
    case kPrimitiveLineStrip: return "LineStrip";
    case kPrimitivePoints: return "Points";
    default: return "Unknown type";
    }
}

// Every message ends with where the mesh comes from: its owner's place and its name.
std::string MeshText(Mesh& mesh)
{
    // Stays empty when the mesh has no owner or the owner cannot be found; the text then starts
    // with the comma, as in: , Mesh asset path "" Mesh name "Rock".
    std::string text;
    if (mesh.GetOwnerFilterID() != 0)
        if (Object* owner = InstanceIDToObject(mesh.GetOwnerFilterID()))
            text = FormatHierarchyPathForMessage(owner).c_str();
    return text + ", " + FormatMeshAssetText(mesh);
}

// Logs against the mesh's instance ID, as an error when the mesh is refused and as a warning when
// extraction goes on.
void Report(Mesh& mesh, bool error, const std::string& message)
{
    const std::string line = message + " " + MeshText(mesh);
    if (error)
        ErrorString(line.c_str(), mesh.GetInstanceID());
    else
        WarningString(line.c_str(), mesh.GetInstanceID());
}

// Cuts the text at 511 characters plus the terminator. The values go straight to snprintf, so
// their types must match the format's specifiers.
std::string Format(const char* format, auto... values)
{
    char line[512];
    std::snprintf(line, sizeof(line), format, values...);
    return line;
}

void WarnFirstNonFinite(Mesh& mesh, const dynamic_array<Vector3f>& positions)
{
    for (size_t i = 0; i < positions.size(); ++i)
    {
        const Vector3f& p = positions[i];
        if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
            continue;
        Report(mesh, false,
               Format("Collision mesh vertex at index %i contains a non-finite value (%f, %f, %f). This might cause a "
                      "crash.",
                      static_cast<int>(i), p.x, p.y, p.z));
        // One bad vertex is enough: a broken mesh could otherwise log a line for each of its
        // vertices.
        return;
    }
}

// Appends the sub-mesh's triangles; false, reported, when it cannot give any.
bool AppendSubMeshTriangles(Mesh& mesh, uint32_t subMesh, dynamic_array<uint32_t>& triangles)
{
    const SubMesh& range = mesh.GetSharedMeshData().m_SubMeshes[subMesh];
    const uint16_t* indices = mesh.GetSubMeshIndexPointer(subMesh);
    // Fails the whole extraction, not just this sub-mesh, because the caller stops at the first
    // false.
    if (indices == nullptr || range.indexCount == 0)
    {
        Report(mesh, true, Format("Failed getting triangles. Submesh %u has no indices.", subMesh));
        return false;
    }
    if (range.topology == kPrimitiveTriangles)
    {
        // Indices left over after the last full triangle are dropped: with 7 indices i takes 0 and
        // 3, and at 6 the test 8 < 7 ends the loop.
        for (uint32_t i = 0; i + 2 < range.indexCount; i += 3)
            for (uint32_t c = 0; c < 3; ++c)
                triangles.push_back(indices[i + c]);
        return true;
    }
    if (range.topology == kPrimitiveTriangleStrip)
    {
        DestripToList(indices, range.indexCount, triangles);
        return true;
    }
    std::string message = Format("Failed to extract collision data: Submesh %u uses unsupported primitive type \"%s\". "
                                 "Please use either \"%s\" or \"%s\".",
                                 subMesh, TopologyName(range.topology), "TriangleStrip", "Triangles");
    if (range.topology == kPrimitiveQuads)
        message += " Please import the model as triangles.";
    Report(mesh, true, message);
    return false;
}
}

std::string FormatMeshAssetText(const Mesh& mesh)
{
    return std::string("Mesh asset path \"\" Mesh name \"") + mesh.GetName() + '"';
}

bool ExtractCollisionData(Mesh& mesh, CollisionMeshData& data)
{
    const VertexData& vertexData = mesh.GetSharedMeshData().m_VertexData;
    const uint32_t vertexCount = vertexData.GetVertexCount();
    // Tested before the data pointer, so that an empty mesh is not reported as non-accessible.
    if (vertexCount == 0)
        return false;
    if (vertexData.GetDataPtr() == nullptr)
    {
        Report(mesh, true, "CollisionMeshData couldn't be created because the mesh has been marked as non-accessible.");
        return false;
    }
    // The remap and the cooked indices are 16-bit: a larger mesh is refused, not cut short.
    if (vertexCount > kit3d::kMaxMeshVertices)
    {
        Report(mesh, true,
               Format("CollisionMeshData couldn't be created because the mesh has %u vertices, more than %u.",
                      vertexCount, kit3d::kMaxMeshVertices));
        return false;
    }
    dynamic_array<Vector3f> positions;
    positions.resize_uninitialized(vertexCount);
    mesh.GetVertices(positions.data());
    WarnFirstNonFinite(mesh, positions);

    dynamic_array<uint32_t> triangles;
    for (uint32_t subMesh = 0; subMesh < mesh.GetSubMeshCount(); ++subMesh)
        if (!AppendSubMeshTriangles(mesh, subMesh, triangles))
            return false;
    // Must run before the weld, which uses these indices to reach vertices. With 4 vertices, index
    // 3 passes and index 4 refuses the mesh.
    for (size_t i = 0; i < triangles.size(); ++i)
        if (triangles[i] >= vertexCount)
        {
            Report(mesh, true,
                   Format("Failed to extract collision data: index %u names no vertex (%u vertices).", triangles[i],
                          vertexCount));
            return false;
        }

    dynamic_array<WeldAttributes> noAttributes;
    dynamic_array<uint32_t> remap;
    // False here only means nothing was merged: the indices were checked above.
    if (!WeldVertices(positions, noAttributes, triangles, remap))
    {
        // Nothing was merged, so each vertex maps to itself; callers get a remap entry for every
        // source vertex either way.
        remap.resize_uninitialized(vertexCount);
        for (uint32_t i = 0; i < vertexCount; ++i)
            remap[i] = i;
    }
    // These are the positions left after the weld, which can be fewer than vertexCount; the remap
    // still has one entry per source vertex.
    data.vertices = std::move(positions);
    data.indices.resize_uninitialized(triangles.size());
    for (size_t i = 0; i < triangles.size(); ++i)
        data.indices[i] = static_cast<uint16_t>(triangles[i]);
    data.remap.resize_uninitialized(remap.size());
    for (size_t i = 0; i < remap.size(); ++i)
        data.remap[i] = static_cast<uint16_t>(remap[i]);
    return true;
}

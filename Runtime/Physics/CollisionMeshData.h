#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Vector3.h"

#include <cstdint>
#include <string>

class Mesh;

// A mesh's geometry as collision meshes are cooked from it: positions welded (exactly equal ones
// merged, in order of first appearance), three 16-bit indices per triangle over them, and the
// welded index of every source vertex.
struct CollisionMeshData
{
    dynamic_array<Vector3f> vertices;
    dynamic_array<uint16_t> indices;
    dynamic_array<uint16_t> remap;
};

// Reads the mesh's triangles (strips become triangle lists) and welds its positions. False for a
// mesh without vertices (silently), and, with an error naming the mesh, for one whose vertex data
// is not kept in memory, with more vertices than 16-bit indices reach, with a sub-mesh without
// indices, of an unsupported primitive type or with an index past the vertices. A non-finite
// position is warned about once and kept (the cook then refuses it).
bool ExtractCollisionData(Mesh& mesh, CollisionMeshData& data);

// How messages name a mesh: "Mesh asset path \"\" Mesh name \"Name\"" (the player keeps no asset
// paths).
std::string FormatMeshAssetText(const Mesh& mesh);

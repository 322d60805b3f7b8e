#pragma once

#include "Runtime/CoreServices/Containers/LinkedList.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/AABB.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Vector3.h"

#include <cstdint>

class Mesh;
class Object;
class Renderer;
class SharedMeshData;
class ShapeModule;
class Transform;
struct ParticleRandom;

// One triangle of the emitting mesh: its indices, its area and the tint of its submesh's material.
struct MeshShapeTriangle
{
    ColorRGBA32 color;
    float area;
    uint16_t vertices[3];
};

// Where a mesh shape emits from: the mesh the shape module names (directly or through a renderer),
// its triangles weighted by area, and for the frame's update the mesh data the jobs read. Resolving,
// building the table and acquiring happen on the main thread; placing reads only the table and the
// acquired data.
class ParticleMeshShape
{
public:
    explicit ParticleMeshShape(Object& owner);
    ParticleMeshShape(const ParticleMeshShape&) = delete;
    ParticleMeshShape& operator=(const ParticleMeshShape&) = delete;
    ~ParticleMeshShape();

    // The shape's mesh and its box (of the renderer for the renderer shapes), following the mesh's
    // changes; the material index is brought within the submeshes. Nothing for the other shapes.
    void ResolveMesh(ShapeModule& shape);
    // The triangles of the used submeshes, largest first. A used submesh without indices or of
    // lines or points, or a position channel of fewer than three components, drops the mesh;
    // triangles naming vertices the mesh does not have are left out.
    void BuildTriangleTable(const ShapeModule& shape);
    // The mesh is gone (or about to be); it is looked up again at the next acquire.
    void ClearMesh();
    // Once per frame before the jobs: resolves a cleared mesh and takes a reference to its data;
    // a skinned renderer's mesh also takes its bones' pose, relative to worldToLocal.
    void AcquireMeshData(ShapeModule& shape, const Matrix4x4f& worldToLocal);
    void ReleaseMeshData();

    bool CanPlace() const { return m_Data != nullptr && !m_Table.empty(); }
    // A point on the mesh by the placement mode (0 vertex, 1 edge, 2 triangle) with its normal and
    // the tint for the particle's colour (the vertex colours with useColors, else the material's).
    void Place(int32_t placementMode, bool useColors, ParticleRandom& random, Vector3f& position, Vector3f& normal,
               ColorRGBA32& tint) const;

    Mesh* GetMesh() const { return m_Mesh; }
    const AABB& GetBounds() const { return m_Bounds; }
    const dynamic_array<MeshShapeTriangle>& GetTable() const { return m_Table; }
    float GetTotalArea() const { return m_TotalArea; }
    // The transform the renderer shapes emit from; null for the other shapes or without a renderer.
    static Transform* RendererTransform(const ShapeModule& shape);

private:
    void Drop();
    struct Vertex
    {
        Vector3f position;
        Vector3f normal;
        ColorRGBA32 color;
        bool hasColor;
    };
    Vertex FetchVertex(uint16_t index, bool useColors) const;
    // The weighted sum of the vertex's bone matrices; false without skinning.
    bool SkinMatrix(uint16_t index, Matrix4x4f& matrix) const;
    void TakeSkinning(const ShapeModule& shape, const Matrix4x4f& worldToLocal);

    Mesh* m_Mesh = nullptr;
    // The renderer that draws the mesh, for the submesh tints (renderer shapes only).
    Renderer* m_Renderer = nullptr;
    AABB m_Bounds;
    dynamic_array<MeshShapeTriangle> m_Table;
    float m_TotalArea = 0.0f;
    SharedMeshData* m_Data = nullptr;
    // The acquired pose of a skinned mesh: one matrix per bone and the mesh's weights for the
    // renderer's bones per vertex (1, 2 or 4); none without bones.
    dynamic_array<Matrix4x4f> m_BoneMatrices;
    const void* m_Skin = nullptr;
    int32_t m_BonesPerVertex = 0;
    ListNode<Object> m_UserNode;
};

// The particle's colour tinted by the mesh's: (c x (m + 1)) / 256 per channel.
ColorRGBA32 TintByMeshColor(ColorRGBA32 particle, ColorRGBA32 mesh);

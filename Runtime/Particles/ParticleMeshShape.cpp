// The mesh shapes: resolving the emitting mesh, its table of triangles by area with their
// material tints, and placing a particle on a vertex, an edge or inside a triangle.

#include "Runtime/Particles/ParticleMeshShape.h"

#include "Runtime/CoreServices/Geometry/TriangleStrip.h"
#include "Runtime/CoreServices/Math/BoneInfluence.h"
#include "Runtime/GraphicsDevice/FastPropertyName.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Particles/ParticleMatrixMath.h"
#include "Runtime/Particles/ParticleRandom.h"
#include "Runtime/Particles/ParticleSystemModules.h"
#include "Runtime/Particles/ParticleVertexReads.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Rendering/SkinnedMeshRenderer.h"

#include <algorithm>

namespace
{
// Picks spawn points on a mesh in two stages. ResolveMesh finds the mesh and builds a table of its
// triangles, sorted by area, which is kept from one use to the next. AcquireMeshData then takes a
// counted reference to the vertex data and, for skinned renderers, a set of bone matrices; Place
// reads through both until ReleaseMeshData lets them go. The table stores just indices, areas and
// tints, so positions, normals and vertex colours are fetched and skinned anew for each placement.
const ColorRGBA32 kWhite(255, 255, 255, 255);

ColorRGBA32 ToBytes(const ColorRGBAf& color)
{
    return ColorRGBAfToColorRGBA32(color);
}

// The material's "_Color", else its "_TintColor", else white.
ColorRGBA32 MaterialTint(const Renderer& renderer, uint32_t subMesh)
{
    // A mesh may have more submeshes than the renderer has materials; the surplus ones stay white.
    if (subMesh >= static_cast<uint32_t>(renderer.GetMaterialCount()))
        return kWhite;
    auto* material = dynamic_cast<Material*>(InstanceIDToObject(renderer.GetMaterial(static_cast<int32_t>(subMesh))));
    if (material == nullptr)
        return kWhite;
    // Function statics, so the names are looked up once, on the first call that gets this far, and
    // not per submesh.
    static const FastPropertyName color(FastPropertyName::LookupOrRegister("_Color"));
    static const FastPropertyName tintColor(FastPropertyName::LookupOrRegister("_TintColor"));
    if (material->HasProperty(color))
        return ToBytes(material->GetColor(color));
    if (material->HasProperty(tintColor))
        return ToBytes(material->GetColor(tintColor));
    return kWhite;
}

bool IsRendererShape(int32_t type)
{
    return type == ShapeModule::kMeshRenderer || type == ShapeModule::kSkinnedMeshRenderer;
}

// Null for a plain mesh shape as well as for a renderer reference that no longer resolves, so
// callers have to test it.
Renderer* ShapeRenderer(const ShapeModule& shape)
{
    if (shape.type == ShapeModule::kMeshRenderer)
        return shape.meshRenderer.Deref();
    if (shape.type == ShapeModule::kSkinnedMeshRenderer)
        return shape.skinnedMeshRenderer.Deref();
    return nullptr;
}
}

ColorRGBA32 TintByMeshColor(ColorRGBA32 particle, ColorRGBA32 mesh)
{
    // The added 1 lets a full mesh channel leave the particle unchanged: 200 * 256 >> 8 = 200. A
    // mesh value of 127 halves it to 100, and 0 gives 0.
    const auto channel = [](uint8_t p, uint8_t m) {
        return static_cast<uint8_t>((uint32_t(p) * (uint32_t(m) + 1)) >> 8);
    };
    return ColorRGBA32(channel(particle.r, mesh.r), channel(particle.g, mesh.g), channel(particle.b, mesh.b),
                       channel(particle.a, mesh.a));
}

ParticleMeshShape::ParticleMeshShape(Object& owner)
    : m_Bounds(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f)),
      m_UserNode(&owner)
{
}

ParticleMeshShape::~ParticleMeshShape()
{
    ReleaseMeshData();
}

Transform* ParticleMeshShape::RendererTransform(const ShapeModule& shape)
{
    Renderer* renderer = ShapeRenderer(shape);
    Kestrum::GameObject* host = renderer != nullptr ? renderer->GetGameObjectPtr() : nullptr;
    return host != nullptr ? host->GetTransform() : nullptr;
}

// Also writes to the shape: the material index is clamped to the mesh's submeshes before the
// triangle table is built from it.
void ParticleMeshShape::ResolveMesh(ShapeModule& shape)
{
    Mesh* mesh = nullptr;
    Renderer* renderer = nullptr;
    AABB bounds(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
    if (shape.type == ShapeModule::kMeshRenderer)
    {
        if (MeshRenderer* found = shape.meshRenderer.Deref())
            mesh = found->GetCachedMesh(), renderer = found;
    }
    else if (shape.type == ShapeModule::kSkinnedMeshRenderer)
    {
        if (SkinnedMeshRenderer* found = shape.skinnedMeshRenderer.Deref())
            mesh = found->GetMesh(), renderer = found;
    }
    else if (shape.type == ShapeModule::kMesh)
        mesh = shape.mesh.Deref();
    // The renderer's own box takes precedence over the mesh's; with neither, the bounds stay a
    // point at the origin.
    if (renderer != nullptr)
        renderer->GetLocalAABB(bounds);
    else if (mesh != nullptr)
        bounds = mesh->GetLocalAABB();
    m_Mesh = mesh;
    m_Renderer = renderer;
    m_Bounds = bounds;
    if (mesh != nullptr)
    {
        // The node must leave the list of the previously used mesh before it joins the new one.
        m_UserNode.RemoveFromList();
        mesh->AddUser(m_UserNode);
        // The lower limit of 0 keeps the clamp range valid for a mesh without submeshes. With 3
        // submeshes an index of 7 becomes 2.
        const int32_t last = std::max(static_cast<int32_t>(mesh->GetSubMeshCount()) - 1, 0);
        shape.meshMaterialIndex = std::clamp(shape.meshMaterialIndex, 0, last);
    }
    BuildTriangleTable(shape);
}

// Forgets the mesh and its table but leaves the bounds, the user node and any vertex data
// reference as they are.
void ParticleMeshShape::Drop()
{
    m_Mesh = nullptr;
    m_Renderer = nullptr;
    m_Table.clear();
    m_TotalArea = 0.0f;
}

// All or nothing: one chosen submesh without indices, or of a topology other than triangles or
// strips, drops the whole mesh. The mesh pointer is then null, so the next AcquireMeshData
// resolves again.
void ParticleMeshShape::BuildTriangleTable(const ShapeModule& shape)
{
    m_Table.clear();
    m_TotalArea = 0.0f;
    if (m_Mesh == nullptr)
        return;
    const SharedMeshData& data = m_Mesh->GetSharedMeshData();
    const VertexData& vertices = data.m_VertexData;
    if (vertices.GetChannel(kShaderChannelVertex).dimension < 3)
        return Drop();
    const uint32_t subMeshes = m_Mesh->GetSubMeshCount();
    const bool oneSubMesh = shape.useMeshMaterialIndex;
    const uint32_t first = oneSubMesh ? static_cast<uint32_t>(std::max(shape.meshMaterialIndex, 0)) : 0;
    // Limited to the submesh count, so a mesh without submeshes gives an empty range and not a
    // read past the end.
    const uint32_t end = oneSubMesh ? std::min(first + 1, subMeshes) : subMeshes;

    size_t count = 0;
    for (uint32_t i = first; i < end; ++i)
    {
        const SubMesh& subMesh = data.m_SubMeshes[i];
        const uint16_t* indices = m_Mesh->GetSubMeshIndexPointer(i);
        if (indices == nullptr || subMesh.indexCount == 0 ||
            (subMesh.topology != kPrimitiveTriangles && subMesh.topology != kPrimitiveTriangleStrip))
            return Drop();
        count += subMesh.topology == kPrimitiveTriangles ? subMesh.indexCount / 3
                                                         : CountStripTriangles(indices, subMesh.indexCount);
    }
    m_Table.reserve(count);
    dynamic_array<uint16_t> triangles(MemoryLabel::TempAlloc);
    const uint32_t vertexCount = vertices.GetVertexCount();
    for (uint32_t i = first; i < end; ++i)
    {
        const SubMesh& subMesh = data.m_SubMeshes[i];
        const uint16_t* indices = m_Mesh->GetSubMeshIndexPointer(i);
        // Tints come from the renderer's materials, so a plain mesh shape gets white here whatever
        // its settings.
        const ColorRGBA32 color = shape.useMeshColors && IsRendererShape(shape.type) && m_Renderer != nullptr
                                      ? MaterialTint(*m_Renderer, i)
                                      : kWhite;
        // Rounds down to whole triangles: 10 indices give 9.
        if (subMesh.topology == kPrimitiveTriangles)
            triangles.assign(indices, indices + subMesh.indexCount / 3 * 3);
        else
        {
            triangles.resize_uninitialized(CountStripTriangles(indices, subMesh.indexCount) * 3);
            DestripToList(indices, subMesh.indexCount, triangles.data());
        }
        for (size_t t = 0; t + 2 < triangles.size(); t += 3)
        {
            const uint16_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
            // The jobs read vertices by these indices: a triangle past the vertices is left out.
            if (a >= vertexCount || b >= vertexCount || c >= vertexCount)
                continue;
            const Vector3f pa = ReadVertexVector3(vertices, kShaderChannelVertex, a);
            const Vector3f pb = ReadVertexVector3(vertices, kShaderChannelVertex, b);
            const Vector3f pc = ReadVertexVector3(vertices, kShaderChannelVertex, c);
            // Half the length of the cross product: legs of 2 and 3 at a right angle give 6 / 2 =
            // 3. Triangles of zero area stay in the table and can still be drawn by corner.
            const float area = 0.5f * Magnitude(Cross(pb - pa, pc - pa));
            m_Table.push_back(MeshShapeTriangle{color, area, {a, b, c}});
            m_TotalArea += area;
        }
    }
    // Largest first, so the running sum in Place usually ends after few steps. The stable sort
    // keeps equal areas in mesh order, so the same draws lead to the same triangles.
    std::stable_sort(m_Table.begin(), m_Table.end(),
                     [](const MeshShapeTriangle& x, const MeshShapeTriangle& y) { return x.area > y.area; });
}

void ParticleMeshShape::ClearMesh()
{
    m_UserNode.RemoveFromList();
    Drop();
}

// Does nothing while data is already held, so bone matrices are refreshed only after a
// ReleaseMeshData.
void ParticleMeshShape::AcquireMeshData(ShapeModule& shape, const Matrix4x4f& worldToLocal)
{
    if (m_Data != nullptr)
        return;
    if (shape.type != ShapeModule::kMesh && !IsRendererShape(shape.type))
        return;
    // The renderer has gone, but its mesh may still be remembered from before; without this,
    // particles would go on spawning from it.
    if (IsRendererShape(shape.type) && ShapeRenderer(shape) == nullptr)
    {
        ClearMesh();
        m_Bounds = AABB(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f));
    }
    if (m_Mesh == nullptr)
        ResolveMesh(shape);
    if (m_Mesh == nullptr)
        return;
    m_Data = m_Mesh->AcquireSharedMeshData();
    // Has to follow the acquire, because it reads bind poses and skin data from the held vertex
    // data.
    TakeSkinning(shape, worldToLocal);
}

// Whenever this gives up, the skin pointer stays null, and FetchVertex then uses the vertices
// unskinned.
void ParticleMeshShape::TakeSkinning(const ShapeModule& shape, const Matrix4x4f& worldToLocal)
{
    m_BoneMatrices.clear();
    m_Skin = nullptr;
    m_BonesPerVertex = 0;
    SkinnedMeshRenderer* renderer =
        shape.type == ShapeModule::kSkinnedMeshRenderer ? shape.skinnedMeshRenderer.Deref() : nullptr;
    // The renderer may have changed meshes since the table was built; its bones would then not
    // belong to these vertices.
    if (renderer == nullptr || renderer->GetCachedMesh() != m_Mesh)
        return;
    // The smaller of the two counts, so that no matrix is requested without both a bind pose and a
    // bone.
    const size_t bones = std::min(m_Data->m_BindPoses.size(), renderer->GetBones().size());
    if (bones == 0)
        return;
    m_BoneMatrices.resize_uninitialized(bones);
    if (!renderer->GetSkinMatrices(worldToLocal, m_BoneMatrices.data(), static_cast<int32_t>(bones)))
        return m_BoneMatrices.clear();
    m_BonesPerVertex = renderer->GetBonesPerVertex();
    m_Skin = m_Data->GetSkinData(m_BonesPerVertex);
    if (m_Skin == nullptr)
        m_BoneMatrices.clear();
}

// The skin pointer was obtained from the held data, so it is cleared before the reference is given
// up. Mesh and table stay for the next AcquireMeshData.
void ParticleMeshShape::ReleaseMeshData()
{
    m_BoneMatrices.clear();
    m_Skin = nullptr;
    m_BonesPerVertex = 0;
    if (m_Data != nullptr)
        m_Data->Release(MemoryLabel::VertexData);
    m_Data = nullptr;
}

// Needs acquired mesh data. An index past the vertices gives a white vertex at the origin with a
// zero normal instead of a read out of range.
ParticleMeshShape::Vertex ParticleMeshShape::FetchVertex(uint16_t index, bool useColors) const
{
    const VertexData& data = m_Data->m_VertexData;
    Vertex vertex{Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, 0.0f), kWhite, false};
    if (index >= data.GetVertexCount())
        return vertex;
    vertex.position = ReadVertexVector3(data, kShaderChannelVertex, index);
    vertex.normal = ReadVertexVector3(data, kShaderChannelNormal, index);
    Matrix4x4f skin;
    if (SkinMatrix(index, skin))
    {
        // The normal is not renormalised: the blend of several bones may shorten it.
        vertex.position = MultiplyPoint3x4(skin, vertex.position);
        vertex.normal = MultiplyVector3x3(skin, vertex.normal);
    }
    vertex.hasColor = useColors && data.HasChannel(kShaderChannelColor);
    if (vertex.hasColor)
        vertex.color = ReadVertexColor(data, index);
    return vertex;
}

// Blends the matrices of the vertex's bones by weight. On false the matrix is left unwritten and
// must not be used.
bool ParticleMeshShape::SkinMatrix(uint16_t index, Matrix4x4f& matrix) const
{
    if (m_Skin == nullptr || index >= m_Data->m_Skin.size())
        return false;
    // Decides how the untyped skin array is read: four or two weighted bones per vertex, and for
    // other counts a single bone index with weight 1.
    const int32_t count = m_BonesPerVertex == 4 || m_BonesPerVertex == 2 ? m_BonesPerVertex : 1;
    float weights[4] = {1.0f, 0.0f, 0.0f, 0.0f};
    int32_t bones[4] = {0, 0, 0, 0};
    if (count == 4)
    {
        const BoneInfluence& influence = static_cast<const BoneInfluence*>(m_Skin)[index];
        std::copy(influence.weight, influence.weight + 4, weights);
        std::copy(influence.boneIndex, influence.boneIndex + 4, bones);
    }
    else if (count == 2)
    {
        const BoneInfluence2& influence = static_cast<const BoneInfluence2*>(m_Skin)[index];
        std::copy(influence.weight, influence.weight + 2, weights);
        std::copy(influence.boneIndex, influence.boneIndex + 2, bones);
    }
    else
        bones[0] = static_cast<const int32_t*>(m_Skin)[index];
    // The bones are summed into the matrix, so it has to start at zero.
    std::fill(matrix.m_Data, matrix.m_Data + 16, 0.0f);
    for (int32_t k = 0; k < count; ++k)
    {
        // A bone the renderer does not have adds nothing.
        if (bones[k] < 0 || static_cast<size_t>(bones[k]) >= m_BoneMatrices.size())
            continue;
        const Matrix4x4f& bone = m_BoneMatrices[static_cast<size_t>(bones[k])];
        // Weights are used as stored, and those of skipped bones are not made up for. Weights 0.75
        // and 0.25 on x translations of 4 and 0 give 3.
        for (int e = 0; e < 16; ++e)
            matrix.m_Data[e] += weights[k] * bone.m_Data[e];
    }
    return true;
}

// Needs a table with at least one triangle and acquired mesh data. Mode 0 takes a vertex and mode
// 1 an edge; other values place inside a triangle. The number and order of random draws differ by
// mode, and changing them changes where a given seed lands.
void ParticleMeshShape::Place(int32_t placementMode, bool useColors, ParticleRandom& random, Vector3f& position,
                              Vector3f& normal, ColorRGBA32& tint) const
{
    const size_t size = m_Table.size();
    if (placementMode == 0)
    {
        // Every corner of every triangle alike: shared vertices come up more often.
        const uint64_t k = random.Next() % (3 * static_cast<uint64_t>(size));
        // Three consecutive numbers per triangle: with 2 triangles k runs from 0 to 5, and 4 means
        // corner 1 of triangle 1.
        const MeshShapeTriangle& record = m_Table[k / 3];
        const Vertex vertex = FetchVertex(record.vertices[k % 3], useColors);
        position = vertex.position;
        normal = vertex.normal;
        tint = vertex.hasColor ? vertex.color : record.color;
        return;
    }
    // Chooses a triangle in proportion to its area. For areas 5, 3 and 2 a draw of 0.3 wants 7;
    // the sum passes from 5 to 8, so the second is taken.
    const float wanted = (1.0f - random.Float01()) * m_TotalArea;
    // Stays in use if rounding leaves the sum just short of the wanted area: the total was added
    // up in a different order, before sorting.
    const MeshShapeTriangle* record = &m_Table[0];
    float sum = 0.0f;
    for (const MeshShapeTriangle& candidate : m_Table)
    {
        sum += candidate.area;
        if (sum >= wanted)
        {
            record = &candidate;
            break;
        }
    }
    const Vertex corners[3] = {FetchVertex(record->vertices[0], useColors), FetchVertex(record->vertices[1], useColors),
                               FetchVertex(record->vertices[2], useColors)};
    float b = random.Float01(), c = random.Float01();
    // Folds the far half of the unit square back onto the triangle, which keeps the points evenly
    // spread and the weights from going negative. Draws 0.7 and 0.6 become 0.3 and 0.4, leaving
    // 0.3 for the third corner.
    if (b + c > 1.0f)
        b = 1.0f - b, c = 1.0f - c;
    float weights[3] = {b, c, 1.0f - b - c};
    if (placementMode == 1)
    {
        // Onto the edge opposite one corner, each of the three alike: the corner's weight is
        // shared out between the other two.
        const uint32_t corner = random.Next() % 3;
        // The sum of the weights stays 1: for corner 0, weights 0.3, 0.4 and 0.3 become 0, 0.55
        // and 0.45.
        const float half = weights[corner] * 0.5f;
        weights[corner] = 0.0f;
        weights[(corner + 1) % 3] += half;
        weights[(corner + 2) % 3] += half;
    }
    position = corners[0].position * weights[0] + corners[1].position * weights[1] + corners[2].position * weights[2];
    // The blended normal is not renormalised, so it comes out shorter where the corner normals
    // differ.
    normal = corners[0].normal * weights[0] + corners[1].normal * weights[1] + corners[2].normal * weights[2];
    // Vertex colours exist for the mesh as a whole, so the first corner answers for the three;
    // without them the material tint applies.
    if (!corners[0].hasColor)
    {
        tint = record->color;
        return;
    }
    // Mixed in floats and rounded to bytes once at the end. Weights 0, 0.55 and 0.45 on reds 0,
    // 200 and 100 give 155.
    ColorRGBAf mixed(0.0f, 0.0f, 0.0f, 0.0f);
    for (int k = 0; k < 3; ++k)
    {
        const ColorRGBA32& color = corners[k].color;
        mixed.r += weights[k] * color.r / 255.0f;
        mixed.g += weights[k] * color.g / 255.0f;
        mixed.b += weights[k] * color.b / 255.0f;
        mixed.a += weights[k] * color.a / 255.0f;
    }
    tint = ToBytes(mixed);
}

/*
 * Builds the meshes, elements and sorting inputs that the canvas batching tests feed to a rebuild,
 * and runs that rebuild into plain vectors. The mesh makers go through MakeMesh, and
 * MakeCanvasElement then attaches a mesh to an element and derives its bounds. A mesh starts with
 * one reference owned by the test, and each element made from it adds another. Elements must
 * therefore be released with ReleaseCanvasElements before the test gives up its own reference.
 */
#include "Tests/Runtime/UICanvas/CanvasBatchTestSupport.h"

#include <cstring>

namespace kestrum::test
{
namespace
{
SharedMeshData* MakeMesh(const std::vector<Vector3f>& positions, const std::vector<uint16_t>& indices)
{
    auto* mesh = KS_NEW_ALIGNED(SharedMeshData, MemoryLabel::VertexData, 16)(MemoryLabel::VertexData);
    // Only position and colour are stored; the other channels are absent from the mesh.
    const uint32_t channels = ChannelMask(kShaderChannelVertex) | ChannelMask(kShaderChannelColor);
    mesh->m_VertexData.Resize(uint32_t(positions.size()), channels, 0, kVertexStreamsDefault,
                              kDefaultVertexChannelFormats);
    for (uint32_t v = 0; v < positions.size(); ++v)
    {
        // Copies three floats through the channel's own stride, so the code does not depend on how
        // the channels are laid out.
        memcpy(mesh->m_VertexData.MakeStrideIterator(kShaderChannelVertex, v).pointer, &positions[v], 12);
        memset(mesh->m_VertexData.MakeStrideIterator(kShaderChannelColor, v).pointer, 255, 4);
    }
    // The index buffer is counted in bytes, two for each index, so a quad takes 12.
    mesh->m_IndexBuffer.resize(indices.size() * 2);
    memcpy(mesh->m_IndexBuffer.data(), indices.data(), indices.size() * 2);
    mesh->m_SubMeshes.resize(1);
    SubMesh& sub = mesh->m_SubMeshes[0];
    sub.firstByte = 0;
    sub.indexCount = uint32_t(indices.size());
    sub.firstVertex = 0;
    sub.vertexCount = uint32_t(positions.size());
    return mesh;
}

CanvasBounds BoundsOfMesh(const SharedMeshData& mesh)
{
    // Starts from the empty box, which is also the result for a mesh without vertices.
    CanvasBounds bounds = CanvasBounds::Empty();
    for (uint32_t v = 0; v < mesh.m_VertexData.GetVertexCount(); ++v)
    {
        Vector3f p;
        memcpy(&p, mesh.m_VertexData.MakeStrideIterator(kShaderChannelVertex, v).pointer, 12);
        bounds.Encapsulate(CanvasBounds{p, p});
    }
    return bounds;
}
}

SharedMeshData* MakeCanvasQuadMesh(const std::vector<Vector4f>& rects)
{
    std::vector<Vector3f> positions;
    std::vector<uint16_t> indices;
    for (const Vector4f& r : rects)
    {
        // Taken before the corners are added, so it is the index of this rect's first vertex: the
        // second rect has base 4 and indices 4, 5, 6, 6, 7, 4.
        const uint16_t base = uint16_t(positions.size());
        positions.insert(positions.end(),
                         {Vector3f(r.x, r.y, 0), Vector3f(r.x, r.w, 0), Vector3f(r.z, r.w, 0), Vector3f(r.z, r.y, 0)});
        indices.insert(indices.end(),
                       {base, uint16_t(base + 1), uint16_t(base + 2), uint16_t(base + 2), uint16_t(base + 3), base});
    }
    return MakeMesh(positions, indices);
}

// Needs at least 3 vertices. Only the first three are drawn; the rest lie at the origin, except
// the last at (1, 1), and serve to use up index range.
SharedMeshData* MakeCanvasTriangleMesh(uint32_t vertexCount)
{
    std::vector<Vector3f> positions(vertexCount, Vector3f(0, 0, 0));
    positions[1] = Vector3f(1, 0, 0);
    positions[2] = Vector3f(0, 1, 0);
    positions[vertexCount - 1] = Vector3f(1, 1, 0);
    return MakeMesh(positions, {0, 1, 2});
}

CanvasElement MakeCanvasElement(SharedMeshData* mesh, const std::vector<int32_t>& materials)
{
    CanvasElement element;
    element.SetMeshData(mesh);
    // The shortest of the three counts wins, so a sub-mesh without a material gets no slot.
    const size_t slots = std::min({mesh->m_SubMeshes.size(), materials.size(), size_t(kMaxCanvasElementSlots)});
    for (size_t k = 0; k < slots; ++k)
    {
        element.materials[k] = materials[k];
        // The element holds its own copy of the sub-mesh, so a test can change the range without
        // touching the mesh.
        element.submeshes[k] = mesh->m_SubMeshes[k];
    }
    element.slotCount = uint32_t(slots);
    element.meshBounds = BoundsOfMesh(*mesh);
    // Derived from meshBounds, so it must run after they are set, and again whenever a test
    // changes them.
    element.UpdateCanvasBounds();
    return element;
}

CanvasElement MakeCanvasPlaceholder(const Vector4f& rect)
{
    CanvasElement element;
    element.nestedCanvas = 1;
    element.meshBounds = CanvasBounds{Vector3f(rect.x, rect.y, 0), Vector3f(rect.z, rect.w, 0)};
    element.UpdateCanvasBounds();
    return element;
}

BatchInput MakeBatchInput(int32_t index, const Vector4f& rect, int32_t material)
{
    BatchInput input{};
    input.index = index;
    input.material = material;
    input.canvasBounds = CanvasBounds{Vector3f(rect.x, rect.y, 0), Vector3f(rect.z, rect.w, 0)};
    // Both forms are computed from canvasBounds. A test that edits the bounds later has to remake
    // the matching form.
    input.rectMin = MakeRectMinForm(input.canvasBounds);
    input.rectMax = MakeRectMaxForm(input.canvasBounds);
    input.flat = 1;
    input.drawable = 1;
    return input;
}

CanvasBatchRun::~CanvasBatchRun()
{
    // Runs before the members are destroyed, while the vectors that the build wrote into still
    // exist.
    ReleaseCanvasBatchData(data);
}

// A negative capacity means room for exactly what the elements' slots add up to. Other values set
// the buffer size directly, so a test can make it too small.
void CanvasBatchRun::Run(const std::vector<CanvasElement>& elements, const CanvasBatchSettings& settings,
                         float groupAlpha, int64_t vertexCapacity, int64_t indexCapacity)
{
    uint64_t vertexTotal = 0;
    uint64_t indexTotal = 0;
    for (const CanvasElement& element : elements)
    {
        for (uint32_t k = 0; k < element.slotCount; ++k)
        {
            vertexTotal += element.submeshes[k].vertexCount;
            indexTotal += element.submeshes[k].indexCount;
        }
    }
    vertices.assign(vertexCapacity >= 0 ? size_t(vertexCapacity) : size_t(vertexTotal), CanvasVertex());
    // Filled with a value the small test meshes do not use as an index, so entries that were not
    // written stand out.
    indices.assign(indexCapacity >= 0 ? size_t(indexCapacity) : size_t(indexTotal), 0xFFFF);
    CanvasGeometryTarget target;
    target.vertices = vertices.data();
    target.vertexCapacity = uint32_t(vertices.size());
    target.indices = indices.data();
    target.indexCapacity = uint32_t(indices.size());
    ScheduleCanvasBatchBuild(data, int32_t(elements.size()), elements.data(), settings, groupAlpha, target);
    // The build may still be writing through the raw pointers in target, so nothing is read before
    // this returns.
    WaitForCanvasGeometry(data);
}

void ReleaseCanvasElements(std::vector<CanvasElement>& elements)
{
    for (CanvasElement& element : elements)
        element.SetMeshData(nullptr);
}
}

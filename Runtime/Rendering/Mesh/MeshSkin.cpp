// The skin's derived forms: fewer bones per vertex, device copies and per-bone bounds.

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/GraphicsDevice/Formats/MeshVertexFormat.h"
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"
#include "Runtime/GraphicsDevice/Formats/VertexChannelConversion.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/Rendering/Mesh/Mesh.h"

#include <algorithm>
#include <limits>

namespace
{
// The slot of a kind among the mesh's three skin buffers, and its element size.
int SkinBufferSlot(int32_t bonesPerVertex)
{
    // Three buffers serve the skin kinds: 4 bones go to slot 0, 2 bones to slot 1 and everything
    // else to slot 2.
    return bonesPerVertex == 4 ? 0 : bonesPerVertex == 2 ? 1 : 2;
}

uint32_t SkinElementSize(int32_t bonesPerVertex)
{
    // Bytes per vertex in the device copy. GetSkinBuffer multiplies this by the number of skin
    // entries, so 100 vertices at 2 bones take 16 * 100 = 1600 bytes.
    switch (bonesPerVertex)
    {
    case 1: return 4;
    case 2: return 16;
    case 3: return 1;
    case 4: return 32;
    default: return 0;
    }
}

void GrowBox(MinMaxBox& box, const Vector3f& point)
{
    // Works per axis, so a box that starts inverted (min at +infinity, max at -infinity) collapses
    // onto the first point it is given.
    box.min = Vector3f(std::min(box.min.x, point.x), std::min(box.min.y, point.y), std::min(box.min.z, point.z));
    box.max = Vector3f(std::max(box.max.x, point.x), std::max(box.max.y, point.y), std::max(box.max.z, point.z));
}

Vector3f TransformByBindPose(const Matrix4x4f& m, const Vector3f& p)
{
    // An affine transform: column 3 is the translation, and row 3 is ignored, with no divide by w.
    return Vector3f(m.Get(0, 0) * p.x + m.Get(0, 1) * p.y + m.Get(0, 2) * p.z + m.Get(0, 3),
                    m.Get(1, 0) * p.x + m.Get(1, 1) * p.y + m.Get(1, 2) * p.z + m.Get(1, 3),
                    m.Get(2, 0) * p.x + m.Get(2, 1) * p.y + m.Get(2, 2) * p.z + m.Get(2, 3));
}
}

const void* Mesh::GetSkinData(int32_t bonesPerVertex)
{
    return m_SharedData->GetSkinData(bonesPerVertex);
}

GfxBuffer* Mesh::GetSkinBuffer(int32_t bonesPerVertex)
{
    const void* data = GetSkinData(bonesPerVertex);
    GfxDevice* device = GetGfxDevice();
    MeshDrawStreams streams;
    if (data == nullptr || device == nullptr || !GetMeshBuffers(streams, 0, nullptr, true) ||
        streams.indexBuffer == nullptr)
        return nullptr;
    // A reference into the mesh's array, so the buffer created below is kept for the next call.
    GfxBuffer*& buffer = m_SkinBuffers[SkinBufferSlot(bonesPerVertex)];
    // The upload happens only while the slot is empty. After the skin changes, ClearSkinBuffers
    // has to run first, or the old contents keep being returned.
    if (buffer == nullptr)
    {
        buffer = device->CreateVertexBuffer();
        const uint64_t size = uint64_t(SkinElementSize(bonesPerVertex)) * m_SharedData->m_Skin.size();
        device->UpdateBuffer(buffer, 0, 0, size, data, 0);
    }
    return buffer;
}

void Mesh::ClearSkinBuffers()
{
    GfxDevice* device = GetGfxDevice();
    for (GfxBuffer*& buffer : m_SkinBuffers)
    {
        if (buffer != nullptr && device != nullptr)
            device->DeleteBuffer(buffer);
        // The loop variable is a reference, so this empties the slot itself and GetSkinBuffer will
        // create a new buffer.
        buffer = nullptr;
    }
}

void Mesh::ClearSkinCache()
{
    // GetBoneBounds takes a size equal to the bind pose count as "already built", so emptying the
    // array is what forces a rebuild.
    m_BoneBounds.clear();
    m_SharedData->ClearSkinCache();
    // -1 means "not scanned yet" to IsSkinValid. The skin is scanned again at the next call.
    m_MaxBoneIndex = -1;
    ClearSkinBuffers();
}

bool Mesh::IsSkinValid()
{
    if (m_MaxBoneIndex == -1)
    {
        // -2 means "scanned, and a negative index was found". It is set up front and replaced only
        // by a good result, so a bad skin is not scanned again on every call.
        m_MaxBoneIndex = -2;
        int32_t largest = 0;
        bool negative = false;
        for (const BoneInfluence& influence : m_SharedData->m_Skin)
        {
            // All four slots count, even those whose weight is zero.
            for (int32_t bone : influence.boneIndex)
            {
                negative |= bone < 0;
                largest = std::max(largest, bone);
            }
        }
        if (!negative)
            m_MaxBoneIndex = largest;
    }
    // Only the largest index is cached; the bind pose count is compared on each call. With 20 bind
    // poses, 19 passes and 20 fails. An empty skin gives 0 and so still needs one bind pose.
    return m_MaxBoneIndex >= 0 && uint64_t(m_MaxBoneIndex) < m_SharedData->m_BindPoses.size();
}

const dynamic_array<MinMaxBox>& Mesh::GetBoneBounds()
{
    const dynamic_array<Matrix4x4f>& bindPoses = m_SharedData->m_BindPoses;
    // The size doubles as the cache flag. A mesh without bind poses and without old bounds returns
    // its empty array here, before the validity check can log an error.
    if (m_BoneBounds.size() == bindPoses.size())
        return m_BoneBounds;
    // Must come before the loops below, which index the bounds and bind poses by bone without a
    // range check.
    if (!IsSkinValid())
    {
        ErrorStringF(GetInstanceID(), "Bone influences index is not within the number of bones.");
        m_BoneBounds.clear();
        return m_BoneBounds;
    }
    const float infinity = std::numeric_limits<float>::infinity();
    // The inverted box marks a bone that moves no vertex; such bones keep it in the result.
    const MinMaxBox empty{Vector3f(infinity, infinity, infinity), Vector3f(-infinity, -infinity, -infinity)};
    m_BoneBounds.resize_uninitialized(bindPoses.size());
    std::fill(m_BoneBounds.begin(), m_BoneBounds.end(), empty);

    const uint32_t vertexCount = m_SharedData->m_VertexData.GetVertexCount();
    const dynamic_array<BoneInfluence>& skin = m_SharedData->m_Skin;
    if (skin.size() != vertexCount || vertexCount == 0)
        return m_BoneBounds;
    // Each vertex spans the box of its position and, with blend shapes, every moved position. Each
    // shape moves the vertex from its rest position, never from a corner another shape grew.
    dynamic_array<Vector3f> low(MemoryLabel::TempAlloc);
    low.resize_uninitialized(vertexCount);
    GetVertices(low.data());
    const dynamic_array<Vector3f> rest(low);
    dynamic_array<Vector3f> high(low);
    for (const BlendShapeVertex& shaped : m_Shapes.vertices)
    {
        if (shaped.index >= vertexCount)
            continue;
        // Shape vertices are offsets from rest. With rest x = 1 and offsets +2 and -3, the moved
        // points are 3 and -2, so the vertex spans -2 to 3.
        const Vector3f moved = rest[shaped.index] + shaped.vertex;
        MinMaxBox box{low[shaped.index], high[shaped.index]};
        GrowBox(box, moved);
        low[shaped.index] = box.min;
        high[shaped.index] = box.max;
    }
    // Without blend shapes low and high are equal, so the second corner would add nothing.
    const bool twoPoints = !m_Shapes.vertices.empty();
    for (uint32_t vertex = 0; vertex < vertexCount; ++vertex)
    {
        for (int slot = 0; slot < 4; ++slot)
        {
            // A slot without weight does not move the vertex, so its bone's box must not grow.
            if (skin[vertex].weight[slot] <= 0.0f)
                continue;
            const int32_t bone = skin[vertex].boneIndex[slot];
            GrowBox(m_BoneBounds[bone], TransformByBindPose(bindPoses[bone], low[vertex]));
            if (twoPoints)
                GrowBox(m_BoneBounds[bone], TransformByBindPose(bindPoses[bone], high[vertex]));
        }
    }
    return m_BoneBounds;
}

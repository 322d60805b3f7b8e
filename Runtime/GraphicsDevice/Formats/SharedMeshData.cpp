/*
 * Builds and copies shared mesh geometry and derives the two-bone and one-bone skins from the
 * four-bone skin when they are first requested.
 */
#include "Runtime/GraphicsDevice/Formats/SharedMeshData.h"

SharedMeshData::SharedMeshData(MemoryLabel label)
    : m_SubMeshes(1),
      m_BindPoses(label),
      m_Skin(label),
      m_Skin2(label),
      m_Skin1(label)
{
}

// The base is default-constructed rather than copied, so the copy does not inherit the source's
// reference count.
SharedMeshData::SharedMeshData(const SharedMeshData& source)
    : ThreadSharedObject(),
      m_VertexData(source.m_VertexData),
      m_IndexBuffer(source.m_IndexBuffer.begin(), source.m_IndexBuffer.end()),
      m_SubMeshes(source.m_SubMeshes.begin(), source.m_SubMeshes.end()),
      m_BindPoses(source.m_BindPoses),
      m_Skin(source.m_Skin),
      m_Skin2(source.m_Skin2),
      m_Skin1(source.m_Skin1)
{
}

SharedMeshData::~SharedMeshData() = default;

const void* SharedMeshData::GetSkinData(int32_t bonesPerVertex)
{
    if (m_Skin.empty())
        return nullptr;
    switch (bonesPerVertex)
    {
    case 4: return m_Skin.data();
    case 2:
        // Only the sizes are compared, so a skin changed without a new vertex count needs
        // ClearSkinCache before the next request.
        if (m_Skin2.size() != m_Skin.size())
        {
            m_Skin2.resize_uninitialized(m_Skin.size());
            for (size_t vertex = 0; vertex < m_Skin.size(); ++vertex)
            {
                const BoneInfluence& influence = m_Skin[vertex];
                BoneInfluence2& pair = m_Skin2[vertex];
                // Rescales the two kept weights to sum to 1: 0.5 and 0.3 become 0.625 and 0.375.
                const float sum = influence.weight[0] + influence.weight[1];
                // Two zero weights have no proportion to keep: the first bone takes it all.
                pair.weight[0] = sum != 0.0f ? influence.weight[0] / sum : 1.0f;
                pair.weight[1] = sum != 0.0f ? influence.weight[1] / sum : 0.0f;
                pair.boneIndex[0] = influence.boneIndex[0];
                pair.boneIndex[1] = influence.boneIndex[1];
            }
        }
        return m_Skin2.data();
    case 1:
        // Takes each vertex's first bone without comparing weights.
        if (m_Skin1.size() != m_Skin.size())
        {
            m_Skin1.resize_uninitialized(m_Skin.size());
            for (size_t vertex = 0; vertex < m_Skin.size(); ++vertex)
                m_Skin1[vertex] = m_Skin[vertex].boneIndex[0];
        }
        return m_Skin1.data();
    default: return nullptr;
    }
}

void SharedMeshData::ClearSkinCache()
{
    // Emptied arrays no longer match the skin's size, which makes GetSkinData derive them again.
    m_Skin2.clear();
    m_Skin1.clear();
}

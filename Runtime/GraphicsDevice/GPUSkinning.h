#pragma once

#include <cstdint>

class GfxBuffer;

// The bone matrices of one skinned mesh as a back end keeps them for skinning on the GPU.
class GPUSkinPoseBuffer
{
public:
    // The bones last uploaded, as the back end rounded them (0 before the first upload).
    virtual uint32_t GetBoneCount() const = 0;
    virtual ~GPUSkinPoseBuffer() = default;
};

// What one skinning request reads: the bind-pose vertices (position, then normal and tangent as
// the channel mask says) and the skin stream of bone weights and indices.
struct GPUSkinningSource
{
    // Channel mask bits.
    static constexpr uint32_t kPosition = 1u << 0;
    static constexpr uint32_t kNormal = 1u << 1;
    static constexpr uint32_t kTangent = 1u << 7;

    GfxBuffer* vertices = nullptr;
    uint32_t vertexStride = 0;
    GfxBuffer* skin = nullptr;
    uint32_t vertexCount = 0;
    // 1, 2 or 4.
    uint32_t bonesPerVertex = 1;
    uint32_t channelMask = kPosition;
};

#pragma once

#include "Runtime/GraphicsDevice/GPUSkinning.h"

// The main thread's stand-in for a pose buffer of the real device. It keeps the bone count of the
// last update, so that the count can be answered without the real buffer.
class ThreadedGPUSkinPoseBuffer : public GPUSkinPoseBuffer
{
public:
    uint32_t GetBoneCount() const override { return m_BoneCount; }

    uint32_t m_BoneCount = 0;
    GPUSkinPoseBuffer* m_RealBuffer = nullptr;
};

inline GPUSkinPoseBuffer* GetRealPoseBuffer(GPUSkinPoseBuffer* buffer)
{
    return buffer != nullptr ? static_cast<ThreadedGPUSkinPoseBuffer*>(buffer)->m_RealBuffer : nullptr;
}

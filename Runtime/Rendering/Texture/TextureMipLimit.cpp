/*
 * Keeps the mip limit in one relaxed atomic, so threads can share it; negative limits become 0.
 */
#include "Runtime/Rendering/Texture/TextureMipLimit.h"

#include <atomic>

namespace
{
std::atomic<int32_t> s_MipLimit{0};
}

int32_t GetGlobalTextureMipLimit()
{
    return s_MipLimit.load(std::memory_order_relaxed);
}

void SetGlobalTextureMipLimit(int32_t limit)
{
    s_MipLimit.store(limit < 0 ? 0 : limit, std::memory_order_relaxed);
}

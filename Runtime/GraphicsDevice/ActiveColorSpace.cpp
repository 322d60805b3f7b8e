#include "Runtime/GraphicsDevice/ActiveColorSpace.h"

#include "Runtime/Settings/PlayerSettings.h"

#include <atomic>

namespace
{
// Read by code running off the main thread (texture loading), written on the main thread.
std::atomic<int32_t> s_CachedColorSpace{static_cast<int32_t>(ColorSpace::kUninitialized)};
}

ColorSpace GetActiveColorSpace()
{
    const PlayerSettings* settings = GetPlayerSettingsIfAny();
    if (settings == nullptr)
        return ColorSpace::kUninitialized;
    const int32_t space = settings->GetDesiredColorSpace();
    s_CachedColorSpace.store(space, std::memory_order_relaxed);
    return static_cast<ColorSpace>(space);
}

ColorSpace GetCachedColorSpace()
{
    return static_cast<ColorSpace>(s_CachedColorSpace.load(std::memory_order_relaxed));
}

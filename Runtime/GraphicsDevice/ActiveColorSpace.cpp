#include "Runtime/GraphicsDevice/ActiveColorSpace.h"

#include <atomic>

namespace
{
// Installed before main (constant-initialised to null, so a static initialiser may install it) and
// changed only by tests, on the main thread.
ColorSpaceSource s_Source = nullptr;
// Read by code running off the main thread (texture loading), written on the main thread.
std::atomic<int32_t> s_CachedColorSpace{static_cast<int32_t>(ColorSpace::kUninitialized)};
}

ColorSpaceSource SetColorSpaceSource(ColorSpaceSource source)
{
    const ColorSpaceSource previous = s_Source;
    s_Source = source;
    return previous;
}

ColorSpace GetActiveColorSpace()
{
    const ColorSpace space = s_Source != nullptr ? s_Source() : ColorSpace::kUninitialized;
    if (space != ColorSpace::kUninitialized)
        s_CachedColorSpace.store(static_cast<int32_t>(space), std::memory_order_relaxed);
    return space;
}

ColorSpace GetCachedColorSpace()
{
    return static_cast<ColorSpace>(s_CachedColorSpace.load(std::memory_order_relaxed));
}

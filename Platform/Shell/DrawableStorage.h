#pragma once

#include <cstdint>

namespace shell
{
// The byte order of a drawable's pixels in memory.
enum class DrawablePixelOrder
{
    kRGBA,
    kBGRA,
};

// Which storage a drawable may get.
enum class DrawableStorageChoice
{
    // B, G, R, A bytes where the context can render into them, else RGBA.
    kPreferBGRA,
    kRGBAOnly,
};

// Gives the renderbuffer bound in the current OpenGL ES context the storage of a drawable of the
// size, as a window system's layer does. B, G, R, A bytes come from a BGRA texture's image handed
// to the renderbuffer through EGL, where the context and its display have the extensions for it
// (the renderbuffer call itself refuses the format): software rasterizers take their fast path
// for simple 2D work only into such targets, and window systems show those bytes as they are.
// Else, or when any step fails, the storage is RGBA8. The renderbuffer alone holds the storage:
// deleting it, or giving it new storage, frees it. Returns the order of the storage given.
DrawablePixelOrder AllocateDrawableStorage(int32_t width, int32_t height, DrawableStorageChoice choice);
}

#pragma once

struct RenderSurfaceBase;
class RenderTexture;

// The render texture that owns each device surface, so that the active target can be named by
// its texture. Made when the graphics device starts and dropped at its clean-up; while it does not
// exist, nothing is entered and nothing is found. Main thread only.
class RenderSurfaceTextureMap
{
public:
    // Inserts or overwrites; a null surface is ignored.
    static void Set(RenderSurfaceBase* surface, RenderTexture* texture);
    // True when an entry was removed.
    static bool Erase(RenderSurfaceBase* surface);
    static RenderTexture* Get(const RenderSurfaceBase* surface);

    static void Initialize();
    static void Cleanup();
};

#pragma once

#include "Classes/Kestrum/DisplayEngineSurfacesGLES.h"
#include "Classes/Kestrum/DisplaySurfaceRecreation.h"

#include <memory>

// One display's rendering: the surface over its layer, built when rendering starts, rebuilt on
// request, presented each frame and torn down with the connection.
class DisplayConnection
{
public:
    explicit DisplayConnection(SystemLayerGLES& layer, DisplaySurfaceBuilder& builder = GetDisplaySurfaceBuilderGLES());
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    // Creates the surface record for the API and context; nothing when one exists.
    void InitRendering(int32_t api, void* context);
    // Rebuilds the surface at the layer's current size (initialising rendering first).
    SurfaceRebuildSteps RecreateSurface(const RenderingSurfaceParams& params);
    // The surface renders at that size from the end of the next present on.
    void RequestRenderingResolution(double width, double height);
    // Resolves, copies an offscreen target into the system buffers, presents and discards; then
    // applies a waiting resolution request.
    void Present();
    // Frees the engine's surfaces over the buffers (the device forgets them unless it is gone).
    void ReleaseEngineSurfaces(EngineSurfaceRelease release);

    KestrumDisplaySurfaceGLES* Surface() const { return m_Surface.get(); }
    double RequestedWidth() const { return m_RequestedWidth; }
    double RequestedHeight() const { return m_RequestedHeight; }

private:
    void CopyTargetToSystemBuffers();

    SystemLayerGLES& m_Layer;
    DisplaySurfaceBuilder& m_Builder;
    std::unique_ptr<KestrumDisplaySurfaceGLES> m_Surface;
    bool m_NeedRecreateSurface = false;
    double m_RequestedWidth = -1.0;
    double m_RequestedHeight = -1.0;
};

#pragma once

#include "Classes/Kestrum/DisplayEngineSurfacesGLES.h"
#include "Classes/Kestrum/DisplaySurfaceRecreation.h"

#include <memory>

namespace shell
{
struct Screen;
}

// One screen's rendering: the layer drawn into, the surface over it (built when rendering starts,
// rebuilt on request, presented each frame) torn down with the connection.
class DisplayConnection
{
public:
    // Puts the screen in its preferred mode with overscan compensation 2; no layer yet.
    explicit DisplayConnection(shell::Screen& screen, DisplaySurfaceBuilder& builder = GetDisplaySurfaceBuilderGLES());
    ~DisplayConnection();
    DisplayConnection(const DisplayConnection&) = delete;
    DisplayConnection& operator=(const DisplayConnection&) = delete;

    // The display draws into the given layer (the main display's, made with the main view).
    void CreateWithLayer(SystemLayerGLES& layer);
    // A layer of the screen's bounds times its scale, owned by the connection, when there is none.
    // The main screen's layer comes with CreateWithLayer: asked here it is an error.
    void CreateView();
    // Creates the surface record for the API and context; nothing when one exists.
    void InitRendering(int32_t api, void* context);
    // Tears the surface down (the buffers go while the context is current); the layer stays.
    void ReleaseRendering();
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
    shell::Screen& Screen() const { return m_Screen; }
    SystemLayerGLES* Layer() const { return m_Layer; }
    // The screen's size in pixels.
    double ScreenWidth() const { return m_ScreenWidth; }
    double ScreenHeight() const { return m_ScreenHeight; }
    double RequestedWidth() const { return m_RequestedWidth; }
    double RequestedHeight() const { return m_RequestedHeight; }

private:
    void CopyTargetToSystemBuffers();

    shell::Screen& m_Screen;
    SystemLayerGLES* m_Layer = nullptr;
    std::unique_ptr<SystemLayerGLES> m_OwnLayer;
    DisplaySurfaceBuilder& m_Builder;
    double m_ScreenWidth = 0.0;
    double m_ScreenHeight = 0.0;
    std::unique_ptr<KestrumDisplaySurfaceGLES> m_Surface;
    bool m_NeedRecreateSurface = false;
    double m_RequestedWidth = -1.0;
    double m_RequestedHeight = -1.0;
};

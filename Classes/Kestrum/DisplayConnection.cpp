/*
 * Drives one screen's rendering from layer to presented frame. A layer is supplied or created
 * first, then the surface record is made, then the buffers are built at the layer's size. Each
 * present shows the finished frame and afterwards carries out any waiting resolution change, so
 * buffers are not swapped in the middle of a frame. The surface record is the shared state that
 * the GLES helpers read and fill in.
 */
#include "Classes/Kestrum/DisplayConnection.h"

#include "Classes/Kestrum/KestrumAppController.h"
#include "Classes/Kestrum/RenderPluginDelegate.h"
#include "Platform/Shell/Screen.h"
#include "Runtime/CoreServices/Logging/LogSink.h"

#include <cmath>

namespace
{
constexpr int32_t kOverscanScale = 2;

// The native scale where the screen reports a usable one, else its plain scale.
double ScreenScale(const shell::Screen& screen)
{
    // Without a native scale the plain one is used; a native scale that is not a number counts as
    // 1.0, which keeps NaN out of the layer size.
    if (!screen.hasNativeScale)
        return screen.scale;
    return std::isnan(screen.nativeScale) ? 1.0 : screen.nativeScale;
}
}

DisplayConnection::DisplayConnection(shell::Screen& screen, DisplaySurfaceBuilder& builder)
    : m_Screen(screen),
      m_Builder(builder)
{
    // The mode is set before the size is read back, so the connection starts with the preferred
    // mode's size. Attaching a layer replaces that size with the layer's.
    screen.currentModeWidth = screen.preferredModeWidth;
    screen.currentModeHeight = screen.preferredModeHeight;
    screen.overscanCompensation = kOverscanScale;
    m_ScreenWidth = screen.currentModeWidth;
    m_ScreenHeight = screen.currentModeHeight;
}

DisplayConnection::~DisplayConnection()
{
    ReleaseRendering();
}

void DisplayConnection::CreateWithLayer(SystemLayerGLES& layer)
{
    // The connection keeps a plain pointer, so a layer passed in from outside must outlive it.
    m_Layer = &layer;
    m_ScreenWidth = layer.width;
    m_ScreenHeight = layer.height;
}

void DisplayConnection::CreateView()
{
    if (&m_Screen == &shell::MainScreen())
    {
        ShellAssertionFailure("DisplayConnection for mainScreen should be created with createWithWindow:andView:");
        return;
    }
    if (m_Layer != nullptr)
        return;
    const double scale = ScreenScale(m_Screen);
    m_OwnLayer = std::make_unique<SystemLayerGLES>();
    // Rounded to the nearest pixel rather than cut off: bounds of 375 at scale 2.5 are 937.5 and
    // give 938.
    m_OwnLayer->width = static_cast<int32_t>(std::lround(static_cast<float>(m_Screen.boundsWidth * scale)));
    m_OwnLayer->height = static_cast<int32_t>(std::lround(static_cast<float>(m_Screen.boundsHeight * scale)));
    CreateWithLayer(*m_OwnLayer);
}

void DisplayConnection::InitRendering(int32_t api, void* context)
{
    if (m_Surface != nullptr)
        return;
    m_Surface = std::make_unique<KestrumDisplaySurfaceGLES>();
    // The layer may still be null here; RecreateSurface sets it again before building.
    m_Surface->layer = m_Layer;
    m_Surface->context = context;
    m_Surface->api = api;
}

void DisplayConnection::ReleaseRendering()
{
    if (m_Surface == nullptr)
        return;
    // A surface without a context is simply dropped. Otherwise the engine's surfaces go first,
    // while the GL objects they refer to still exist, and the buffers follow.
    if (m_Surface->context != nullptr)
    {
        ReleaseEngineSurfaces(EngineSurfaceRelease::kDetachFromDevice);
        ReleaseSystemBuffersGLES(*m_Surface);
        ReleaseTargetBuffersGLES(*m_Surface);
        ReleaseDepthBufferGLES(*m_Surface);
    }
    m_Surface.reset();
}

SurfaceRebuildSteps DisplayConnection::RecreateSurface(const RenderingSurfaceParams& params)
{
    // Both InitRendering and a layer are preconditions; if either is missing, an error is logged
    // and empty steps are returned.
    KS_ERROR_RETURN_IF(m_Surface == nullptr || m_Layer == nullptr, {},
                       "A display's surface cannot be built before its layer and rendering exist");
    // Layer and size are read afresh on each rebuild, so a layer that was resized or replaced
    // since the last build is picked up here.
    m_Surface->layer = m_Layer;
    m_ScreenWidth = m_Layer->width;
    m_ScreenHeight = m_Layer->height;
    return RecreateDisplaySurface(*m_Surface, params, static_cast<uint32_t>(m_Layer->width),
                                  static_cast<uint32_t>(m_Layer->height), m_Builder);
}

void DisplayConnection::RequestRenderingResolution(double width, double height)
{
    // Nothing is rebuilt yet. A second request before the next present replaces the first.
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    m_NeedRecreateSurface = true;
}

void DisplayConnection::ReleaseEngineSurfaces(EngineSurfaceRelease release)
{
    if (m_Surface != nullptr)
        ReleaseEngineSurfacesGLES(*m_Surface, release);
}

void DisplayConnection::CopyTargetToSystemBuffers()
{
    KestrumDisplaySurfaceGLES& surface = *m_Surface;
    // Without an offscreen texture there is nothing to copy.
    if (surface.targetColorTexture == 0)
        return;
    // Buffers built before the device existed are wrapped at their first present.
    if (surface.systemColorBuffer == nullptr)
        WrapEngineSurfacesGLES(surface);
    KS_ERROR_RETURN_IF(surface.systemColorBuffer == nullptr || surface.systemDepthBuffer == nullptr, ,
                       "The display's offscreen target cannot be copied: it has no system surfaces");
    ScopedGLContext scope(surface);
    // A multisampled target has a separate resolved surface, which is the one to copy. Without it
    // the render colour surface already lies over the target texture.
    BlitTargetToSystemBuffers(surface.resolvedTargetBuffer != nullptr ? surface.resolvedTargetBuffer
                                                                      : surface.renderColorBuffer,
                              surface.systemColorBuffer, surface.systemDepthBuffer);
}

void DisplayConnection::Present()
{
    if (m_Surface == nullptr)
        return;
    KestrumDisplaySurfaceGLES& surface = *m_Surface;
    // Until the system framebuffer exists there is no frame to show, but a waiting resolution
    // request below is still applied.
    if (surface.systemFramebuffer != 0)
    {
        // The order matters: samples are resolved before the delegate is told and before the
        // target is copied, the copy must be in the system buffer before it is presented, and
        // contents are discarded last.
        ResolveAndDiscardGLES(surface);
        if (RenderPluginDelegate* delegate = GetRenderPluginDelegate())
            delegate->onFrameResolved();
        CopyTargetToSystemBuffers();
        PresentSystemBufferGLES(surface);
        DiscardAfterPresentGLES(surface);
    }
    if (!m_NeedRecreateSurface)
        return;
    RenderingSurfaceParams params;
    // Apart from the size, the rebuild repeats the current surface's settings, so a resolution
    // change keeps sample count, sRGB output and depth choice.
    params.requestedSamples = surface.sampleCount;
    params.requestedWidth = static_cast<int32_t>(m_RequestedWidth);
    params.requestedHeight = static_cast<int32_t>(m_RequestedHeight);
    params.wantSRGB = surface.srgbOutput;
    params.wantNoDepthStencil = surface.noDepthStencil;
    params.wantCVCache = surface.usesCVCache;
    RecreateSurface(params);
    m_NeedRecreateSurface = false;
    // The request is overwritten with the size the surface now has, so the getters report the real
    // target size even where it differs from what was asked.
    m_RequestedWidth = surface.targetWidth;
    m_RequestedHeight = surface.targetHeight;
}

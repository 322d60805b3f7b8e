#include "Classes/Kestrum/DisplayConnection.h"

#include "Runtime/CoreServices/Logging/LogSink.h"

DisplayConnection::DisplayConnection(SystemLayerGLES& layer, DisplaySurfaceBuilder& builder)
    : m_Layer(layer),
      m_Builder(builder)
{
}

DisplayConnection::~DisplayConnection()
{
    if (m_Surface == nullptr || m_Surface->context == nullptr)
        return;
    ReleaseEngineSurfaces(EngineSurfaceRelease::kDetachFromDevice);
    ReleaseSystemBuffersGLES(*m_Surface);
    ReleaseTargetBuffersGLES(*m_Surface);
    ReleaseDepthBufferGLES(*m_Surface);
}

void DisplayConnection::InitRendering(int32_t api, void* context)
{
    if (m_Surface != nullptr)
        return;
    m_Surface = std::make_unique<KestrumDisplaySurfaceGLES>();
    m_Surface->layer = &m_Layer;
    m_Surface->context = context;
    m_Surface->api = api;
}

SurfaceRebuildSteps DisplayConnection::RecreateSurface(const RenderingSurfaceParams& params)
{
    if (m_Surface == nullptr)
        return {};
    return RecreateDisplaySurface(*m_Surface, params, static_cast<uint32_t>(m_Layer.width),
                                  static_cast<uint32_t>(m_Layer.height), m_Builder);
}

void DisplayConnection::RequestRenderingResolution(double width, double height)
{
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
    if (surface.targetColorTexture == 0)
        return;
    // Buffers built before the device existed are wrapped at their first present.
    if (surface.systemColorBuffer == nullptr)
        WrapEngineSurfacesGLES(surface);
    KS_ERROR_RETURN_IF(surface.systemColorBuffer == nullptr || surface.systemDepthBuffer == nullptr, ,
                       "The display's offscreen target cannot be copied: it has no system surfaces");
    ScopedGLContext scope(surface);
    BlitTargetToSystemBuffers(surface.resolvedTargetBuffer != nullptr ? surface.resolvedTargetBuffer
                                                                       : surface.renderColorBuffer,
                              surface.systemColorBuffer, surface.systemDepthBuffer);
}

void DisplayConnection::Present()
{
    if (m_Surface == nullptr)
        return;
    KestrumDisplaySurfaceGLES& surface = *m_Surface;
    if (surface.systemFramebuffer != 0)
    {
        ResolveAndDiscardGLES(surface);
        CopyTargetToSystemBuffers();
        PresentSystemBufferGLES(surface);
        DiscardAfterPresentGLES(surface);
    }
    if (!m_NeedRecreateSurface)
        return;
    RenderingSurfaceParams params;
    params.requestedSamples = surface.sampleCount;
    params.requestedWidth = static_cast<int32_t>(m_RequestedWidth);
    params.requestedHeight = static_cast<int32_t>(m_RequestedHeight);
    params.wantSRGB = surface.srgbOutput;
    params.wantNoDepthStencil = surface.noDepthStencil;
    params.wantCVCache = surface.usesCVCache;
    RecreateSurface(params);
    m_NeedRecreateSurface = false;
    m_RequestedWidth = surface.targetWidth;
    m_RequestedHeight = surface.targetHeight;
}

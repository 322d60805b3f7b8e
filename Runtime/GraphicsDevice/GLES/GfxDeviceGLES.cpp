/*
 * Brings the GL device up and down and keeps the device-wide state: matrices, winding, viewport,
 * scissor, frame and thread ownership. Init acquires the platform context, starts the call layer
 * on it and then resets both sides, GL through the layer and the cached copy in m_State. The two
 * must agree, because setters skip work when the cache already holds the value. SetActiveContext
 * switches the framebuffer record that the viewport, scissor and frame methods go through. The
 * destructor undoes Init while the context is still current, and touches no GL if Init never got
 * one.
 */
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/DeviceEventCallbacks.h"
#include "Runtime/GraphicsDevice/GLES/BufferManagerGLES.h"
#include "Runtime/GraphicsDevice/GLES/DataBufferGLES.h"
#include "Runtime/GraphicsDevice/GLES/GLDebugOutput.h"
#include "Runtime/GraphicsDevice/GLES/GLESContextMap.h"
#include "Runtime/GraphicsDevice/GLES/PlatformContextGLES.h"
#include "Runtime/GraphicsDevice/GLES/SparseTexturesGLES.h"
#include "Runtime/GraphicsDevice/GLES/VertexDeclarationCacheGLES.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/GraphicsDevice/PluginDeviceEvents.h"

namespace
{
// Slots in the built-in parameter values. GetViewMatrix reads slot 0 back, so the view lives there
// and not in m_State, while the projection is written to both places.
constexpr int kViewMatrixParam = 0;
constexpr int kProjectionMatrixParam = 1;
constexpr int kViewProjectionMatrixParam = 2;
// Serves both as the index into supportsRenderTextureFormat and as the format that
// GetDefaultHDRRTFormat returns.
constexpr int32_t kHDRRenderTextureFormat = 2;

// The renderer id of a level; other levels keep the current id.
int32_t RendererForLevel(uint32_t level, int32_t current)
{
    if (level == kGfxLevelES2)
        return 8;
    if (IsGfxLevelES3(level))
        return 11;
    if (IsGfxLevelDesktop(level))
        return 17;
    return current;
}

FramebufferGLES::Rect ToFramebufferRect(const RectInt& rect)
{
    return FramebufferGLES::Rect{rect.x, rect.y, rect.width, rect.height};
}
}

GfxDeviceGLES::GfxDeviceGLES(PlatformContextGLES& platform)
    : m_Platform(platform),
      m_VertexDeclarations(KS_NEW(VertexDeclarationCacheGLES, MemoryLabel::GfxDevice)()),
      m_ParameterScratch(MemoryLabel::GfxDevice)
{
}

GfxDeviceGLES::~GfxDeviceGLES()
{
    // Declarations hold no GL objects: they go whether or not a context was made.
    KS_DELETE(m_VertexDeclarations, MemoryLabel::GfxDevice);
    // m_Contexts is still null in this case, and the calls below need a context.
    if (!m_ContextAcquired)
        return;
    m_Platform.MakeMainContextCurrent();
    // Plugins hear of the shutdown while the context is current, so they can still delete their
    // own GL objects.
    SendPluginDeviceEvent(this, GetRenderer(), kPluginDeviceShutdown);
    m_CopyBlit.Release(*this);
    // The dynamic vertex buffer and the default streams go first: they hand their data buffers
    // back to the pool, which then deletes every buffer it holds while the context still exists.
    DropSkinning();
    ReleaseBaseResources();
    m_ConstantBuffers.Clear();
    // Takes the first entry afresh each time, since the destroy call changes the map. The loop
    // ends only because that call removes the entry.
    while (!m_ComputeBuffers.empty())
        DestroyComputeBuffer(m_ComputeBuffers.begin()->first);
    if (m_SharedCounters.buffer != nullptr)
        m_SharedCounters.buffer->Release();
    m_SharedCounters = SharedCountersGLES{};
    for (auto& [id, buffer] : m_ComputeConstantBuffers)
        buffer->Release();
    m_ComputeConstantBuffers.clear();
    DestroyBufferManagerGLES();
    ClearSparseTexturesGLES();
    if (GetGraphicsCaps().gles.hasSamplerObjects)
    {
        for (uint32_t& sampler : m_State.samplerObjects)
        {
            // 0 marks a sampler that was never made.
            if (sampler != 0)
                m_Layer.DeleteSampler(sampler);
        }
    }
    KS_DELETE(m_Contexts, MemoryLabel::GfxDevice);
    m_Contexts = nullptr;
    m_Platform.ReleaseMainContext();
    // The current layer is cleared only if it is this device's, so one that another device has set
    // stays in place.
    if (GetCurrentGLCallLayer() == &m_Layer)
        SetCurrentGLCallLayer(nullptr);
}

bool GfxDeviceGLES::Init(uint32_t level, GLProcResolver resolver)
{
    // Holds the requested level for now; it is read back from the layer once that has started. The
    // context request is 2 for ES 2.0 and 3 for any other level, desktop included.
    m_Level = level;
    // Without a context nothing may reach GL; the caller reports the missing device.
    if (!m_Platform.AcquireMainContext(level == kGfxLevelES2 ? 2 : 3))
        return false;
    // From here on the destructor does the full teardown, even if a later step of Init is cut
    // short.
    m_ContextAcquired = true;
    SetRenderer(RendererForLevel(level, GetRenderer()));
    m_Contexts = KS_NEW(GLESContextMap, MemoryLabel::GfxDevice)(*this);
    m_Layer.Init(level, resolver);
    m_Level = m_Layer.GetLevel();
    m_ResetNotification = m_Layer.ContextReportsResets();
    GraphicsCapabilities& caps = GetGraphicsCaps();
    caps.apiRequirementText = caps.CheckAPIRequirement(GetRenderer());
    m_State.api = &m_Layer;
    m_Layer.SetMatrixDirtyBits(&m_State.matrixDirty);

    // The defaults describe what the reset leaves in GL.
    m_State.defaultDepth = InternDepth(GfxDepthState{0, 0});
    // Differs from the blend set in ResetStateCache only in its first field, the write mask: 0
    // here, 0xF there.
    m_State.noColorWriteBlend = InternBlend(GfxBlendState{0, 1, 0, 1, 0, 0, 0, 0});

    // Has to follow the interning above, because it runs ResetStateCache, which copies
    // defaultDepth.
    SetActiveContext(reinterpret_cast<void*>(GLESContextMap::kMainContextHandle));
    if (GetGraphicsCaps().gles.hasDebugOutput)
        m_Layer.GetDebugOutput().InsertMessage("OPENGL LOG: GfxDeviceGLES::Init - CreateMasterGraphicsContext\n");
    const GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    PrintConsole("OPENGL LOG: Creating OpenGL%s%d.%d graphics device\n", IsGfxLevelES(m_Level) ? " ES " : " ",
                 gles.glMajorVersion, gles.glMinorVersion);

    m_State.viewport = RectInt();
    m_State.scissor = RectInt();
    InvalidateState();
    SetThreadable(true);
    SetGlobalDepthBias(0.0f, 0.0f);
    SendPluginDeviceEvent(this, GetRenderer(), kPluginDeviceInitialize);
    return true;
}

// Rewrites the cached side only and sends nothing to GL. InvalidateState calls it right after the
// layer's own reset, so that the two describe the same state.
void GfxDeviceGLES::ResetStateCache()
{
    m_State.ResetBindings();
    m_State.depth = m_State.defaultDepth;
    m_State.blend = InternBlend(GfxBlendState{0xF, 1, 0, 1, 0, 0, 0, 0});
    GfxStencilState stencil = {};
    stencil.readMask = 255;
    stencil.writeMask = 255;
    stencil.front = GfxStencilFace{8, 0, 0, 0};
    stencil.back = GfxStencilFace{8, 0, 0, 0};
    m_State.stencil = InternStencil(stencil);
    m_State.raster = InternRaster(GfxRasterState{2, 0, 0.0f});
}

void GfxDeviceGLES::InvalidateState()
{
    GfxDevice::InvalidateState();
    // Marks all three matrices, so the next draw sends them again whatever was sent before.
    m_State.matrixDirty = StateCacheGLES::kWorldDirty | StateCacheGLES::kViewDirty | StateCacheGLES::kProjectionDirty;
    // Both names belong to the current context: vertex array objects are not shared between
    // contexts, and a platform's default framebuffer need not be 0.
    GLContextDefaults defaults{m_Contexts->GetDefaultFramebuffer(), m_Contexts->GetDefaultVertexArray()};
    m_Layer.ResetState(defaults);
    ResetStateCache();
    ApplyFrontFace();
    GetCurrentFramebuffer().MarkDirty();
}

void GfxDeviceGLES::BeforePluginEvent()
{
    // The plugin issues GL calls of its own, so the framebuffer has to be settled before it runs.
    GetCurrentFramebuffer().Prepare();
}

void GfxDeviceGLES::AfterPluginEvent()
{
    // The plugin may have changed any GL state, so neither the layer's record nor the cache can be
    // relied on afterwards.
    InvalidateState();
}

FramebufferGLES& GfxDeviceGLES::GetCurrentFramebuffer()
{
    return m_Contexts->GetCurrentFramebuffer();
}

void GfxDeviceGLES::SetActiveContext(void* context)
{
    GLESContextRecord& record = m_Contexts->MakeCurrent(m_Layer, context);
    ResetStateCache();
    // Mipmaps still owed are generated here. A surface whose texture record is gone is skipped,
    // and the list is emptied either way.
    for (RenderSurfaceGLES* surface : m_PendingMipmapTargets)
    {
        if (const TextureRecordGLES* texture = FindTextureRecordGLES(surface->textureID))
            m_Layer.GenerateMipmaps(texture->name, surface->dimension);
    }
    m_PendingMipmapTargets.clear();

    FramebufferGLES& framebuffer = *record.framebuffer;
    // The platform reports a size only for the main surface; another context keeps the back buffer
    // its record already has.
    if (reinterpret_cast<uintptr_t>(context) == GLESContextMap::kMainContextHandle)
    {
        const MainSurfaceGLES main = m_Platform.GetMainSurface();
        RenderSurfaceGLES color = framebuffer.GetBackBufferColor();
        RenderSurfaceGLES depth = framebuffer.GetBackBufferDepth();
        color.width = depth.width = main.width;
        color.height = depth.height = main.height;
        framebuffer.SetupBackBuffer(main.framebuffer, color, depth);
    }
    // Passes the record's own surfaces, not the local copies above, which end with their block.
    SetBackBufferColorDepthSurface(&framebuffer.GetBackBufferColor(), &framebuffer.GetBackBufferDepth());
    framebuffer.SetBackBuffer();
}

void GfxDeviceGLES::ApplyFrontFace()
{
    // Equal flags give GL_CW, different ones GL_CCW. With neither set the winding is clockwise,
    // mirroring the world alone flips it, and adding the backface mode flips it back. A change to
    // either flag must be followed by this call.
    m_Layer.gl.glFrontFace(m_State.worldMirrored == GetUserBackfaceMode() ? GL_CW : GL_CCW);
}

void GfxDeviceGLES::SetSRGBWrite(bool enabled)
{
    if (!GetGraphicsCaps().gles.hasSRGBWriteControl)
        return;
    if (enabled)
        m_Layer.Enable(kGLCapFramebufferSRGB);
    else
        m_Layer.Disable(kGLCapFramebufferSRGB);
}

bool GfxDeviceGLES::GetSRGBWrite() const
{
    const GraphicsCapsGLES& gles = GetGraphicsCaps().gles;
    if (gles.hasSRGBWriteControl)
        return m_Layer.IsEnabled(kGLCapFramebufferSRGB);
    // Without the control an OpenGL ES context with sRGB support reports true, as its sRGB
    // surfaces always encode; desktop reports false.
    return IsGfxLevelES(m_Level) && gles.hasSRGB;
}

void GfxDeviceGLES::SetUserBackfaceMode(bool enabled)
{
    if (GetUserBackfaceMode() == enabled)
        return;
    SetUserBackfaceFlag(enabled);
    ApplyFrontFace();
}

void GfxDeviceGLES::SetWorldMirrored(bool mirrored)
{
    if (m_State.worldMirrored == mirrored)
        return;
    m_State.worldMirrored = mirrored;
    ApplyFrontFace();
}

void GfxDeviceGLES::SetForceCullMode(int32_t mode)
{
    if (GetForcedCullMode() == mode)
        return;
    // Stored first, then the current raster record is set again, because the forced mode is not
    // part of that record.
    SetForcedCullModeValue(mode);
    SetRasterState(m_State.raster);
}

void GfxDeviceGLES::SetWorldMatrix(const Matrix4x4f& matrix)
{
    m_State.world = matrix;
    m_State.matrixDirty |= StateCacheGLES::kWorldDirty;
}

// Set the projection before the view and the world after it: the view-projection product uses the
// projection already in slot 1, and the world is reset to identity at the end.
void GfxDeviceGLES::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_State.matrixDirty |= StateCacheGLES::kWorldDirty | StateCacheGLES::kViewDirty;
    BuiltinShaderParamValues& params = GetBuiltinParamValues();
    params.SetMatrixParam(kViewMatrixParam, matrix);
    Matrix4x4f viewProjection;
    MultiplyMatrices4x4(params.GetMatrixParam(kProjectionMatrixParam), matrix, viewProjection);
    params.SetMatrixParam(kViewProjectionMatrixParam, viewProjection);
    m_State.world.SetIdentity();
}

void GfxDeviceGLES::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    m_State.projection = matrix;
    GetBuiltinParamValues().SetMatrixParam(kProjectionMatrixParam, matrix);
    m_State.matrixDirty |= StateCacheGLES::kProjectionDirty;
}

// The result is view times world. The reference points into the cache, so its contents change when
// a later call recomputes it.
const Matrix4x4f& GfxDeviceGLES::GetWorldViewMatrix() const
{
    // The cache is filled lazily: recomputed only after the world or view changed.
    auto& state = const_cast<StateCacheGLES&>(m_State);
    // The dirty bits stay for the next draw, which must still send the matrices built from it.
    if ((state.matrixDirty & (StateCacheGLES::kWorldDirty | StateCacheGLES::kViewDirty)) != 0)
        MultiplyMatrices4x4(GetViewMatrix(), state.world, state.worldView);
    return state.worldView;
}

const Matrix4x4f& GfxDeviceGLES::GetViewMatrix() const
{
    return GetBuiltinParamValues().GetMatrixParam(kViewMatrixParam);
}

void GfxDeviceGLES::SetViewport(const RectInt& rect)
{
    m_State.viewport = rect;
    GetCurrentFramebuffer().SetViewport(ToFramebufferRect(rect));
}

void GfxDeviceGLES::SetScissorRect(const RectInt& rect)
{
    if (!m_State.scissorEnabled)
    {
        m_Layer.Enable(kGLCapScissorTest);
        m_State.scissorEnabled = true;
    }
    // The rectangle is passed on even when the test was already enabled. DisableScissor leaves it
    // in place, so GetScissorRect still returns the last one.
    m_State.scissor = rect;
    GetCurrentFramebuffer().SetScissor(ToFramebufferRect(rect));
}

void GfxDeviceGLES::DisableScissor()
{
    if (!m_State.scissorEnabled)
        return;
    m_Layer.Disable(kGLCapScissorTest);
    m_State.scissorEnabled = false;
}

void GfxDeviceGLES::BeginFrame()
{
    SetInsideFrame(true);
    FramebufferGLES& framebuffer = GetCurrentFramebuffer();
    // The previous frame's colour and depth are not loaded, so a frame cannot count on finding
    // them. The actions are set before the back buffer is activated.
    framebuffer.GetBackBufferColor().loadAction = kSurfaceLoadDontCare;
    framebuffer.GetBackBufferDepth().loadAction = kSurfaceLoadDontCare;
    framebuffer.ActivateStored(FramebufferGLES::kBackBuffer, true);
}

void GfxDeviceGLES::EndFrame()
{
    FramebufferGLES& framebuffer = GetCurrentFramebuffer();
    // Invalidation acts on the bound framebuffer, hence the check that the back buffer is active.
    // Only depth is dropped, since the colour is still to be presented.
    if (GetGraphicsCaps().gles.invalidateAtFrameEnd &&
        framebuffer.GetActiveFramebuffer() == framebuffer.GetBackBufferFramebuffer())
        framebuffer.InvalidateBackBufferDepth();
    GetBufferManagerGLES().AdvanceFrame();
    SetInsideFrame(false);
}

void GfxDeviceGLES::PresentFrame()
{
    GetCurrentFramebuffer().Prepare();
    m_Platform.Present();
}

void GfxDeviceGLES::FinishRendering()
{
    m_Layer.Submit(1);
}

void GfxDeviceGLES::AcquireThreadOwnership()
{
    // The context must be current on this thread before the layer and the buffer manager take the
    // thread over.
    m_Platform.MakeMainContextCurrent();
    m_Layer.AcquireThreadOwnership();
    GetBufferManagerGLES().AdoptCurrentThread();
}

void GfxDeviceGLES::ReleaseThreadOwnership()
{
    // Submitted first, because once the context is cleared this thread can no longer reach it.
    m_Layer.Submit(0);
    m_Platform.ClearCurrentContext();
}

int32_t GfxDeviceGLES::GetDefaultRTFormat() const
{
    return static_cast<int32_t>(GetGraphicsCaps().gles.defaultFramebufferFormat);
}

int32_t GfxDeviceGLES::GetDefaultHDRRTFormat() const
{
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    return caps.supportsRenderTextureFormat[kHDRRenderTextureFormat]
               ? kHDRRenderTextureFormat
               : static_cast<int32_t>(caps.gles.defaultFramebufferFormat);
}

void GfxDeviceGLES::AddPendingMipmapTarget(RenderSurfaceGLES* surface)
{
    // Keeps the bare pointer until the next SetActiveContext reads it, so a surface must be
    // forgotten before it is freed.
    m_PendingMipmapTargets.push_back(surface);
}

void GfxDeviceGLES::ForgetPendingMipmapTarget(RenderSurfaceGLES* surface)
{
    // Removes duplicates too, and does nothing for a surface that is not in the list.
    std::erase(m_PendingMipmapTargets, surface);
}

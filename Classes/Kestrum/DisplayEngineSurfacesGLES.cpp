/*
 * Connects the GL objects of a display with the engine's render surfaces. Wrapping creates surface
 * records over the display's textures and renderbuffers and registers the matching framebuffers
 * with the device; unwrapping undoes this before the GL objects change. At present, an offscreen
 * target is drawn into the system buffers by a shared blit program. The records live in the
 * display's surface structure, and the render pair keeps its addresses across rebuilds while the
 * other records are made anew.
 */
#include "Classes/Kestrum/DisplayEngineSurfacesGLES.h"

#include "Classes/Kestrum/DisplayConnection.h"
#include "Classes/Kestrum/DisplayManager.h"
#include "Classes/Kestrum/DisplaySurfaceGLES.h"
#include "Classes/ScreenManagerIPhone.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/FrameCapture.h"
#include "Runtime/GraphicsDevice/GLES/BlitProgramGLES.h"
#include "Runtime/GraphicsDevice/GLES/GLESContextMap.h"
#include "Runtime/GraphicsDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GraphicsDevice/GLES/RenderSurfaceGLES.h"
#include "Runtime/Player/LowerResBlitTexture.h"

#include <memory>

namespace
{
constexpr int32_t kDimension2D = 2;
// Neither loaded nor kept: the copy covers the whole system buffer.
constexpr uint8_t kActionDontCare = 2;

// The OpenGL ES device, null under any other device or none.
GfxDeviceGLES* DeviceGLES()
{
    // The checked cast lets callers treat a missing device and a device of another kind alike, as
    // null.
    return dynamic_cast<GfxDeviceGLES*>(GetGfxDevice());
}

// An unchecked cast: it holds because the surfaces handled here are GLES records.
RenderSurfaceGLES* AsGLES(RenderSurfaceBase* surface)
{
    return static_cast<RenderSurfaceGLES*>(surface);
}

// The display owns its surface records: they outlive any one device and are freed by the display.
RenderSurfaceGLES* NewSurfaceRecord(bool isColor)
{
    auto* surface = KS_NEW(RenderSurfaceGLES, MemoryLabel::GfxDevice)();
    *surface = RenderSurfaceGLES{};
    surface->colorSurface = isColor ? 1 : 0;
    return surface;
}

// The texture id a surface over a GL texture names it by; the surface's own when it has one.
TextureID TextureIDFor(RenderSurfaceGLES* surface, uint32_t glTexture)
{
    // A zero name means the surface is backed by a renderbuffer or by nothing, and an invalid id
    // is returned for it.
    if (glTexture == 0)
    {
        // A surface that wrapped a texture before and now wraps a renderbuffer lets its id go.
        if (surface->textureID.IsValid())
        {
            EraseTextureRecordGLES(surface->textureID);
            if (GfxDevice* device = GetGfxDevice())
                device->FreeTextureID(surface->textureID);
        }
        return TextureID{};
    }
    TextureID texture = surface->textureID;
    // An id already held is reused, so a rebuilt GL texture takes over the old id and only the
    // name in its record changes. Creating a new id needs a live device.
    if (!texture.IsValid())
        texture = GetGfxDevice()->CreateTextureID();
    TextureRecordGLES& record = GetOrCreateTextureRecordGLES(texture);
    record.name = glTexture;
    record.dimension = kDimension2D;
    return texture;
}

// Expects a non-null surface. The texture record is erased before its id goes back to the device,
// so a reused id does not find the old GL name. The caller's pointer is nulled, which makes the
// slot read as empty afterwards.
void FreeSurfaceRecord(RenderSurfaceBase*& surface)
{
    if (surface->textureID.IsValid())
    {
        EraseTextureRecordGLES(surface->textureID);
        if (GfxDevice* device = GetGfxDevice())
            device->FreeTextureID(surface->textureID);
    }
    KS_DELETE(AsGLES(surface), MemoryLabel::GfxDevice);
    surface = nullptr;
}

void DetachFromDevice(RenderSurfaceBase* surface)
{
    // Does nothing for a null surface or without the GLES device, so callers need not test either.
    GfxDeviceGLES* device = DeviceGLES();
    if (surface != nullptr && device != nullptr)
        device->GetCurrentFramebuffer().DetachSurface(AsGLES(surface));
}

void UncacheDisplayFramebuffers(const KestrumDisplaySurfaceGLES& surface)
{
    GfxDeviceGLES* device = DeviceGLES();
    if (device == nullptr)
        return;
    FramebufferGLES& framebuffers = device->GetCurrentFramebuffer();
    // Reads the framebuffer names from the surface, so it has to run before those are replaced. A
    // name of 0 means the display has no such framebuffer.
    for (uint32_t framebuffer : {surface.systemFramebuffer, surface.targetFramebuffer, surface.msaaFramebuffer})
    {
        if (framebuffer != 0)
            framebuffers.UncacheFramebuffer(framebuffer);
    }
}

// Sample counts below 2 are all described as 1: a count of 0 gives 1, while 4 stays 4.
NativeSurfaceDescriptionGLES Description(uint32_t width, uint32_t height, int32_t samples, bool backBuffer)
{
    return NativeSurfaceDescriptionGLES{static_cast<int32_t>(width), static_cast<int32_t>(height), 1,
                                        samples > 1 ? samples : 1, backBuffer ? 1 : 0};
}

// The program is stored with the device it was built for, so that a change of device can be
// noticed.
struct ScreenBlitter
{
    GfxDeviceGLES* device = nullptr;
    std::unique_ptr<BlitProgramGLES> program;
};

ScreenBlitter& Blitter()
{
    // Never destroyed: its GL objects die with the main context.
    static ScreenBlitter* const blitter = new ScreenBlitter();
    return *blitter;
}
}

RenderSurfaceBase* WrapExternalSurfaceGLES(RenderSurfaceBase* surface, bool isColor, uint32_t texture,
                                           uint32_t renderbuffer, uint32_t glFormat,
                                           const NativeSurfaceDescriptionGLES& description)
{
    // Refreshing in place keeps the record's address, so pointers to the surface held elsewhere
    // stay valid across a rebuild.
    RenderSurfaceGLES* record = surface != nullptr ? AsGLES(surface) : NewSurfaceRecord(isColor);
    const TextureID id = TextureIDFor(record, texture);
    return WrapNativeRenderSurfaceWithGLFormatGLES(record, isColor, kDimension2D, id, renderbuffer, glFormat, 0,
                                                   description);
}

RenderSurfaceBase* CreateOrResetDummySurface(RenderSurfaceBase* surface, bool isColor,
                                             const NativeSurfaceDescriptionGLES& description)
{
    RenderSurfaceGLES* record = surface != nullptr ? AsGLES(surface) : NewSurfaceRecord(isColor);
    // Called for its side effect: a record that wrapped a texture before gives up its id and
    // texture record here.
    TextureIDFor(record, 0);
    return WrapNativeRenderSurfaceGLES(record, isColor, kDimension2D, TextureID{}, 0, 0, kSurfaceFlagNoStorage,
                                       description);
}

void DestroyEngineSurface(RenderSurfaceBase*& surface)
{
    if (surface == nullptr)
        return;
    // The device must let go of the surface before the record is freed, or its framebuffer state
    // would keep a dangling pointer.
    DetachFromDevice(surface);
    FreeSurfaceRecord(surface);
}

// Both surfaces must be GLES records. Without the GLES device the call does nothing.
void RegisterFramebufferGLES(RenderSurfaceBase* color, RenderSurfaceBase* depth, uint32_t framebuffer)
{
    GfxDeviceGLES* device = DeviceGLES();
    if (device == nullptr)
        return;
    RenderTargetSetupGLES setup;
    setup.colorCount = 1;
    setup.color[0] = AsGLES(color);
    setup.depth = AsGLES(depth);
    device->GetCurrentFramebuffer().CacheFramebuffer(setup, framebuffer);
}

bool WrapEngineSurfacesGLES(KestrumDisplaySurfaceGLES& surface)
{
    // Also false while the display has no system framebuffer, as there are no buffers to wrap yet.
    if (DeviceGLES() == nullptr || surface.systemFramebuffer == 0)
        return false;
    ScopedGLContext scope(surface);
    // The render pair stands for the device's back buffer; the system pair is a target of its own.
    const NativeSurfaceDescriptionGLES target =
        Description(surface.targetWidth, surface.targetHeight, surface.sampleCount, true);
    const NativeSurfaceDescriptionGLES system = Description(surface.systemWidth, surface.systemHeight, 1, false);

    // The render colour surface goes over the buffer the engine draws into: the multisampled
    // renderbuffer if there is one, else the target texture, else the system renderbuffer. Exactly
    // one source is chosen, so with a target and no multisampling the texture is passed and the
    // renderbuffer is 0.
    uint32_t renderTexture = 0;
    uint32_t renderRenderbuffer = surface.systemColorRenderbuffer;
    if (surface.msaaFramebuffer != 0)
        renderRenderbuffer = surface.msaaColorRenderbuffer;
    else if (surface.targetFramebuffer != 0)
    {
        renderTexture = surface.targetColorTexture;
        renderRenderbuffer = 0;
    }
    surface.renderColorBuffer = WrapExternalSurfaceGLES(surface.renderColorBuffer, true, renderTexture,
                                                        renderRenderbuffer, surface.glColorFormat, target);
    // A display without depth still gets a depth surface, a placeholder without storage, so that
    // the render pair is complete. The same size and sample count are used as for colour.
    if (surface.depthRenderbuffer != 0)
        surface.renderDepthBuffer = WrapExternalSurfaceGLES(surface.renderDepthBuffer, false, 0,
                                                            surface.depthRenderbuffer, surface.glDepthFormat, target);
    else
        surface.renderDepthBuffer = CreateOrResetDummySurface(surface.renderDepthBuffer, false, target);
    RegisterFramebufferGLES(surface.renderColorBuffer, surface.renderDepthBuffer, RenderFramebufferGLES(surface));

    // With neither extra framebuffer the render pair already covers the system renderbuffer, and a
    // second pair over it is not needed.
    if (surface.msaaFramebuffer == 0 && surface.targetFramebuffer == 0)
        return true;
    // Unlike the render pair, these records are created new on each wrap. The ones from an earlier
    // wrap must have been freed by UnwrapEngineSurfacesGLES, which leaves the slots null.
    surface.systemColorBuffer =
        WrapExternalSurfaceGLES(nullptr, true, 0, surface.systemColorRenderbuffer, surface.glColorFormat, system);
    surface.systemDepthBuffer = CreateOrResetDummySurface(nullptr, false, system);
    RegisterFramebufferGLES(surface.systemColorBuffer, surface.systemDepthBuffer, surface.systemFramebuffer);
    // Only a multisampled buffer combined with a target texture needs this third surface: the
    // samples end up in the texture, and the copy at present reads from it as a single-sampled
    // surface.
    if (surface.msaaFramebuffer != 0 && surface.targetFramebuffer != 0)
    {
        const NativeSurfaceDescriptionGLES resolved = Description(surface.targetWidth, surface.targetHeight, 1, false);
        surface.resolvedTargetBuffer =
            WrapExternalSurfaceGLES(nullptr, true, surface.targetColorTexture, 0, surface.glColorFormat, resolved);
    }
    return true;
}

void UnwrapEngineSurfacesGLES(KestrumDisplaySurfaceGLES& surface)
{
    // The display's framebuffers are registered only while its render pair exists.
    if (surface.renderColorBuffer == nullptr)
        return;
    ScopedGLContext scope(surface);
    // Forgotten while the GL names still belong to these objects: later objects may get the same
    // names, and the device must not delete those for the old ones.
    UncacheDisplayFramebuffers(surface);
    // The render pair is detached but not freed; the system pair and resolved target are both
    // detached and freed. Empty slots are accepted, so a display without an offscreen target takes
    // the same path.
    DetachFromDevice(surface.renderColorBuffer);
    DetachFromDevice(surface.renderDepthBuffer);
    DestroyEngineSurface(surface.systemColorBuffer);
    DestroyEngineSurface(surface.systemDepthBuffer);
    DestroyEngineSurface(surface.resolvedTargetBuffer);
}

void ReleaseEngineSurfacesGLES(KestrumDisplaySurfaceGLES& surface, EngineSurfaceRelease release)
{
    // After unwrapping, three of the five slots are already null and the loop frees just the
    // render pair. With kDeviceGone the unwrap is skipped and the loop frees whatever is present.
    if (release == EngineSurfaceRelease::kDetachFromDevice)
        UnwrapEngineSurfacesGLES(surface);
    for (RenderSurfaceBase** slot : {&surface.renderColorBuffer, &surface.renderDepthBuffer, &surface.systemColorBuffer,
                                     &surface.systemDepthBuffer, &surface.resolvedTargetBuffer})
    {
        if (*slot != nullptr)
            FreeSurfaceRecord(*slot);
    }
}

BlitProgramGLES* GetScreenBlitterGLES()
{
    GfxDeviceGLES* device = DeviceGLES();
    if (device == nullptr)
        return nullptr;
    ScreenBlitter& blitter = Blitter();
    // A program built for another device is replaced, and one is made again after
    // ReleaseScreenBlitterGLES has dropped it.
    if (blitter.device != device || blitter.program == nullptr)
    {
        blitter.device = device;
        blitter.program = std::make_unique<BlitProgramGLES>();
    }
    // Create runs on each request, not just the first, and a failure is reported to the caller as
    // null.
    if (!blitter.program->Create(*device, BlitProgramGLES::kAlphaOpaque, BlitProgramGLES::kConvertNone))
        return nullptr;
    return blitter.program.get();
}

void ReleaseScreenBlitterGLES()
{
    // Its program and buffers go with the main context.
    Blitter().program.reset();
    // Clearing the device as well avoids a match with a later device that happens to get the same
    // address.
    Blitter().device = nullptr;
}

void BlitTargetToSystemBuffers(RenderSurfaceBase* source, RenderSurfaceBase* systemColor,
                               RenderSurfaceBase* systemDepth)
{
    GfxDeviceGLES* device = DeviceGLES();
    ScreenManager* screen = GetScreenManager();
    KS_ERROR_RETURN_IF(device == nullptr || screen == nullptr || source == nullptr, ,
                       "The rendered frame cannot be copied to the screen: no OpenGL ES device or screen");
    BlitProgramGLES* blitter = GetScreenBlitterGLES();
    KS_ERROR_RETURN_IF(blitter == nullptr, , "The OpenGL ES screen blitter cannot be built");

    // No pixels are copied into the blit texture. Its record is pointed at the source's GL
    // texture, so drawing the blit texture samples the rendered frame directly. This is redone on
    // every call, because the source texture may have changed since the last one.
    LowerResBlitTexture* texture = GetLowerResBlitTexture(*screen);
    const TextureRecordGLES* sourceRecord = FindTextureRecordGLES(source->textureID);
    TextureRecordGLES& record = GetOrCreateTextureRecordGLES(texture->GetTextureID());
    record.name = sourceRecord != nullptr ? sourceRecord->name : 0;
    record.dimension = kDimension2D;
    // The last two arguments are the size of one texel: a source 1280 wide gives 1/1280.
    texture->SetSize(source->width, source->height, 1.0f / static_cast<float>(source->width),
                     1.0f / static_cast<float>(source->height));

    RenderTargetSetup setup;
    setup.colorCount = 1;
    setup.color[0] = systemColor;
    setup.depth = systemDepth;
    setup.mipLevel = 0;
    setup.cubemapFace = -1;
    setup.colorLoadAction[0] = kActionDontCare;
    setup.colorStoreAction[0] = kActionDontCare;
    setup.depthLoadAction = kActionDontCare;
    setup.depthStoreAction = kActionDontCare;
    // The system pair has to be bound before the clear and the draw, since both act on the current
    // render targets.
    device->SetRenderTargets(setup);
    device->GetCurrentFramebuffer().MarkDirty();
    device->Clear(kGfxClearColor, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0);
    blitter->Blit(*device, texture->GetTextureID());

    // The next frame renders into the back buffer again.
    RenderTargetSetup back;
    back.colorCount = 1;
    back.color[0] = device->GetBackBufferColorSurface();
    back.depth = device->GetBackBufferDepthSurface();
    device->SetRenderTargets(back);
}

namespace
{
// Looks the main display up at the time of the read, so the registered reader keeps working when
// the main display is replaced. Without a main display, or before it has a surface, it logs an
// error and returns false.
bool ReadMainDisplayFrame(int32_t& width, int32_t& height, std::vector<uint8_t>& pixels)
{
    const DisplayConnection* main = DisplayManager::Instance().MainDisplay();
    const KestrumDisplaySurfaceGLES* surface = main != nullptr ? main->Surface() : nullptr;
    KS_ERROR_RETURN_IF(surface == nullptr, false, "There is no main display whose frame could be read");
    return ReadSystemBufferGLES(*surface, width, height, pixels);
}
}

void ApplyMainSurfaceToEngine(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    GfxDeviceGLES* device = DeviceGLES();
    // Without the GLES device or a colour surface the engine's state is left untouched.
    if (device == nullptr || color == nullptr)
        return;
    // A frame is read where the main display presents it.
    SetPresentedFrameReader(&ReadMainDisplayFrame);
    // The device takes its back buffer from the main display: the render framebuffer and its size.
    device->SetActiveContext(reinterpret_cast<void*>(GLESContextMap::kMainContextHandle));
    // The size is passed on only to the iPhone screen manager; with another one or none the step
    // is skipped.
    if (auto* screen = dynamic_cast<ScreenManagerIPhone*>(GetScreenManager()))
        screen->SetScreenSize(color->width, color->height);
    // The render pair stands for the back buffer, so this binds the back buffer.
    RenderTargetSetup setup;
    setup.colorCount = 1;
    setup.color[0] = color;
    setup.depth = depth;
    device->SetRenderTargets(setup);
}

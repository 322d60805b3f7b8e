/*
 * Draws one camera's frame from its culling results. DoRenderLoop fills the context from the
 * camera, turns visible nodes into opaque and transparent lists, then draws opaque objects through
 * a registered deferred loop or the forward one, followed by skybox, after-opaque filters and
 * transparent objects. The context carries the frame's state between these steps: the draw
 * functions read its lists, queue range and culling pointer, so those are set first. The camera
 * callbacks and the two deferred loops are process-wide, and every context shares them. Scope
 * guards clear the frame pointers and restore wireframe on exit.
 */
#include "Runtime/Rendering/RenderLoops/RenderLoop.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/ActiveColorSpace.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Rendering/BaseRenderer.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/Lighting/RenderSettings.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/RenderLoops/DrawStateOperations.h"
#include "Runtime/Rendering/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Rendering/RenderLoops/ReplacementAndDepthPasses.h"
#include "Runtime/Rendering/Renderable.h"
#include "Runtime/Rendering/Shadows/ForwardShadows.h"
#include "Runtime/Rendering/Shadows/ShadowShaderState.h"
#include "Runtime/Rendering/Textures/GrabPassState.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Rendering/Textures/TempRenderTexturePool.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"

#include <cstring>

namespace
{
// Exclusive upper end of the transparent run: RenderableCursor::DrawRest subtracts one, so the
// last renderable queue it reaches is 4999.
constexpr int32_t kTransparentQueueLimit = 5000;
// Renderers in this shadow-casting mode only cast shadows and are never drawn.
constexpr uint8_t kShadowCastingModeShadowsOnly = 3;

// Entries start null and each use in this file tests its entry first, so drawing works before the
// camera code installs any.
RenderLoopCameraCalls s_CameraCalls;
// Index 0 holds the light pre-pass loop and index 1 the deferred one; null means that the path is
// not registered.
DeferredRenderLoopFunction* s_DeferredLoops[2] = {};

// Returns a reference so the setter can write through it. Any path other than deferred lands on
// index 0, so callers check the path first; the forward path would otherwise pick up the pre-pass
// loop.
DeferredRenderLoopFunction*& DeferredLoopOf(int32_t renderingPath)
{
    return s_DeferredLoops[renderingPath == kRenderLoopPathDeferred ? 1 : 0];
}

// Puts the device's wireframe state back however the loop is left.
class WireframeStateGuard
{
public:
    // A null device counts as wireframe off, and the destructor then restores nothing.
    explicit WireframeStateGuard(GfxDevice* device)
        : m_Device(device),
          m_Saved(device != nullptr && device->GetWireframe())
    {
    }
    ~WireframeStateGuard()
    {
        if (m_Device != nullptr)
            m_Device->SetWireframe(m_Saved);
    }
    WireframeStateGuard(const WireframeStateGuard&) = delete;
    WireframeStateGuard& operator=(const WireframeStateGuard&) = delete;

private:
    GfxDevice* m_Device;
    bool m_Saved;
};

// The frame's culling data is valid in the context only while the loop runs.
class FrameDataScope
{
public:
    // The context outlives the frame while the culling results belong to the caller, so the
    // destructor nulls the pointers instead of leaving them dangling. RenderableCursor takes a
    // null cullingResults as a reason to draw nothing.
    FrameDataScope(RenderLoopContext& context, CullingResults& results, ShadowMapCache* cache) : m_Context(context)
    {
        context.cullingResults = &results;
        context.shadowCullingData = nullptr;
        context.shadowMapCache = cache;
    }
    ~FrameDataScope()
    {
        m_Context.cullingResults = nullptr;
        m_Context.shadowCullingData = nullptr;
        m_Context.shadowMapCache = nullptr;
    }
    FrameDataScope(const FrameDataScope&) = delete;
    FrameDataScope& operator=(const FrameDataScope&) = delete;

private:
    RenderLoopContext& m_Context;
};

// Values shared by the whole renderer are computed once, before the loop over its material slots.
// The caller has already skipped nodes without a renderer.
void AddRenderObjects(RenderLoopContext& context, CullingResults& results, VisibleNode& node)
{
    BaseRenderer& renderer = *node.renderer;
    if (renderer.GetCastShadows() == kShadowCastingModeShadowsOnly)
        return;
    const float* m = context.worldToCamera.m_Data;
    const Vector3f center = node.worldAABB.m_Center;
    // Third row of the column-major view matrix applied to the bounds' centre. It is negated for
    // cameraDepth below: viewZ -10 gives a depth of 10.
    const float viewZ = m[2] * center.x + m[6] * center.y + m[10] * center.z + m[14];
    const Vector3f offset = center - context.cameraPosition;
    // Both forms grow towards the camera, so ascending order runs from far to near. At 10 units
    // straight ahead, perspective gives -100 and orthographic -10; at 3 units they give -9 and -3.
    // The squared length orders like the real one and needs no square root.
    const float distance =
        context.sortOrthographic ? viewZ : -(offset.x * offset.x + offset.y * offset.y + offset.z * offset.z);
    const float bias = renderer.GetSortingDistanceBias();
    const int32_t staticBatchKey = renderer.GetStaticBatchKey();
    // The lightmap index fills the low 16 bits and the realtime index the high ones: 3 and 2 pack
    // to 0x00020003. A lightmap index wider than 16 bits would spill into the realtime half.
    const uint32_t lightmapIndices = static_cast<uint32_t>(renderer.GetLightmapIndex()) |
                                     (static_cast<uint32_t>(renderer.GetRealtimeLightmapIndex()) << 16);
    const uint16_t mirrored =
        (node.transformType & kOddNegativeScaleTransform) != 0 ? RenderObjectData::kOddNegativeScaleBit : 0;
    Shader* replacement = results.replacementShader;

    for (int32_t i = 0; i < renderer.GetMaterialCount(); ++i)
    {
        Material* material = PPtr<Material>(renderer.GetMaterial(i)).Deref();
        if (material == nullptr)
            material = GetDefaultMaterial();
        // Even the default material can be missing. The slot then gets no entry, but i still
        // advances, so later entries keep the right materialIndex.
        if (material == nullptr)
            continue;
        Shader* shader = material->GetShader();
        // Stays -1 without a replacement shader. Masking it for the entry then leaves every bit of
        // kSubShaderIndexMask set.
        int32_t subShader = -1;
        if (replacement != nullptr)
        {
            if (shader == nullptr)
                continue;
            // The material's own value for the replacement tag picks the subshader. A negative
            // result means that none matches, and this slot is left out of the frame.
            subShader = GetReplacementSubshaderIndex(*shader, replacement, results.replacementTagID,
                                                     material->GetTagID(results.replacementTagID));
            if (subShader < 0)
                continue;
        }
        // A negative custom queue means none is set, and the queue then comes from the shader.
        int32_t queue = material->GetCustomRenderQueue();
        if (queue < 0)
        {
            // Under replacement the queue belongs to the subshader that will really draw, so an
            // object can change lists. If the replacement has no runtime shader, the material's
            // usual queue decides.
            const Vellumor::RuntimeShader* runtime = replacement != nullptr ? replacement->GetRuntimeShader() : nullptr;
            queue = runtime != nullptr ? runtime->GetSubShaderQueue(subShader) : material->GetActualRenderQueue();
        }
        // The limit itself is opaque: queue 2500 goes to the opaque list, 2501 to the transparent
        // one.
        RenderObjectData& entry = queue > kOpaqueQueueLimit ? context.transparent.Push() : context.opaque.Push();
        entry.material = material;
        entry.queue = static_cast<int16_t>(queue);
        entry.subsetIndex = static_cast<uint16_t>(renderer.GetSubsetIndex(i));
        // The subshader index and the mirrored flag share one 16-bit field, so readers have to
        // mask the index out.
        entry.subShaderIndex = static_cast<uint16_t>((subShader & RenderObjectData::kSubShaderIndexMask) | mirrored);
        entry.materialIndex = static_cast<uint16_t>(i);
        entry.lightmapIndices = lightmapIndices;
        entry.staticBatchKey = staticBatchKey;
        // A positive bias makes an object sort as if it were farther away: -100 with a bias of 5
        // becomes -105.
        entry.sortDistance = distance - bias;
        entry.cameraDepth = -viewZ;
        // Points into the culling results' node array, which must neither move nor be freed while
        // the lists are in use.
        entry.node = &node;
        entry.shader = replacement != nullptr ? replacement : shader;
        entry.secondarySortOrder = renderer.GetSecondarySortOrder();
        entry.sortingKey = renderer.GetSortingKey();
    }
}

// The deferred path draws what it can; what it hands back is drawn forward. The leftovers are
// freed however this is left.
void RunDeferredPath(RenderLoopContext& context, int32_t renderingPath, DeferredRenderLoopFunction& deferredLoop,
                     DeferredShadingOutput& textures)
{
    RenderObjectList leftovers;
    deferredLoop(context, context.opaque, leftovers, textures);
    // cullingResults is non-null here because DoRenderLoop opens its FrameDataScope before taking
    // this path.
    RenderForwardOnlyObjects(renderingPath, context, *context.cullingResults, textures, leftovers);
}

// The camera's target binds again with the camera's set-up after a draw into its textures.
constexpr uint32_t kDepthTexturesSetupForwardOnly = 2;
constexpr uint32_t kDepthTexturesSetupAll = 18;
constexpr uint32_t kCameraDepthTextureBit = 1;
constexpr uint32_t kCameraDepthNormalsTextureBit = 2;

// The texture's colour over the camera target's depth, or the texture alone when it is a depth one.
void BindDepthTextureTarget(RenderTexture* texture, bool alone, RenderTexture* cameraTarget)
{
    if (alone)
    {
        RenderTexture::SetActive(texture);
        return;
    }
    RenderSurfaceBase* color = texture->GetColorSurface();
    // A null camera target stands for the back buffer, so its depth surface is taken instead.
    RenderSurfaceBase* depth =
        cameraTarget != nullptr ? cameraTarget->GetDepthSurface() : GetGfxDevice()->GetBackBufferDepthSurface();
    RenderTexture::SetActive(1, &color, depth, &texture, 0, -1, 0);
}
}

RenderLoopContext::RenderLoopContext(Camera* owner)
    : camera(owner),
      worldToCamera(),
      pixelRect(),
      cameraPosition(0, 0, 0),
      opaque(MemoryLabel::DynamicArray),
      transparent(MemoryLabel::DynamicArray),
      commandBuffers(kCameraRenderEventCount)
{
    worldToCamera.SetIdentity();
}

RenderLoopContext::~RenderLoopContext() = default;

// Replaces the whole set: an entry left null in the new one also drops the callback installed
// before it.
void SetRenderLoopCameraCalls(const RenderLoopCameraCalls& calls)
{
    s_CameraCalls = calls;
}

const RenderLoopCameraCalls& GetRenderLoopCameraCalls()
{
    return s_CameraCalls;
}

// The caller owns the result and hands it to DeleteRenderLoop, which frees it under the same
// memory label.
RenderLoopContext* CreateRenderLoop(Camera& camera)
{
    return KS_NEW(RenderLoopContext, MemoryLabel::Renderer)(&camera);
}

void DeleteRenderLoop(RenderLoopContext* context)
{
    if (context != nullptr)
        KS_DELETE(context, MemoryLabel::Renderer);
}

// Stores the bare pointer and does not release what the slot held. An overwritten texture is no
// longer reached by ReleaseRenderLoopTextures.
void SetRenderLoopTexture(RenderLoopContext& context, int slot, RenderTexture* texture)
{
    KS_ASSERT(slot >= 0 && slot < kRenderLoopTextureSlotCount);
    context.textureSlots[slot] = texture;
}

RenderTexture* GetRenderLoopTexture(const RenderLoopContext& context, int slot)
{
    KS_ASSERT(slot >= 0 && slot < kRenderLoopTextureSlotCount);
    if (slot == kRenderLoopActiveTargetSlot)
        return RenderTexture::GetActive();
    return context.textureSlots[slot];
}

void ReleaseRenderLoopTextures(RenderLoopContext& context)
{
    TempRenderTexturePool& pool = GetTempRenderTexturePool();
    // Iterating by reference lets the loop null the slot itself, so a second call finds nothing to
    // return. A texture must sit in one slot at most, or it would be released twice.
    for (RenderTexture*& texture : context.textureSlots)
    {
        if (texture != nullptr)
            pool.ReleaseTemporary(texture);
        texture = nullptr;
    }
}

CameraCommandBuffers& GetRenderLoopCommandBuffers(RenderLoopContext& context)
{
    return context.commandBuffers;
}

// Passing null unregisters the path, after which DoRenderLoop draws it forward.
void SetDeferredRenderLoop(int32_t renderingPath, DeferredRenderLoopFunction* function)
{
    KS_ASSERT(renderingPath == kRenderLoopPathLightPrePass || renderingPath == kRenderLoopPathDeferred);
    DeferredLoopOf(renderingPath) = function;
}

bool HasDeferredRenderLoop(int32_t renderingPath)
{
    return (renderingPath == kRenderLoopPathLightPrePass || renderingPath == kRenderLoopPathDeferred) &&
           DeferredLoopOf(renderingPath) != nullptr;
}

// Has to run before BuildRenderObjectLists, which reads the matrix, position and sort mode set
// here and appends to the lists emptied here.
void PrepareRenderLoop(RenderLoopContext& context, bool skipQueueHooks, bool hasReplacementShader)
{
    Camera& camera = *context.camera;
    context.worldToCamera = camera.GetWorldToCameraMatrix();
    context.cameraPosition = camera.GetPosition();
    context.pixelRect = camera.GetPixelRect();
    const int32_t sortMode = camera.GetTransparencySortMode();
    // Mode 2 forces orthographic sorting and mode 1 perspective; any other value follows the
    // camera's projection.
    context.sortOrthographic = sortMode == 2 || (sortMode != 1 && camera.GetOrthographic());
    context.skipQueueHooks = skipQueueHooks;
    context.hasReplacementShader = hasReplacementShader;
    context.opaque.Clear();
    context.transparent.Clear();
    // Forgets the pointers without releasing them, so the previous frame's textures must already
    // have gone back through ReleaseRenderLoopTextures.
    std::memset(context.textureSlots, 0, sizeof(context.textureSlots));
}

void BuildRenderObjectLists(RenderLoopContext& context, CullingResults& cullingResults)
{
    for (VisibleNode& node : cullingResults.visibleNodes)
    {
        if (node.renderer != nullptr)
            AddRenderObjects(context, cullingResults, node);
    }
}

void ExecuteCameraEvent(RenderLoopContext& context, CameraRenderEvent event)
{
    context.commandBuffers.Execute(event, GetGlobalShaderState());
}

// A copy of the entries, so that a renderable that registers or unregisters one while it draws
// cannot move the walk.
RenderableCursor::RenderableCursor(const RenderLoopContext& context)
    : m_Context(context),
      m_Entries(MemoryLabel::TempAlloc)
{
    const CameraManager* manager = GetCameraManager();
    // Returning here leaves the entry list empty, which turns DrawThrough and DrawRest into
    // no-ops.
    if (context.skipQueueHooks || context.cullingResults == nullptr || manager == nullptr)
        return;
    m_Entries = manager->GetRenderables();
    // Relies on the manager keeping its entries in ascending queue order. queueMin is read just
    // this once, so the context's range must be set before a cursor is made.
    while (m_Next < m_Entries.size() && m_Entries[m_Next].queue < context.queueMin)
        ++m_Next;
}

void RenderableCursor::DrawThrough(int32_t queue)
{
    // The limit is inclusive. m_Next moves forward only, so no entry is drawn twice, and a call
    // with a lower queue than before draws nothing.
    for (; m_Next < m_Entries.size() && m_Entries[m_Next].queue <= queue; ++m_Next)
        m_Entries[m_Next].renderable->Render(*m_Context.cullingResults, GetGlobalShaderState().GetGlobalSheet());
}

void RenderableCursor::DrawRest()
{
    // queueMax is exclusive and DrawThrough inclusive, hence the minus one: the opaque run's 2501
    // draws through queue 2500.
    DrawThrough(m_Context.queueMax - 1);
}

void RenderImageFilters(RenderLoopContext& context, Texture* source, bool afterOpaque)
{
    // Both events run even when no filter callback is installed, so command buffers attached to
    // them still execute.
    ExecuteCameraEvent(context, afterOpaque ? kCameraEventOpaqueFiltersStart : kCameraEventFinalFiltersStart);
    if (s_CameraCalls.runImageFilters != nullptr)
        s_CameraCalls.runImageFilters(*context.camera, source, afterOpaque);
    ExecuteCameraEvent(context, afterOpaque ? kCameraEventOpaqueFiltersEnd : kCameraEventFinalFiltersEnd);
}

void RenderDepthTexturesFromList(Camera& camera, const DeferredShadingOutput& textures, RenderObjectList& list,
                                 bool skipDepth, bool forwardOnly, GlobalShaderState& passContext)
{
    // A missing depth texture also stops the depth-normals pass. After a forward frame
    // DoRenderLoop passes an empty output, which ends here.
    if (textures.depthTexture == nullptr || list.empty())
        return;
    const uint32_t setupFlags = forwardOnly ? kDepthTexturesSetupForwardOnly : kDepthTexturesSetupAll;
    // Null both when the camera has no target and when the target is not a render texture; the
    // back buffer's depth is used in either case.
    RenderTexture* cameraTarget = dynamic_cast<RenderTexture*>(camera.GetCurrentTargetTexture());
    const uint32_t mode = static_cast<uint32_t>(camera.GetDepthTextureMode());
    if (!skipDepth && GetGraphicsCaps().hasDepthTextures && (mode & kCameraDepthTextureBit) != 0)
    {
        BindDepthTextureTarget(textures.depthTexture, textures.depthIsDepthFormat, cameraTarget);
        RenderDepthFromList(list, ReplacementRequest(), false, passContext);
        // The pass above changed the active target, so the camera's set-up is applied again before
        // anything else draws.
        camera.SetupRenderWithCurrentState(passContext, setupFlags);
    }
    if (textures.depthNormalsTexture != nullptr && (mode & kCameraDepthNormalsTextureBit) != 0)
    {
        Shader* shader = Camera::GetDepthNormalsShader();
        if (shader == nullptr)
            return;
        BindDepthTextureTarget(textures.depthNormalsTexture, false, cameraTarget);
        // Each object's RenderType tag selects the subshader of the depth-normals shader that
        // draws it.
        RenderReplacementFromList(list, shader, "RenderType", passContext);
        camera.SetupRenderWithCurrentState(passContext, setupFlags);
    }
}

void RenderForwardOnlyObjects(int32_t renderingPath, RenderLoopContext& context, CullingResults&,
                              const DeferredShadingOutput& textures, RenderObjectList& list)
{
    if (list.empty())
        return;
    // Settings are fetched for the deferred path alone. On the light pre-pass path the pointer
    // stays null and fog is left as it is.
    RenderSettings* settings = renderingPath == kRenderLoopPathDeferred ? GetRenderSettingsIfAny() : nullptr;
    const bool fog = settings != nullptr && settings->GetUseFog();
    if (settings != nullptr)
        settings->SetUseFog(false);
    ForwardRenderLoop(context, list, true, true, false, kForwardCameraFlagNoStereoAmbient);
    // skipDepth is true, so this call can add depth-normals but no depth.
    RenderDepthTexturesFromList(*context.camera, textures, list, true, true, GetGlobalShaderState());
    if (settings != nullptr)
        settings->SetUseFog(fog);
}

void DoRenderLoop(RenderLoopContext& context, int32_t renderingPath, CullingResults& cullingResults,
                  ShadowMapCache* shadowMapCache, bool skipQueueHooks)
{
    // Declared before the wireframe guard and so destroyed after it: the frame pointers stay valid
    // until wireframe has been restored.
    FrameDataScope frame(context, cullingResults, shadowMapCache);
    GfxDevice* device = GetGfxDevice();
    WireframeStateGuard wireframe(device);
    PrepareRenderLoop(context, skipQueueHooks, cullingResults.replacementShader != nullptr);
    BuildRenderObjectLists(context, cullingResults);

    if (device != nullptr)
        device->SetSRGBWrite(GetActiveColorSpace() == ColorSpace::kLinear);
    context.queueMin = 0;
    // Exclusive, so the opaque run covers queues 0 to 2500. The range is set before any drawing
    // because cursors read it when they are built.
    context.queueMax = kOpaqueQueueLimit + 1;
    DeferredRenderLoopFunction* deferredLoop =
        renderingPath == kRenderLoopPathLightPrePass || renderingPath == kRenderLoopPathDeferred
            ? DeferredLoopOf(renderingPath)
            : nullptr;
    // A deferred path nobody registered draws like the forward one.
    bool shadowed = false;
    RenderTexture* shadowMask = nullptr;
    // Stays empty on the forward path, which makes the depth-texture call after the transparent
    // objects return at once.
    DeferredShadingOutput deferredTextures;
    if (deferredLoop != nullptr)
    {
        RunDeferredPath(context, renderingPath, *deferredLoop, deferredTextures);
    }
    else
    {
        // Shadows are prepared ahead of the opaque draw that uses them. shadowed and shadowMask
        // carry what has to be undone at the end of the frame.
        RenderLocalLightShadows(*context.camera, cullingResults, shadowMapCache, GetGlobalShaderState());
        shadowed =
            SetupMainLightShadows(*context.camera, cullingResults, shadowMapCache, GetGlobalShaderState(), &shadowMask);
        ForwardRenderLoop(context, context.opaque, true, false, true, 0);
    }

    if (s_CameraCalls.renderSkyboxIfNeeded != nullptr)
        s_CameraCalls.renderSkyboxIfNeeded(*context.camera);
    // Comes after the skybox, so the after-opaque filters see the sky in the image too.
    RenderImageFilters(context, context.camera->GetTargetTexture(), true);

    // Starts right where the opaque run ended, so a renderable at queue 2500 or below is passed
    // over and not drawn a second time.
    context.queueMin = kOpaqueQueueLimit + 1;
    context.queueMax = kTransparentQueueLimit;
    ForwardRenderLoop(context, context.transparent, false, false, false, 0);
    RenderDepthTexturesFromList(*context.camera, deferredTextures, context.transparent, false, false,
                                GetGlobalShaderState());
    // Left until after the transparent draw, so that both forward runs see the main light's shadow
    // keywords.
    if (shadowed)
        ResetShadowKeywords(GetGlobalShaderState().keywords);
    // A screen-space shadow texture the camera's cache does not keep (stereo) goes back now.
    if (shadowMask != nullptr)
        GetTempRenderTexturePool().ReleaseTemporary(shadowMask);
    // What grab passes copied belongs to this camera's image.
    GrabPassState::ReleaseAll();
}

/*
 * Keeps a camera's settings, targets and registration consistent, while matrices, culling and
 * drawing live elsewhere. Setters that shape the projection only store a value and mark cached
 * matrices dirty; the rebuild waits for the next use. Changes of viewport, target or screen size
 * recompute the aspect unless SetAspect has fixed it. A new depth or target removes a registered
 * camera from the manager and adds it again, so that it is filed under its new values.
 * CleanupBeforeDelete has to run before the destructor: it hands back pooled textures and
 * unregisters the camera, whereas the destructor only frees the helper objects.
 */
#include "Runtime/Rendering/Camera/Camera.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/ImageFilters/ImageFilters.h"
#include "Runtime/Rendering/IntermediateRendererList.h"
#include "Runtime/Rendering/Lighting/ShadowMapCache.h"
#include "Runtime/Rendering/RenderLoops/RenderLoop.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Rendering/Textures/Texture.h"
#include "Runtime/Serialization/Transfer/MathSerializeTraits.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"
#include "Runtime/Serialization/TypeTrees/FieldRenameRegistry.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Settings/ScreenManager.h"

#include <algorithm>
#include <cmath>

namespace
{
// A perspective near plane may not be smaller than the first value, and far must lie beyond near
// by at least the second. The two epsilons are the sizes below which IsValidToRender treats a
// viewport, field of view or orthographic size as empty.
constexpr float kMinimumPerspectiveNear = 0.01f;
constexpr float kMinimumNearToFar = 0.01f;
constexpr float kViewportEpsilon = 0.00001f;
constexpr float kSizeEpsilon = 0.000001f;
constexpr int32_t kMaxTargetDisplays = 8;

// A non-finite component from a file would spread through every rectangle and matrix.
float FiniteOr(float value, float fallback)
{
    return std::isfinite(value) ? value : fallback;
}

// The cast is unchecked; it relies on InitializeClass registering this handler under the camera's
// own class ID.
void HandleCameraTransformChanged(Object* receiver, int32_t, MessageData*)
{
    static_cast<Camera*>(receiver)->OnTransformChanged();
}
}

// Creates the helper objects the camera owns through raw pointers. CreateRenderLoop receives *this
// before the members declared after m_RenderLoop are initialized, so it must not read them. The
// implicit flags start true: matrices and aspect follow the transform and the pixel rectangle
// until a setter overrides them.
Camera::Camera(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode),
      m_FieldOfView(60.0f),
      m_RenderLoop(CreateRenderLoop(*this)),
      m_ImageFilters(KS_NEW(ImageFilters, label)()),
      m_ShadowMapCache(CreateShadowMapCache()),
      m_LODData(label),
      m_TargetColorBuffers{},
      m_TargetColorBufferCount(1),
      m_TargetDepthBuffer(nullptr),
      m_TargetBufferTextures{},
      m_TargetDisplay(0),
      m_TargetEye(3),
      m_IntermediateRenderers(KS_NEW(IntermediateRendererList, label)()),
      m_ClearFlags(kClearSkybox),
      m_BackGroundColor(49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 5.0f / 255.0f),
      m_NormalizedViewPortRect(0.0f, 0.0f, 1.0f, 1.0f),
      m_EventMask(0xFFFFFFFFu),
      m_Depth(0.0f),
      m_Velocity(0, 0, 0),
      m_LastPosition(0, 0, 0),
      m_OrthographicSize(5.0f),
      m_NearClip(0.3f),
      m_FarClip(1000.0f),
      m_RenderingPath(kRenderPathUsePlayerSettings),
      m_LayerCullDistances{},
      m_Aspect(1.0f),
      m_OpaqueSortMode(0),
      m_TransparencySortMode(0),
      m_DepthTextureMode(0),
      m_WorldToCameraDirty(true),
      m_ProjectionDirty(true),
      m_WorldToClipDirty(true),
      m_NonObliqueProjectionDirty(true),
      m_ImplicitWorldToCamera(true),
      m_ImplicitProjection(true),
      m_ImplicitNonObliqueProjection(true),
      m_ImplicitStereoView(true),
      m_ImplicitStereoProjection(true),
      m_ImplicitAspect(true),
      m_ImplicitFieldOfView(true),
      m_Orthographic(false),
      m_OcclusionCulling(true),
      m_LayerCullSpherical(false),
      m_HDR(false),
      m_UsingHDR(false),
      m_IsRendering(false),
      m_IsRenderingStereo(false),
      m_IsCulling(false),
      m_ClearStencilAfterLighting(false),
      m_StereoSeparation(0.022f),
      m_StereoConvergence(10.0f),
      m_StereoOverrideMode(1),
      m_StereoMirrorMode(false)
{
    m_CullingMask.m_Bits = 0xFFFFFFFFu;
    // The dirty flags are already set, so these identities only give defined contents until the
    // first rebuild. GetRenderingPath reads m_ProjectionMatrix without rebuilding it, and an
    // identity there counts as not oblique.
    m_WorldToCameraMatrix.SetIdentity();
    m_ProjectionMatrix.SetIdentity();
    m_WorldToClipMatrix.SetIdentity();
    m_NonObliqueProjectionMatrix.SetIdentity();
    for (int eye = 0; eye < 2; ++eye)
    {
        m_StereoViewMatrices[eye].SetIdentity();
        m_StereoProjectionMatrices[eye].SetIdentity();
    }
}

// Each helper goes back through the counterpart of the call that created it; the label given to
// KS_DELETE must be the one KS_NEW allocated with.
Camera::~Camera()
{
    DestroyShadowMapCache(m_ShadowMapCache);
    KS_DELETE(m_ImageFilters, GetMemoryLabel());
    DeleteRenderLoop(m_RenderLoop);
    KS_DELETE(m_IntermediateRenderers, GetMemoryLabel());
}

Camera* Camera::FindLiving(int32_t instanceID)
{
    // The cast gives null both for an ID that is not registered and for an object that is not a
    // camera.
    return dynamic_cast<Camera*>(FindRegisteredObjectOnMainThread(instanceID));
}

void Camera::InitializeClass()
{
    // The new name must equal the one Transfer uses for m_Orthographic, or old files lose the
    // value.
    RegisterRenamedField(kClassName, "is ortho graphic", "orthographic");
    RegisterMessageHandler(kClassID, kOnTransformChanged, &HandleCameraTransformChanged, kIntegerMessageParameter);
}

int32_t Camera::GetDynamicClassID() const
{
    return kClassID;
}

// Repeats the constructor's defaults for these fields, so a default has to be changed in both
// places. The culling mask, the target texture and the implicit flags are left as they are.
void Camera::Reset()
{
    Super::Reset();
    m_NormalizedViewPortRect = Rectf(0.0f, 0.0f, 1.0f, 1.0f);
    m_BackGroundColor = ColorRGBAf(49.0f / 255.0f, 77.0f / 255.0f, 121.0f / 255.0f, 5.0f / 255.0f);
    m_Depth = 0.0f;
    m_NearClip = 0.3f;
    m_FarClip = 1000.0f;
    m_RenderingPath = kRenderPathUsePlayerSettings;
    m_Aspect = 1.0f;
    m_Orthographic = false;
    m_HDR = false;
    m_OpaqueSortMode = 0;
    m_TransparencySortMode = 0;
    m_OrthographicSize = 5.0f;
    m_FieldOfView = 60.0f;
    m_ClearFlags = kClearSkybox;
    m_TargetDisplay = 0;
    m_TargetEye = 3;
    m_WorldToCameraDirty = true;
    m_ProjectionDirty = true;
    m_WorldToClipDirty = true;
}

void Camera::CheckConsistency()
{
    Super::CheckConsistency();
    m_RenderingPath = std::clamp(m_RenderingPath, static_cast<int32_t>(kRenderPathUsePlayerSettings),
                                 static_cast<int32_t>(kRenderPathDeferred));
    // A NaN plane from a file would poison every matrix: it counts as 0 (infinity stays: far may be
    // unbounded in an explicit projection).
    if (std::isnan(m_NearClip))
        m_NearClip = 0.0f;
    if (std::isnan(m_FarClip))
        m_FarClip = 0.0f;
    // Position components fall back to 0 and sizes to 1, so a fully broken rectangle becomes the
    // whole target.
    Rectf& viewport = m_NormalizedViewPortRect;
    viewport = Rectf(FiniteOr(viewport.x, 0.0f), FiniteOr(viewport.y, 0.0f), FiniteOr(viewport.width, 1.0f),
                     FiniteOr(viewport.height, 1.0f));
    if (m_TargetDisplay < 0 || m_TargetDisplay >= kMaxTargetDisplays)
        m_TargetDisplay = 0;
    // Near is settled before far because far is measured from it: a perspective camera loaded with
    // near 0 and far 0 ends with 0.01 and 0.02. An orthographic camera may keep a zero or negative
    // near. The NaN tests come earlier because a NaN fails both comparisons and would slip
    // through.
    if (!m_Orthographic && m_NearClip < kMinimumPerspectiveNear)
        m_NearClip = kMinimumPerspectiveNear;
    if (m_FarClip < m_NearClip + kMinimumNearToFar)
        m_FarClip = m_NearClip + kMinimumNearToFar;
    MarkProjectionDirty();
}

void Camera::AwakeFromLoad(int32_t awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    CameraManager* manager = GetCameraManager();
    // Loading may have changed the depth or the target, so a registered camera is filed again. One
    // that is not registered is not added here.
    if ((awakeMode & 1) == 0 && manager != nullptr && manager->IsRegistered(*this))
    {
        manager->RemoveCamera(*this);
        manager->AddCamera(*this);
    }
    // Loaded values bypass the setters, so the caches are invalidated here.
    m_WorldToCameraDirty = true;
    MarkProjectionDirty();
    ResetAspectIfImplicit();
}

void Camera::AddToManager()
{
    if (CameraManager* manager = GetCameraManager())
        manager->AddCamera(*this);
    ResetAspectIfImplicit();
    // Starting from the present position keeps movement made while unregistered from counting as
    // velocity. SetDepth also passes through here, so changing the depth restarts the measurement.
    m_LastPosition = GetPosition();
    m_Velocity = Vector3f(0, 0, 0);
}

void Camera::RemoveFromManager()
{
    // One-frame renderers queued for this camera would otherwise remain in its list while it is
    // out of the manager.
    ClearIntermediateRenderers(0);
    if (CameraManager* manager = GetCameraManager())
        manager->RemoveCamera(*this);
}

void Camera::CleanupBeforeDelete()
{
    Super::CleanupBeforeDelete();
    // Pooled textures still held go back before the camera goes (not from the destructor, which
    // runs under the object lock).
    m_ImageFilters->ReleaseTemporaries();
    ReleaseDepthTextures();
    ClearShadowMapCache(*m_ShadowMapCache);
    ClearIntermediateRenderers(0);
    m_RenderLoop->commandBuffers.ReleaseTemporaryTextures();
    m_RenderLoop->commandBuffers.ClearAll();
    // The texture's GPU memory goes with the camera that drew into it; using it again recreates it.
    // A target no longer in memory holds none, and is not loaded for it: the delete holds the
    // object lock, under which nothing may load.
    if (auto* target = dynamic_cast<RenderTexture*>(FindLoadedObject(m_TargetTexture.GetInstanceID())))
        target->Release();
    if (CameraManager* manager = GetCameraManager())
        manager->RemoveCamera(*this);
    // A camera made later at this address must not inherit this one's LOD selections.
    dynamic_array<LODGroupManager*> lodManagers(MemoryLabel::TempAlloc);
    GetLODGroupManagers(this, lodManagers);
    for (LODGroupManager* lodManager : lodManagers)
        if (lodManager != nullptr)
            lodManager->RemoveCamera(this);
}

bool Camera::IsRegisteredWithManager() const
{
    const CameraManager* manager = GetCameraManager();
    return manager != nullptr && manager->IsRegistered(*this);
}

// An explicit value ends the implicit state. The angle is not checked here; IsValidToRender turns
// down one whose magnitude is under 0.000001.
void Camera::SetFieldOfView(float degrees)
{
    m_FieldOfView = degrees;
    m_ImplicitFieldOfView = false;
    MarkProjectionDirty();
}

// Stored as given. The minimum distances are enforced in CheckConsistency, not in this setter or
// SetFar.
void Camera::SetNear(float distance)
{
    m_NearClip = distance;
    MarkProjectionDirty();
}

void Camera::SetFar(float distance)
{
    m_FarClip = distance;
    MarkProjectionDirty();
}

void Camera::SetOrthographicSize(float size)
{
    m_OrthographicSize = size;
    MarkProjectionDirty();
}

void Camera::SetOrthographic(bool orthographic)
{
    m_Orthographic = orthographic;
    MarkProjectionDirty();
}

void Camera::SetDepth(float depth)
{
    m_Depth = depth;
    // The test keeps a disabled or inactive camera from being registered by a mere depth change;
    // it takes the new depth along when it is next added.
    if (IsActive() && GetEnabled())
    {
        RemoveFromManager();
        AddToManager();
    }
}

void Camera::SetNormalizedViewportRect(const Rectf& rect)
{
    m_NormalizedViewPortRect = rect;
    // The viewport determines the pixel rectangle, and with it an aspect that has not been set
    // explicitly.
    ResetAspectIfImplicit();
}

void Camera::SetTargetDisplay(int32_t display)
{
    if (display >= 0 && display < kMaxTargetDisplays)
        m_TargetDisplay = display;
}

// The array parameter is really a pointer, so the caller must supply all 32 values; no length is
// checked.
void Camera::SetLayerCullDistances(const float distances[kCameraLayerCount])
{
    std::copy(distances, distances + kCameraLayerCount, m_LayerCullDistances);
}

void Camera::SetAspect(float aspect)
{
    m_Aspect = aspect;
    m_ImplicitAspect = false;
    MarkProjectionDirty();
}

// A pixel rectangle of 960 by 1080 gives 0.889. Setting the implicit flag again is what lets later
// size changes update the aspect.
void Camera::ResetAspect()
{
    const Rectf rect = GetPixelRect();
    m_Aspect = rect.height != 0.0f ? rect.width / rect.height : 1.0f;
    m_ImplicitAspect = true;
    MarkProjectionDirty();
}

float Camera::GetAspect() const
{
    return m_Aspect;
}

float Camera::GetFieldOfView()
{
    return m_FieldOfView;
}

void Camera::ClearIntermediateRenderers(size_t first)
{
    m_IntermediateRenderers->Clear(first);
}

Texture* Camera::GetTargetTexture() const
{
    return m_TargetTexture.Deref();
}

// Explicit surfaces are recognized by the owner texture of slot 0. SetTargetTexture(nullptr) binds
// the back buffer with a null owner, so that counts as on-screen.
bool Camera::HasOffscreenTarget() const
{
    return GetTargetTexture() != nullptr || m_TargetBufferTextures[0] != nullptr;
}

RenderSurfaceBase* Camera::GetTargetColorBuffer(int index) const
{
    if (index < 0 || index >= m_TargetColorBufferCount)
        return nullptr;
    // Slot 0 is still null on a camera that was never given a target, or was given the screen
    // before a device existed; the back buffer is then looked up on demand.
    if (index == 0 && m_TargetColorBuffers[0] == nullptr && !HasOffscreenTarget() && IsGfxDeviceCreated())
        return GetGfxDevice()->GetBackBufferColorSurface();
    return m_TargetColorBuffers[index];
}

void Camera::SetTargetTexture(Texture* texture)
{
    if (texture != nullptr)
    {
        // Render textures are reached through their owner here; their surfaces come with them.
        RenderSurfaceBase* none = nullptr;
        SetTargetBuffers(texture, 1, &none, nullptr, &texture);
        return;
    }
    // Without a device both surfaces stay null, and GetTargetColorBuffer finds the colour surface
    // later.
    GfxDevice* device = IsGfxDeviceCreated() ? GetGfxDevice() : nullptr;
    RenderSurfaceBase* color = device != nullptr ? device->GetBackBufferColorSurface() : nullptr;
    RenderSurfaceBase* depth = device != nullptr ? device->GetBackBufferDepthSurface() : nullptr;
    Texture* noOwner = nullptr;
    SetTargetBuffers(nullptr, 1, &color, depth, &noOwner);
}

// Both arrays run in parallel and must hold count entries, of which at most 8 are read. The
// surface and owner pointers are stored as they are, which is why the release notifications below
// have to clear them.
void Camera::SetTargetBuffers(Texture* texture, int count, RenderSurfaceBase* const* colorSurfaces,
                              RenderSurfaceBase* depthSurface, Texture* const* ownerTextures)
{
    count = std::clamp(count, 0, kMaxCameraColorTargets);
    const int32_t textureID = texture != nullptr ? texture->GetInstanceID() : 0;
    // The same texture again is no change, whatever surfaces come with it. Without a texture the
    // ID is 0 on both sides, so the count and every surface must match before the call can be
    // skipped.
    if (textureID == m_TargetTexture.GetInstanceID())
    {
        bool unchanged = count == m_TargetColorBufferCount && depthSurface == m_TargetDepthBuffer;
        for (int i = 0; unchanged && i < count; ++i)
            unchanged = colorSurfaces[i] == m_TargetColorBuffers[i];
        if (texture != nullptr || unchanged)
            return;
    }
    // Both answers describe the old state and must be taken before the fields are overwritten and
    // the camera is removed from the manager.
    const bool wasOffscreen = HasOffscreenTarget();
    CameraManager* manager = GetCameraManager();
    const bool wasCurrent = manager != nullptr && manager->GetCurrentCamera() == this;

    m_TargetTexture.SetInstanceID(textureID);
    // Runs over all 8 slots so that no old pointer stays behind: with a count of 2, slots 2 to 7
    // become null.
    for (int i = 0; i < kMaxCameraColorTargets; ++i)
    {
        m_TargetColorBuffers[i] = i < count ? colorSurfaces[i] : nullptr;
        m_TargetBufferTextures[i] = i < count ? ownerTextures[i] : nullptr;
    }
    m_TargetColorBufferCount = count;
    m_TargetDepthBuffer = depthSurface;
    // Has to follow the assignments above so that the aspect comes from the new target.
    ResetAspectIfImplicit();

    if (manager != nullptr && manager->IsRegistered(*this))
    {
        manager->RemoveCamera(*this);
        manager->AddCamera(*this);
    }
    // Filing the camera again can cost it its place as current camera, so it is restored when both
    // the old and the new target are off-screen. wasCurrent implies a manager, hence no null test.
    if (wasCurrent && wasOffscreen && HasOffscreenTarget())
        manager->SetCurrentCamera(this);
}

void Camera::OnTargetTextureReleased(Texture* texture)
{
    if (texture == nullptr || texture->GetInstanceID() != m_TargetTexture.GetInstanceID())
        return;
    // Switches to the screen first, so the camera no longer refers to the texture when the error
    // is reported.
    SetTargetTexture(nullptr);
    ErrorString("Releasing render texture that is set as Camera.targetTexture!", GetInstanceID());
}

// Matches by texture ID or by surface pointer; a null argument matches nothing. Unlike
// OnTargetTextureReleased it keeps the m_TargetTexture reference and drops only the surfaces.
void Camera::OnRenderSurfacesReleased(RenderSurfaceBase* surface, Texture* texture)
{
    const bool isTargetTexture = texture != nullptr && texture->GetInstanceID() == m_TargetTexture.GetInstanceID();
    bool isTargetSurface = surface != nullptr && surface == m_TargetDepthBuffer;
    for (int i = 0; i < m_TargetColorBufferCount && !isTargetSurface; ++i)
        isTargetSurface = surface != nullptr && surface == m_TargetColorBuffers[i];
    if (!isTargetTexture && !isTargetSurface)
        return;
    // Rendering may read the count and entry 0 from another thread: both are stored with full barriers.
    __atomic_store_n(&m_TargetColorBuffers[0], nullptr, __ATOMIC_SEQ_CST);
    m_TargetDepthBuffer = nullptr;
    // A count of 1 also puts slots 1 and up out of reach, since GetTargetColorBuffer checks the
    // index against it.
    __atomic_store_n(&m_TargetColorBufferCount, 1, __ATOMIC_SEQ_CST);
    // Reported only for surfaces bound without a target texture.
    if (isTargetSurface && m_TargetTexture.GetInstanceID() == 0)
        ErrorString("Releasing render texture whose render buffer is set as Camera's target buffer with "
                    "Camera.SetTargetBuffers!",
                    GetInstanceID());
}

void Camera::OnScreenSizeChanged()
{
    ResetAspectIfImplicit();
}

// Resolves the stored setting step by step. For example, -1 with a player setting of 3 becomes
// deferred, and an orthographic camera then turns that into forward, 1. The stored value is not
// modified.
int32_t Camera::GetRenderingPath() const
{
    int32_t path = m_RenderingPath;
    if (path == kRenderPathUsePlayerSettings)
    {
        const PlayerSettings* settings = GetPlayerSettingsIfAny();
        path = settings != nullptr ? settings->GetMobileRenderingPath() : kRenderPathForward;
    }
    // Only the two deferred paths have requirements to check; others are returned unchanged.
    if (path != kRenderPathPrePass && path != kRenderPathDeferred)
        return path;
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    const bool supported = path == kRenderPathPrePass ? caps.hasPrePassRenderLoop : caps.hasDeferredShading;
    if (!supported || m_Orthographic || !caps.hasRenderToTexture)
        return kRenderPathForward;
    // The projection getter cannot run on a const camera; an oblique plane sits in row 2 of columns 0 and 1.
    if (m_ProjectionMatrix[2] != 0.0f || m_ProjectionMatrix[6] != 0.0f)
        return kRenderPathForward;
    return path;
}

bool Camera::IsValidToRender() const
{
    const Rectf& v = m_NormalizedViewPortRect;
    if (v.width <= kViewportEpsilon || v.height <= kViewportEpsilon)
        return false;
    // Rejects a viewport wholly outside the target: x = -0.5 with width 0.5 ends at 0 and shows
    // nothing, while width 1 leaves half of it visible.
    if (v.x >= 1.0f || v.x + v.width <= 0.0f || v.y >= 1.0f || v.y + v.height <= 0.0f)
        return false;
    // Written as a negated comparison so that a NaN in either plane is rejected too.
    if (!(m_FarClip > m_NearClip))
        return false;
    // The size may be negative, as only its magnitude counts, and near need not be positive here;
    // a perspective projection does need a near above 0.
    if (m_Orthographic)
        return std::fabs(m_OrthographicSize) >= kSizeEpsilon;
    return m_NearClip > 0.0f && std::fabs(m_FieldOfView) >= kSizeEpsilon;
}

bool Camera::IsStereoEnabled() const
{
    // A camera drawing into a texture is not stereo, except while m_IsRenderingStereo is set.
    // Testing the ID first avoids resolving an empty reference.
    if (m_TargetTexture.GetInstanceID() != 0 && GetTargetTexture() != nullptr && !m_IsRenderingStereo)
        return false;
    IStereoDevice* device = GetStereoDevice();
    if (device != nullptr && device->IsInUse() && m_TargetEye != 0)
        return true;
    // Reached when no stereo device is in use or the target eye is 0; the screen's setting then
    // decides alone.
    const ScreenManager* screen = GetScreenManager();
    return screen != nullptr && screen->IsStereoRenderingEnabled();
}

// Mirror mode wins over everything else. Otherwise explicit matrices for the eyes, or a target eye
// other than 3, rule out the single pass.
bool Camera::GetStereoSinglePass() const
{
    if (m_StereoMirrorMode)
        return true;
    return IsStereoEnabled() && m_ImplicitStereoView && m_ImplicitStereoProjection && m_TargetEye == 3;
}

float Camera::GetShadowDistance() const
{
    const QualitySettings* quality = GetQualitySettingsIfAny();
    if (quality == nullptr)
        return m_FarClip;
    // With far at 1000 and a quality distance of 150 shadows end at 150; with far at 100 they end
    // at 100.
    return std::min(m_FarClip, quality->GetShadowDistance());
}

// Names and order define the serialized layout, so moving or renaming a field affects existing
// data. State such as the event mask, the layer cull distances and the depth texture mode is not
// transferred here.
template<class TransferFunction>
void Camera::Transfer(TransferFunction& transfer)
{
    Super::template Transfer<TransferFunction>(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(m_ClearFlags, "m_ClearFlags", kMetaDebugProperty);
    transfer.Transfer(m_BackGroundColor, "m_BackGroundColor", kMetaDebugProperty);
    transfer.Transfer(m_NormalizedViewPortRect, "m_NormalizedViewPortRect");
    transfer.Transfer(m_NearClip, "near clip plane");
    transfer.Transfer(m_FarClip, "far clip plane");
    transfer.Transfer(m_FieldOfView, "field of view", kMetaDebugProperty);
    transfer.Transfer(m_Orthographic, "orthographic");
    // Pads after the single-byte bool so that the following float starts aligned; the second Align
    // does the same after the two bools m_HDR and m_OcclusionCulling.
    transfer.Align();
    transfer.Transfer(m_OrthographicSize, "orthographic size");
    transfer.Transfer(m_Depth, "m_Depth");
    transfer.Transfer(m_CullingMask, "m_CullingMask");
    transfer.Transfer(m_RenderingPath, "m_RenderingPath");
    // The member is a PPtr<Texture>, but the data names the type PPtr<RenderTexture>, so the type
    // string is given explicitly.
    transfer.TransferWithTypeString(m_TargetTexture, "m_TargetTexture", "PPtr<RenderTexture>");
    transfer.Transfer(m_TargetDisplay, "m_TargetDisplay");
    transfer.Transfer(m_TargetEye, "m_TargetEye");
    transfer.Transfer(m_HDR, "m_HDR");
    transfer.Transfer(m_OcclusionCulling, "m_OcclusionCulling");
    transfer.Align();
    transfer.Transfer(m_StereoConvergence, "m_StereoConvergence");
    transfer.Transfer(m_StereoSeparation, "m_StereoSeparation");
    transfer.Transfer(m_StereoMirrorMode, "m_StereoMirrorMode");
}

IMPLEMENT_OBJECT_TRANSFER(Camera)

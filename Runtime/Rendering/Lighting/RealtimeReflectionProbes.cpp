/*
 * Renders reflection probes at run time, either whole in one update or spread over several.
 * RequestProbeRender turns a request into items in the manager's immediate or queued list, and
 * UpdateReflectionProbes runs the immediate ones and at most one queued one per call. Running them
 * draws the faces into a pooled work texture, blurs its mips, copies the result to the target or
 * the probe's own texture and returns the work textures to the pool. The steps of one update share
 * the probe's renderState, so they must run in the order faces, blur, finish.
 */
#include "Runtime/Rendering/Lighting/RealtimeReflectionProbes.h"

#include "Runtime/CoreServices/Hashing/SpookyHash.h"
#include "Runtime/CoreServices/Math/Matrix3x3.h"
#include "Runtime/CoreServices/Math/Rotations.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/GraphicsDevice/ActiveColorSpace.h"
#include "Runtime/GraphicsDevice/DefaultTextures.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/GameObjects/AddComponent.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/CubemapFiltering/CubemapFilter.h"
#include "Runtime/Rendering/Lighting/ReflectionProbeManager.h"
#include "Runtime/Rendering/Lighting/RenderSettings.h"
#include "Runtime/Rendering/Textures/BuiltinTextures.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Settings/QualitySetting.h"
#include "Runtime/Settings/QualitySettings.h"

#include <algorithm>
#include <cmath>

namespace
{
// One bit per cube face: 1 << 0 to 1 << 5 add up to 63.
constexpr int32_t kAllFaces = 63;
constexpr int32_t kProbeModeRealtimeOnly = 1;
constexpr int32_t kProbeCube = 0;
constexpr int32_t kProbePlanar = 1;
constexpr int32_t kNoTimeSlicing = 2;
constexpr int32_t kOneFacePerStep = 1;
constexpr int32_t kEveryFrameRefresh = 1;
constexpr int32_t kProbeHideFlags = 61;
// The renderer id of OpenGL ES 2.
constexpr int32_t kRendererGLES2 = 8;
constexpr int32_t kTrilinearFilter = 2;

// Probe renders in progress, nested.
int32_t s_ProbeRenderNesting = 0;

int32_t CurrentFrame()
{
    const TimeManager* time = GetTimeManagerIfAny();
    return time != nullptr ? time->GetFrameCount() : 0;
}

// Without render settings this is 1, and the clamp keeps it at 1 to 5, so a whole update makes at
// least one pass.
int32_t BounceCount()
{
    const RenderSettings* settings = GetRenderSettingsIfAny();
    return std::clamp(settings != nullptr ? settings->GetReflectionBounces() : 1, 1, 5);
}

bool RealtimeProbesOn()
{
    const QualitySettings* quality = GetQualitySettingsIfAny();
    return quality != nullptr && quality->GetCurrent().realtimeReflectionProbes;
}

// Looks the object up by id each time, so a probe whose GameObject is gone gives null and the
// render functions skip it.
Transform* ProbeTransform(const ReflectionProbeInfo& probe)
{
    auto* gameObject = dynamic_cast<Kestrum::GameObject*>(InstanceIDToObject(probe.gameObject));
    return gameObject != nullptr ? gameObject->GetTransform() : nullptr;
}

// Clamps each channel and rounds it to one of 256 steps: 0.5 becomes 128 / 255, about 0.502, and
// 3.0 becomes 1. Alpha is 1 whatever the probe's color holds.
ColorRGBAf QuantizedBackground(const Vector4f& color)
{
    auto channel = [](float value) {
        return static_cast<float>(static_cast<int>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f)) / 255.0f;
    };
    return ColorRGBAf(channel(color.x), channel(color.y), channel(color.z), 1.0f);
}

// The camera settings the probe gives, with the quality level's shadow distance swapped for the
// probe's while it renders.
class ProbeCameraSetup
{
public:
    // The object must live until the render call returns, since its destructor puts the shadow
    // distance back. The camera's own settings are not restored; each probe render sets them
    // afresh.
    ProbeCameraSetup(Camera& camera, const ReflectionProbeInfo& probe) : m_Quality(GetQualitySettingsIfAny())
    {
        if (m_Quality != nullptr)
        {
            m_ShadowDistance = m_Quality->GetShadowDistance();
            m_Quality->SetShadowDistance(probe.shadowDistance);
        }
        camera.SetBackgroundColor(QuantizedBackground(probe.backgroundColor));
        camera.SetNear(probe.nearClip);
        camera.SetFar(probe.farClip);
        camera.SetCullingMask(probe.cullingMask);
        camera.SetClearFlags(static_cast<uint32_t>(probe.clearFlags));
    }
    ~ProbeCameraSetup()
    {
        if (m_Quality != nullptr)
            m_Quality->SetShadowDistance(m_ShadowDistance);
    }

private:
    QualitySettings* m_Quality;
    float m_ShadowDistance = 0.0f;
};

void RenderCubeProbe(ReflectionProbeManager& manager, ReflectionProbeInfo& probe, RenderTexture& target, int32_t mask)
{
    // Only a full mask passes true here, since a single-face step must keep the faces that earlier
    // steps drew into the same texture.
    RenderTexture::DiscardContents(&target, mask == kAllFaces, true);
    Camera* camera = GetProbeCamera(manager);
    Transform* transform = ProbeTransform(probe);
    if (camera == nullptr || transform == nullptr)
        return;
    ++s_ProbeRenderNesting;
    Transform* cameraTransform = camera->GetGameObjectPtr()->GetTransform();
    // With identity rotation the cube faces follow the world axes, so turning the probe's object
    // does not turn its cube.
    cameraTransform->SetPositionAndRotation(transform->GetPosition(), Quaternionf::Identity());
    camera->SetOrthographic(false);
    {
        ProbeCameraSetup setup(*camera, probe);
        camera->SetAspect(1.0f);
        camera->RenderToCubemap(&target, mask);
    }
    --s_ProbeRenderNesting;
}

void RenderPlanarProbe(ReflectionProbeManager& manager, ReflectionProbeInfo& probe, RenderTexture& target)
{
    Camera* camera = GetProbeCamera(manager);
    Transform* transform = ProbeTransform(probe);
    if (camera == nullptr || transform == nullptr)
        return;
    Matrix4x4f rotation;
    QuaternionToMatrix(transform->GetRotation(), rotation);
    const Vector3f forward(rotation.Get(0, 2), rotation.Get(1, 2), rotation.Get(2, 2));
    const Vector3f up(rotation.Get(0, 1), rotation.Get(1, 1), rotation.Get(2, 1));
    const Vector3f scale = transform->GetWorldScaleLossy();
    Quaternionf look = Quaternionf::Identity();
    LookRotationToQuaternion(-forward, -up, look);
    Transform* cameraTransform = camera->GetGameObjectPtr()->GetTransform();
    // The camera stands nearClip in front of the probe and looks back along -forward, which puts
    // its near plane through the probe's position: with nearClip 0.3 it stands 0.3 away and starts
    // drawing 0.3 ahead of itself.
    cameraTransform->SetPositionAndRotation(transform->GetPosition() + forward * probe.nearClip, look);
    ProbeCameraSetup setup(*camera, probe);
    camera->SetNormalizedViewportRect(Rectf(0, 0, 1, 1));
    camera->SetOrthographic(true);
    // The floor of 0.01 keeps a zero or negative scale from causing a division by zero or a
    // flipped view. A scale of 4 by 2 gives size 2 and aspect 2.
    const float height = std::max(scale.y, 0.01f);
    camera->SetOrthographicSize(height);
    camera->SetAspect(std::max(scale.x, 0.01f) / height);
    camera->SetTargetTexture(&target);
    camera->StandaloneRender(0);
    // Later probe renders reuse this camera, so it must not keep pointing at the texture.
    camera->SetTargetTexture(nullptr);
}

void RenderProbeFaces(ReflectionProbeManager& manager, ReflectionProbeInfo& probe, int32_t mask)
{
    const bool oneBounce = BounceCount() == 1;
    // With one bounce no probe shows in what a probe sees, itself included.
    if (oneBounce)
        for (ReflectionProbeInfo* other : manager.GetProbes())
            SetProbeTextureOverride(manager, *other, nullptr);
    // The state stays with the probe until FinishProbeUpdate, so faces drawn in separate steps end
    // up in the same textureA.
    if (probe.renderState == nullptr)
        probe.renderState = AcquireProbeRenderState(manager, probe);
    RenderTexture* target = probe.renderState != nullptr ? probe.renderState->textureA : nullptr;
    if (target != nullptr)
    {
        if (probe.type == kProbeCube)
            RenderCubeProbe(manager, probe, *target, mask);
        else if (probe.type == kProbePlanar)
            RenderPlanarProbe(manager, probe, *target);
    }
    // Takes back the black overrides set above, even when there was no target to draw into.
    if (oneBounce)
        manager.RebuildProbeEntries();
}

// Callers blur level 1 on its own and then pass 2 and -1, which lets a time-sliced update spread
// the filtering over two steps. Without a render state or without mips there is nothing to do.
void BlurProbeMips(ReflectionProbeInfo& probe, int32_t first, int32_t last)
{
    ProbeRenderState* state = probe.renderState;
    if (state == nullptr || state->textureA == nullptr || !state->textureA->GetMipMap())
        return;
    CubemapFilter::FilterMips(state->textureA, state->textureB, 0, kAllFaces, first, last, true);
}

void FinishProbeUpdate(ReflectionProbeManager& manager, ReflectionProbeInfo& probe)
{
    ProbeRenderState* state = probe.renderState;
    RenderTexture* work = state != nullptr ? state->textureA : nullptr;
    auto* target = dynamic_cast<RenderTexture*>(InstanceIDToObject(probe.targetTexture));
    if (target != nullptr)
    {
        // Both inputs are the same texture, so the blend amounts to a copy. It is needed because
        // the work texture goes back to the pool below, where another probe may draw over it.
        if (work != nullptr)
            CubemapFilter::Blend(work, work, *target, 1.0f);
        if (Object* own = InstanceIDToObject(probe.realtimeTexture))
            DestroyObjectHighLevel(own);
        probe.realtimeTexture = 0;
        probe.realtimeTextureValid = false;
    }
    else
    {
        auto* own = dynamic_cast<RenderTexture*>(InstanceIDToObject(probe.realtimeTexture));
        // The probe's own texture is made on the first finish and reused by later ones while its
        // id still resolves.
        if (own == nullptr)
        {
            own = CreateProbeRenderTexture(probe, ProbeTexturesUseMipmaps());
            probe.realtimeTexture = own != nullptr ? own->GetInstanceID() : 0;
        }
        if (own != nullptr && work != nullptr)
            CubemapFilter::Blend(work, work, *own, 1.0f);
        probe.realtimeTextureValid = own != nullptr;
        probe.inProgress = false;
        probe.lastFinishedFrame = CurrentFrame();
    }
    // Comes after the texture fields are set, so the entry shows the new result to the next pass
    // of a multi-bounce update.
    manager.UpdateProbeEntry(probe, probe.entryIndex);
    probe.pending = false;
    // Frees the work textures for reuse. The probe must drop its pointer too, or a later step
    // could draw into a state another probe has acquired.
    if (state != nullptr)
        state->free = 1;
    probe.renderState = nullptr;
}

void DeleteProbeTexture(RenderTexture* texture)
{
    if (texture != nullptr)
        DestroyObjectHighLevel(texture);
}
}

int32_t GetRealtimeProbeRenderCount()
{
    return s_ProbeRenderNesting;
}

int32_t RequestProbeRender(ReflectionProbeManager& manager, ReflectionProbeInfo& probe, int32_t timeSlicing,
                           int32_t targetTexture, bool force)
{
    // An unforced request during an update starts nothing and returns the frame of the running
    // request, so asking every frame does not restart it.
    if (probe.inProgress && !force)
        return probe.requestedFrame;
    probe.inProgress = false;
    if (probe.renderState != nullptr)
    {
        probe.renderState->free = 1;
        probe.renderState = nullptr;
    }
    probe.targetTexture = targetTexture;
    if (timeSlicing == kNoTimeSlicing)
    {
        RequestProbeRenderImmediate(manager, probe);
    }
    else
    {
        // One face per step queues 6 + 1 + 1 = 8 requests, the other mode 3.
        // ProcessProbeUpdateRequests takes one per call, so a probe alone in the queue needs 8 or
        // 3 calls, and probes queued later wait behind it.
        if (timeSlicing == kOneFacePerStep)
            for (int32_t face = 0; face < 6; ++face)
                QueueProbeUpdateRequest(manager, kProbeUpdateRenderFaces, probe, 1 << face);
        else
            QueueProbeUpdateRequest(manager, kProbeUpdateRenderFaces, probe, kAllFaces);
        QueueProbeUpdateRequest(manager, kProbeUpdateBlurFirstMip, probe, kAllFaces);
        QueueProbeUpdateRequest(manager, kProbeUpdateFinish, probe, kAllFaces);
        // Requests for a probe the manager does not hold are dropped, so such a probe must not be
        // marked as in progress: no step would run for it.
        probe.inProgress = manager.HasProbe(&probe);
    }
    probe.requestedFrame = CurrentFrame();
    return probe.requestedFrame;
}

// Draws nothing itself: the request waits for the next ProcessProbeUpdateRequests, which does the
// whole update in one call. pending is set for every probe, but only a registered one in the
// realtime-only mode is queued.
void RequestProbeRenderImmediate(ReflectionProbeManager& manager, ReflectionProbeInfo& probe)
{
    probe.pending = true;
    if (probe.mode == kProbeModeRealtimeOnly && manager.HasProbe(&probe))
        QueueProbeUpdateRequest(manager, kProbeUpdateWhole, probe, kAllFaces);
}

void QueueProbeUpdateRequest(ReflectionProbeManager& manager, int32_t kind, ReflectionProbeInfo& probe,
                             int32_t faceMask)
{
    if (!manager.HasProbe(&probe))
        return;
    const ProbeUpdateRequest request{&probe, faceMask, kind};
    if (kind == kProbeUpdateWhole)
    {
        // One whole update per probe is enough, as a second would repeat the first within the same
        // call. Step requests skip this check, because one update needs several of them.
        const bool queued = std::any_of(
            manager.immediateRequests.begin(), manager.immediateRequests.end(),
            [&](const ProbeUpdateRequest& other) { return other.probe == &probe && other.kind == kProbeUpdateWhole; });
        if (!queued)
            manager.immediateRequests.push_back(request);
        probe.inProgress = true;
        return;
    }
    manager.queuedRequests.push_back(request);
}

// Asks without force, so a time-sliced probe goes through all its steps before it starts again.
void RequestEveryFrameProbes(ReflectionProbeManager& manager)
{
    // A copy: a request never changes the list, but the loop must not depend on that.
    dynamic_array<ReflectionProbeInfo*> probes(MemoryLabel::TempAlloc);
    probes.assign(manager.GetProbes().begin(), manager.GetProbes().end());
    for (ReflectionProbeInfo* probe : probes)
        if (probe->refreshMode == kEveryFrameRefresh && probe->mode == kProbeModeRealtimeOnly)
            RequestProbeRender(manager, *probe, probe->timeSlicing, 0, false);
}

// Returns true when a request that ends an update was taken. With realtime probes off nothing is
// taken, and the requests stay in their lists for a later call.
bool ProcessProbeUpdateRequests(ReflectionProbeManager& manager)
{
    const bool on = RealtimeProbesOn();
    manager.realtimeFlagCache = on ? 1 : 0;
    if (!on)
        return false;
    bool finished = false;
    // Requests are executed from a copy: a finishing probe may queue again.
    dynamic_array<ProbeUpdateRequest> immediate(MemoryLabel::TempAlloc);
    immediate.assign(manager.immediateRequests.begin(), manager.immediateRequests.end());
    // Emptied before the loop, so a request made while it runs is kept for the next call instead
    // of being wiped afterwards.
    manager.immediateRequests.clear();
    for (const ProbeUpdateRequest& request : immediate)
    {
        ExecuteProbeUpdateRequest(manager, request);
        finished = finished || request.kind == kProbeUpdateFinish || request.kind == kProbeUpdateWhole;
    }
    if (!manager.queuedRequests.empty())
    {
        // Copied by value, because pop_front destroys the element; popping first also keeps the
        // queue in order if the step queues more.
        const ProbeUpdateRequest request = manager.queuedRequests.front();
        manager.queuedRequests.pop_front();
        ExecuteProbeUpdateRequest(manager, request);
        finished = finished || request.kind == kProbeUpdateFinish;
    }
    return finished;
}

// A request holds a plain pointer and may wait many frames, so the manager is asked again whether
// it still has the probe, and a request for a removed one is dropped.
void ExecuteProbeUpdateRequest(ReflectionProbeManager& manager, const ProbeUpdateRequest& request)
{
    ReflectionProbeInfo& probe = *request.probe;
    if (!manager.HasProbe(&probe))
        return;
    switch (request.kind)
    {
    case kProbeUpdateRenderFaces: RenderProbeFaces(manager, probe, request.faceMask); break;
    case kProbeUpdateBlurFirstMip: BlurProbeMips(probe, 1, 1); break;
    case kProbeUpdateFinish:
        // The remaining levels must be filled before the finish step copies the texture and gives
        // it back.
        BlurProbeMips(probe, 2, -1);
        FinishProbeUpdate(manager, probe);
        break;
    case kProbeUpdateWhole:
    {
        // Each pass after the first sees the previous pass's result in the entries.
        const int32_t bounces = BounceCount();
        // FinishProbeUpdate gives the render state back, so each pass acquires one again, and the
        // state just freed matches the same hash. With 3 bounces a cube probe draws 3 * 6 = 18
        // faces here.
        for (int32_t bounce = 0; bounce < bounces; ++bounce)
        {
            RenderProbeFaces(manager, probe, kAllFaces);
            BlurProbeMips(probe, 1, 1);
            BlurProbeMips(probe, 2, -1);
            FinishProbeUpdate(manager, probe);
        }
        break;
    }
    default: break;
    }
}

bool UpdateReflectionProbes(ReflectionProbeManager& manager)
{
    // Requests come first so they can start in this same update. Entries are rebuilt before
    // anything renders, because the renders override and update them by entryIndex.
    RequestEveryFrameProbes(manager);
    manager.RebuildProbeEntries();
    return ProcessProbeUpdateRequests(manager);
}

// Keeps the shared camera by instance id, so if it was destroyed the lookup fails and a new one is
// made. Callers must handle null, which means the object or its camera could not be created.
Camera* GetProbeCamera(ReflectionProbeManager& manager)
{
    if (auto* existing = dynamic_cast<Camera*>(InstanceIDToObject(manager.probeCamera)))
        return existing;
    const char* const components[] = {"Camera", nullptr};
    Kestrum::GameObject* object =
        CreateGameObjectWithHideFlags("Reflection Probes Camera", true, kProbeHideFlags, components);
    auto* camera = object != nullptr ? object->QueryComponent<Camera>() : nullptr;
    if (camera == nullptr)
        return nullptr;
    // Disabled so that it draws only when a probe render calls it, not along with the scene's
    // cameras.
    camera->SetEnabled(false);
    manager.probeCamera = camera->GetInstanceID();
    return camera;
}

// The key covers the probe fields and color space that decide a work texture's size and format. If
// CreateProbeRenderTexture comes to depend on more, it must be added here, or a probe could get
// work textures of the wrong kind. Each call continues from the hash before it.
void ComputeProbeRenderStateHash(const ReflectionProbeInfo& probe, uint64_t hash[2])
{
    hash[0] = 0;
    hash[1] = 0;
    const uint64_t device = 0;
    const int32_t type = probe.type;
    const int32_t resolution = probe.resolution;
    const uint8_t hdr = probe.hdr ? 1 : 0;
    const int32_t colorSpace = static_cast<int32_t>(GetActiveColorSpace());
    const uint8_t srgb = colorSpace == static_cast<int32_t>(ColorSpace::kLinear) && !probe.hdr ? 1 : 0;
    ComputeHash128(&device, sizeof(device), hash[0], hash[1]);
    ComputeHash128(&type, sizeof(type), hash[0], hash[1]);
    ComputeHash128(&resolution, sizeof(resolution), hash[0], hash[1]);
    ComputeHash128(&hdr, sizeof(hdr), hash[0], hash[1]);
    ComputeHash128(&colorSpace, sizeof(colorSpace), hash[0], hash[1]);
    ComputeHash128(&srgb, sizeof(srgb), hash[0], hash[1]);
}

// The pool grows only when no free state matches. A probe changed from resolution 128 to 256 gets
// another state, while the 128 one stays for other probes until ReleaseProbeRenderStates.
ProbeRenderState* AcquireProbeRenderState(ReflectionProbeManager& manager, ReflectionProbeInfo& probe)
{
    uint64_t hash[2];
    ComputeProbeRenderStateHash(probe, hash);
    for (ProbeRenderState* state : manager.renderStates)
    {
        if (state->free != 0 && state->hash[0] == hash[0] && state->hash[1] == hash[1])
        {
            state->free = 0;
            return state;
        }
    }
    auto* state = KS_NEW(ProbeRenderState, MemoryLabel::Renderer)();
    state->hash[0] = hash[0];
    state->hash[1] = hash[1];
    const bool mips = ProbeTexturesUseMipmaps();
    state->textureA = CreateProbeRenderTexture(probe, mips);
    state->textureB = CreateProbeRenderTexture(probe, mips);
    state->ownsTextures = 1;
    state->free = 0;
    manager.renderStates.push_back(state);
    return state;
}

void ReleaseProbeRenderStates(ReflectionProbeManager& manager, bool deleteTextures)
{
    for (ProbeRenderState* state : manager.renderStates)
    {
        if (deleteTextures && state->ownsTextures != 0)
        {
            DeleteProbeTexture(state->textureA);
            DeleteProbeTexture(state->textureB);
        }
        KS_DELETE(state, MemoryLabel::Renderer);
    }
    manager.renderStates.clear();
    // States in use were deleted as well, so every probe's pointer must be cleared; the next faces
    // step then acquires a new state.
    for (ReflectionProbeInfo* probe : manager.GetProbes())
        probe->renderState = nullptr;
}

RenderTexture* CreateProbeRenderTexture(const ReflectionProbeInfo& probe, bool mipMaps)
{
    auto* texture = KS_NEW(RenderTexture, MemoryLabel::BaseObject)(MemoryLabel::BaseObject, kCreateObjectDefault);
    Object::RegisterWithNewInstanceID(texture);
    texture->Reset();
    texture->SetHideFlags(kProbeHideFlags);
    if (Transform* transform = ProbeTransform(probe))
        if (const Kestrum::GameObject* object = transform->GetGameObjectPtr())
            texture->SetName(object->GetName());
    texture->SetWidth(probe.resolution);
    texture->SetHeight(probe.resolution);
    GfxDevice* device = GetGfxDevice();
    const int32_t format = device == nullptr ? (probe.hdr ? kRTFormatDefaultHDR : kRTFormatDefault)
                           : probe.hdr       ? device->GetDefaultHDRRTFormat()
                                             : device->GetDefaultRTFormat();
    texture->SetColorFormat(format);
    texture->SetDepthFormat(kRTDepthNone);
    texture->SetDimension(probe.type == kProbePlanar ? kTexDim2D : kTexDimCube);
    texture->SetSRGB(GetActiveColorSpace() == ColorSpace::kLinear && !probe.hdr);
    texture->SetMipMap(mipMaps);
    // Generation stays off because BlurProbeMips fills the levels with filtered images, which
    // plain downsampling would replace.
    texture->SetGenerateMips(false);
    if (mipMaps)
        texture->SetFilterMode(kTrilinearFilter);
    texture->SetAnisoLevel(0);
    // Size, format, dimension and mip settings must be in place before the texture is created.
    texture->Create();
    texture->AwakeFromLoad(0);
    return texture;
}

// Outside OpenGL ES 2 the level must be above 20; exactly 20 gives no mips. Without them
// BlurProbeMips does nothing and a probe has only its full-size image.
bool ProbeTexturesUseMipmaps()
{
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    const GfxDevice* device = GetGfxDevice();
    if (device != nullptr && device->GetRenderer() == kRendererGLES2)
        return caps.gles.hasShaderTextureLod;
    return caps.shaderCaps > 20;
}

// A null texture selects the black cube, which RenderProbeFaces uses to hide a probe. It relies on
// RebuildProbeEntries to take the override back.
void SetProbeTextureOverride(ReflectionProbeManager& manager, ReflectionProbeInfo& probe, const Texture* texture)
{
    const int32_t id = texture != nullptr ? static_cast<int32_t>(texture->GetTextureID().value)
                                          : static_cast<int32_t>(GetBlackCubeTextureID().value);
    manager.OverrideEntryTexture(probe.entryIndex, id, GetTextureHDRDecode(texture, probe.intensity));
}

/*
 * Draws a list of objects with forward lighting in two stages. The object stage picks a subshader
 * for each object, appends its light record to one byte buffer and emits an item for each usable
 * pass; the items are then sorted while the objects keep their places. The draw stage waits for
 * the sort, walks the items, and merges neighbours with equal draw state into batches, while
 * add-light passes are drawn at once, light by light. ForwardLoopState carries the buffers between
 * the stages, and the global shader state and device settings changed on the way are shared with
 * the rest of the renderer.
 */
#include "Runtime/Rendering/RenderLoops/ForwardRenderLoop.h"

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Rendering/BaseRenderer.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/Lighting/ActiveLights.h"
#include "Runtime/Rendering/Lighting/ForwardLightConstants.h"
#include "Runtime/Rendering/Lighting/LightmapSettings.h"
#include "Runtime/Rendering/Lighting/ReflectionProbeManager.h"
#include "Runtime/Rendering/Lighting/RenderSettings.h"
#include "Runtime/Rendering/Lighting/SharedLightData.h"
#include "Runtime/Rendering/Material.h"
#include "Runtime/Rendering/RenderLoops/BatchRenderer.h"
#include "Runtime/Rendering/RenderLoops/ForwardLightRecord.h"
#include "Runtime/Rendering/RenderLoops/ForwardPassOrder.h"
#include "Runtime/Rendering/RenderLoops/ForwardShadowReception.h"
#include "Runtime/Rendering/RenderLoops/RenderLoop.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopOperations.h"
#include "Runtime/Rendering/RenderLoops/RenderLoopPropertyCaches.h"
#include "Runtime/Rendering/Shadows/ForwardShadows.h"
#include "Runtime/Settings/QualitySetting.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/GlobalShaderState.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShaderSubShader.h"
#include "Runtime/Shaders/ShaderTags.h"

#include <cmath>
#include <cstring>

namespace
{
// Only a reservation, not a limit. With 8-byte pointers a light block takes 136 bytes, so 160
// leaves room for three light pointers per object before the buffer has to grow.
constexpr size_t kLightDataBytesPerObject = 160;

// What one forward run keeps between its object stage and its draw stage.
struct ForwardLoopState
{
    ForwardLoopState()
        : objectOffsets(MemoryLabel::TempAlloc),
          lightData(MemoryLabel::TempAlloc),
          passItems(MemoryLabel::TempAlloc)
    {
    }

    RenderLoopContext* context = nullptr;
    RenderObjectList* list = nullptr;
    dynamic_array<int32_t> objectOffsets;
    dynamic_array<uint8_t> lightData;
    dynamic_array<ForwardPassItem> passItems;

    // The reference points into the byte buffer, so it goes stale once another record is appended.
    // The draw stage may hold on to it because no records are added by then.
    const ForwardLightsBlock& GetLights(int32_t objectIndex) const
    {
        return *reinterpret_cast<const ForwardLightsBlock*>(lightData.data() +
                                                            objectOffsets[static_cast<size_t>(objectIndex)]);
    }
};

// What a draw needs set before it; consecutive equal states share their set-up.
struct DrawState
{
    // A default state never equals that of a real item, because its null light record differs from
    // any existing one. Assigning DrawState() therefore forces a full set-up for the next item.
    Material* material = nullptr;
    Shader* shader = nullptr;
    const Vellumor::Pass* pass = nullptr;
    const ShaderPropertySheet* customProperties = nullptr;
    int32_t subShaderIndex = -1;
    int32_t lightmapIndices = -1;
    float lodFade = -1.0f;
    const ForwardLightsBlock* lights = nullptr;
    // The object's reflection probes (all zero without a probe manager).
    ReflectionProbeBlock probes = {};
    // Drawn with the main light's shadow keywords: receivers and non-receivers never share a batch.
    bool mainLightShadows = false;
};

// Tells whether two objects need different light set-up. The ambient coefficients are left out on
// purpose of batching: the draw loop passes them to the SH cache for each item, so objects
// differing only there can share a state.
bool LightRecordsDiffer(const ForwardLightsBlock* a, const ForwardLightsBlock* b)
{
    if (a == b)
        return false;
    if (a == nullptr || b == nullptr)
        return true;
    if (a->mainLight != b->mainLight || a->addLightCount != b->addLightCount ||
        a->vertexLightCount != b->vertexLightCount)
        return true;
    if (std::fabs(a->lastAddLightFade - b->lastAddLightFade) > 1e-6f ||
        std::fabs(a->lastVertexLightFade - b->lastVertexLightFade) > 1e-6f)
        return true;
    const int32_t count = a->addLightCount + a->vertexLightCount;
    // The counts are equal by now, so both pointer lists have the same length. They are compared
    // in order: the same lights in another sequence count as different, and zero lights compare
    // equal.
    return std::memcmp(a->GetLights(), b->GetLights(), sizeof(ActiveLight*) * static_cast<size_t>(count)) != 0;
}

bool IsSameDrawState(const DrawState& a, const DrawState& b)
{
    // Renderers whose own sheets hold equal values (sprites of one texture) share the state.
    if (a.material != b.material || a.shader != b.shader || a.pass != b.pass ||
        !SameShaderProperties(a.customProperties, b.customProperties) || a.subShaderIndex != b.subShaderIndex ||
        a.lightmapIndices != b.lightmapIndices || a.mainLightShadows != b.mainLightShadows)
        return false;
    if (std::fabs(a.lodFade - b.lodFade) > 1e-6f)
        return false;
    // The probe blocks are compared byte by byte, so there is no tolerance here as there is for
    // the fades.
    if (std::memcmp(&a.probes, &b.probes, sizeof(ReflectionProbeBlock)) != 0)
        return false;
    return !LightRecordsDiffer(a.lights, b.lights);
}

const SphericalHarmonicsL2& GetAmbientProbe()
{
    // Built once on first use and kept for the whole run, so the returned reference stays valid
    // when there are no render settings.
    static SphericalHarmonicsL2 none = [] {
        SphericalHarmonicsL2 zero;
        zero.SetZero();
        return zero;
    }();
    auto* settings = static_cast<RenderSettings*>(GetManagerInSlotIfAny(kRenderSettingsSlot));
    return settings != nullptr ? settings->GetAmbientProbeInUse() : none;
}

// The subshader an object draws with, chosen once and written back into the entry; -1 when its
// shader has neither a forward nor a fitting vertex-lit subshader.
int32_t ChooseSubShader(RenderObjectData& object, const Vellumor::RuntimeShader& runtime, bool lightingOff,
                        bool lightmapped, bool& vertexLit)
{
    // The field also carries the odd-negative-scale bit, which is masked off before the index is
    // compared or used.
    int32_t chosen = object.subShaderIndex & RenderObjectData::kSubShaderIndexMask;
    vertexLit = false;
    if (chosen == RenderObjectData::kSubShaderNotChosen)
    {
        // With lighting off the forward subshader is passed over even when the shader has one,
        // which leads into the vertex-lit choice below.
        chosen = lightingOff ? -1 : runtime.renderPathSubShader[Vellumor::kRenderPathForward];
        if (chosen < 0)
        {
            chosen = runtime.renderPathSubShader[lightmapped ? Vellumor::kRenderPathVertexLightmapped
                                                             : Vellumor::kRenderPathVertex];
            vertexLit = true;
        }
        if (chosen < 0)
            return -1;
        // Storing the choice must keep the negative-scale bit, because the draw stage still reads
        // it to set the flip sign.
        object.subShaderIndex = static_cast<uint16_t>((object.subShaderIndex & RenderObjectData::kOddNegativeScaleBit) |
                                                      (chosen & RenderObjectData::kSubShaderIndexMask));
    }
    else if (lightingOff)
    {
        vertexLit = true;
    }
    // The index may have been stored before this call, so it is checked against this shader's
    // subshader count before anyone indexes with it.
    if (chosen >= runtime.GetSubShaderCount())
        return -1;
    return chosen;
}

struct ObjectStageSettings
{
    ForwardLightFlags flagsTemplate;
    bool lightingOff = false;
    bool softVegetation = false;
    // The OpenGL ES devices encode lightmaps as double-LDR, never as RGBM.
    bool rgbmLightmaps = false;
};

// Runs the object stage for one object: appends its light offset and record, then one item for
// each pass that can be drawn. It must be called once per object in list order from 0, because
// GetLights finds the offset by object index.
void AddObjectPasses(ForwardLoopState& state, const ObjectStageSettings& settings, int32_t objectIndex)
{
    RenderLoopContext& context = *state.context;
    RenderObjectData& object = (*state.list)[static_cast<size_t>(objectIndex)];
    // The low 16 bits hold the lightmap index that is tested here; values from
    // kFirstUnlightmappedIndex upwards mean the object has no such lightmap.
    const bool lightmapped = (object.lightmapIndices & 0xFFFFu) < kFirstUnlightmappedIndex;
    // The offset is the buffer size before the append, which is where this object's record will
    // start.
    state.objectOffsets.push_back(static_cast<int32_t>(state.lightData.size()));

    const Vellumor::RuntimeShader* runtime = object.shader != nullptr ? object.shader->GetRuntimeShader() : nullptr;
    bool vertexLit = false;
    const int32_t subShaderIndex =
        runtime != nullptr ? ChooseSubShader(object, *runtime, settings.lightingOff, lightmapped, vertexLit) : -1;

    ForwardLightFlags flags = settings.flagsTemplate;
    if (lightmapped)
        flags.flags |= ForwardLightFlags::kLightmapped;
    if (vertexLit)
        flags.flags |= ForwardLightFlags::kVertexLit;
    const Vellumor::SubShader* subShader = subShaderIndex >= 0 ? &runtime->GetSubShader(subShaderIndex) : nullptr;
    // Lets the light selection know that this forward subshader cannot draw add lights.
    if (subShader != nullptr && !vertexLit && !subShader->hasForwardAddPass)
        flags.flags |= ForwardLightFlags::kNoAddPass;

    // Every object gets a light record, so offsets stay valid for the draw stage.
    CullingResults& results = *context.cullingResults;
    // The node's index comes from pointer subtraction, so object.node must point into this
    // visibleNodes array.
    const size_t nodeIndex = static_cast<size_t>(object.node - results.visibleNodes.data());
    const ForwardLightLists& lists = results.forwardLights;
    const ForwardLightPair* lights = nullptr;
    int32_t lightCount = 0;
    // Offsets hold one more entry than there are nodes, and each node's lights end where the next
    // one's begin. With offsets {0, 2, 5}, node 1 starts at light 2 and has 5 - 2 = 3 lights; an
    // index without an end entry gets none.
    if (nodeIndex + 1 < lists.offsets.size())
    {
        lights = lists.lights.data() + lists.offsets[nodeIndex];
        lightCount = lists.offsets[nodeIndex + 1] - lists.offsets[nodeIndex];
    }
    ForwardLightsForObjects(state.lightData, lights, lightCount, results.activeLights, *object.node, flags);
    if (subShader == nullptr)
        return;

    // The selection's result is read back here, since the number of add lights decides whether add
    // passes are usable.
    const ForwardLightsBlock& block = state.GetLights(objectIndex);
    const bool hasAddLights = block.addLightCount > 0;
    int32_t drawable = 0;
    // Counting stops at two because only the difference between one and several matters. It has to
    // finish before the items are built, as the first item already carries the several-passes bit.
    for (int32_t p = 0; p < subShader->GetPassCount() && drawable < 2; ++p)
    {
        const Vellumor::Pass& pass = *subShader->GetPass(p);
        drawable += IsForwardPassUsable(settings.softVegetation, pass.state.lightMode, pass.softVegetation, lightmapped,
                                        settings.rgbmLightmaps, vertexLit, hasAddLights)
                        ? 1
                        : 0;
    }
    bool first = true;
    for (int32_t p = 0; p < subShader->GetPassCount(); ++p)
    {
        Vellumor::Pass* pass = subShader->GetPass(p);
        if (!IsForwardPassUsable(settings.softVegetation, pass->state.lightMode, pass->softVegetation, lightmapped,
                                 settings.rgbmLightmaps, vertexLit, hasAddLights))
            continue;
        // Packs what sorting and drawing need into one word. Pass 2 with light mode 5, being the
        // first of several, gives 0x2 | 0x500 | 0x1000000 | 0x2000000 = 0x3000502.
        uint32_t key = static_cast<uint32_t>(p) |
                       (static_cast<uint32_t>(pass->state.lightMode) << ForwardPassItem::kLightModeShift);
        if (first)
            key |= ForwardPassItem::kFirstPassBit;
        if (drawable > 1)
            key |= ForwardPassItem::kSeveralPassesBit;
        first = false;
        state.passItems.push_back(ForwardPassItem{pass, objectIndex, key});
    }
}

constexpr int32_t kDirectionalLightType = 1;
constexpr uint32_t kCubeTextureDimension = 4;

// Where the probe values of the two slots go, found once the name registry exists.
struct ProbeParamIndices
{
    // An index of -1 marks a parameter that was not found, and the code that writes the values
    // skips it.
    int cube[2] = {-1, -1};
    int hdr[2] = {-1, -1};
    int boxMin[2] = {-1, -1};
    int boxMax[2] = {-1, -1};
    int position[2] = {-1, -1};
    bool ready = false;

    void Find()
    {
        static const char* const kCube[2] = {"kestrum_SpecCube0", "kestrum_SpecCube1"};
        static const char* const kHDR[2] = {"kestrum_SpecCube0_HDR", "kestrum_SpecCube1_HDR"};
        static const char* const kBoxMin[2] = {"kestrum_SpecCube0_BoxMin", "kestrum_SpecCube1_BoxMin"};
        static const char* const kBoxMax[2] = {"kestrum_SpecCube0_BoxMax", "kestrum_SpecCube1_BoxMax"};
        static const char* const kPosition[2] = {"kestrum_SpecCube0_ProbePosition", "kestrum_SpecCube1_ProbePosition"};
        for (int i = 0; i < 2; ++i)
        {
            FindBuiltinTexEnvParam(kCube[i], &cube[i]);
            FindBuiltinVectorParam(kHDR[i], &hdr[i]);
            FindBuiltinVectorParam(kBoxMin[i], &boxMin[i]);
            FindBuiltinVectorParam(kBoxMax[i], &boxMax[i]);
            FindBuiltinVectorParam(kPosition[i], &position[i]);
        }
        // Stays false until the name registry is initialised, so an early search is repeated on
        // the next call instead of being kept for good.
        ready = AreBuiltinParamNamesInitialized();
    }
};

void SetProbeVector(BuiltinShaderParamValues& values, int index, const Vector4f& value)
{
    if (index >= 0)
        values.SetVectorParam(index, value);
}

// The object's two reflection probes, their decode values, boxes and blend weight.
void ApplyReflectionProbeBlock(GfxDevice& device, const ReflectionProbeBlock& block)
{
    // Shared by all calls, so the name lookups are over once the registry is ready.
    static ProbeParamIndices s_Indices;
    if (!s_Indices.ready)
        s_Indices.Find();
    BuiltinShaderParamValues& values = device.GetBuiltinParamValues();
    for (int i = 0; i < 2; ++i)
    {
        const ReflectionProbeSlot& slot = block.slots[i];
        if (s_Indices.cube[i] >= 0)
        {
            // The current value is read first so that fields other than the texture and its
            // dimension keep their contents.
            BuiltinTexEnvValue value = values.GetTexEnvParam(s_Indices.cube[i]);
            value.textureID = static_cast<uint32_t>(slot.textureID);
            value.dimension = kCubeTextureDimension;
            values.SetTexEnvParam(s_Indices.cube[i], value);
        }
        // The shaders get box corners rather than centre and extents: centre 5 with extent 2
        // becomes 3 and 7 on that axis.
        const Vector3f low = slot.boxCentre - slot.boxExtents;
        const Vector3f high = slot.boxCentre + slot.boxExtents;
        SetProbeVector(values, s_Indices.hdr[i], slot.hdrDecode);
        // The fourth component of the first slot's lower corner carries the blend weight between
        // the two probes; the second slot has 1 there.
        SetProbeVector(values, s_Indices.boxMin[i], Vector4f(low.x, low.y, low.z, i == 0 ? block.blendWeight : 1.0f));
        SetProbeVector(values, s_Indices.boxMax[i], Vector4f(high.x, high.y, high.z, 1.0f));
        // The fourth component carries the slot's box projection value along with the position.
        SetProbeVector(values, s_Indices.position[i],
                       Vector4f(slot.probePosition.x, slot.probePosition.y, slot.probePosition.z, slot.boxProjection));
    }
}

// The light constants and keywords a pass of the light mode reads, and the object's lightmaps.
void SetupPassLights(int32_t lightMode, const ForwardLightsBlock& lights, uint32_t lightmapIndices,
                     GlobalShaderState& passContext)
{
    // Add passes fall to the default case, as their constants are set for each light in the draw
    // loop.
    switch (lightMode)
    {
    case Vellumor::kLightModeForwardBase: SetupForwardBaseLights(lights, passContext); break;
    case Vellumor::kLightModeVertex:
    case Vellumor::kLightModeVertexLM:
    case Vellumor::kLightModeVertexLMRGBM:
        // Vertex lights follow the add lights in the record, so the add count is skipped: with 2
        // add and 3 vertex lights, the list starts at pointer 2.
        SetupVertexLightsFromList(lights.vertexLightCount, lights.GetLights() + lights.addLightCount, passContext);
        break;
    // An empty vertex light list is set up so that lights of an earlier draw do not carry over
    // into this pass.
    case Vellumor::kLightModeAlways: SetupVertexLights(0, nullptr, passContext); break;
    default: break;
    }
    // Lightmaps are set up for any light mode, including those that need no light constants here.
    if (LightmapSettings* lightmaps = GetLightmapSettingsIfAny())
        lightmaps->SetupLightmapsForDraw(lightmapIndices, passContext);
}

// Runs the draw stage: waits for the sorted items, draws them with as few state changes as the
// order allows, and puts the scissor and shadow keywords back. Other renderables are woven in by
// queue.
void RenderForwardPasses(ForwardLoopState& state, JobFence& sortFence, bool forwardOnly, bool firstDrawIntoTarget,
                         bool opaque)
{
    RenderLoopContext& context = *state.context;
    GfxDevice* device = GetGfxDevice();
    GlobalShaderState& passContext = GetGlobalShaderState();
    // Light clipping changes the scissor during the loop, so the caller's setting is saved for the
    // restores after each clipped light and at the end.
    const bool scissorWasEnabled = device->IsScissorEnabled();
    const RectInt savedScissor = device->GetScissorRect();

    device->SetViewMatrix(context.worldToCamera);
    if (firstDrawIntoTarget && GetRenderLoopCameraCalls().clear != nullptr)
        GetRenderLoopCameraCalls().clear(*context.camera);
    ExecuteCameraEvent(context, opaque ? kCameraEventForwardOpaqueStart : kCameraEventForwardTransparentStart);
    // The sort job rearranges the items, so none may be read before this point.
    SyncFence(sortFence);

    BatchRenderer batch;
    SHPropertyCache shCache;
    SHPropertyCache::Init(shCache, batch, nullptr);
    LightmapSTCache lightmapCache;
    LightmapSTCache::Init(lightmapCache, batch, nullptr);
    SphericalHarmonicsL2 zeroSH;
    // Stands in for the ambient coefficients in passes other than forward base.
    zeroSH.SetZero();

    const ReflectionProbeManager* probeManager = GetReflectionProbeManager();
    // The shadow keywords in force now are the main light's, which only receivers draw with.
    const ForwardShadowReception reception(passContext.keywords);
    const CullingResults& results = *context.cullingResults;
    // The highest queue reached so far; renderables are drawn up to it before the objects of that
    // queue.
    int32_t lastQueue = context.queueMin;
    RenderableCursor renderables(context);
    DrawState previous;
    const BatchPassState* passState = nullptr;
    for (const ForwardPassItem& item : state.passItems)
    {
        RenderObjectData& object = (*state.list)[static_cast<size_t>(item.objectIndex)];
        const ForwardLightsBlock& lights = state.GetLights(item.objectIndex);
        const int32_t lightMode = item.GetLightMode();
        BaseRenderer& renderer = *object.node->renderer;
        // Only a rise counts, because the sorting key comes before the queue and a later item may
        // have a lower one. Going from queue 2000 to 2450, the batch is flushed first so that
        // earlier objects are drawn before the renderables up to 2450.
        if (object.queue > lastQueue)
        {
            batch.Flush();
            // What draws between the queues sees the main light's shadows as before the run, and
            // the next object sets its own again.
            if (reception.Restore(passContext.keywords))
                previous = DrawState();
            renderables.DrawThrough(object.queue);
            lastQueue = object.queue;
        }

        DrawState drawState;
        drawState.material = object.material;
        drawState.shader = object.shader;
        drawState.pass = item.pass;
        drawState.customProperties = renderer.GetCustomProperties();
        // The raw field is taken with its negative-scale bit, so mirrored and unmirrored objects
        // never share a state and the flip sign set below holds for the whole batch.
        drawState.subShaderIndex = object.subShaderIndex;
        drawState.lightmapIndices = static_cast<int32_t>(object.lightmapIndices);
        drawState.lodFade = object.node->lodFade;
        drawState.lights = &lights;
        const bool receiver =
            ObjectReceivesShadows(opaque, renderer.GetReceiveShadows() != 0, results, object.node->worldAABB);
        // Receiving matters only while the main light has shadows; otherwise the flag stays false
        // and does not split batches.
        drawState.mainLightShadows = receiver && reception.HaveShadows();
        // Without a manager the probes stay zero for each item, so they compare equal and cause no
        // state change.
        if (probeManager != nullptr)
            GetObjectReflectionProbes(renderer, object.node->worldAABB, probeManager->GetDefaultReflectionBlock(),
                                      drawState.probes);

        // Objects outside static batches that have several passes, or that are drawn in a
        // forward-only run, are not merged with the draw before them, even when the state is
        // equal.
        const bool mustBreak =
            object.staticBatchKey == 0 && ((item.key & ForwardPassItem::kSeveralPassesBit) != 0 || forwardOnly);
        bool stateChanged = true;
        // Add passes always take the full set-up below, since each of their lights changes the
        // shader constants.
        if (lightMode != Vellumor::kLightModeForwardAdd && IsSameDrawState(drawState, previous))
        {
            stateChanged = false;
            // The set-up stays valid here; flushing just ends the batch so that this object starts
            // a new one.
            if (mustBreak || object.shader->IsBatchingDisabled(drawState.lodFade != 0.0f))
                batch.Flush();
        }
        else
        {
            // Queued draws rely on the state that was set for them, so they must go out before any
            // of it changes.
            batch.Flush();
            previous = drawState;
            // These steps fill the keywords and constants in passContext and on the device, so
            // they have to come before the ApplyPass calls below, which take passContext.
            ApplyLODFade(*device, passContext.keywords, drawState.lodFade);
            SetRenderLoopFlipSign(*device, (object.subShaderIndex & RenderObjectData::kOddNegativeScaleBit) != 0);
            reception.Select(passContext.keywords, drawState.mainLightShadows);
            SetupPassLights(lightMode, lights, object.lightmapIndices, passContext);
            if (probeManager != nullptr)
                ApplyReflectionProbeBlock(*device, drawState.probes);
        }
        // Lightmap scale and ambient light can differ between objects of one batch state, so both
        // caches see each item, whether or not the state changed.
        LightmapSTCache::Apply(lightmapCache, renderer, object.staticBatchKey);
        shCache.Update(lightMode == Vellumor::kLightModeForwardBase ? lights.sh : zeroSH);

        if (lightMode == Vellumor::kLightModeForwardAdd)
        {
            // Add lights are drawn one by one, local ones clipped to their screen rectangle.
            const RectInt viewport = device->GetViewport();
            for (int32_t j = 0; j < lights.addLightCount; ++j)
            {
                const ActiveLight& light = *lights.GetLights()[j];
                // A light without data is skipped before anything has been set up for it, so there
                // is nothing to restore.
                if (light.lightData == nullptr)
                    continue;
                // Only the last add light is faded. With three add lights, indices 0 and 1 draw at
                // full strength and index 2 uses lastAddLightFade.
                const float fade = j == lights.addLightCount - 1 ? lights.lastAddLightFade : 1.0f;
                SetupForwardAddLight(*light.lightData, passContext, fade);
                AddLightShadowState shadowState;
                // A non-receiver reads no light's shadow map.
                SetupAddLightShadows(light, context.camera->GetFar(), receiver ? context.shadowMapCache : nullptr,
                                     passContext, shadowState);
                // Directional lights reach the whole view, so they have no rectangle to clip to.
                const bool clipped = light.lightData->m_Type != kDirectionalLightType;
                if (clipped)
                    SetLightScissorRect(light.screenRect, viewport, false, *device);
                // The pass is applied again for each light because the constants have changed. A
                // null result draws nothing, yet the restores below still run.
                if (const BatchPassState* addPassState = object.material->ApplyPass(
                        *item.pass, passContext, object.shader, static_cast<int32_t>(item.GetPassIndex())))
                    batch.RenderNow(renderer, *object.node, object.subsetIndex, addPassState);
                // Scissor and shadow state are put back after each light, so the next light or
                // object does not inherit them.
                if (clipped)
                    RestoreScissorRect(scissorWasEnabled, savedScissor, *device);
                RestoreAddLightShadows(passContext, shadowState);
            }
            // The last applied state belonged to an add light and must not be reused. The next
            // item applies its own: it is either another add pass or has a different pass pointer,
            // so its state counts as changed.
            passState = nullptr;
            continue;
        }
        // An unchanged state draws with the pass state applied for the previous item.
        if (stateChanged)
            passState = object.material->ApplyPass(*item.pass, passContext, object.shader,
                                                   static_cast<int32_t>(item.GetPassIndex()));
        // A null pass state leaves the object out, and following items with an equal state are
        // left out with it.
        if (passState != nullptr)
            batch.Add(renderer, *object.node, object.subsetIndex, passState);
    }
    // The remaining draws still need the current keywords and scissor, so they go out before both
    // are restored.
    batch.Flush();
    reception.Restore(passContext.keywords);
    if (scissorWasEnabled)
        device->SetScissorRect(savedScissor);
    else
        device->DisableScissor();
    // Draws the renderables left over after the last object's queue, which also covers a run
    // without any items.
    renderables.DrawRest();
    // Set again so that the closing camera event starts from the camera's view matrix, whatever
    // was drawn in between.
    device->SetViewMatrix(context.worldToCamera);
    ExecuteCameraEvent(context, opaque ? kCameraEventForwardOpaqueEnd : kCameraEventForwardTransparentEnd);
}
}

// Makes the file-local probe set-up available to other render loops.
void SetReflectionProbeBlockProperties(GfxDevice& device, const ReflectionProbeBlock& block)
{
    ApplyReflectionProbeBlock(device, block);
}

bool IsForwardPassUsable(bool softVegetation, int32_t passLightMode, int32_t passSoftVegetation, bool lightmapped,
                         bool rgbmLightmaps, bool vertexLitMode, bool hasAddLights)
{
    // This test comes first, so soft vegetation passes drop out in both lighting modes when the
    // setting is off.
    if (passSoftVegetation != 0 && !softVegetation)
        return false;
    if (vertexLitMode)
    {
        switch (passLightMode)
        {
        case Vellumor::kLightModeAlways: return true;
        // The three vertex modes exclude one another: an object without lightmaps uses Vertex, a
        // lightmapped one uses VertexLM or VertexLMRGBM depending on the encoding. A shader
        // offering all three therefore draws one kind per object.
        case Vellumor::kLightModeVertex: return !lightmapped;
        case Vellumor::kLightModeVertexLM: return lightmapped && !rgbmLightmaps;
        case Vellumor::kLightModeVertexLMRGBM: return lightmapped && rgbmLightmaps;
        default: return false;
        }
    }
    switch (passLightMode)
    {
    case Vellumor::kLightModeAlways:
    case Vellumor::kLightModeForwardBase: return true;
    // Without add lights the pass would have nothing to loop over, so no item is made for it.
    case Vellumor::kLightModeForwardAdd: return hasAddLights;
    default: return false;
    }
}

// Gathers the settings shared by all objects, runs the object stage, starts the sort and hands
// over to the draw stage. Entries of the list are changed on the way, as the chosen subshader is
// stored in them.
void ForwardRenderLoop(RenderLoopContext& context, RenderObjectList& list, bool opaque, bool forwardOnly,
                       bool firstDrawIntoTarget, uint32_t)
{
    const QualitySettings* quality = GetQualitySettingsIfAny();
    ObjectStageSettings settings;
    // Without quality settings soft vegetation is off and the pixel light count is 0.
    settings.softVegetation = quality != nullptr && quality->GetCurrent().softVegetation;
    settings.flagsTemplate.pixelLightCount = quality != nullptr ? quality->GetCurrent().pixelLightCount : 0;
    settings.flagsTemplate.ambientSH = GetAmbientProbe();
    const LightmapSettings* lightmapSettings = GetLightmapSettingsIfAny();
    if (lightmapSettings != nullptr)
        settings.flagsTemplate.flags =
            (lightmapSettings->HasTetrahedralizedLightProbes() ? ForwardLightFlags::kProbesTetrahedralized : 0) |
            (lightmapSettings->HasLightProbes() ? ForwardLightFlags::kProbesPresent : 0);
    settings.lightingOff = context.cullingResults->parameters.renderingPath == kRenderLoopPathVertexLit;
    // Vertex-lit rendering has no pixel lights, so the quality level's count is overridden.
    if (settings.lightingOff)
        settings.flagsTemplate.pixelLightCount = 0;

    if (const RenderSettings* renderSettings = GetRenderSettingsIfAny())
        renderSettings->ApplyAmbientColors();
    // GetGlobalShaderState returns a reference, so the pointer is checked first.
    if (lightmapSettings != nullptr && GetGlobalShaderStatePointer() != nullptr)
        lightmapSettings->SetLightmapHDRDecodeValues(GetGlobalShaderState());

    ForwardLoopState state;
    state.context = &context;
    state.list = &list;
    state.objectOffsets.reserve(list.size());
    state.lightData.reserve(list.size() * kLightDataBytesPerObject);
    // The light lists are filled under this fence, and AddObjectPasses reads their offsets, so the
    // wait must come before the loop.
    SyncFence(context.cullingResults->forwardLightFence);
    for (size_t i = 0; i < list.size(); ++i)
        AddObjectPasses(state, settings, static_cast<int32_t>(i));

    JobFence sortFence;
    if (opaque)
    {
        const int32_t mode = context.camera->GetOpaqueSortMode();
        // Tile-based devices such as OpenGL ES skip the default front-to-back buckets.
        const bool opaqueSortFlag = mode == 1 || (mode == 0 && !GetGraphicsCaps().isES);
        SortForwardOpaqueItems(list.data(), opaqueSortFlag, state.passItems.data(), state.passItems.size(), sortFence);
    }
    else
    {
        // Coarse buckets would add nothing here: the exact distance is compared earlier, and equal
        // distances fall into the same bucket.
        SortForwardTransparentItems(list.data(), false, state.passItems.data(), state.passItems.size(), sortFence);
    }
    // The sort may still be running at this call; the fence is synced inside, before the items in
    // the local state go away.
    RenderForwardPasses(state, sortFence, forwardOnly, firstDrawIntoTarget, opaque);
}

/*
 * Runs one camera's cull from renderer lists to visible nodes, lights and callbacks. CullScene
 * starts renderer culling, lets ProcessVisibleNodes lay out the survivors in a job or on the spot,
 * and culls lights on its own thread meanwhile. It then syncs the fences one by one as each
 * callback needs their results, fills in transforms and schedules the forward light lists.
 * Everything the jobs share lives in CullingOutput, which must therefore stay in place until
 * WaitForCullingJobs has returned; its destructor calls that itself.
 */
#include "Runtime/CoreServices/Jobs/JobQueue.h"
#include "Runtime/CoreServices/Jobs/JobRanges.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/Lighting/GISettings.h"
#include "Runtime/Rendering/Lighting/LightManager.h"
#include "Runtime/Rendering/Lighting/LightmapSettings.h"
#include "Runtime/Rendering/RenderLoops/LODGroupManager.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Rendering/Shadows/ShadowCasterCulling.h"

#include <atomic>

namespace
{
constexpr int64_t kMinimumVisibleNodesPerSlice = 500;

// Stored with release and loaded with acquire, so a thread that sees a function also sees what was
// set up before it was installed.
std::atomic<LightCullingFunction*> s_LightCulling{nullptr};
std::atomic<NodeNeedsLightsFunction*> s_NodeNeedsLights{nullptr};
CullingCallbacks s_CullingCallbacks;

// One renderer list's slices of visible-node processing.
struct VisibleNodeSlices
{
    int32_t sliceCount = 0;
    JobRange slices[kMaxJobSlices];
};

struct VisibleNodeJob
{
    CullingOutput* output;
    int32_t listIndex;
    // Where this list's nodes begin in the joined visible-node array.
    int32_t nodeOffset;
    VisibleNodeSlices slices;
};

// Returns 0 for nodes outside any LOD group and for group indices beyond the tables, so no lookup
// runs past their ends.
float ComputeLODFade(const SceneNode& node, const CullingParameters& parameters)
{
    if (node.lodMask == 0 || node.lodGroupSetIndex >= parameters.lodDataCount)
        return 0.0f;
    const LODCullingData& set = parameters.lodData[node.lodGroupSetIndex];
    if (set.currentFades == nullptr || node.lodGroupIndex >= set.groupCount)
        return 0.0f;
    return set.currentFades[node.lodGroupIndex];
}

void ProcessVisibleNodeSlice(void* userData, unsigned sliceIndex)
{
    VisibleNodeJob& job = *static_cast<VisibleNodeJob*>(userData);
    CullingOutput& output = *job.output;
    const RendererList& list = output.parameters.renderers[job.listIndex];
    const RendererCullList& visible = output.visibleLists[job.listIndex];
    const JobRange& range = job.slices.slices[sliceIndex];
    for (int64_t k = range.start; k < range.start + range.count; ++k)
    {
        const SceneNode& node = list.nodes[visible.indices[k]];
        // Offset plus k is unique across lists and slices, so slices can fill the array in
        // parallel.
        VisibleNode& out = output.visibleNodes[static_cast<size_t>(job.nodeOffset + k)];
        out.renderer = node.renderer;
        out.lodFade = ComputeLODFade(node, output.parameters);
        // The array was resized without initialising it, so this must be cleared here. The matrix,
        // bounds and transform type stay unset until CullScene fills them.
        out.offScreenLightReached = 0;
    }
}

// Runs after renderer culling: lays the visible nodes out list after list, fills them in slices
// and then collects, in list and node order, the renderers that callbacks want to see.
void ProcessVisibleNodes(void* userData)
{
    CullingOutput& output = *static_cast<CullingOutput*>(userData);
    int32_t total = 0;
    VisibleNodeJob jobs[kRendererListCount];
    for (int l = 0; l < kRendererListCount; ++l)
    {
        // If the lists kept 5, 0 and 3 nodes, their offsets are 0, 5 and 5, and the total is 8.
        jobs[l] = VisibleNodeJob{&output, l, total, VisibleNodeSlices()};
        total += output.visibleLists[l].count;
    }
    output.visibleNodes.resize_uninitialized(static_cast<size_t>(total));
    // One bit per renderer type that has listeners, so that renderers nobody asked for are not
    // collected.
    uint32_t collectedTypes = 0;
    for (int type = 0; type < kRendererTypeCount; ++type)
    {
        if (s_CullingCallbacks.visibleRenderersOfType[type].GetCount() > 0)
            collectedTypes |= 1u << type;
    }

    // Fewer nodes than one slice's worth are filled here: a job each would cost more in wake-ups.
    const bool here = total < kMinimumVisibleNodesPerSlice;
    // Fences of empty lists, and all of them when the work is done here, stay clear.
    JobFence fences[kRendererListCount];
    for (int l = 0; l < kRendererListCount; ++l)
    {
        const int32_t count = output.visibleLists[l].count;
        if (count == 0)
            continue;
        jobs[l].slices.sliceCount = SplitJobRange(jobs[l].slices.slices, count, kMinimumVisibleNodesPerSlice);
        if (here)
            for (int32_t slice = 0; slice < jobs[l].slices.sliceCount; ++slice)
                ProcessVisibleNodeSlice(&jobs[l], static_cast<unsigned>(slice));
        else
            ScheduleJobForEach(fences[l], &ProcessVisibleNodeSlice, &jobs[l], jobs[l].slices.sliceCount, nullptr);
    }
    for (int l = 0; l < kRendererListCount; ++l)
    {
        // The jobs array is on this stack, so every scheduled list must be finished before the
        // function returns. This loop reaches each fence once.
        SyncFence(fences[l]);
        const RendererList& list = output.parameters.renderers[l];
        const RendererCullList& visible = output.visibleLists[l];
        for (int32_t k = 0; k < visible.count; ++k)
        {
            const SceneNode& node = list.nodes[visible.indices[k]];
            if (node.needsWillRenderCallback != 0)
                output.willRenderObjectRenderers.push_back(node.renderer);
            // The collecting loop is serial because it appends to shared arrays and must keep list
            // and node order.
            const uint8_t type = node.renderer->GetRendererType();
            if (type < kRendererTypeCount && (collectedTypes & (1u << type)) != 0)
                output.typeRenderers[type].push_back(node.renderer);
        }
    }
}

// Script code's "OnWillRenderObject", renderer by renderer. A handler may destroy renderers later
// in the list, so each is found again by its instance ID before its message.
void SendOnWillRenderObject(const dynamic_array<BaseRenderer*>& renderers)
{
    // All IDs are taken before the first message, while every pointer in the list is still good.
    // Entries that are not a Renderer are left out.
    dynamic_array<int32_t> ids(MemoryLabel::TempAlloc);
    for (BaseRenderer* base : renderers)
        if (const auto* renderer = dynamic_cast<const Renderer*>(base))
            ids.push_back(renderer->GetInstanceID());
    for (const int32_t id : ids)
    {
        const auto* renderer = dynamic_cast<const Renderer*>(FindRegisteredObjectOnMainThread(id));
        // A renderer that is gone by now, or that has no game object, is passed over.
        if (Kestrum::GameObject* gameObject = renderer != nullptr ? renderer->GetGameObjectPtr() : nullptr)
            gameObject->SendMessage(kOnWillRenderObject);
    }
}

// Empties the results of an earlier cull before any early return, so a scene without lights or
// without an installed culling function reports none instead of stale ones.
void CullLights(const CullingParameters& parameters, CullingOutput& output)
{
    ActiveLights& lights = output.activeLights;
    DestroyShadowedLights(output);
    lights.lights.clear();
    for (int32_t& count : lights.groupCounts)
        count = 0;
    lights.hasMainDirectionalLight = false;
    lights.hasDirectionalShadows = false;
    LightManager* manager = GetLightManager();
    LightCullingFunction* culling = s_LightCulling.load(std::memory_order_acquire);
    if (manager == nullptr || manager->GetAllLights().empty() || culling == nullptr)
        return;
    culling(parameters, output);
}
}

ForwardLightmapFlags CaptureLightmapFlags()
{
    ForwardLightmapFlags flags;
    const Object* manager = GetManagerInSlotIfAny(kLightmapSettingsSlot);
    // The cast keeps a null manager null, in which case both flags stay false.
    if (const LightmapSettings* settings = static_cast<const LightmapSettings*>(manager))
    {
        flags.bakedLightmaps = settings->GetGISettings().m_EnableBakedLightmaps != 0;
        flags.realtimeLightmaps = settings->GetGISettings().m_EnableRealtimeLightmaps != 0;
    }
    return flags;
}

CullingOutput::CullingOutput()
    : visibleNodes(MemoryLabel::TempJobAlloc),
      willRenderObjectRenderers(MemoryLabel::TempJobAlloc),
      shadowedLights(MemoryLabel::TempJobAlloc),
      culled(false)
{
    // The elements of an array member cannot be given a label in the initialiser list, so they get
    // it here.
    for (auto& list : typeRenderers)
        list.set_memory_label(MemoryLabel::TempJobAlloc);
}

CullingOutput::~CullingOutput()
{
    // Jobs may still be writing to the lists, so they have to end before anything is freed.
    WaitForCullingJobs(*this);
    DestroyShadowedLights(*this);
    for (RendererCullList& list : visibleLists)
        KS_FREE(list.indices, MemoryLabel::TempAlloc);
}

// Must run before CullScene with the same parameters, and with no culling job in flight, since it
// frees the old arrays. Capacity equals the node count because every node may survive and each
// slice writes from its own start in the array.
void AllocateCullOutputLists(CullingOutput& output, const CullingParameters& parameters)
{
    for (int l = 0; l < kRendererListCount; ++l)
    {
        RendererCullList& list = output.visibleLists[l];
        KS_FREE(list.indices, MemoryLabel::TempAlloc);
        const int32_t capacity = parameters.renderers[l].count > 0 ? parameters.renderers[l].count : 0;
        list.indices = capacity > 0 ? static_cast<int32_t*>(KS_MALLOC(sizeof(int32_t) * static_cast<size_t>(capacity),
                                                                      MemoryLabel::TempAlloc))
                                    : nullptr;
        list.capacity = capacity;
        list.count = 0;
    }
}

// The fences are synced in the order in which the stages feed each other. Calling it on an output
// whose fences are clear is the normal case for small scenes.
void WaitForCullingJobs(CullingOutput& output)
{
    SyncFence(output.mainFence);
    SyncFence(output.rendererCullingFence);
    SyncFence(output.visibleNodeFence);
    SyncFence(output.forwardLightFence);
    WaitForShadowedLights(output);
}

void SetLightCullingFunction(LightCullingFunction* function)
{
    s_LightCulling.store(function, std::memory_order_release);
}

CullingCallbacks& GetCullingCallbacks()
{
    return s_CullingCallbacks;
}

void SetNodeNeedsLightsFunction(NodeNeedsLightsFunction* function)
{
    s_NodeNeedsLights.store(function, std::memory_order_release);
}

void CullScene(CullingParameters& parameters, Camera* camera, CullingOutput& output)
{
    // The jobs point at this copy and not at the caller's object, so the caller's may change or go
    // away after the call. The node arrays it points to are still shared.
    output.parameters = parameters;
    const CullingParameters& p = output.parameters;
    CullRendererLists(output.rendererCullingFence, output.mainFence, p, output.visibleLists);
    // Lists culled on this thread leave the fence clear: their visible nodes are laid out here too.
    if (output.rendererCullingFence.IsClear())
        ProcessVisibleNodes(&output);
    else
        ScheduleJobDepends(output.visibleNodeFence, &ProcessVisibleNodes, &output, output.rendererCullingFence);
    if (p.cullLights)
        CullLights(p, output);
    // The afterCulling listeners can rely on the visible index lists, but the visible nodes may
    // still be being filled at that point.
    SyncFence(output.rendererCullingFence);
    s_CullingCallbacks.afterCulling.Invoke(output);
    // The two renderer collections used by the callbacks below are filled by ProcessVisibleNodes,
    // so it must be done first.
    SyncFence(output.visibleNodeFence);
    SendOnWillRenderObject(output.willRenderObjectRenderers);
    for (int type = 0; type < kRendererTypeCount; ++type)
    {
        const dynamic_array<BaseRenderer*>& renderers = output.typeRenderers[type];
        if (!renderers.empty())
            s_CullingCallbacks.visibleRenderersOfType[type].Invoke(renderers.data(), renderers.size(), camera);
    }
    // Done after the callbacks, so a renderer moved by a handler is drawn at its new place,
    // although its visibility was decided from the earlier bounds. It also has to come before the
    // forward light jobs receive the array.
    for (VisibleNode& node : output.visibleNodes)
    {
        BaseRenderer& renderer = *node.renderer;
        renderer.UpdateTransformInfoIfDirty();
        node.worldMatrix = renderer.GetWorldMatrix();
        renderer.GetWorldAABB(node.worldAABB);
        renderer.GetLocalAABB(node.localAABB);
        node.transformType = renderer.GetTransformType();
    }
    // Nothing waits for these jobs here: readers of forwardLights must sync forwardLightFence
    // first, and visibleNodes must not be resized until then.
    if (p.cullLights)
        ScheduleForwardLightAssignment(output.forwardLightFence, p.renderingPath, output.visibleNodes,
                                       output.activeLights, CaptureLightmapFlags(),
                                       s_NodeNeedsLights.load(std::memory_order_acquire), output.forwardLights);
    output.culled = true;
}

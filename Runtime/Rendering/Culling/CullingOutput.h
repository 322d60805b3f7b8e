#pragma once

#include "Runtime/CoreServices/Containers/CallbackArray.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Jobs/JobTypes.h"
#include "Runtime/Rendering/BaseRenderer.h"
#include "Runtime/Rendering/Culling/CullingParameters.h"
#include "Runtime/Rendering/Culling/ForwardLights.h"
#include "Runtime/Rendering/Culling/RendererCulling.h"
#include "Runtime/Rendering/Culling/VisibleNode.h"
#include "Runtime/Rendering/Lighting/ActiveLights.h"
#include "Runtime/Rendering/Lighting/VisibleLights.h"
#include "Runtime/Rendering/Shadows/ShadowCullData.h"

class Camera;
class Shader;
struct ShadowedLight;

// What one camera cull produced, filled by jobs. It waits for every job it started before it is
// destroyed, so an abandoned cull never leaves a job writing into freed memory.
struct CullingOutput
{
    CullingOutput();
    ~CullingOutput();
    CullingOutput(const CullingOutput&) = delete;
    CullingOutput& operator=(const CullingOutput&) = delete;

    JobFence mainFence;
    JobFence rendererCullingFence;
    RendererCullList visibleLists[kRendererListCount];
    JobFence visibleNodeFence;
    dynamic_array<VisibleNode> visibleNodes;
    // Renderers whose game objects want "OnWillRenderObject", in list and node order.
    dynamic_array<BaseRenderer*> willRenderObjectRenderers;
    // The visible renderers of each renderer type that has visibility callbacks.
    dynamic_array<BaseRenderer*> typeRenderers[kRendererTypeCount];
    ActiveLights activeLights;
    // The lights light culling found, holding a reference to each record the active lights use.
    VisibleLightList visibleLights;
    JobFence forwardLightFence;
    ForwardLightLists forwardLights;
    CullingParameters parameters;
    // The shader every object draws with instead of its own, with the tag that picks its
    // subshader (-1 for none); set by a camera that renders with a replacement shader.
    Shader* replacementShader = nullptr;
    int32_t replacementTagID = -1;
    // What shadow set-up and caster culling read of the camera; filled when the cull culls lights.
    ShadowCullData shadowCullData;
    bool hasShadowCullData = false;
    // One record per shadow-casting active light, its caster lists filled by culling jobs.
    dynamic_array<ShadowedLight*> shadowedLights;
    bool culled;
};

// One index array per renderer list, sized by its node count (temp memory).
void AllocateCullOutputLists(CullingOutput& output, const CullingParameters& parameters);
// Waits for the main, renderer culling, visible-node, forward-light and shadow caster jobs that
// were started.
void WaitForCullingJobs(CullingOutput& output);

// Fills the active-light list of a cull (output.activeLights, from the cull's shadow data when it
// has it): registered by light culling at start-up. Without one, a cull finds no active lights.
typedef void LightCullingFunction(const CullingParameters& parameters, CullingOutput& output);
void SetLightCullingFunction(LightCullingFunction* function);

// What modules registered to see of every cull (main thread): the output once the renderers are
// culled, and per renderer type the visible renderers of that type with the camera. Culling
// collects a type's renderers only while that type has a callback.
struct CullingCallbacks
{
    CallbackArray<const CullingOutput&> afterCulling;
    CallbackArray<BaseRenderer* const*, size_t, Camera*> visibleRenderersOfType[kRendererTypeCount];
};
CullingCallbacks& GetCullingCallbacks();

// Decides per node whether a deferred path still draws it with forward lights.
void SetNodeNeedsLightsFunction(NodeNeedsLightsFunction* function);

// The scene culling pass: visibility jobs, visible nodes, lights and the forward light lists.
void CullScene(CullingParameters& parameters, Camera* camera, CullingOutput& output);

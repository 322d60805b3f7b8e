#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Rect.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/RenderLoops/CameraCommandBuffers.h"
#include "Runtime/Rendering/RenderLoops/RenderObjectList.h"

#include <cstdint>

class Camera;
class RenderTexture;
class Texture;
struct CullingOutput;
struct GlobalShaderState;
// What a camera's cull produced, as the render loops name it.
typedef CullingOutput CullingResults;
class ShadowMapCache;

constexpr int kRenderLoopTextureSlotCount = 15;
constexpr int kRenderLoopActiveTargetSlot = 1;
constexpr int32_t kOpaqueQueueLimit = 2500;

// The rendering paths the culling results carry.
enum RenderLoopPath : int32_t
{
    kRenderLoopPathVertexLit = 0,
    kRenderLoopPathForward = 1,
    kRenderLoopPathLightPrePass = 2,
    kRenderLoopPathDeferred = 3,
};

// What the loops ask of the camera they draw for, installed by the camera code: the full clear of
// its target by its clear flags, the skybox when it clears with one, and one set of its image
// filters (after-opaque or final) on a source texture. An entry left null does nothing.
struct RenderLoopCameraCalls
{
    void (*clear)(Camera& camera) = nullptr;
    void (*renderSkyboxIfNeeded)(Camera& camera) = nullptr;
    void (*runImageFilters)(Camera& camera, Texture* source, bool afterOpaque) = nullptr;
};
void SetRenderLoopCameraCalls(const RenderLoopCameraCalls& calls);
const RenderLoopCameraCalls& GetRenderLoopCameraCalls();

// One per camera: the camera's view of the frame being drawn and the lists of what it draws.
struct RenderLoopContext
{
    explicit RenderLoopContext(Camera* owner);
    ~RenderLoopContext();
    RenderLoopContext(const RenderLoopContext&) = delete;
    RenderLoopContext& operator=(const RenderLoopContext&) = delete;

    Camera* camera;
    // Valid inside DoRenderLoop only.
    CullingResults* cullingResults = nullptr;
    const void* shadowCullingData = nullptr;
    ShadowMapCache* shadowMapCache = nullptr;
    Matrix4x4f worldToCamera;
    Rectf pixelRect;
    Vector3f cameraPosition;
    bool sortOrthographic = false;
    bool skipQueueHooks = false;
    bool hasReplacementShader = false;
    int32_t queueMin = 0;
    int32_t queueMax = kOpaqueQueueLimit + 1;
    RenderObjectList opaque;
    RenderObjectList transparent;
    RenderTexture* textureSlots[kRenderLoopTextureSlotCount] = {};
    // The camera's command buffers, one list per camera event.
    CameraCommandBuffers commandBuffers;
};

RenderLoopContext* CreateRenderLoop(Camera& camera);
void DeleteRenderLoop(RenderLoopContext* context);
// Slot 1 always answers the render texture that is the device's active target (null for the back
// buffer), whatever is stored there.
void SetRenderLoopTexture(RenderLoopContext& context, int slot, RenderTexture* texture);
RenderTexture* GetRenderLoopTexture(const RenderLoopContext& context, int slot);
// Returns every slot's texture to the temporary pool and empties the slots; the camera calls it
// when its rendering ends.
void ReleaseRenderLoopTextures(RenderLoopContext& context);
CameraCommandBuffers& GetRenderLoopCommandBuffers(RenderLoopContext& context);

// The whole frame of one camera: list building, the rendering path's opaque drawing, skybox,
// after-opaque filters and the transparent objects. Restores the device's wireframe state and
// frees its temporary lists on every way out.
void DoRenderLoop(RenderLoopContext& context, int32_t renderingPath, CullingResults& cullingResults,
                  ShadowMapCache* shadowMapCache, bool skipQueueHooks);
// The camera fields of the context; empties both lists and the texture slots.
void PrepareRenderLoop(RenderLoopContext& context, bool skipQueueHooks, bool hasReplacementShader);
// One render object per material slot of every visible node, split into the opaque and
// transparent lists (step 2 of DoRenderLoop).
void BuildRenderObjectLists(RenderLoopContext& context, CullingResults& cullingResults);
// Runs one of the camera's image-filter sets between its command-buffer events.
void RenderImageFilters(RenderLoopContext& context, Texture* source, bool afterOpaque);
// The camera textures a deferred path made; DoRenderLoop draws what the path did not draw into them.
struct DeferredShadingOutput
{
    RenderTexture* depthTexture = nullptr;
    RenderTexture* depthNormalsTexture = nullptr;
    bool depthIsDepthFormat = false;
};

// Draws forward what a deferred path handed back, then its depth-normals into the path's texture.
void RenderForwardOnlyObjects(int32_t renderingPath, RenderLoopContext& context, CullingResults& cullingResults,
                              const DeferredShadingOutput& textures, RenderObjectList& list);
// Adds the list's objects to a deferred path's depth texture (unless skipDepth) and depth-normals
// texture, for the kinds the camera's depth-texture mode asks for; nothing without a depth texture.
void RenderDepthTexturesFromList(Camera& camera, const DeferredShadingOutput& textures, RenderObjectList& list,
                                 bool skipDepth, bool forwardOnly, GlobalShaderState& passContext);
// Runs the camera's command buffers of the event with the process-wide pass context.
void ExecuteCameraEvent(RenderLoopContext& context, CameraRenderEvent event);

// The camera manager's renderables within one forward run's queue range, drawn in queue order,
// each once: those of a queue before the first object of a later queue, the rest at the end of
// the run. Those below the range belong to an earlier run and are passed over. Nothing when the
// context skips queue hooks or has no culling results.
class RenderableCursor
{
public:
    explicit RenderableCursor(const RenderLoopContext& context);
    // Draws every remaining renderable whose queue is at most the given one.
    void DrawThrough(int32_t queue);
    // Draws every remaining renderable below the context's upper queue limit.
    void DrawRest();

private:
    const RenderLoopContext& m_Context;
    dynamic_array<CameraManager::RenderableEntry> m_Entries;
    size_t m_Next = 0;
};

// The deferred paths register their opaque loops; each draws what it can of the opaque list, hands
// the rest back in leftovers and its camera textures in textures. Without one every opaque object
// is handed back.
typedef void DeferredRenderLoopFunction(RenderLoopContext& context, RenderObjectList& opaque,
                                        RenderObjectList& leftovers, DeferredShadingOutput& textures);
void SetDeferredRenderLoop(int32_t renderingPath, DeferredRenderLoopFunction* function);
bool HasDeferredRenderLoop(int32_t renderingPath);

/*
 * Turns the built batches of the listed canvases into intermediate renderers on the cameras that
 * are to draw them. Each pass sets the depth comparison, picks canvases by render mode, finds
 * their cameras and walks the batches in order, going into nested canvases where they occur. The
 * placement is worked out at the listed canvas and handed down unchanged, while bounds and sorting
 * key come from the sorting canvas of the canvas that owns the batch. One counter runs through a
 * whole pass and numbers the renderers in the order they are handed over.
 */
#include "Runtime/UICanvas/CanvasRenderPasses.h"

#include "Runtime/CoreServices/Math/AABB.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/CanvasBatchIntermediateRenderer.h"
#include "Runtime/UICanvas/Canvas.h"
#include "Runtime/UICanvas/CanvasCameraLookup.h"
#include "Runtime/UICanvas/CanvasManager.h"
#include "Runtime/UICanvas/CanvasPassSupport.h"

#include <limits>

namespace UI
{
namespace
{
// Only display 0 is rendered on this platform; on-screen cameras of other displays never draw.
constexpr int32_t kRenderedDisplay = 0;

// What every batch renderer of one listed canvas (and of the canvases nested in it) shares.
struct CanvasPlacement
{
    Matrix4x4f matrix;
    int32_t layer;
};

// The matrix comes from the root canvas because elements are stored in root canvas space, while
// the layer comes from the listed canvas itself. A missing transform gives the identity and a
// missing game object gives layer 0.
CanvasPlacement PlacementOf(Canvas& canvas)
{
    CanvasPlacement placement;
    placement.matrix.SetIdentity();
    if (Transform* transform = canvas.GetRootCanvas()->GetCanvasTransform())
        placement.matrix = transform->GetLocalToWorldMatrix();
    const Kestrum::GameObject* gameObject = canvas.GetGameObjectPtr();
    placement.layer = gameObject != nullptr ? static_cast<int32_t>(gameObject->GetLayer()) : 0;
    return placement;
}

// The batches one pass hands to the cameras, counted from 1 (wrapping as a 16-bit count).
struct PassCount
{
    uint16_t batches = 0;
};

// Creates one renderer for the batch and gives it a draw range and sheet for each sub-batch. A
// batch dropped for empty bounds does not use up a number of the pass.
void MakeBatchRenderer(Canvas& canvas, const CanvasBatch& batch, const CanvasPlacement& placement, Camera& camera,
                       PassCount& pass)
{
    Canvas* sorting = canvas.GetSortingCanvas();
    const CanvasBounds& bounds = sorting->GetCanvasBounds();
    // Nothing was ever added to the bounds: no renderer for cameras to cull.
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    // Empty bounds have their minimum at +infinity and their maximum at -infinity; the centre
    // computed from them would be NaN.
    if ((bounds.min.x == kInfinity && bounds.min.y == kInfinity && bounds.min.z == kInfinity) ||
        (bounds.max.x == -kInfinity && bounds.max.y == -kInfinity && bounds.max.z == -kInfinity))
        return;
    // AABB takes a centre and a half size: a minimum of 2 and a maximum of 6 become 4 and 2.
    const AABB localBounds((bounds.min + bounds.max) * 0.5f, (bounds.max - bounds.min) * 0.5f);

    CanvasBatchData& data = canvas.GetBatchData();
    const CanvasBatchIntermediateRenderer::Buffers buffers{
        data.vertexBuffer, data.vertexDeclaration, static_cast<uint32_t>(sizeof(CanvasVertex)), data.indexBuffer};
    const uint32_t sortingValue =
        ComputeCanvasSortingValue(sorting->GetSortingLayerValue(), sorting->GetOwnSortingOrder());
    IntermediateRendererList& cameraList = camera.GetIntermediateRenderers();
    CanvasBatchIntermediateRenderer* renderer = CanvasBatchIntermediateRenderer::Create(
        canvas.GetBatchRenderers(), buffers, placement.matrix, static_cast<int32_t>(sortingValue), ++pass.batches,
        localBounds, static_cast<int32_t>(batch.material), placement.layer, 0, 0, &camera, cameraList);
    for (uint32_t i = 0; i < batch.subBatchCount; ++i)
    {
        const CanvasSubBatch& subBatch = data.subBatches[batch.firstSubBatch + i];
        renderer->AddSubBatch(ToDrawBuffersRange(subBatch.range), subBatch.sheet);
    }
}

// Nested canvases are handed over at the place of their placeholder batch.
void AddCanvasToCamera(Canvas& canvas, const CanvasPlacement& placement, Camera& camera, bool force, PassCount& pass)
{
    // The batch walk reads data that must be finished first. Each nested canvas is waited for in
    // its own recursive call.
    canvas.WaitForGeometry();
    // With force set, a disabled or inactive camera still receives the batches.
    if (!force && !IsCanvasCameraEnabledAndActive(camera))
        return;
    ForEachCanvasBatchInOrder(
        canvas, [&](const CanvasBatch& batch) { MakeBatchRenderer(canvas, batch, placement, camera, pass); },
        [&](Canvas& nested) { AddCanvasToCamera(nested, placement, camera, force, pass); });
}

void AddCanvasToCamera(Canvas& canvas, Camera& camera, bool force, PassCount& pass)
{
    AddCanvasToCamera(canvas, PlacementOf(canvas), camera, force, pass);
}

// The per-display pass renders on-screen cameras of the displays this platform draws.
bool DrawsInDisplayPass(const Camera& camera)
{
    return camera.GetTargetDisplay() == kRenderedDisplay;
}

}

uint32_t ComputeCanvasSortingValue(int32_t sortingLayerValue, int32_t sortingOrder)
{
    // Layer 0 with order 5 packs to 0x80008005, and layer -1 with order 5 to 0x7FFF8005, which is
    // smaller as an unsigned value. The mask keeps an out-of-range sum inside its own half: order
    // 32768 wraps to 0 and leaves the layer bits alone.
    const uint32_t high = static_cast<uint32_t>(sortingLayerValue + 32768) & 0xFFFFu;
    const uint32_t low = static_cast<uint32_t>(sortingOrder + 32768) & 0xFFFFu;
    return high << 16 | low;
}

void AddWorldCanvases()
{
    SetCanvasZTestMode(kCanvasZTestLessEqual);
    CameraManager* cameras = GetCameraManager();
    if (cameras == nullptr)
        return;
    // The cameras are held as ids and looked up again for each canvas, so an id without a living
    // camera is simply skipped.
    const dynamic_array<int32_t> offscreen(cameras->GetOffscreenCameras());
    const dynamic_array<int32_t> onscreen(cameras->GetOnscreenCameras());
    PassCount pass;
    ForEachListedCanvas([&](Canvas& canvas) {
        if (canvas.GetRenderMode() != kWorldSpace)
            return;
        for (int32_t id : offscreen)
            if (Camera* camera = Camera::FindLiving(id))
                AddCanvasToCamera(canvas, *camera, false, pass);
        // The display test applies to on-screen cameras alone; the off-screen ones above take the
        // canvas whatever their display.
        for (int32_t id : onscreen)
            if (Camera* camera = Camera::FindLiving(id); camera != nullptr && DrawsInDisplayPass(*camera))
                AddCanvasToCamera(canvas, *camera, false, pass);
    });
}

void AddCameraCanvases()
{
    SetCanvasZTestMode(kCanvasZTestLessEqual);
    PassCount pass;
    ForEachListedCanvas([&](Canvas& canvas) {
        if (canvas.GetRenderMode() != kScreenSpaceCamera)
            return;
        // A canvas whose camera is not found adds nothing in this pass.
        if (Camera* camera = FindCanvasCamera(canvas.GetCameraInstanceID()))
            AddCanvasToCamera(canvas, *camera, false, pass);
    });
}

void AddCanvasesForCamera(Camera& camera)
{
    SetCanvasZTestMode(kCanvasZTestLessEqual);
    PassCount pass;
    ForEachListedCanvas([&](Canvas& canvas) {
        const CanvasRenderMode mode = canvas.GetRenderMode();
        // Camera canvases are matched by instance id, so a canvas assigned to another camera is
        // left out.
        if (mode == kWorldSpace ||
            (mode == kScreenSpaceCamera && canvas.GetCameraInstanceID() == camera.GetInstanceID()))
            AddCanvasToCamera(canvas, camera, true, pass);
    });
}
}

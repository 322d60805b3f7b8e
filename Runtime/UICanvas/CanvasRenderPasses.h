#pragma once

#include <cstdint>

class Camera;

namespace UI
{
// The packed key cameras sort canvas batches by: the sorting layer value in the high half and the
// sorting order in the low half, each offset by 32768 so that lower values sort first.
uint32_t ComputeCanvasSortingValue(int32_t sortingLayerValue, int32_t sortingOrder);

// Draws the screen-space overlay canvases of the display straight to the device, in list order,
// after the display's cameras.
void DrawOverlayCanvases(int32_t display);
// Hands the batches of every world-space canvas to each camera that draws this frame.
void AddWorldCanvases();
// Hands the batches of every screen-space camera canvas to its camera.
void AddCameraCanvases();
// For a camera rendered on request: hands it every world canvas and the camera canvases it owns,
// even when it is disabled.
void AddCanvasesForCamera(Camera& camera);
}

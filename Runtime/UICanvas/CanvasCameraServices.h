#pragma once

#include "Runtime/CoreServices/Math/Rect.h"

#include <cstdint>

class Transform;

// What a canvas reads of the camera it is drawn by.
struct CanvasCameraInfo
{
    Rectf pixelRect = Rectf(0, 0, 0, 0);
    bool orthographic = false;
    float orthographicSize = 5.0f;
    // Degrees.
    float fieldOfView = 60.0f;
    Transform* transform = nullptr;
    bool enabledAndActive = false;
};

// Resolves a camera's instance ID; false when no live camera has it. The camera module installs
// it; until then no camera resolves and camera canvases behave as overlays.
typedef bool (*CanvasCameraResolver)(int32_t instanceID, CanvasCameraInfo& info);
void SetCanvasCameraResolver(CanvasCameraResolver resolver);
bool ResolveCanvasCamera(int32_t instanceID, CanvasCameraInfo& info);

struct Vector2f;
struct Vector3f;
// The world ray of a camera through a screen point in pixels; false when the camera does not
// resolve. Installed by the camera module with the resolver.
typedef bool (*CanvasCameraRayFunction)(int32_t instanceID, const Vector2f& screenPoint, Vector3f& origin,
                                        Vector3f& direction);
void SetCanvasCameraRayFunction(CanvasCameraRayFunction function);
bool CanvasCameraScreenPointToRay(int32_t instanceID, const Vector2f& screenPoint, Vector3f& origin,
                                  Vector3f& direction);

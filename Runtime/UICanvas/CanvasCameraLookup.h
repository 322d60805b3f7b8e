#pragma once

#include <cstdint>

class Camera;

// The live camera with the instance ID, or null.
Camera* FindCanvasCamera(int32_t instanceID);
bool IsCanvasCameraEnabledAndActive(const Camera& camera);

// Installs (or, on clean-up, removes) the camera lookups the canvas reads its cameras through.
void InstallCanvasCameraLookup();
void RemoveCanvasCameraLookup();

#pragma once

#include "Runtime/CoreServices/Math/Color.h"
#include "Runtime/CoreServices/Math/Vector2.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/Rendering/Flares/Flare.h"

#include <cstdint>

class IRaycast;
struct GfxJobOutput;

// One flare's visibility step for one camera: its viewport point and ray, read by a job that
// writes only the flare's own visibility value.
struct FlareVisibilityInput
{
    Vector3f viewportPoint;
    Vector3f worldTarget;
    Vector3f direction;
    uint32_t layerMask;
    float fadeSpeed;
    uint8_t directional;
    float* visibility;
};

// Up to ten flares of one camera.
struct FlareVisibilityRecord
{
    static constexpr int kCapacity = 10;
    FlareVisibilityInput flares[kCapacity];
    int32_t count;
    float farClip;
    Vector3f cameraPosition;
    float deltaTime;
    IRaycast* raycast;
};

// Moves each flare's visibility toward its target: 1 when it lies in the view (strictly inside
// the viewport, in front of the camera and before the far plane unless directional) and no ray hits anything on the way,
// else 0. Up by the fade speed times dt, down at half that rate.
void FlareVisibilityJob(FlareVisibilityRecord& record);
// The target visibility of one flare (0 or 1).
float FlareTargetVisibility(const FlareVisibilityInput& flare, float farClip, const Vector3f& cameraPosition,
                            IRaycast* raycast);
// One fade step: up by step capped at 1, down by half the step floored at 0.
float FadeFlareVisibility(float visibility, float target, float step);

// One element of a drawn flare with what its sprite needs.
struct FlareGeometryElement
{
    FlareElement element;
    float brightness;
    ColorRGBAf flareColor;
    int32_t layout;
    Vector3f viewPosition;
    Vector2f halfTexel;
};

// Up to 64 elements, one geometry job.
struct FlareGeometryRecord
{
    static constexpr int kCapacity = 64;
    FlareGeometryElement elements[kCapacity];
    int32_t count;
    bool linearColorSpace;
};

// The texture cell (uMin, vMin, uMax, vMax) of an image of the layout, shrunk by half a texel. The
// image index is kept inside the layout's cells and a negative layout is taken as layout 0, so
// data naming an image the layout has not never samples outside the texture.
void GetFlareTextureCell(int32_t layout, int32_t imageIndex, const Vector2f& halfTexel, float cell[4]);

// Writes four vertices per element of the record (job data: a FlareGeometryRecord pointer), no
// more than the output has room for, nothing without output memory.
void FlareGeometryJob(GfxJobOutput* output, const void* jobData);

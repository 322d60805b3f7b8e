#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/Jobs/JobTypes.h"
#include "Runtime/CoreServices/Math/Vector4.h"

#include <cstdint>

class Light;
struct CameraCullingData;
struct CullingParameters;
struct Matrix4x4f;
struct Plane;
struct VisibleLight;
struct VisibleLightList;

// A local light's screen rectangle in viewport units; valid when the light's volume projects to
// something in front of the camera.
struct LightScreenRect
{
    float x;
    float y;
    float width;
    float height;
    uint8_t valid;
};

// What the spot and point lights of one cull need from the culling jobs: the lights in view (by
// index in the local-light list), the lights just outside it with their fades, and one screen
// rectangle per local light. Filled by the jobs; read after their fence.
struct LocalLightCullingResults
{
    LocalLightCullingResults();

    dynamic_array<int32_t> visibleIndices;
    dynamic_array<int32_t> fadeIndices;
    dynamic_array<float> fadeValues;
    dynamic_array<LightScreenRect> screenRects;
};

// Schedules one job per slice of at least 16 local lights (at most 16 slices) and a combine step,
// behind dependsOn: each light's sphere is tested against the view's planes, lights in view get
// their screen rectangle, lights up to their radius outside get a fade. The results are reserved
// here for every local light, so no job reallocates them. Nothing is scheduled without local
// lights. The lights, spheres, parameters and camera data must stay until the fence is done.
void ScheduleLocalLightCulling(JobFence& fence, const JobFence& dependsOn, const CullingParameters& parameters,
                               const CameraCullingData& camera, Light* const* localLights, const Vector4f* spheres,
                               int32_t localCount, LocalLightCullingResults& results);

// The screen rectangle of a spot or point light: its volume clipped just in front of the
// camera's near plane and projected. Directional and area lights have none (false).
bool ComputeLightScreenRect(const CameraCullingData& camera, const Light& light, const Matrix4x4f& localToWorld,
                            LightScreenRect& rect);

// Appends the spot and point entries after the directional ones: lights in view with a usable
// rectangle on screen (spots, then points), then every fading or rectangle-less light off screen
// (spots, then points), and stores the four counts.
void AddLocalVisibleLights(const CameraCullingData& camera, Light* const* localLights, const Vector4f* spheres,
                           LocalLightCullingResults& results, VisibleLightList& list);

// Fills one spot or point entry: its bounds, near and far crossings, shadow visibility, and takes
// a counted reference to the light's record. viewPlane gives each point's depth along the view.
void MakeLocalVisibleLight(const Plane& viewPlane, const CameraCullingData& camera, Light& light,
                           const Matrix4x4f& localToWorld, const Vector4f& sphere, bool onScreen, int32_t index,
                           const LightScreenRect& rect, float fade, VisibleLight& entry);

#pragma once

struct CameraCullingData;
struct CullingOutput;
struct CullingParameters;
struct ShadowCullData;

// The light culling of a camera cull, installed at start-up as the scene culling pass's light
// culling: brings every light's transform into its render data, finds the directional lights
// (the main one first) and the spot and point lights in view or fading at its edge, and lays them
// out as the cull's active lights in their five groups. The visible-light list of the cull holds a
// reference to every record the active lights point to until the cull's output goes.
void CullLightsForCamera(const CullingParameters& parameters, CullingOutput& output);
// What the light culling jobs read of the camera, from the cull's shadow data.
void MakeCameraCullingData(const CullingParameters& parameters, const ShadowCullData& shadow,
                           CameraCullingData& camera);
// Copies each light's transform (position and rotation) into its render data where it changed.
void UpdateLightTransforms();
// Makes CullLightsForCamera the scene culling pass's light culling (and takes it away).
void InstallLightCulling();
void RemoveLightCulling();

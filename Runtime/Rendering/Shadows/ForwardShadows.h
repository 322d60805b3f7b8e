#pragma once

class Camera;
class ShadowMapCache;
struct CullingOutput;
struct GlobalShaderState;

// Before a forward path draws: the main directional light's shadow map (rendered once per camera
// render and kept in the camera's cache), the cascade and fade constants, the shadow keywords and
// "_ShadowMapTexture" that receivers sample. Afterwards the camera's target and set-up are active
// again. False, with the shadow keywords off, when the light casts no shadow into the view.
bool SetupMainLightShadows(Camera& camera, CullingOutput& results, ShadowMapCache* cache,
                           GlobalShaderState& passContext);

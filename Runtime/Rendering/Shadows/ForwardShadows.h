#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Vector4.h"
#include "Runtime/Shaders/ShaderKeywords.h"
#include "Runtime/Shaders/TexturePropertySlot.h"

struct ActiveLight;
class Camera;
class RenderTexture;
class ShadowMapCache;
struct CullingOutput;
struct GlobalShaderState;

// Before a forward path draws: the main directional light's shadow map (rendered once per camera
// render and kept in the camera's cache), the cascade and fade constants, the shadow keywords and
// "_ShadowMapTexture" that receivers sample. With the graphics settings' screen-space shadows on,
// the map is gathered into a screen-sized shadow texture that receivers read instead
// ("SHADOWS_SCREEN"), kept in the cache in the map's place; in stereo the cache keeps the map and
// maskToRelease gets the screen texture, for the caller to give back once the receivers are drawn.
// Afterwards the camera's target and set-up are active again. False, with the shadow keywords off,
// when the light casts no shadow into the view.
bool SetupMainLightShadows(Camera& camera, CullingOutput& results, ShadowMapCache* cache,
                           GlobalShaderState& passContext, RenderTexture** maskToRelease = nullptr);

// Before a forward path draws: the shadow map of every spot and point light on screen that casts
// shadows into the view (rendered once per camera render and kept in the camera's cache). The
// camera's target and set-up are active again afterwards. Returns how many maps are cached.
int RenderLocalLightShadows(Camera& camera, CullingOutput& results, ShadowMapCache* cache,
                            GlobalShaderState& passContext);

// What an add light's shadow set-up changed, so that the main light's shadow state comes back once
// the light's pass is drawn.
struct AddLightShadowState
{
    bool changed = false;
    ShaderKeywordMask keywords;
    Matrix4x4f worldToShadow0;
    Vector4f lightShadowData;
    Vector4f lightPositionRange;
    int textureOffset = -1;
    TexturePropertySlot texture;
};

// For one add light's pass: its cached shadow map, matrix, strength and keywords ("SHADOWS_DEPTH"
// for a spot light, "SHADOWS_CUBE" for a point light), or the shadow keywords off when it has none.
// The previous state goes into saved for RestoreAddLightShadows.
void SetupAddLightShadows(const ActiveLight& light, float farClip, ShadowMapCache* cache,
                          GlobalShaderState& passContext, AddLightShadowState& saved);
void RestoreAddLightShadows(GlobalShaderState& passContext, AddLightShadowState& saved);

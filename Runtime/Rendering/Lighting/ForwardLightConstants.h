#pragma once

#include "Runtime/CoreServices/Math/Vector4.h"
#include "Runtime/GraphicsDevice/GfxDeviceTypes.h"

#include <cstdint>

class GfxDevice;
class SharedLightData;
struct ActiveLight;
struct ForwardLightsBlock;
struct GlobalShaderState;
struct Matrix4x4f;

// What the eight-light vertex path and the packed four lights read of one light.
struct VertexLightRecord
{
    // Spot and point: world position, w 1; directional: forward direction, w 0.
    Vector4f position = Vector4f(0, 0, 0, 1);
    // Spot: forward direction, w 0; otherwise (1, 0, 0, 0).
    Vector4f spotDirection = Vector4f(1, 0, 0, 0);
    // Colour times intensity (linear when the project renders linear); alpha intensity times alpha.
    Vector4f color = Vector4f(0, 0, 0, 0);
    float range = 0.0f;
    // 25 / range² (0 for directional lights).
    float quadraticAttenuation = 0.0f;
    // Degrees for spot lights, -1 otherwise.
    float spotAngle = -1.0f;
    int32_t type = 2;
};
static_assert(sizeof(VertexLightRecord) == 64);

// Fills the record from the light. An unknown type is logged ("Unsupported light type") and only
// its colour, range and type are written.
void BuildVertexLightRecord(const SharedLightData& light, VertexLightRecord& record);

// The five light keywords: the one of the light's type and cookie, none for an area light.
void SetLightKeywords(const SharedLightData& light, GlobalShaderState& state);
// _LightColor0 = the record's colour times the fade; _LightTexture0 = the cookie, or the
// attenuation ramp (point) or the default spot cookie (spot).
void SetLightColorAndTexture(const SharedLightData& light, GlobalShaderState& state, float fade);
// The light's projection into its cookie or attenuation space; false (nothing written) for a
// directional light without a cookie and for area lights.
bool ComputeLightMatrix(const SharedLightData& light, Matrix4x4f& matrix);
void SetLightMatrix(const SharedLightData& light);
// The constants of one add pass light.
void SetupForwardAddLight(const SharedLightData& light, GlobalShaderState& state, float fade);
// The base pass: the packed four vertex lights and the main light.
void SetupForwardBaseLights(const ForwardLightsBlock& block, GlobalShaderState& state);
// The eight classic vertex lights in view space; records past the count are switched off.
void SetupVertexLights(int32_t count, const VertexLightRecord* records, GlobalShaderState& state);
void SetupVertexLightsFromList(int32_t count, const ActiveLight* const* lights, GlobalShaderState& state);

// The light's screen rectangle (viewport units) in pixels of the viewport, as the device's scissor.
RectInt ComputeLightScissorRect(const float screenRect[4], const RectInt& viewport, bool absolute);
void SetLightScissorRect(const float screenRect[4], const RectInt& viewport, bool absolute, GfxDevice& device);
void RestoreScissorRect(bool wasEnabled, const RectInt& saved, GfxDevice& device);

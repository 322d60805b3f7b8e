/*
 * Turns the device caps, the current quality level and the graphics settings into the shader
 * keywords and built-in constants that shadow receivers read. ShadowEnvironment gathers those
 * three sources, and the support queries and SetShadowKeywords work from it alone, so a caller can
 * pass its own or use the overloads that capture the current one. Constants are looked up by name
 * in the built-in table and a name missing there is skipped. Keyword state is split:
 * SetShadowKeywords leaves the single-cascade bit alone, which SetCascadeShaderConstants owns, and
 * ResetShadowKeywords clears both.
 */
#include "Runtime/Rendering/Shadows/ShadowShaderState.h"
#include "Runtime/Rendering/Shadows/ShadowMath.h"

#include "Runtime/GraphicsDevice/BuiltinShaderParams.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Rendering/RenderLoops/GraphicsSettings.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Settings/QualitySetting.h"
#include "Runtime/Settings/QualitySettings.h"
#include "Runtime/Shaders/ShaderKeywords.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
constexpr int32_t kSoftShadows = 2;
constexpr int32_t kStableFit = 1;
constexpr int32_t kAllShadows = 2;
// The built-in matrix block holds the four world-to-shadow matrices from this position.
constexpr int kWorldToShadowMatrix = 5;

float FirstColumnLength(const Matrix4x4f& m)
{
    // Measures how far shadow space moves per world unit along x, which compares the cascades'
    // scales with each other.
    return std::sqrt(m.Get(0, 0) * m.Get(0, 0) + m.Get(1, 0) * m.Get(1, 0) + m.Get(2, 0) * m.Get(2, 0));
}

void SetVector(BuiltinShaderParamValues& values, const char* name, const Vector4f& value)
{
    const int index = GetShadowBuiltinVectorIndex(name);
    if (index >= 0)
        values.SetVectorParam(index, value);
}
}

ShadowEnvironment ShadowEnvironment::Current()
{
    // The environment borrows its pointers from process-wide objects, so it is meant for use at
    // once rather than for keeping. Without quality settings the quality stays null, which turns
    // shadows off in the queries below.
    ShadowEnvironment environment;
    environment.caps = &GetGraphicsCaps();
    const QualitySettings* quality = GetQualitySettingsIfAny();
    environment.quality = quality != nullptr ? &quality->GetCurrent() : nullptr;
    const GraphicsSettings* settings = GetGraphicsSettingsIfAny();
    environment.useScreenSpaceShadows = settings != nullptr && settings->m_ShaderSettings.useScreenSpaceShadows;
    return environment;
}

bool ShadowCapsSupported(const GraphicsCapabilities& caps)
{
    return caps.hasRenderToTexture && caps.hasRenderToCubemap &&
           (caps.hasNativeShadowMap || caps.supportsRenderTextureFormat[kRTFormatDepth]) && caps.npotRenderTargets != 0;
}

bool ShadowsSupported(const ShadowEnvironment& environment, bool checkDistance)
{
    // The null checks come first because the last operand dereferences caps.
    if (environment.caps == nullptr || environment.quality == nullptr || !ShadowCapsSupported(*environment.caps))
        return false;
    if (environment.quality->shadows == 0)
        return false;
    return !checkDistance || environment.quality->shadowDistance > 0.0f;
}

bool ShadowsSupported(bool checkDistance)
{
    return ShadowsSupported(ShadowEnvironment::Current(), checkDistance);
}

bool SoftShadowsAllowed(const ShadowEnvironment& environment)
{
    if (environment.caps == nullptr || environment.quality == nullptr || environment.caps->disableSoftShadows)
        return false;
    return environment.quality->shadows >= kAllShadows && environment.quality->shadowDistance > 0.0f;
}

bool SoftShadowsAllowed()
{
    return SoftShadowsAllowed(ShadowEnvironment::Current());
}

void SetShadowKeywords(ShaderKeywordMask& keywords, int32_t lightType, int32_t shadowType, bool screenSpace,
                       bool softAllowed, const ShadowEnvironment& environment)
{
    // The mask may still hold the state of the previous light, so bits are cleared before they are
    // set.
    keywords.Disable(kShadowKeywordOff);
    keywords.Disable(kShadowKeywordSoft);
    keywords.Disable(kShadowKeywordNative);
    if (shadowType == kSoftShadows && softAllowed)
        keywords.Enable(kShadowKeywordSoft);

    const bool stableFit = environment.quality != nullptr && environment.quality->shadowProjection == kStableFit;
    if (lightType == kShadowLightDirectional && shadowType != 0 && stableFit)
    {
        keywords.Enable(kShadowKeywordSplitSpheres);
    }
    else
    {
        keywords.Disable(kShadowKeywordOff);
        keywords.Disable(kShadowKeywordSplitSpheres);
        keywords.Disable(kShadowKeywordNative);
    }

    for (const int keyword :
         {kShadowKeywordOff, kShadowKeywordDepth, kShadowKeywordScreen, kShadowKeywordCube, kShadowKeywordNative})
        keywords.Disable(keyword);
    // Just one path bit is set from here on. A point light gets the cube bit without the native
    // bit, even on a device with native shadow maps, while a spot light on that device gets depth
    // and native.
    const bool native = environment.caps != nullptr && environment.caps->hasNativeShadowMap;
    if (screenSpace)
    {
        keywords.Enable(kShadowKeywordScreen);
        if (native && !environment.useScreenSpaceShadows)
            keywords.Enable(kShadowKeywordNative);
    }
    else if (lightType == kShadowLightPoint)
    {
        keywords.Enable(kShadowKeywordCube);
    }
    else
    {
        keywords.Enable(kShadowKeywordDepth);
        if (native)
            keywords.Enable(kShadowKeywordNative);
    }
}

void SetShadowKeywords(ShaderKeywordMask& keywords, int32_t lightType, int32_t shadowType, bool screenSpace,
                       bool softAllowed)
{
    SetShadowKeywords(keywords, lightType, shadowType, screenSpace, softAllowed, ShadowEnvironment::Current());
}

void ResetShadowKeywords(ShaderKeywordMask& keywords)
{
    // The loop relies on the keyword indices being contiguous from 5 to 12. It also clears the off
    // bit, so that bit has to be set after it.
    for (int keyword = kShadowKeywordOff; keyword <= kShadowKeywordSingleCascade; ++keyword)
        keywords.Disable(keyword);
    keywords.Enable(kShadowKeywordOff);
}

void SetCascadeShaderConstants(BuiltinShaderParamValues& values, const Matrix4x4f worldToShadow[4],
                               int32_t cascadeCount, const float splitDistances[5], const Vector4f splitSpheres[4],
                               ShaderKeywordMask& keywords)
{
    for (int k = 0; k < 4; ++k)
        values.SetMatrixParam(kWorldToShadowMatrix + k, worldToShadow[k]);
    // Near and far are the same five distances shifted by one, so one cascade's far is the next
    // one's near: 0.3, 10, 25, 50, 100 gives near (0.3, 10, 25, 50) and far (10, 25, 50, 100).
    SetVector(values, "_LightSplitsNear",
              Vector4f(splitDistances[0], splitDistances[1], splitDistances[2], splitDistances[3]));
    SetVector(values, "_LightSplitsFar",
              Vector4f(splitDistances[1], splitDistances[2], splitDistances[3], splitDistances[4]));
    static const char* const kSphereNames[4] = {"kestrum_ShadowSplitSpheres0", "kestrum_ShadowSplitSpheres1",
                                                "kestrum_ShadowSplitSpheres2", "kestrum_ShadowSplitSpheres3"};
    for (int k = 0; k < 4; ++k)
        SetVector(values, kSphereNames[k], splitSpheres[k]);
    // The w components are copied as they are, so the caller must already have stored squared
    // radii there.
    SetVector(values, "kestrum_ShadowSplitSqRadii",
              Vector4f(splitSpheres[0].w, splitSpheres[1].w, splitSpheres[2].w, splitSpheres[3].w));
    // The small term keeps the divisions below finite for an all-zero matrix. Column lengths of
    // 0.1 for cascade 0 and 0.05 for cascade 1 give a scale of about 2.
    const float first = FirstColumnLength(worldToShadow[0]) + 1e-6f;
    float scales[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (int k = 1; k < 4; ++k)
        scales[k] = first / (FirstColumnLength(worldToShadow[k]) + 1e-6f);
    SetVector(values, "kestrum_ShadowCascadeScales", Vector4f(scales[0], scales[1], scales[2], scales[3]));
    if (cascadeCount < 2)
        keywords.Enable(kShadowKeywordSingleCascade);
    else
        keywords.Disable(kShadowKeywordSingleCascade);
}

Vector4f ComputeLightShadowData(float farClip, float shadowStrength, float shadowDistance, float fadeEndDistance)
{
    Vector4f data(1.0f - shadowStrength, std::numeric_limits<float>::infinity(), 0.0f, 1.0f);
    if (fadeEndDistance > 0.0f && shadowDistance > 0.0f)
    {
        // The fade covers the last fifth of the shadow distance. With a shadow distance and fade
        // end of 100, the length is 20, z is 0.05 and w is -4, so distance * z + w is 0 at 80 and
        // 1 at 100.
        const float fadeLength = 0.2f * shadowDistance;
        data.y = farClip / shadowDistance;
        data.z = 1.0f / fadeLength;
        data.w = -(fadeEndDistance - fadeLength) * data.z;
    }
    return data;
}

int GetShadowBuiltinVectorIndex(const char* name)
{
    for (int i = 0; i < kBuiltinVectorParamCount; ++i)
        if (std::strcmp(GetBuiltinVectorParamName(i), name) == 0)
            return i;
    return -1;
}

int GetShadowBuiltinMatrixIndex(const char* name)
{
    for (int i = 0; i < kBuiltinMatrixParamCount; ++i)
        if (std::strcmp(GetBuiltinMatrixParamName(i), name) == 0)
            return i;
    // The shaders' names of the world-to-shadow matrices stand for the table's entries.
    int index = -1;
    return FindBuiltinMatrixParam(name, &index) ? index : -1;
}

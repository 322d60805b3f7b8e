#pragma once

#include "Runtime/CoreServices/Math/Matrix4x4.h"
#include "Runtime/CoreServices/Math/Vector4.h"

#include <cstdint>

class BuiltinShaderParamValues;
struct GraphicsCapabilities;
struct QualitySetting;
struct ShaderKeywordMask;

// The shadow keywords, by their fixed keyword indices.
enum ShadowKeyword : int32_t
{
    kShadowKeywordOff = 5,
    kShadowKeywordDepth = 6,
    kShadowKeywordScreen = 7,
    kShadowKeywordCube = 8,
    kShadowKeywordSoft = 9,
    kShadowKeywordSplitSpheres = 10,
    kShadowKeywordNative = 11,
    kShadowKeywordSingleCascade = 12,
};

// What the shadow switches read, captured from the process-wide caps, the current quality level and
// the graphics settings; the overloads without one read them.
struct ShadowEnvironment
{
    const GraphicsCapabilities* caps = nullptr;
    // Null: shadows are off.
    const QualitySetting* quality = nullptr;
    bool useScreenSpaceShadows = false;

    static ShadowEnvironment Current();
};

// The device can render and sample shadow maps at all.
bool ShadowCapsSupported(const GraphicsCapabilities& caps);
// Caps supported and the quality level has shadows; checkDistance also asks for a shadow distance
// above 0.
bool ShadowsSupported(const ShadowEnvironment& environment, bool checkDistance);
bool ShadowsSupported(bool checkDistance);
// Soft shadows are not refused by the device and the quality level allows all shadows at a
// distance above 0.
bool SoftShadowsAllowed(const ShadowEnvironment& environment);
bool SoftShadowsAllowed();

// Sets the keywords receivers of one light read: the soft bit, the split-sphere bit and exactly one
// shadow path (screen, cube or depth, with the native bit where the device samples shadow maps).
void SetShadowKeywords(ShaderKeywordMask& keywords, int32_t lightType, int32_t shadowType, bool screenSpace,
                       bool softAllowed, const ShadowEnvironment& environment);
void SetShadowKeywords(ShaderKeywordMask& keywords, int32_t lightType, int32_t shadowType, bool screenSpace,
                       bool softAllowed);
// Clears every shadow keyword and sets "SHADOWS_OFF".
void ResetShadowKeywords(ShaderKeywordMask& keywords);

// Writes the cascade matrices, split distances, split spheres and cascade scales into the built-in
// values; sets "SHADOWS_SINGLE_CASCADE" below two cascades, else clears it.
void SetCascadeShaderConstants(BuiltinShaderParamValues& values, const Matrix4x4f worldToShadow[4],
                               int32_t cascadeCount, const float splitDistances[5], const Vector4f splitSpheres[4],
                               ShaderKeywordMask& keywords);

// "_LightShadowData": (1 - strength, far clip / shadow distance, fade scale, fade offset); a fade
// end of 0 or below gives no fade (y infinite, z 0, w 1).
Vector4f ComputeLightShadowData(float farClip, float shadowStrength, float shadowDistance, float fadeEndDistance);

// The index of a built-in vector or matrix by its table name; -1 when unknown.
int GetShadowBuiltinVectorIndex(const char* name);
int GetShadowBuiltinMatrixIndex(const char* name);

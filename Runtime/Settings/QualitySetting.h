#pragma once

#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/CoreServices/Strings/CoreString.h"

#include <cstddef>
#include <cstdint>

// One quality level: its name and the rendering parameters that the renderer, shadows, skinning,
// textures, LOD groups, particles, the asynchronous upload and the frame pacing read from the level
// in force. A new level holds the values of the built-in "Fastest" level, with an empty name.
struct QualitySetting
{
    CoreString name;
    int32_t pixelLightCount = 0;
    // 0 off, 1 hard only, 2 hard and soft.
    int32_t shadows = 0;
    // Shadow map resolution step 0..3.
    int32_t shadowResolution = 0;
    // 0 close fit, 1 stable fit.
    int32_t shadowProjection = 1;
    // 1, 2 or 4.
    int32_t shadowCascades = 1;
    float shadowDistance = 15.0f;
    float shadowNearPlaneOffset = 2.0f;
    float shadowCascade2Split = 1.0f / 3.0f;
    Vector3f shadowCascade4Split = Vector3f(1.0f / 15.0f, 0.2f, 7.0f / 15.0f);
    // Skin weights per vertex: 1, 2 or 4.
    int32_t blendWeights = 1;
    // The master texture limit, 0..10.
    int32_t textureQuality = 1;
    // 0 off, 1 per texture, 2 forced on.
    int32_t anisotropicTextures = 0;
    // Sample count 0, 2, 4 or 8.
    int32_t antiAliasing = 0;
    bool softParticles = false;
    bool softVegetation = false;
    bool realtimeReflectionProbes = false;
    bool billboardsFaceCameraPosition = false;
    // Display refreshes per frame, 0..2.
    int32_t vSyncCount = 0;
    float lodBias = 0.3f;
    // The finest LOD level that may be used, 0..7.
    int32_t maximumLODLevel = 0;
    int32_t particleRaycastBudget = 4;
    // Milliseconds per frame and megabytes of ring buffer of the asynchronous texture upload.
    int32_t asyncUploadTimeSlice = 2;
    int32_t asyncUploadBufferSize = 4;

    static const char* GetTypeString() { return "QualitySetting"; }
    static constexpr bool kMightContainReferences = false;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Brings every field into its range.
    void CheckConsistency();
};

// The built-in levels, coarsest first: "Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic".
constexpr size_t kBuiltinQualityLevelCount = 6;
constexpr size_t kGoodQualityLevel = 3;
extern const char* const kBuiltinQualityLevelNames[kBuiltinQualityLevelCount];
void BuildBuiltinQualityLevels(QualitySetting (&levels)[kBuiltinQualityLevelCount]);

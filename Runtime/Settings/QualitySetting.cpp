/*
 * Stores quality levels, brings their values into range and builds the six built-in levels.
 * Transfer defines the stored layout and converts the older vertical sync switch, while
 * CheckConsistency repairs values that no reader should see. BuildBuiltinQualityLevels starts each
 * level from the default-constructed values and overlays one table row. The member initialisers in
 * the header therefore also act as the base of the built-in levels.
 */
#include "Runtime/Settings/QualitySetting.h"

#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Runtime/Serialization/Transfer/StreamedWriter.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeBuilder.h"
#include "Runtime/Serialization/TypeTrees/TypeTreeConvertingReader.h"

#include <algorithm>

namespace
{
// Every field of a level is flagged as a debug property; soft vegetation is also hidden.
constexpr uint32_t kLevelField = kMetaDebugProperty;

// The ring buffer's size in bytes (megabytes times 2^20) must fit a signed 32-bit value, so that
// no reader of the setting can overflow it.
constexpr int32_t kMaximumAsyncUploadBufferSize = 2047;
}

// Indexed in step with the rows of kLevels below, so a change of order here must be made there as
// well.
const char* const kBuiltinQualityLevelNames[kBuiltinQualityLevelCount] = {"Fastest", "Fast",      "Simple",
                                                                          "Good",    "Beautiful", "Fantastic"};

template<class TransferFunction>
void QualitySetting::Transfer(TransferFunction& transfer)
{
    // Raised from 1 when the sync switch became a count; the conversion below tests for data
    // stored at version 1 or lower.
    transfer.SetVersion(2);
    transfer.Transfer(name, "name", kLevelField);
    transfer.Transfer(pixelLightCount, "pixelLightCount", kLevelField);
    transfer.Transfer(shadows, "shadows", kLevelField);
    transfer.Transfer(shadowResolution, "shadowResolution", kLevelField);
    transfer.Transfer(shadowProjection, "shadowProjection", kLevelField);
    transfer.Transfer(shadowCascades, "shadowCascades", kLevelField);
    transfer.Transfer(shadowDistance, "shadowDistance", kLevelField);
    transfer.Transfer(shadowNearPlaneOffset, "shadowNearPlaneOffset", kLevelField);
    transfer.Transfer(shadowCascade2Split, "shadowCascade2Split", kLevelField);
    transfer.Transfer(shadowCascade4Split, "shadowCascade4Split", kLevelField);
    transfer.Transfer(blendWeights, "blendWeights", kLevelField);
    transfer.Transfer(textureQuality, "textureQuality", kLevelField);
    transfer.Transfer(anisotropicTextures, "anisotropicTextures", kLevelField);
    transfer.Transfer(antiAliasing, "antiAliasing", kLevelField);
    transfer.Transfer(softParticles, "softParticles", kLevelField);
    transfer.Transfer(softVegetation, "softVegetation", kLevelField | kMetaHideInEditor);
    transfer.Transfer(realtimeReflectionProbes, "realtimeReflectionProbes", kLevelField);
    transfer.Transfer(billboardsFaceCameraPosition, "billboardsFaceCameraPosition", kLevelField);
    // Closes the run of four bools before the 32-bit vSyncCount.
    transfer.Align();
    transfer.Transfer(vSyncCount, "vSyncCount", kLevelField);
    // The version and last-field queries are compiled only for the converting reader; for the
    // other transfer types the branch is discarded, so they need not offer these functions.
    if constexpr (TransferFunction::kIsConvertingReader)
    {
        // The first layout kept a switch instead of a count.
        if (transfer.IsStoredVersionAtMost(1))
        {
            // Read after vSyncCount so that the old switch decides the result: true gives 1, false
            // gives 0. If the field was not found, vSyncCount keeps its value instead of being
            // overwritten by this initial false.
            bool syncToVBL = false;
            transfer.Transfer(syncToVBL, "syncToVBL");
            if (transfer.DidReadLastField())
                vSyncCount = syncToVBL ? 1 : 0;
        }
    }
    transfer.Transfer(lodBias, "lodBias", kLevelField);
    transfer.Transfer(maximumLODLevel, "maximumLODLevel", kLevelField);
    transfer.Transfer(particleRaycastBudget, "particleRaycastBudget", kLevelField);
    transfer.Transfer(asyncUploadTimeSlice, "asyncUploadTimeSlice", kLevelField);
    transfer.Transfer(asyncUploadBufferSize, "asyncUploadBufferSize", kLevelField);
    transfer.Align();
}

// The template body lives in this file, so each transfer type used elsewhere needs its own
// instantiation here; without one, its use fails to link.
template void QualitySetting::Transfer<TypeTreeBuilder>(TypeTreeBuilder&);
template void QualitySetting::Transfer<TypeTreeConvertingReader>(TypeTreeConvertingReader&);
template void QualitySetting::Transfer<StreamedReader>(StreamedReader&);
template void QualitySetting::Transfer<SwappedStreamedReader>(SwappedStreamedReader&);
template void QualitySetting::Transfer<StreamedWriter>(StreamedWriter&);

// Out-of-range numbers move to the nearest bound, and values between two permitted steps go down
// to the lower one.
void QualitySetting::CheckConsistency()
{
    pixelLightCount = std::max(pixelLightCount, 0);
    shadows = std::clamp(shadows, 0, 2);
    shadowResolution = std::clamp(shadowResolution, 0, 3);
    shadowProjection = std::clamp(shadowProjection, 0, 1);
    shadowCascades = std::clamp(shadowCascades, 1, 4);
    // The clamp still lets 3 through, which is not a valid cascade count, so it drops to 2. The
    // skin weights below follow the same rule.
    if (shadowCascades == 3)
        shadowCascades = 2;
    // Rounds down to a supported sample count: 1 becomes 0, 3 becomes 2, 6 becomes 4 and 16
    // becomes 8. Negative values end at 0.
    if (antiAliasing <= 1)
        antiAliasing = 0;
    else if (antiAliasing <= 3)
        antiAliasing = 2;
    else if (antiAliasing <= 7)
        antiAliasing = 4;
    else
        antiAliasing = 8;
    if (shadowDistance < 0.0f)
        shadowDistance = 0.0f;
    if (shadowNearPlaneOffset < 0.0f)
        shadowNearPlaneOffset = 0.0f;
    blendWeights = std::clamp(blendWeights, 1, 4);
    if (blendWeights == 3)
        blendWeights = 2;
    textureQuality = std::clamp(textureQuality, 0, 10);
    anisotropicTextures = std::clamp(anisotropicTextures, 0, 2);
    vSyncCount = std::clamp(vSyncCount, 0, 2);
    // Written as a negated comparison so that NaN, for which every ordered comparison is false,
    // also becomes 0.
    if (!(lodBias > 0.0f))
        lodBias = 0.0f;
    maximumLODLevel = std::clamp(maximumLODLevel, 0, 7);
    asyncUploadTimeSlice = std::max(asyncUploadTimeSlice, 0);
    // At the upper limit the size is 2047 * 1048576 = 2146435072 bytes, just below 2^31; 2048
    // megabytes would reach 2^31 and no longer fit. The lower limit keeps the buffer from being
    // empty.
    asyncUploadBufferSize = std::clamp(asyncUploadBufferSize, 1, kMaximumAsyncUploadBufferSize);
}

// The parameter is a reference to an array of exactly six levels, so a wrong size is rejected at
// compile time. Previous contents are overwritten completely.
void BuildBuiltinQualityLevels(QualitySetting (&levels)[kBuiltinQualityLevelCount])
{
    // One row per field that differs from "Fastest", one column per level.
    struct Row
    {
        // The table rows are filled by position, so the order of these members must match the
        // columns. Swapping two of the same type would compile and silently exchange their values.
        int32_t pixelLightCount, shadows, shadowResolution, shadowCascades;
        float shadowDistance;
        int32_t blendWeights, textureQuality, anisotropicTextures, antiAliasing;
        bool softParticles, detailedEffects;
        int32_t vSyncCount;
        float lodBias;
        int32_t particleRaycastBudget;
    };
    // The row at index 3, "Good", reads as 2 pixel lights, shadows 2, resolution step 1, 2
    // cascades and a shadow distance of 40. All rows already satisfy the ranges of
    // CheckConsistency.
    static const Row kLevels[kBuiltinQualityLevelCount] = {
        {0, 0, 0, 1, 15.0f, 1, 1, 0, 0, false, false, 0, 0.3f, 4},
        {0, 0, 0, 1, 20.0f, 2, 0, 0, 0, false, false, 0, 0.4f, 16},
        {1, 1, 0, 1, 20.0f, 2, 0, 1, 0, false, false, 0, 0.7f, 64},
        {2, 2, 1, 2, 40.0f, 2, 0, 1, 0, false, true, 1, 1.0f, 256},
        {3, 2, 2, 2, 70.0f, 4, 0, 2, 2, true, true, 1, 1.5f, 1024},
        {4, 2, 2, 4, 150.0f, 4, 0, 2, 2, true, true, 1, 2.0f, 4096},
    };
    // Supplies the fields that have no column, such as the cascade splits, shadowProjection and
    // the upload settings. Changing one of those defaults in the header changes it in all six
    // levels.
    const QualitySetting fastest;
    for (size_t i = 0; i < kBuiltinQualityLevelCount; ++i)
    {
        const Row& row = kLevels[i];
        QualitySetting& level = levels[i];
        // Must come before the copies below, since it replaces every field, including the name,
        // which is empty in the defaults.
        level = fastest;
        level.name = kBuiltinQualityLevelNames[i];
        level.pixelLightCount = row.pixelLightCount;
        level.shadows = row.shadows;
        level.shadowResolution = row.shadowResolution;
        level.shadowCascades = row.shadowCascades;
        level.shadowDistance = row.shadowDistance;
        level.blendWeights = row.blendWeights;
        level.textureQuality = row.textureQuality;
        level.anisotropicTextures = row.anisotropicTextures;
        level.antiAliasing = row.antiAliasing;
        level.softParticles = row.softParticles;
        // Soft vegetation, realtime reflection probes and camera-facing billboards come together.
        level.softVegetation = row.detailedEffects;
        level.realtimeReflectionProbes = row.detailedEffects;
        level.billboardsFaceCameraPosition = row.detailedEffects;
        level.vSyncCount = row.vSyncCount;
        level.lodBias = row.lodBias;
        level.particleRaycastBudget = row.particleRaycastBudget;
    }
}

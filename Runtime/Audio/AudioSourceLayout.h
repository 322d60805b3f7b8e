#pragma once

#include "Runtime/CoreServices/Math/AnimationCurve.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"
#include "Runtime/ObjectModel/Strings/CommonStringTable.h"
#include "Runtime/Serialization/Transfer/TransferOptions.h"

#include <cmath>
#include <cstdint>

// The serialized members of an audio source, streamed after its behaviour's fields. Version 4:
// data of version 1 had volume limits and a rolloff factor instead of a rolloff curve, and data of
// version 2 kept the three distance curves over distances rather than over fractions of the maximum
// distance. Values of a new source are the audio source's own to set.
struct AudioSourceLayout
{
    static constexpr int32_t kVersion = 4;
    // The rolloff mode that follows the custom curve.
    static constexpr int32_t kRolloffCustom = 2;

    PPtr<Object> m_OutputAudioMixerGroup;
    PPtr<Object> m_AudioClip;
    uint8_t m_PlayOnAwake = 0;
    float m_Volume = 0.0f;
    float m_Pitch = 0.0f;
    uint8_t m_Loop = 0;
    uint8_t m_Mute = 0;
    uint8_t m_Spatialize = 0;
    int32_t m_Priority = 0;
    float m_DopplerLevel = 0.0f;
    float m_MinDistance = 0.0f;
    float m_MaxDistance = 0.0f;
    float m_Pan2D = 0.0f;
    int32_t m_RolloffMode = 0;
    uint8_t m_BypassEffects = 0;
    uint8_t m_BypassListenerEffects = 0;
    uint8_t m_BypassReverbZones = 0;
    AnimationCurve m_RolloffCustomCurve{MemoryLabel::Audio};
    AnimationCurve m_PanLevelCustomCurve{MemoryLabel::Audio};
    AnimationCurve m_SpreadCustomCurve{MemoryLabel::Audio};
    AnimationCurve m_ReverbZoneMixCustomCurve{MemoryLabel::Audio};

    // Not stored: set when the data read had another version, for the source's post-load step.
    uint8_t m_NeedsLayoutUpgrade = 0;

    // Rebuilds the rolloff curve of version-1 data from its rolloff factor and volume limits:
    // level(t) = volume / ((t - 1) * factor + 1), limited to the maximum then the minimum volume,
    // sampled at 0, at 0.1 doubling while below the maximum distance, and at the maximum distance.
    void ConvertLegacyRolloff(float rolloffFactor, float minVolume, float maxVolume);

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

private:
    template<class TransferFunction>
    void TransferVersion1(TransferFunction& transfer);
    void ScaleDistanceCurvesToMaxDistance();
};

template<class TransferFunction>
void AudioSourceLayout::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(kVersion);
    if constexpr (TransferFunction::kIsConvertingReader)
    {
        if (!transfer.IsStoredVersionCurrent())
            m_NeedsLayoutUpgrade = 1;
        if (transfer.IsStoredVersion(1))
        {
            TransferVersion1(transfer);
            return;
        }
    }
    const char* boolType = GetCommonString(kCommonBool);
    transfer.TransferWithTypeString(m_OutputAudioMixerGroup, "OutputAudioMixerGroup", "PPtr<AudioMixerGroup>");
    transfer.TransferWithTypeString(m_AudioClip, "m_audioClip", "PPtr<AudioClip>");
    transfer.TransferWithTypeString(m_PlayOnAwake, "m_PlayOnAwake", boolType, kMetaDebugProperty);
    transfer.Align();
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_Pitch, "m_Pitch");
    transfer.TransferWithTypeString(m_Loop, "Loop", boolType);
    transfer.TransferWithTypeString(m_Mute, "Mute", boolType);
    transfer.TransferWithTypeString(m_Spatialize, "Spatialize", boolType);
    transfer.Align();
    transfer.Transfer(m_Priority, "Priority");
    transfer.Transfer(m_DopplerLevel, "DopplerLevel");
    transfer.Transfer(m_MinDistance, "MinDistance");
    transfer.Transfer(m_MaxDistance, "MaxDistance");
    transfer.Transfer(m_Pan2D, "Pan2D");
    // Through a temporary, as the member is an enumeration in the source.
    int32_t rolloffMode = m_RolloffMode;
    transfer.Transfer(rolloffMode, "rolloffMode");
    m_RolloffMode = rolloffMode;
    transfer.TransferWithTypeString(m_BypassEffects, "BypassEffects", boolType);
    transfer.TransferWithTypeString(m_BypassListenerEffects, "BypassListenerEffects", boolType);
    transfer.TransferWithTypeString(m_BypassReverbZones, "BypassReverbZones", boolType);
    transfer.Align();
    transfer.Transfer(m_RolloffCustomCurve, "rolloffCustomCurve");
    transfer.Transfer(m_PanLevelCustomCurve, "panLevelCustomCurve");
    transfer.Transfer(m_SpreadCustomCurve, "spreadCustomCurve");
    transfer.Transfer(m_ReverbZoneMixCustomCurve, "reverbZoneMixCustomCurve");
    if constexpr (TransferFunction::kIsConvertingReader)
    {
        if (transfer.IsStoredVersion(2))
            ScaleDistanceCurvesToMaxDistance();
    }
}

template<class TransferFunction>
void AudioSourceLayout::TransferVersion1(TransferFunction& transfer)
{
    const char* boolType = GetCommonString(kCommonBool);
    transfer.TransferWithTypeString(m_AudioClip, "m_audioClip", "PPtr<AudioClip>");
    transfer.TransferWithTypeString(m_PlayOnAwake, "m_PlayOnAwake", boolType);
    transfer.Transfer(m_Volume, "m_Volume");
    transfer.Transfer(m_Pitch, "m_Pitch");
    // Data lacking a field converts as a plain inverse-distance rolloff between silence and full volume.
    float minVolume = 0.0f;
    float maxVolume = 1.0f;
    float rolloffFactor = 1.0f;
    transfer.Transfer(minVolume, "m_MinVolume");
    transfer.Transfer(maxVolume, "m_MaxVolume");
    transfer.Transfer(rolloffFactor, "m_RolloffFactor");
    transfer.TransferWithTypeString(m_Loop, "Loop", boolType);
    ConvertLegacyRolloff(rolloffFactor, minVolume, maxVolume);
    m_RolloffMode = kRolloffCustom;
}

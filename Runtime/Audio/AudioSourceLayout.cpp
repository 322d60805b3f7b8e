/*
 * Adapts rolloff data of older layouts to the curves an audio source uses now. One path samples an
 * inverse-distance formula into curve keys over plain distances, taking the volume and maximum
 * distance from the members, so both must be set beforehand. The other divides the key times of
 * existing curves by the maximum distance.
 */
#include "Runtime/Audio/AudioSourceLayout.h"

namespace
{
float LegacyRolloffLevel(float distance, float volume, float rolloffFactor, float minVolume, float maxVolume)
{
    const float q = (distance - 1.0f) * rolloffFactor + 1.0f;
    // With factor 1, distance 4 gives q = 4 and a gain of 0.25, while distance 0 gives q = 0 and
    // falls back to a gain of 1.
    const float gain = q > 0.0f ? 1.0f / q : 1.0f;
    float level = volume * gain;
    if (level > maxVolume)
        level = maxVolume;
    if (level < minVolume)
        level = minVolume;
    return level;
}

Keyframe MakeKey(float time, float value, float inSlope, float outSlope)
{
    Keyframe key(time, value);
    key.inSlope = inSlope;
    key.outSlope = outSlope;
    return key;
}
}

void AudioSourceLayout::ConvertLegacyRolloff(float rolloffFactor, float minVolume, float maxVolume)
{
    AnimationCurve& curve = m_RolloffCustomCurve;
    curve.RemoveKeys(0, curve.GetKeyCount());
    auto level = [&](float distance) {
        return LegacyRolloffLevel(distance, m_Volume, rolloffFactor, minVolume, maxVolume);
    };
    curve.AddKey(MakeKey(0.0f, level(0.0f), 0.0f, 0.0f));
    if (m_MaxDistance > 0.1f)
    {
        // A maximum distance of 1 gives keys at 0.1, 0.2, 0.4 and 0.8; the key at 1 follows after
        // the loop.
        for (float e = 0.1f; e < m_MaxDistance; e *= 2.0f)
        {
            const float h = e / 10.0f;
            const float here = level(e);
            // Slopes are measured separately on both sides, so a bend where a volume limit sets in
            // isn't averaged away.
            curve.AddKey(MakeKey(e, here, (here - level(e - h)) / h, (level(e + h) - here) / h));
        }
    }
    curve.AddKey(MakeKey(m_MaxDistance, level(m_MaxDistance), 0.0f, 0.0f));
}

void AudioSourceLayout::ScaleDistanceCurvesToMaxDistance()
{
    // Without a positive, finite distance there is nothing to scale by: the curves stay as stored
    // rather than filling with infinities.
    const float distance = m_MaxDistance;
    if (!(distance > 0.0f) || !std::isfinite(distance))
        return;
    const float factor = 1.0f / distance;
    m_RolloffCustomCurve.ScaleTime(factor);
    m_PanLevelCustomCurve.ScaleTime(factor);
    m_SpreadCustomCurve.ScaleTime(factor);
}

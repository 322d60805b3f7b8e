#pragma once

struct AudioEffectDefinition;
struct AudioEffectParameterDefinition;

// The unit types the mixer makes for its own effects: the group's fader, the meter every other
// group gets, sends, receives and the ducking unit. Their effect data is the runtime's record of
// the effect (the fader state for the two faders); the receive and the ducking unit are side-chain
// targets.
enum class AudioMixerOwnUnit
{
    kFader,
    kMeter,
    kSend,
    kReceive,
    kDuckVolume,
};
constexpr int kAudioMixerOwnUnitCount = 5;

AudioEffectDefinition GetAudioMixerOwnDefinition(AudioMixerOwnUnit unit);
// The ducking unit's seven parameters: Threshold, Ratio, Attack Time, Release Time, Make-up Gain,
// Knee, Sidechain Mix (display scale and exponent in the first two carried floats).
const AudioEffectParameterDefinition* GetAudioMixerDuckParameters();

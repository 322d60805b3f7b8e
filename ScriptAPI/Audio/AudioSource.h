#pragma once

#include "ScriptAPI/Objects/Component.h"

#include <cstdint>

namespace KestrumEngine
{
class AudioClip;

// The twin of an audio source: every member reaches the engine source.
class AudioSource : public Behaviour
{
    CORVANE_CLASS(AudioSource, Behaviour)

    float get_volume();
    void set_volume(float value);
    void set_pitch(float value);
    AudioClip* get_clip();
    void set_clip(AudioClip* value);
    bool get_mute();
    void set_mute(bool value);
    void set_loop(bool value);
    void set_priority(int32_t value);
    void Play();
    // The delay counts samples at 44100 Hz (an older form, deprecated).
    void Play(uint64_t delay);
    void Stop();
    void PlayOneShot(AudioClip* clip);
    void PlayOneShot(AudioClip* clip, float volumeScale);
};
}

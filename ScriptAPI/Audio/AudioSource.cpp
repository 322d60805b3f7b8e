/*
 * Forwards the script-side audio source to the engine. The methods keep no state here: each ends
 * in an internal call, named by its full managed signature, that receives this object as its first
 * argument. The shorter overloads of Play and PlayOneShot fill in a default and go through the
 * longer ones.
 */
#include "ScriptAPI/Audio/AudioSource.h"

#include "ScriptAPI/Audio/AudioClip.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
float AudioSource::get_volume()
{
    return KS_INTERNAL_CALL("KestrumEngine.AudioSource::get_volume()", float(AudioSource*))(this);
}

void AudioSource::set_volume(float value)
{
    // The text names the managed parameter type and the function type its C++ counterpart, here
    // System.Single and float. The two must be changed together. The value is passed on as given.
    KS_INTERNAL_CALL("KestrumEngine.AudioSource::set_volume(System.Single)", void(AudioSource*, float))(this, value);
}

void AudioSource::set_pitch(float value)
{
    KS_INTERNAL_CALL("KestrumEngine.AudioSource::set_pitch(System.Single)", void(AudioSource*, float))(this, value);
}

AudioClip* AudioSource::get_clip()
{
    // The clip is asked for on each call and not cached in this object.
    return KS_INTERNAL_CALL("KestrumEngine.AudioSource::get_clip()", AudioClip * (AudioSource*))(this);
}

void AudioSource::set_clip(AudioClip* value)
{
    KS_INTERNAL_CALL("KestrumEngine.AudioSource::set_clip(KestrumEngine.AudioClip)", void(AudioSource*, AudioClip*))
    (this, value);
}

bool AudioSource::get_mute()
{
    return KS_INTERNAL_CALL("KestrumEngine.AudioSource::get_mute()", bool(AudioSource*))(this);
}

void AudioSource::set_mute(bool value)
{
    KS_INTERNAL_CALL("KestrumEngine.AudioSource::set_mute(System.Boolean)", void(AudioSource*, bool))(this, value);
}

void AudioSource::set_loop(bool value)
{
    KS_INTERNAL_CALL("KestrumEngine.AudioSource::set_loop(System.Boolean)", void(AudioSource*, bool))(this, value);
}

void AudioSource::set_priority(int32_t value)
{
    KS_INTERNAL_CALL("KestrumEngine.AudioSource::set_priority(System.Int32)", void(AudioSource*, int32_t))
    (this, value);
}

void AudioSource::Play()
{
    // A delay of 0 stands for the missing argument, so both overloads share one internal call.
    Play(uint64_t(0));
}

void AudioSource::Play(uint64_t delay)
{
    // The delay is an unsigned 64-bit number, matching System.UInt64 in the signature, so a
    // negative delay cannot be expressed.
    KS_INTERNAL_CALL("KestrumEngine.AudioSource::Play(System.UInt64)", void(AudioSource*, uint64_t))(this, delay);
}

void AudioSource::Stop()
{
    KS_INTERNAL_CALL("KestrumEngine.AudioSource::Stop()", void(AudioSource*))(this);
}

void AudioSource::PlayOneShot(AudioClip* clip)
{
    // A scale of 1 stands for the missing argument and leaves the volume unscaled.
    PlayOneShot(clip, 1.0f);
}

void AudioSource::PlayOneShot(AudioClip* clip, float volumeScale)
{
    // The clip travels as an argument of this call; set_clip is not involved.
    KS_INTERNAL_CALL("KestrumEngine.AudioSource::PlayOneShot(KestrumEngine.AudioClip,System.Single)",
                     void(AudioSource*, AudioClip*, float))
    (this, clip, volumeScale);
}

// Play and PlayOneShot are each registered twice under one name, and the casts select the overload
// whose address is taken.
CORVANE_DEFINE_CLASS(
    AudioSource, KestrumEngineAssembly, "KestrumEngine", "AudioSource", corvane::kClassPublic | corvane::kClassSealed,
    CORVANE_METHOD(get_volume), CORVANE_METHOD(set_volume), CORVANE_METHOD(set_pitch), CORVANE_METHOD(get_clip),
    CORVANE_METHOD(set_clip), CORVANE_METHOD(get_mute), CORVANE_METHOD(set_mute), CORVANE_METHOD(set_loop),
    CORVANE_METHOD(set_priority),
    CORVANE_METHOD_NAMED("Play", static_cast<void (AudioSource::*)()>(&AudioSource::Play)),
    CORVANE_METHOD_NAMED("Play", static_cast<void (AudioSource::*)(uint64_t)>(&AudioSource::Play)),
    CORVANE_METHOD(Stop),
    CORVANE_METHOD_NAMED("PlayOneShot", static_cast<void (AudioSource::*)(AudioClip*)>(&AudioSource::PlayOneShot)),
    CORVANE_METHOD_NAMED("PlayOneShot",
                         static_cast<void (AudioSource::*)(AudioClip*, float)>(&AudioSource::PlayOneShot)))
}

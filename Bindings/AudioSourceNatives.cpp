/*
 * Lets scripts control an audio source by forwarding each call to the native object behind the
 * wrapper. Source is the strict way to that object, while ContextOf and ClipOf accept a missing
 * one and give 0 or null. Arguments are mostly passed on as they come; the exceptions are a pitch
 * that is not finite, a clip that cannot be resolved and the old delay argument of Play. The table
 * at the end pairs the functions with their script names.
 */
#include "Bindings/NativeFamilies.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"

#include <cmath>

// The script API's AudioSource: volume, pitch, clip, loop, priority, mute and playback.
namespace
{
// These texts are passed as arguments to a "%s" format, not as formats themselves.
constexpr char kInfinitePitchFromScript[] = "Attempt to set pitch to infinite value from script ignored!";
constexpr char kNaNPitchFromScript[] = "Attempt to set pitch to NaN value from script ignored!";
constexpr char kDelayedPlayDeprecated[] =
    "Delayed playback via the optional argument of Play is deprecated. Use PlayDelayed instead!";
// The sample rate the delay argument of Play counts in.
constexpr double kPlayDelayRate = 44100.0;

AudioSource* Source(ScriptingObjectPtr self)
{
    return RequireNativeObject<AudioSource>(self);
}

// The source as a log context: its instance ID when alive, else none.
int32_t ContextOf(ScriptingObjectPtr self)
{
    // The cached pointer is read directly, without the demand Source makes, so a warning can still
    // be logged for a source that is gone.
    const auto* source = static_cast<AudioSource*>(ScriptingObjectGetCachedPtr(self));
    return source != nullptr ? source->GetInstanceID() : 0;
}

// Null for a null or destroyed clip, and for a wrapper of anything but a clip.
AudioClip* ClipOf(ScriptingObjectPtr clip)
{
    // The pointer is first taken as an Object, because dynamic_cast needs a class type to start
    // from. A null pointer passes through the cast as null.
    return dynamic_cast<AudioClip*>(static_cast<Object*>(ScriptingObjectGetCachedPtr(clip)));
}

float GetVolume(ScriptingObjectPtr self)
{
    return Source(self)->GetVolume();
}

void SetVolume(ScriptingObjectPtr self, float volume)
{
    Source(self)->SetVolume(volume);
}

void SetPitch(ScriptingObjectPtr self, float pitch)
{
    // Checked before Source is called, so a bad pitch ends in a warning and leaves the current
    // pitch alone, whether or not the native source still exists.
    if (std::isinf(pitch) || std::isnan(pitch))
    {
        // Either sign of infinity picks the first message; whatever else got in here is NaN.
        const char* message = std::isinf(pitch) ? kInfinitePitchFromScript : kNaNPitchFromScript;
        // 0 is the no-context value of ContextOf, so it selects the overload without an instance
        // ID.
        if (const int32_t context = ContextOf(self))
            WarningStringF(context, "%s", message);
        else
            WarningStringF("%s", message);
        return;
    }
    Source(self)->SetPitch(pitch);
}

ScriptingObjectPtr GetClip(ScriptingObjectPtr self)
{
    return GetScriptingWrapper(Source(self)->GetAudioClip());
}

void SetClip(ScriptingObjectPtr self, ScriptingObjectPtr clip)
{
    // A clip that ClipOf cannot resolve reaches the source as null and not as an error.
    Source(self)->SetAudioClip(ClipOf(clip));
}

void Play(ScriptingObjectPtr self, uint64_t delay)
{
    AudioSource* source = Source(self);
    // The warning does not stop playback: the delay is still honoured below.
    if (delay != 0)
        WarningStringF(source->GetInstanceID(), "%s", kDelayedPlayDeprecated);
    // The conversion to seconds is exact enough and cannot overflow, whatever the delay.
    source->Play(double(delay) * (-1.0 / kPlayDelayRate));
}

void Stop(ScriptingObjectPtr self)
{
    Source(self)->Stop(true);
}

void PlayOneShot(ScriptingObjectPtr self, ScriptingObjectPtr clip, float volumeScale)
{
    AudioClip* native = ClipOf(clip);
    // Without a clip the call does nothing, and as this comes before Source, self is not examined
    // either.
    if (native == nullptr)
        return;
    // The scale is not clamped at this level.
    Source(self)->PlayOneShot(native, volumeScale);
}

void SetLoop(ScriptingObjectPtr self, bool loop)
{
    Source(self)->SetLoop(loop);
}

void SetPriority(ScriptingObjectPtr self, int32_t priority)
{
    Source(self)->SetPriority(priority);
}

bool GetMute(ScriptingObjectPtr self)
{
    return Source(self)->GetMute();
}

void SetMute(ScriptingObjectPtr self, bool mute)
{
    Source(self)->SetMute(mute);
}

// Signatures are lost in the cast to const void*, so they must match the script side by hand.
// Play, for one, takes its delay as an unsigned 64-bit integer.
const InternalCallEntry kAudioSourceNatives[] = {
    {"KestrumEngine.AudioSource::get_volume", reinterpret_cast<const void*>(&GetVolume)},
    {"KestrumEngine.AudioSource::set_volume", reinterpret_cast<const void*>(&SetVolume)},
    {"KestrumEngine.AudioSource::set_pitch", reinterpret_cast<const void*>(&SetPitch)},
    {"KestrumEngine.AudioSource::get_clip", reinterpret_cast<const void*>(&GetClip)},
    {"KestrumEngine.AudioSource::set_clip", reinterpret_cast<const void*>(&SetClip)},
    {"KestrumEngine.AudioSource::Play", reinterpret_cast<const void*>(&Play)},
    {"KestrumEngine.AudioSource::Stop", reinterpret_cast<const void*>(&Stop)},
    {"KestrumEngine.AudioSource::PlayOneShot", reinterpret_cast<const void*>(&PlayOneShot)},
    {"KestrumEngine.AudioSource::set_loop", reinterpret_cast<const void*>(&SetLoop)},
    {"KestrumEngine.AudioSource::set_priority", reinterpret_cast<const void*>(&SetPriority)},
    {"KestrumEngine.AudioSource::get_mute", reinterpret_cast<const void*>(&GetMute)},
    {"KestrumEngine.AudioSource::set_mute", reinterpret_cast<const void*>(&SetMute)},
};
}

InternalCallFamily GetAudioSourceNatives()
{
    return MakeInternalCallFamily(kAudioSourceNatives);
}

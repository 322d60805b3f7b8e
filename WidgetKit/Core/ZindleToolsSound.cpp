/*
 * Plays interface sounds through one audio source that sits beside the scene's listener.
 * PlayUiSound drops quick repeats, scales the volume by the master volume, then asks
 * FindOrAddListener for a place to play. The master volume is read from the preferences at most
 * once and held afterwards; the listener is held until it dies or goes inactive.
 */
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Audio/AudioClip.h"
#include "ScriptAPI/Audio/AudioListener.h"
#include "ScriptAPI/Audio/AudioSource.h"
#include "ScriptAPI/Generics/ObjectUtilities.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Services/PlayerPrefs.h"
#include "ScriptAPI/Services/Time.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/ZindleTools.h"

using KestrumEngine::AudioListener;
using KestrumEngine::AudioSource;

namespace
{
constexpr char kMasterVolumeKey[] = "KitUiSoundVolume";
constexpr float kRepeatSeconds = 0.1f;
constexpr float kInaudibleVolume = 0.01f;
constexpr int32_t kUiSoundPriority = 50;
}

float ZindleTools::get_masterVolume()
{
    if (!masterVolumeLoaded)
    {
        masterVolumeLoaded = true;
        masterVolumeValue = KestrumEngine::PlayerPrefs::GetFloat(corvane::String::New(kMasterVolumeKey), 1.0f);
    }
    return masterVolumeValue;
}

void ZindleTools::set_masterVolume(float value)
{
    // The early return needs a loaded value: before that the held number says nothing about the
    // stored one, so a first set is written even when the two match.
    if (masterVolumeLoaded && value == masterVolumeValue)
        return;
    masterVolumeValue = value;
    masterVolumeLoaded = true;
    KestrumEngine::PlayerPrefs::SetFloat(corvane::String::New(kMasterVolumeKey), value);
}

AudioListener* ZindleTools::FindOrAddListener()
{
    if (KitAlive(uiListener) && GetActive(uiListener->get_gameObject()))
        return uiListener;
    // Forgets the stale listener, so null is returned if neither a listener nor a camera is found.
    uiListener = nullptr;
    if (corvane::Array<AudioListener*>* listeners = KestrumEngine::FindActiveObjectsOfType<AudioListener>())
    {
        for (AudioListener* listener : *listeners)
        {
            if (KitAlive(listener) && GetActive(listener->get_gameObject()))
                return uiListener = listener;
        }
    }
    // No one listens yet: the main camera (or any camera) hears the UI.
    KestrumEngine::Camera* camera = KestrumEngine::Camera::get_main();
    if (!KitAlive(camera))
        camera = KestrumEngine::FindFirstObjectOf<KestrumEngine::Camera>();
    if (KitAlive(camera))
        uiListener = camera->get_gameObject()->AddComponent<AudioListener>();
    return uiListener;
}

AudioSource* ZindleTools::PlayUiSound(KestrumEngine::AudioClip* clip, float volume, float pitch)
{
    const float now = KestrumEngine::Time::get_time();
    // Two missing clips count as the same one.
    const bool sameClip = KestrumEngine::Object::op_Equality(clip, lastSoundClip);
    // Only the clip asked for last is held back: after a request at 2.0 the same one is refused
    // until about 2.1, while another clip in between lets it through. A refused call leaves the
    // time alone, so it does not lengthen the wait.
    if (sameClip && now < lastSoundTime + kRepeatSeconds)
        return nullptr;
    // Recorded before the loudness and listener tests, so a request that ends up silent also
    // starts the wait.
    lastSoundClip = clip;
    lastSoundTime = now;
    const float loudness = get_masterVolume() * volume;
    // A master volume of 0.5 and a volume of 0.01 give 0.005, which ends here before a listener is
    // looked for or added.
    if (!KitAlive(clip) || loudness <= kInaudibleVolume)
        return nullptr;
    AudioListener* listener = FindOrAddListener();
    // FindOrAddListener may hand back a disabled listener, hence the test here.
    if (!KitAlive(listener) || !listener->get_enabled() || !listener->get_gameObject()->get_activeInHierarchy())
        return nullptr;
    AudioSource* source = listener->GetComponent<AudioSource>();
    if (!KitAlive(source))
        source = listener->get_gameObject()->AddComponent<AudioSource>();
    if (!KitAlive(source))
        return nullptr;
    source->set_priority(kUiSoundPriority);
    source->set_pitch(pitch);
    source->PlayOneShot(clip, loudness);
    return source;
}

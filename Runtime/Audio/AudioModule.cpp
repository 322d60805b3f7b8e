/*
 * Forwards the engine's audio calls to whichever managers exist at that moment. The manager is
 * looked up at each call and never kept, so it may come and go between calls. Filter calls bypass
 * the manager and go to the filter or unit passed in. The registered callbacks put the single
 * static module into the engine's slot and take it out again.
 */
#include "Runtime/Audio/AudioModule.h"

#include "Platform/FMOD/AudioKit.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/CoreServices/Modules/ModuleCallbacks.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"

void AudioModule::SetPause(bool pause)
{
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->SetPause(pause);
}

void AudioModule::SetPlayerPause(bool paused)
{
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->SetPlayerPause(paused);
}

void AudioModule::FixedUpdate()
{
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->FixedUpdate();
}

// The sound manager is fetched separately, so its update runs even while there is no audio
// manager.
void AudioModule::Update()
{
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->Update();
    // The channels' retried seeks and the sounds still loading move on here.
    if (SoundManager* sounds = GetSoundManager())
        sounds->Update();
}

void AudioModule::MediaOnQuit()
{
    // Nothing plays on past the quit: the kit closes with the manager afterwards.
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->SetPlayerPause(true);
}

void AudioModule::MediaOnSceneUnload()
{
    // The sources of the unloaded scenes stop as their components leave the manager.
}

// Makes the unit on demand, unlike GetFilterDSP, which only returns what the filter already holds.
// A null filter gives null in both.
akit::DSP* AudioModule::GetOrCreateFilterDSP(AudioCustomFilter* filter)
{
    return filter != nullptr ? filter->GetOrCreateDSP() : nullptr;
}

// The caller owns the filter and has to hand it back to DestroyAudioCustomFilter, which deletes
// it; the module keeps no record of it.
AudioCustomFilter* AudioModule::CreateAudioCustomFilter(CorvaneBehaviour* behaviour)
{
    return new AudioCustomFilter(behaviour);
}

void AudioModule::DestroyAudioCustomFilter(AudioCustomFilter* filter)
{
    delete filter;
}

akit::DSP* AudioModule::GetFilterDSP(AudioCustomFilter* filter)
{
    return filter != nullptr ? filter->GetDSP() : nullptr;
}

// A null unit comes back as the kit's invalid-parameter code, so the caller handles it like a
// failed kit call.
int AudioModule::SetFilterBypass(akit::DSP* dsp, bool bypass)
{
    return dsp != nullptr ? dsp->setBypass(bypass) : akit::kErrInvalidParam;
}

// Settings take effect by running the manager's load step again with the given mode.
void AudioModule::ApplyAudioSettings(int mode)
{
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->AwakeFromLoad(mode);
}

// False covers both a missing manager and a device that could not be selected.
bool AudioModule::SetOutputDevice(const akit::Guid* device)
{
    AudioManager* manager = GetAudioManagerIfExists();
    return manager != nullptr && manager->SetOutputDevice(device);
}

void AudioModule::SetRequestedOutputDevice(const akit::Guid* device)
{
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->SetRequestedOutputDevice(device);
}

int AudioModule::GetNumOutputDrivers()
{
    AudioManager* manager = GetAudioManagerIfExists();
    return manager ? manager->GetNumOutputDrivers() : 0;
}

// No manager counts as disabled, so callers need only this one test before they use audio.
bool AudioModule::IsAudioDisabled()
{
    AudioManager* manager = GetAudioManagerIfExists();
    return manager == nullptr || manager->IsAudioDisabled();
}

void RegisterAudioModuleCallbacks(ModuleCallbacks& callbacks)
{
    callbacks.initialize.Register(&InitializeAudioModule);
    callbacks.cleanup.Register(&CleanupAudioModule);
}

namespace
{
// One module for the process: start-up may run without the cleanup that would free a made one.
AudioModule s_AudioModule;
}

// A module already in the slot is left there, so a repeated call changes nothing.
void InitializeAudioModule()
{
    if (GetAudioModule() == nullptr)
        SetAudioModule(&s_AudioModule);
}

// Clears the slot only when it holds this file's module, so one set by other code stays. Nothing
// is deleted, as the object is static and can be registered again.
void CleanupAudioModule()
{
    if (GetAudioModule() == &s_AudioModule)
        SetAudioModule(nullptr);
}

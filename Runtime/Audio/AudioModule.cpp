#include "Runtime/Audio/AudioModule.h"

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/GraphicsDevice/ModuleCallbacks.h"

void AudioModule::NotifySceneReplace()
{
    // The sources of the unloaded scenes stop as their components leave the manager.
}

void AudioModule::FixedUpdate()
{
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->FixedUpdate();
}

void AudioModule::Update()
{
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->Update();
}

void AudioModule::SetPaused(bool paused)
{
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->SetPlayerPause(paused);
}

void AudioModule::NotifyQuit()
{
    // Nothing plays on past the quit: the kit closes with the manager afterwards.
    if (AudioManager* manager = GetAudioManagerIfExists())
        manager->SetPlayerPause(true);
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

void InitializeAudioModule()
{
    if (GetAudioModule() == nullptr)
        SetAudioModule(&s_AudioModule);
}

void CleanupAudioModule()
{
    if (GetAudioModule() == &s_AudioModule)
        SetAudioModule(nullptr);
}

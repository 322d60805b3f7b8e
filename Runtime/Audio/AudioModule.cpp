#include "Runtime/Audio/AudioModule.h"

#include "Runtime/Audio/AudioManager.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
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

void InitializeAudioModule()
{
    if (GetAudioModule() == nullptr)
        SetAudioModule(KS_NEW(AudioModule, MemoryLabel::Audio)());
}

void CleanupAudioModule()
{
    IAudio* module = GetAudioModule();
    if (module == nullptr)
        return;
    SetAudioModule(nullptr);
    KS_DELETE(module, MemoryLabel::Audio);
}

#pragma once

#include "Runtime/CoreServices/Modules/IAudio.h"

struct ModuleCallbacks;

// The audio module in its engine slot: the player loop's audio steps, pause, quit and the output
// device reach the audio manager and the sound manager through it, and script behaviours reach
// their audio filters. Every step does nothing while
// no audio manager exists.
class AudioModule : public IAudio
{
public:
    void SetPause(bool pause) override;
    void SetPlayerPause(bool paused) override;
    void FixedUpdate() override;
    void Update() override;
    void MediaOnQuit() override;
    void MediaOnSceneUnload() override;
    akit::DSP* GetOrCreateFilterDSP(AudioCustomFilter* filter) override;
    AudioCustomFilter* CreateAudioCustomFilter(CorvaneBehaviour* behaviour) override;
    void DestroyAudioCustomFilter(AudioCustomFilter* filter) override;
    akit::DSP* GetFilterDSP(AudioCustomFilter* filter) override;
    int SetFilterBypass(akit::DSP* dsp, bool bypass) override;
    void ApplyAudioSettings(int mode) override;
    bool SetOutputDevice(const akit::Guid* device) override;
    void SetRequestedOutputDevice(const akit::Guid* device) override;
    int GetNumOutputDrivers() override;
    bool IsAudioDisabled() override;
};

void RegisterAudioModuleCallbacks(ModuleCallbacks& callbacks);
void InitializeAudioModule();
void CleanupAudioModule();

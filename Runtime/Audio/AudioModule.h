#pragma once

#include "Runtime/CoreServices/Modules/IAudio.h"

struct ModuleCallbacks;

// The audio module in its engine slot: the player loop's audio steps, pause, quit and the output
// device reach the audio manager and the sound manager through it. Every step does nothing while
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
    void ApplyAudioSettings(int mode) override;
    bool SetOutputDevice(const akit::Guid* device) override;
    void SetRequestedOutputDevice(const akit::Guid* device) override;
    int GetNumOutputDrivers() override;
    bool IsAudioDisabled() override;
};

void RegisterAudioModuleCallbacks(ModuleCallbacks& callbacks);
void InitializeAudioModule();
void CleanupAudioModule();

#pragma once

#include "Runtime/CoreServices/Modules/IAudio.h"

struct ModuleCallbacks;

// The audio module in its engine slot: the player loop's audio steps, pause and quit reach the
// audio manager through it. Every step does nothing while no audio manager exists.
class AudioModule : public IAudio
{
public:
    void NotifySceneReplace() override;
    void FixedUpdate() override;
    void Update() override;
    void SetPaused(bool paused) override;
    void NotifyQuit() override;
};

void RegisterAudioModuleCallbacks(ModuleCallbacks& callbacks);
void InitializeAudioModule();
void CleanupAudioModule();

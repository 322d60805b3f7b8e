#pragma once

class AudioCustomFilter;
class CorvaneBehaviour;
namespace akit
{
class DSP;
struct Guid;
}

// What the engine asks of the audio module through its slot, in the order of the module's table.
// Every caller asks `GetAudioModule` first and skips audio when it answers null.
class IAudio
{
public:
    virtual ~IAudio() = default;
    // Pauses (true) or resumes the audio manager's listener pause.
    virtual void SetPause(bool pause) { (void)pause; }
    // Pauses (true) or resumes every playing sound with the player.
    virtual void SetPlayerPause(bool paused) { (void)paused; }
    // The module's steps in the player loop: once per fixed step and once per frame after the late
    // updates.
    virtual void FixedUpdate() {}
    virtual void Update() {}
    // The application is quitting: sounds stop.
    virtual void MediaOnQuit() {}
    // After the graphics device presented a frame.
    virtual void MediaOnRender() {}
    // Before a replacing scene load destroys the loaded scenes' objects.
    virtual void MediaOnSceneUnload() = 0;
    // A script behaviour's audio filter: its kit effect (made on first use), the filter made for the
    // behaviour and destroyed with it, the effect without making it, and the effect's bypass.
    virtual akit::DSP* GetOrCreateFilterDSP(AudioCustomFilter* filter)
    {
        (void)filter;
        return nullptr;
    }
    virtual AudioCustomFilter* CreateAudioCustomFilter(CorvaneBehaviour* behaviour)
    {
        (void)behaviour;
        return nullptr;
    }
    virtual void DestroyAudioCustomFilter(AudioCustomFilter* filter) { (void)filter; }
    virtual akit::DSP* GetFilterDSP(AudioCustomFilter* filter)
    {
        (void)filter;
        return nullptr;
    }
    // A kit result; non-zero without an effect.
    virtual int SetFilterBypass(akit::DSP* dsp, bool bypass)
    {
        (void)dsp;
        (void)bypass;
        return -1;
    }
    // Applies the project's audio settings again (the load mode of the settings object's awake).
    virtual void ApplyAudioSettings(int mode) { (void)mode; }
    // Switches the output to the driver with that identifier; false without an audio manager.
    virtual bool SetOutputDevice(const akit::Guid* device)
    {
        (void)device;
        return false;
    }
    virtual void SetRequestedOutputDevice(const akit::Guid* device) { (void)device; }
    virtual int GetNumOutputDrivers() { return 0; }
    // True while no audio manager exists or audio is switched off in the settings.
    virtual bool IsAudioDisabled() { return true; }
};

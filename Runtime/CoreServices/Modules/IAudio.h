#pragma once

// What the engine asks of the audio module through its slot.
class IAudio
{
public:
    virtual ~IAudio() = default;
    // Before a replacing scene load destroys the loaded scenes' objects; the module passes it on to
    // every audio object it tracks.
    virtual void NotifySceneReplace() = 0;
    // The module's steps in the player loop: once per fixed step, once per frame after the late
    // updates, and after rendering.
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void AfterRender() {}
    // Pauses (true) or resumes every playing sound with the player.
    virtual void SetPaused(bool paused) { (void)paused; }
    // The application is quitting: sounds stop.
    virtual void NotifyQuit() {}
};

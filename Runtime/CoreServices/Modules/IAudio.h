#pragma once

// What the engine asks of the audio module through its slot.
class IAudio
{
public:
    virtual ~IAudio() = default;
    // Before a replacing scene load destroys the loaded scenes' objects; the module passes it on to
    // every audio object it tracks.
    virtual void NotifySceneReplace() = 0;
};

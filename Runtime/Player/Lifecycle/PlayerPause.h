#pragma once

#include <cstdint>

enum PlayerState : int32_t
{
    kPlayerRunning = 0,
    kPlayerPausing = 1,
    kPlayerPaused = 2,
};

// Switches between running and paused. Nothing happens for the current state, for pausing while
// paused, or before the managers are loaded. notify runs the pause-changed callbacks when the new
// state is running or paused.
void SetPlayerPause(PlayerState state, bool notify);
PlayerState GetPlayerPause();
// The state alone, none of the pause effects (the shutdown keeps the player paused from here on).
void SetPlayerStateWithoutEffects(PlayerState state);
// The audio module pauses (any state but running) or resumes.
void SetAudioPaused(PlayerState state);
// Sends "OnApplicationFocus" to every active game object when the data was built by an engine
// newer than "2.6.1f3".
void SetPlayerFocus(bool focused);

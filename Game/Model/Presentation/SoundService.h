#pragma once

// The game's sound service as code below its component reaches it. The component's class installs
// its calls at program start; without them nothing is started and nothing counts as muted.
class SoundService
{
public:
    struct Calls
    {
        void (*ensureRunning)();
        bool (*isMuted)(bool music);
        void (*setSourceMuted)(bool muted, bool music);
    };

    // Sets the service up when it is not running.
    static void EnsureRunning();
    // Whether the music's (or the effects') source is muted; the service is set up first.
    static bool IsMuted(bool music);
    // Mutes or unmutes the channel's sources and leaves the player's stored switch as it is.
    static void SetSourceMuted(bool muted, bool music);

    static inline Calls calls{};
};

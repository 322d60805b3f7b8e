#pragma once

// What the player's life cycle asks of the platform layer, which installs these at launch. Each
// may stay null (a host without that step).
struct PlayerPlatformHooks
{
    // Before a replacing scene load (the on-screen keyboard is hidden).
    void (*sceneChange)();
    // The player resumes from a pause.
    void (*resume)();
    // The user-defaults store writes its changes (at shutdown).
    void (*writeUserDefaults)();
    // The platform's own clean-up, after the engine and the script domain are gone.
    void (*cleanup)();
};

PlayerPlatformHooks& GetPlayerPlatformHooks();

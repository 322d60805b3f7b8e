#pragma once

#include "Runtime/CoreServices/Containers/CallbackArray.h"
#include "Runtime/CoreServices/Logging/LogMessageCallbacks.h"

#include <cstdint>

class PostLoadAwakeQueue;
class GenericSlowGarbageCollector;

// The engine's event lists: optional modules register a function for an event when they
// initialise, and the code that raises the event calls every registered function in order.
// Lists without an event in this build are kept so that the numbering stays fixed.
struct EngineCallbackRegistry
{
    static constexpr int kListCount = 42;

    // 0: a replacing scene load, after "OnLevelWasLoaded" was sent to the active game objects.
    CallbackArray<> levelWasLoaded;
    // 1: registered by audio, animation and web requests; never raised in this build.
    CallbackArray<> list1;
    // 2: a loaded scene is being unloaded (its handle).
    CallbackArray<int32_t> sceneUnloading;
    // 3: the player's scene unload, after the previous scene's objects were destroyed.
    CallbackArray<> sceneObjectsDestroyed;
    // 4: the loading thread woke up, before it processes operations.
    CallbackArray<> loadingThreadWakeUp;
    // 5 and 6: a scene load's integration, before and after its objects are awakened
    // (scene handle, awake queue, load mode).
    CallbackArray<int32_t, PostLoadAwakeQueue&, int32_t> beforeSceneAwake;
    CallbackArray<int32_t, PostLoadAwakeQueue&, int32_t> afterSceneAwake;
    // 7: the unused-asset collection's marking, so subsystems mark what they keep alive.
    CallbackArray<GenericSlowGarbageCollector&> unusedAssetsMarking;
    // 8: the player's after-load step, once a replacing load awakened the new scene's objects.
    CallbackArray<> afterReplacingLoad;
    CallbackArray<> list9;
    // 10: engine start-up without graphics, after the global managers are loaded.
    CallbackArray<> globalManagersLoaded;
    // 11: graphics start-up, before the graphics device is created.
    CallbackArray<> graphicsDeviceCreation;
    // 12: engine start-up with graphics.
    CallbackArray<> engineGraphicsStarted;
    // 13 and 14: engine shut-down, before and after the remaining objects are destroyed.
    CallbackArray<> beforeDestroyRemainingObjects;
    CallbackArray<> afterDestroyRemainingObjects;
    CallbackArray<> list15;
    CallbackArray<> list16;
    CallbackArray<> list17;
    CallbackArray<> list18;
    // 19: the audio configuration changed.
    CallbackArray<> audioConfigurationChanged;
    // 20: the player paused (true) or resumed (false).
    CallbackArray<bool> playerPaused;
    // 21: player shut-down, before the script runtime and the other systems shut down.
    CallbackArray<> playerShutdown;
    CallbackArray<> list22;
    CallbackArray<> list23;
    // 24: registered by the director, engine graphics start-up and the sound manager; never raised.
    CallbackArray<> list24;
    // 25 to 28: camera, shadow and particle rendering steps.
    CallbackArray<> renderStep25;
    CallbackArray<> renderStep26;
    CallbackArray<> renderStep27;
    CallbackArray<> renderStep28;
    CallbackArray<> list29;
    CallbackArray<> list30;
    CallbackArray<> list31;
    CallbackArray<> list32;
    CallbackArray<> list33;
    CallbackArray<> list34;
    CallbackArray<> list35;
    // 36: registered by particle systems; never raised.
    CallbackArray<> list36;
    CallbackArray<> list37;
    CallbackArray<> list38;
    // 39: every logged message (message, stack trace, log type, called on the main thread), at
    // most once per thread at a time; the log reaches this list through SetLogMessageCallbacks.
    LogMessageCallbackArray logMessage;
    // 40: the active scene changed (previous scene handle, new scene handle).
    CallbackArray<int32_t, int32_t> activeSceneChanged;
    // 41: a surface change of the graphics back end (event arguments).
    CallbackArray<const void*> surfaceChanged;
};

EngineCallbackRegistry& GetEngineCallbackRegistry();

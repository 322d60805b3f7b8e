#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/DateTime.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// The component of the session clock, one per process on a host object that survives scene
// loads: it turns the engine's frame and application messages into the session clock's events
// (see SessionClock) and is the clock of the boost timers (BoostClock).
class GameClock : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(GameClock, KestrumEngine::CorvaneBehaviour)

    // The running component, made with its host object when there is none.
    static GameClock* get_Instance();
    // A second clock destroys its own host; the first one keeps the host across scene loads,
    // becomes the boost timers' clock and refreshes the session times.
    void Awake();
    void OnDestroy();
    // Counts the launch and raises Resumed (false).
    void Start();
    void Update();
    // Raises LateTicked once the frame's updates have run.
    void LateUpdate();
    // Nothing before Start. Pausing goes away; resuming refreshes the times and raises Resumed
    // (true). Paused follows in both cases.
    void OnApplicationPause(bool paused);
    // Goes away (false), then raises Quitting.
    void OnApplicationQuit();

    // The boost timers' side of the clock: the instance answers the session clock's Now, and
    // pausing it is a pause change of the application.
    System::DateTime NowOfInstance();
    void SetPaused(bool paused) { OnApplicationPause(paused); }

    static inline GameClock* instance = nullptr;
    static constexpr char kHostName[] = "GameClock";
    static constexpr char kAwayMessage[] = "The game starts after seconds away: ";
    static constexpr char kLaunchMessage[] = "Game launch number ";

    // False after Awake, true after Start.
    bool started = false;
};

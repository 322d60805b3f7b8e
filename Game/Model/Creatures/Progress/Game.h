#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/Delegate.h"

class FriendSessions;
class GameSession;
class PlayerProgress;
enum class CloudSyncState : int32_t;
namespace System
{
class Action;
}

// Takes the flag the synchronisation was started with.
class GameSyncStarted : public System::MulticastDelegate
{
    CORVANE_CLASS(GameSyncStarted, System::MulticastDelegate)
    void Invoke(bool flag);
};

// Takes (whether it succeeded, the state it ended in).
class GameSyncFinished : public System::MulticastDelegate
{
    CORVANE_CLASS(GameSyncFinished, System::MulticastDelegate)
    void Invoke(bool success, CloudSyncState state);
};

// Raised once the transient gameplay state was cleared.
class GameGameplayReset : public System::MulticastDelegate
{
    CORVANE_CLASS(GameGameplayReset, System::MulticastDelegate)
    void Invoke();
};

// The running game as game code reaches it: the local player's session, its progress and the
// friends' sessions, with the game-wide events of the session.
class Game : public corvane::Object
{
    CORVANE_CLASS(Game, corvane::Object)

    // Once at start-up: the backend profile when there is none yet, the session, the start report.
    // Later calls change nothing.
    static void StartSession();
    // Null before the start.
    static GameSession* get_Session() { return session; }
    // The running game's progress. Asked while no game runs, an error is logged and the
    // null-reference exception raised.
    static PlayerProgress* get_Progress();
    // The game of a progress made without a session (tools, tests); the session sets its own.
    static void set_Progress(PlayerProgress* value);
    // The friends' sessions; the same error as get_Progress before the start.
    static FriendSessions* get_Friends();
    // Through the session; nothing before the start.
    static void SignInGameCenter();

    static constexpr char kNoGameRunning[] = "The game's progress was asked for while no game session runs";

    static inline GameSyncStarted* SyncStarted = nullptr;
    static inline GameSyncFinished* SyncFinished = nullptr;
    static inline GameGameplayReset* GameplayReset = nullptr;
    static inline System::Action* SessionChanged = nullptr;
    static inline GameSession* session = nullptr;
    static inline PlayerProgress* progress = nullptr;
};

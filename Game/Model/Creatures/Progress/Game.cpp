/*
 * Starts the game session once and gives other code access to it through static fields.
 * StartSession prepares the profile, clears leftover images, creates the session, takes over its
 * progress and then starts the analytics. The progress is held apart from the session, so it can
 * also be set alone. Asking for the progress or the friends too early logs an error and raises,
 * while a Game Center sign-in is then skipped.
 */
#include "Game/Model/Creatures/Progress/Game.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Analytics/AnalyticsDispatcher.h"
#include "Game/Model/Analytics/AnalyticsEvents.h"
#include "Game/Model/Backend/BackendProfile.h"
#include "Game/Model/SceneFlow/CloudStoreSync.h"
#include "Game/Model/Scenes/Session/FriendSessions.h"
#include "Game/Model/Scenes/Session/GameSession.h"
#include "Game/Model/Screens/Sharing/ShareService.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"

namespace
{
[[noreturn]] void RaiseNoGame()
{
    // Logged first, because the raise does not return and its null argument carries no message of
    // its own.
    KestrumEngine::Debug::LogError(corvane::String::New(Game::kNoGameRunning));
    corvane::Raise(nullptr);
}
}

void GameSyncStarted::Invoke(bool flag)
{
    // Value parameters are passed by address. The pointers refer to this call's own parameters, so
    // they hold only until Invoke returns.
    void* arguments[] = {&flag};
    MulticastDelegate::Invoke(arguments);
}

void GameSyncFinished::Invoke(bool success, CloudSyncState state)
{
    void* arguments[] = {&success, &state};
    MulticastDelegate::Invoke(arguments);
}

void GameGameplayReset::Invoke()
{
    MulticastDelegate::Invoke(nullptr);
}

void Game::StartSession()
{
    // The session marks the game as started. A progress set alone does not, so a later start still
    // creates a session and replaces that progress.
    if (session != nullptr)
        return;
    if (BackendSessionState::get_Profile() == nullptr)
        BackendSessionState::Reset();
    // Pictures of posts that an earlier run left behind go before anything can post again.
    ShareService::DeleteLeftoverImages();
    session = GameSession::New();
    // Taken once: replacing it later through set_Progress leaves the session's own progress as it
    // is.
    progress = session->get_Progress();
    // The reports come after both fields are set, so code they run can already reach the session
    // and the progress.
    AnalyticsDispatcher::ReportSessionStart();
    AnalyticsEvents::RefreshAllPropertiesWhenReady();
}

PlayerProgress* Game::get_Progress()
{
    // Tests the progress, not the session, so a progress given through set_Progress is enough.
    // Setting null makes this raise again.
    if (progress == nullptr)
        RaiseNoGame();
    return progress;
}

void Game::set_Progress(PlayerProgress* value)
{
    progress = value;
}

FriendSessions* Game::get_Friends()
{
    // Friends come from the session itself, so this raises without one even when a progress was
    // set.
    if (session == nullptr)
        RaiseNoGame();
    return session->get_Friends();
}

void Game::SignInGameCenter()
{
    if (session != nullptr)
        session->SignInGameCenter();
}

CORVANE_DEFINE_CLASS(GameSyncStarted, GameAssembly, "", "GameSyncStarted",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(bool)>("Invoke"))
CORVANE_DEFINE_CLASS(GameSyncFinished, GameAssembly, "", "GameSyncFinished",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(bool, CloudSyncState)>("Invoke"))
CORVANE_DEFINE_CLASS(GameGameplayReset, GameAssembly, "", "GameGameplayReset",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void()>("Invoke"))
CORVANE_DEFINE_CLASS(Game, GameAssembly, "", "Game", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(SyncStarted, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(SyncFinished, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(GameplayReset, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(SessionChanged, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(session, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(progress, corvane::kFieldPrivate), CORVANE_METHOD(StartSession),
                     CORVANE_METHOD(get_Session), CORVANE_METHOD(get_Progress), CORVANE_METHOD(set_Progress),
                     CORVANE_METHOD(get_Friends), CORVANE_METHOD(SignInGameCenter))

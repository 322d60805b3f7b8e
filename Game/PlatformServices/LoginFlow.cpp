/*
 * Start-up login runs as a coroutine that opens a named wait, resets the backend session state and
 * marks the client initialised, then after one frame logs the offline message and closes the wait.
 * Both ends of the wait take their name from get_WaitName, so WaitTracker finds the entry it was
 * given. LoginFailed is raised through RaiseLoginFailed, which the coroutine does not call.
 */
#include "Game/PlatformServices/LoginFlow.h"

#include "Game/Backend/BackendProfile.h"
#include "Game/GameAssembly.h"
#include "Game/PlatformServices/WaitTracker.h"
#include "Game/Services/GameLog.h"
#include "Platform/Corvane/String.h"

void LoginFailedHandler::Invoke(corvane::String* message)
{
    // A string is already a reference, so its pointer goes in as it is, even when null.
    void* arguments[] = {message};
    MulticastDelegate::Invoke(arguments);
}

void LoginFlow::Init()
{
    initialised = true;
}

corvane::Enumerator LoginFlow::StartupLogin()
{
    // Begun before the yield, so the wait counts as running for the frame in between.
    WaitTracker::Begin(get_WaitName());
    BackendSessionState::Reset();
    Init();
    // The steps run one frame apart, as the platform's answers would come.
    co_yield nullptr;
    GameLog::Info(corvane::String::New(kOfflineMessage));
    WaitTracker::End(get_WaitName());
}

void LoginFlow::RaiseLoginFailed(corvane::String* message)
{
    if (LoginFailed != nullptr)
        LoginFailed->Invoke(message);
}

corvane::String* LoginFlow::get_WaitName()
{
    static corvane::String* const name = corvane::String::New(kWaitName);
    return name;
}

CORVANE_DEFINE_CLASS(LoginFailedHandler, GameAssembly, "", "LoginFailedHandler",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(corvane::String*)>("Invoke"))
CORVANE_DEFINE_CLASS(LoginFlow, GameAssembly, "", "LoginFlow", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(LoginFailed, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(initialised, corvane::kFieldPrivate), CORVANE_METHOD(Init),
                     CORVANE_METHOD(StartupLogin), CORVANE_METHOD(RaiseLoginFailed))

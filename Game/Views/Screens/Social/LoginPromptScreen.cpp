/*
 * Prompts the player to log in and closes once the login state says so. OpenAndWait lets another
 * coroutine open the prompt and pause until it is closed, through a small wait object whose flag
 * the close callback clears. While open, the screen listens to the login event; closing or
 * destroying it ends the subscription.
 */
#include "Game/Views/Screens/Social/LoginPromptScreen.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/PlatformServices/SocialLogin.h"
#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Platform/Corvane/String.h"

void LoginPromptWait::OnClosed(bool result)
{
    (void)result;
    // The result is ignored, so any close ends the wait, whether or not the player logged in.
    waiting = false;
}

void LoginPromptScreen::Open(ScreenArgs* args)
{
    ScreenLoader::Open(get_StaticSceneName(), args);
}

corvane::Enumerator LoginPromptScreen::OpenAndWait()
{
    auto* wait = static_cast<LoginPromptWait*>(corvane::NewObject(corvane::ClassOf<LoginPromptWait>()));
    // The flag is set before the screen opens; set afterwards, it could overwrite a close that had
    // already happened and the loop would never end.
    wait->waiting = true;
    // The callback is bound to the wait object because this coroutine is static and has no screen
    // of its own to bind to.
    auto* closed = static_cast<ScreenClosedCallback*>(
        System::MulticastDelegate::New(corvane::ClassOf<ScreenClosedCallback>(), wait,
                                       *corvane::ClassOf<LoginPromptWait>().FindMethod("OnClosed", 1)));
    Open(ScreenArgs::New(closed));
    while (wait->waiting)
        co_yield nullptr;
}

corvane::String* LoginPromptScreen::get_StaticSceneName()
{
    static corvane::String* const name = corvane::String::New(kSceneName);
    return name;
}

void LoginPromptScreen::OnEnable()
{
    // A handler that exists marks the event as connected, so enabling the screen again does not
    // subscribe twice.
    if (loginHandler == nullptr)
    {
        loginHandler = EventSubscription::HandlerOf(corvane::ClassOf<SocialLoginResult>(), this, "OnLoginState", 1);
        EventSubscription::Connect(SocialLogin::LoggedIn, loginHandler);
    }
}

void LoginPromptScreen::OnClosed()
{
    EventSubscription::Disconnect(SocialLogin::LoggedIn, loginHandler);
    // This also cancels a close still waiting for its frame in CloseAfterAFrame.
    StopAllCoroutines();
    Unregister();
}

void LoginPromptScreen::OnDestroy()
{
    // Repeated here for a screen that is destroyed without having been closed, so that the event
    // does not keep calling it.
    EventSubscription::Disconnect(SocialLogin::LoggedIn, loginHandler);
    SceneScreen::OnDestroy();
}

void LoginPromptScreen::OnLoginState(bool value)
{
    (void)value;
    // The event's value is not used; the login state is asked for afresh.
    CloseIfLoggedIn();
}

void LoginPromptScreen::CloseNextFrame()
{
    StartCoroutine(CloseAfterAFrame());
}

corvane::Enumerator LoginPromptScreen::CloseAfterAFrame()
{
    // Resumes a frame later and then closes whatever the login state is, unlike CloseIfLoggedIn.
    co_yield nullptr;
    CloseNow(false);
}

void LoginPromptScreen::CloseIfLoggedIn()
{
    if (SocialLogin::IsLoggedIn())
        CloseNow(false);
}

CORVANE_DEFINE_CLASS(LoginPromptWait, GameAssembly, "", "LoginPromptWait", corvane::kClassPublic,
                     CORVANE_FIELD(waiting, corvane::kFieldPublic), CORVANE_METHOD(OnClosed))
CORVANE_DEFINE_CLASS(LoginPromptScreen, GameAssembly, "", "LoginPromptScreen", corvane::kClassPublic,
                     CORVANE_FIELD(loginHandler, corvane::kFieldPrivate), CORVANE_METHOD(Open),
                     CORVANE_METHOD(OpenAndWait), CORVANE_METHOD(get_SceneName), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnClosed), CORVANE_METHOD(OnDestroy), CORVANE_METHOD(OnLoginState),
                     CORVANE_METHOD(CloseNextFrame), CORVANE_METHOD(CloseIfLoggedIn))

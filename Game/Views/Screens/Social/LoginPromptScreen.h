#pragma once

#include "Game/Views/Screens/SceneScreen.h"
#include "Platform/Corvane/IteratorBlock.h"

class ScreenArgs;
namespace System
{
class MulticastDelegate;
}

// The flag an opener waits on: cleared when the prompt it opened has closed.
class LoginPromptWait : public corvane::Object
{
    CORVANE_CLASS(LoginPromptWait, corvane::Object)

public:
    // The result is not looked at.
    void OnClosed(bool result);

    bool waiting = true;
};

// Asks the player to log in with the social network. While open it follows the login state: once
// the player is logged in it closes, with false, as its own close button does a frame later.
class LoginPromptScreen : public SceneScreen
{
    CORVANE_CLASS(LoginPromptScreen, SceneScreen)

public:
    static void Open(ScreenArgs* args);
    // Opens the prompt and ends on the first frame that finds it closed.
    static corvane::Enumerator OpenAndWait();
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }

    void OnEnable();
    // The last step of the close: the listener goes, the coroutines stop, the screen unregisters.
    void OnClosed() override;
    // A prompt whose scene goes away while open lets go of the listener too.
    void OnDestroy() override;
    // The login-state listener: CloseIfLoggedIn.
    void OnLoginState(bool value);
    // The close button: waits one frame, then closes with false.
    void CloseNextFrame();
    // Closes with false when the player is logged in; otherwise nothing.
    void CloseIfLoggedIn();

    static constexpr char kSceneName[] = "LoginPromptScreen";

private:
    corvane::Enumerator CloseAfterAFrame();

    System::MulticastDelegate* loginHandler = nullptr;
};

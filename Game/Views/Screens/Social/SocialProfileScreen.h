#pragma once

#include "Game/Views/Screens/SceneScreen.h"

#include <cstdint>

class ScreenArgs;
class SessionBase;
namespace System
{
class MulticastDelegate;
}
namespace KestrumEngine
{
class GameObject;
}
namespace KestrumEngine::UI
{
class Image;
}
class Text;

// Who is signed in through the social network: a greeting with the player's name and the
// profile picture. It follows the login's events and the session's changes while enabled and
// draws itself afresh on each of them.
class SocialProfileScreen : public SceneScreen
{
    CORVANE_CLASS(SocialProfileScreen, SceneScreen)

public:
    static void Open(ScreenArgs* args);
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    void OnShown() override { Refresh(); }

    void OnEnable();
    void OnDisable();
    // Only the game's current session counts.
    void OnSessionChanged(SessionBase* session);
    void OnLoginFlag(bool value);
    // Only code 1 counts.
    void OnLoginCode(int32_t code);
    void Refresh();

    static constexpr char kSceneName[] = "SocialProfileScreen";
    static constexpr char kGreetingKey[] = "social_profile.greeting";

    Text* greeting = nullptr;
    KestrumEngine::UI::Image* avatar = nullptr;
    KestrumEngine::GameObject* avatarFrame = nullptr;

private:
    System::MulticastDelegate* sessionHandler = nullptr;
    System::MulticastDelegate* loggedInHandler = nullptr;
    System::MulticastDelegate* loggedOutHandler = nullptr;
    System::MulticastDelegate* codeHandler = nullptr;
};

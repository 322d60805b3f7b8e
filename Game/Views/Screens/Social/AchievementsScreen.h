#pragma once

#include "Game/Views/Screens/SceneScreen.h"

class GameCenterSignInDone;
class Selectable;
class Text;
namespace KestrumEngine
{
class Component;
class GameObject;
}

// The game's entry to Game Center: whether the player is signed in, a sign-in, and the
// platform's achievements and leaderboard views, each of which closes the screen.
class AchievementsScreen : public SceneScreen
{
    CORVANE_CLASS(AchievementsScreen, SceneScreen)

public:
    static void Open();
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    void OnShown() override { Refresh(); }
    void OnEnable() { Refresh(); }

    void Refresh();
    // The sign-in button; the listener is made once for the whole run. An instance method, as a
    // button's stored call reaches no static one.
    void SignIn();
    // A successful sign-in reports the progress again.
    static void OnSignIn(bool ok);
    void ShowAchievements();
    void ShowLeaderboards();

    static constexpr char kSceneName[] = "AchievementsScreen";
    static constexpr char kStatusKey[] = "achievements.signed_in";

    static inline GameCenterSignInDone* signInListener = nullptr;

    Text* titleText = nullptr;
    Text* statusText = nullptr;
    KestrumEngine::Component* signInObject = nullptr;
    Selectable* achievementsButton = nullptr;
    Selectable* leaderboardButton = nullptr;
};

// Opens the achievements screen from another screen; its target starts hidden.
class AchievementsButton : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(AchievementsButton, KestrumEngine::CorvaneBehaviour)

public:
    void Start() { Hide(); }
    void Hide();
    void OnClick() { AchievementsScreen::Open(); }

    KestrumEngine::GameObject* target = nullptr;
};

#pragma once

#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Views/Screens/SceneScreen.h"

namespace KestrumEngine
{
class GameObject;
}

// The arguments of the game's prompt: only the opener's closed callback.
class GamePromptArgs : public ScreenArgs
{
    CORVANE_CLASS(GamePromptArgs, ScreenArgs)

public:
    static GamePromptArgs* New(ScreenClosedCallback* onClosed = nullptr);
};

// A small prompt of the game session: each opening hides one object and then shows another.
class GamePromptScreen : public SceneScreen
{
    CORVANE_CLASS(GamePromptScreen, SceneScreen)

public:
    static void Open(ScreenArgs* args);
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    // Keeps arguments of its own class (none otherwise).
    void SetArgs(ScreenArgs* received) override;

    static constexpr char kSceneName[] = "GamePromptScreen";

    KestrumEngine::GameObject* shownObject = nullptr;
    KestrumEngine::GameObject* hiddenObject = nullptr;
    GamePromptArgs* arguments = nullptr;
};

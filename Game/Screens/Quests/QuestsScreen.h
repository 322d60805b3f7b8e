#pragma once

#include "Game/Screens/SceneScreen.h"
#include "Game/Screens/ScreenArgs.h"

// What the quests screen is opened with; its presence is what the screen checks.
class QuestsScreenArgs : public ScreenArgs
{
    CORVANE_CLASS(QuestsScreenArgs, ScreenArgs)

public:
    static QuestsScreenArgs* New();
};

// The screen listing the quests of the quest log, opened from the main screen's quest panel.
class QuestsScreen : public SceneScreen
{
    CORVANE_CLASS(QuestsScreen, SceneScreen)

public:
    static void Open(ScreenArgs* args);
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    // Arguments of another class, or none, are forgotten.
    void SetArgs(ScreenArgs* received) override;
    // Closing this screen starts no unload of unused assets.
    void OnEnable();
    // Whether the quests screen is loaded and registered with the screen loader now.
    static bool IsLoaded();

    static constexpr char kSceneName[] = "QuestsScreen";

    QuestsScreenArgs* args = nullptr;
};

#pragma once

#include "Game/Views/Screens/SceneScreen.h"

// The topics of the game's help, each a page of the scene; the screen adds nothing to the base.
class HelpTopicsScreen : public SceneScreen
{
    CORVANE_CLASS(HelpTopicsScreen, SceneScreen)

public:
    static void Open(ScreenArgs* args);
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }

    static constexpr char kSceneName[] = "HelpTopicsScreen";
};

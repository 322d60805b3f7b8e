#pragma once

#include "Game/Views/Screens/SceneScreen.h"

// A list of options shown from the settings; the list is the scene's, the screen adds nothing to
// the base.
class OptionListScreen : public SceneScreen
{
    CORVANE_CLASS(OptionListScreen, SceneScreen)

public:
    static void Open(ScreenArgs* args);
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }

    static constexpr char kSceneName[] = "OptionListScreen";
};

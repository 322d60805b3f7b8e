#pragma once

#include "Game/Views/Screens/SceneScreen.h"

// A second page of the settings, opened from the settings screen; it adds nothing to the base.
class SettingsSubScreen : public SceneScreen
{
    CORVANE_CLASS(SettingsSubScreen, SceneScreen)

public:
    static void Open(ScreenArgs* args);
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }

    static constexpr char kSceneName[] = "SettingsSubScreen";
};

#pragma once

#include "Game/Screens/SceneScreen.h"
#include "Game/Screens/ScreenArgs.h"

// What the reset screen is opened with; its close callback reports whether a reset was made.
class ResetScreenArgs : public ScreenArgs
{
    CORVANE_CLASS(ResetScreenArgs, ScreenArgs)

    static ResetScreenArgs* New(ScreenClosedCallback* onClosed);
};

// The screen that offers the progress reset, in a scene of its own. It keeps the arguments it was
// opened with; its views are built with the rest of the screen.
class ResetScreen : public SceneScreen
{
    CORVANE_CLASS(ResetScreen, SceneScreen)

    static void Open(ResetScreenArgs* args);
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    void SetArgs(ScreenArgs* value) override;

    static constexpr char kSceneName[] = "ResetScreen";

    ResetScreenArgs* args = nullptr;
};

// The screen shown instead while resets are still locked.
class ResetLockedScreen : public SceneScreen
{
    CORVANE_CLASS(ResetLockedScreen, SceneScreen)

    static void Open(ScreenArgs* args);
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }

    static constexpr char kSceneName[] = "ResetLockedScreen";
};

// The screen a player at the end of the game's content sees on the map: the progress reset with
// its reward.
class ContentEndScreen : public SceneScreen
{
    CORVANE_CLASS(ContentEndScreen, SceneScreen)

    static void Open();
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }

    static constexpr char kSceneName[] = "ContentEndScreen";
};

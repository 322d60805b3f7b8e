#pragma once

#include "Game/Views/Screens/SceneScreen.h"

class ScreenClosedCallback;

// Tells the player that the run's progress has been given up for the reset's reward and that the
// next run starts from the first stage. Its opener hears the close, whichever button closed it.
class ProgressReplacedScreen : public SceneScreen
{
    CORVANE_CLASS(ProgressReplacedScreen, SceneScreen)

public:
    static void Open(ScreenClosedCallback* onClosed);
    static corvane::String* get_StaticSceneName();

    corvane::String* get_SceneName() override { return get_StaticSceneName(); }

    static constexpr char kSceneName[] = "ProgressReplacedScreen";
};

#pragma once

#include "Game/Views/Screens/SceneScreen.h"

class ScreenArgs;

// The small screen that asks the engaged player its yes-or-no question. Its buttons close it at
// once, accept with true and decline with false; accepting tells the screen events first.
class EngagementPromptScreen : public SceneScreen
{
    CORVANE_CLASS(EngagementPromptScreen, SceneScreen)

public:
    // Opens the screen scene with the arguments (none is fine).
    static void Open(ScreenArgs* args);
    static corvane::String* get_StaticSceneName();
    static void RaiseAccepted();

    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    void Accept();
    void Decline() { CloseNow(false); }

    static constexpr char kSceneName[] = "EngagementPromptScreen";
    // What the screen loader is handed beside the arguments.
    static constexpr int32_t kOpenMode = 0;
};

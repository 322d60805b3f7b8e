#pragma once

#include "Game/Views/Screens/SceneScreen.h"

class ScrollSnap;
namespace System
{
class Action;
}

// The screen a navigation route leads the player to in the guided route step: its scene name,
// the registered name of the button the step points at on the map before the screen opens, and
// the class-wide event the screen raises when the player confirms on it (the screen then closes
// with true).
class RouteTargetScreen : public SceneScreen
{
    CORVANE_CLASS(RouteTargetScreen, SceneScreen)

public:
    static void Open(ScreenArgs* args);
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    // Raises Confirmed, then closes with true; a second press while closing does nothing.
    void Confirm();

    static constexpr char kSceneName[] = "RouteTargetScreen";
    static constexpr char kTargetName[] = "RouteTargetButton";

    static inline System::Action* Confirmed = nullptr;

    // The screen's paging, held still while the guide points at the confirm button.
    ScrollSnap* scroller = nullptr;
    bool confirmed = false;
};

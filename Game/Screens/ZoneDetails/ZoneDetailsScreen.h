#pragma once

#include "Game/Screens/SceneScreen.h"
#include "Game/Screens/ScreenArgs.h"

// What the zone details screen is opened with: the zone and the callback told the screen's result.
class ZoneDetailsArgs : public ScreenArgs
{
    CORVANE_CLASS(ZoneDetailsArgs, ScreenArgs)

    static ZoneDetailsArgs* New(ScreenClosedCallback* onClosed, int32_t zoneIndex);

    int32_t zoneIndex = 0;
};

// The screen of one zone of the world map, in a scene of its own. It keeps the arguments it was
// opened with; its views are built with the rest of the screen.
class ZoneDetailsScreen : public SceneScreen
{
    CORVANE_CLASS(ZoneDetailsScreen, SceneScreen)

    static void Open(ZoneDetailsArgs* args);
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    // Arguments of another class are ignored.
    void SetArgs(ScreenArgs* value) override;

    static constexpr char kSceneName[] = "ZoneDetailsScreen";

    ZoneDetailsArgs* args = nullptr;
};

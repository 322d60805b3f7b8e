#pragma once

#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Views/Screens/SceneScreen.h"

class StageEventEntry;
class Text;

// What the stage event screen is opened with: the scene it lives in, its stage event and the
// callback told how it closed.
class StageEventArgs : public ScreenArgs
{
    CORVANE_CLASS(StageEventArgs, ScreenArgs)

    static StageEventArgs* New(corvane::String* sceneName, StageEventEntry* entry, ScreenClosedCallback* done);

    corvane::String* sceneName = nullptr;
    StageEventEntry* entry = nullptr;
};

// The screen of one stage event, in the scene its entry names: the event's title and text.
class StageEventScreen : public SceneScreen
{
    CORVANE_CLASS(StageEventScreen, SceneScreen)

    static void Open(StageEventArgs* args);
    corvane::String* get_SceneName() override { return sceneName; }
    // Arguments of another class are ignored.
    void SetArgs(ScreenArgs* value) override;

    // The scene the screen lives in, as its description names it.
    corvane::String* sceneName = nullptr;
    ::Text* titleText = nullptr;
    ::Text* bodyText = nullptr;
    StageEventArgs* args = nullptr;
};

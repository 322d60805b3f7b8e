#pragma once

#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Views/Screens/SceneScreen.h"

class UILabel;

// What an opener of the text notice hands over: the text to show.
class TextNoticeArgs : public ScreenArgs
{
    CORVANE_CLASS(TextNoticeArgs, ScreenArgs)

public:
    static TextNoticeArgs* New(corvane::String* text, ScreenClosedCallback* onClosed = nullptr);

    corvane::String* text = nullptr;
};

// A screen that shows one text from its opening arguments on a kit label. Arguments of another
// class leave the label as it is.
class TextNoticeScreen : public SceneScreen
{
    CORVANE_CLASS(TextNoticeScreen, SceneScreen)

public:
    static void Open(ScreenArgs* args);
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    void SetArgs(ScreenArgs* received) override;

    static constexpr char kSceneName[] = "TextNoticeScreen";

    UILabel* label = nullptr;
    TextNoticeArgs* arguments = nullptr;
};

// The notice of the player's progress; only its scene name is kept here, the rest of it belongs to
// the progress code.
class ProgressNoticeScreen : public SceneScreen
{
    CORVANE_CLASS(ProgressNoticeScreen, SceneScreen)

public:
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }

    static constexpr char kSceneName[] = "ProgressNoticeScreen";
};

#pragma once

#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Views/Screens/SceneScreen.h"

class Text;

// Where a link screen leads: a tag naming who opened it, and the target, a command path of the
// game's routes ("map/zone/3").
class LinkScreenArgs : public ScreenArgs
{
    CORVANE_CLASS(LinkScreenArgs, ScreenArgs)

public:
    static LinkScreenArgs* New(corvane::String* tag, corvane::String* target);

    corvane::String* tag = nullptr;
    corvane::String* target = nullptr;
};

// Asks the player to follow a link of the game: confirming runs the target through the route
// registry and closes with true; dismissing closes with false.
class LinkScreen : public SceneScreen
{
    CORVANE_CLASS(LinkScreen, SceneScreen)

public:
    static void Open(corvane::String* tag, corvane::String* target);
    static void Open(LinkScreenArgs* args);
    static corvane::String* get_StaticSceneName();

    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    // Arguments of another class, or none, close the screen at once with false.
    void SetArgs(ScreenArgs* args) override;
    // Runs the target (a target without a command is a logged error) and closes with true.
    void Follow();

    static constexpr char kSceneName[] = "LinkScreen";
    static constexpr char kForeignArgsMessage[] = "The link screen was opened without its arguments";
    static constexpr char kEmptyTargetMessage[] = "The link screen has no target to follow";

    ::Text* targetText = nullptr;
    LinkScreenArgs* args = nullptr;
};

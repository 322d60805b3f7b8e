#pragma once

#include "Game/Views/Screens/SceneScreen.h"

// The game's help: its buttons open a help-desk conversation or the help desk's FAQ, both with the
// player's game state as the metadata.
class HelpScreen : public SceneScreen
{
    CORVANE_CLASS(HelpScreen, SceneScreen)

public:
    static void Open(ScreenArgs* args);
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    // The conversation, with the metadata of the support screen's own button.
    void ContactSupport();
    // The FAQ list; its metadata differs from the conversation's only in the last entry.
    void ShowFaq();

    static constexpr char kSceneName[] = "HelpScreen";
};

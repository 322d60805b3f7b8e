#pragma once

#include "Game/Views/Screens/SceneScreen.h"

class ItemListPanel;

// The item list as a screen of its own scene: its panel builds the player's items as cards once the
// screen has started; the close button closes it.
class ItemListScreen : public SceneScreen
{
    CORVANE_CLASS(ItemListScreen, SceneScreen)

public:
    static void Open(ScreenArgs* args = nullptr);
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    void OnStart() override;
    void OnCloseButton() { CloseAnimated(false); }

    static constexpr char kSceneName[] = "ItemListScreen";
    static constexpr char kNoPanelMessage[] = "The item list screen has no item list panel";

    ItemListPanel* panel = nullptr;
};

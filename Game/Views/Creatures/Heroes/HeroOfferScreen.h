#pragma once

#include "Game/Views/Screens/SceneScreen.h"

class HeroOfferPanel;

// The hero offer panel as a screen of its own scene: every show opens the panel (which holds the
// gameplay lock while open), every close closes it; the close button closes the screen.
class HeroOfferScreen : public SceneScreen
{
    CORVANE_CLASS(HeroOfferScreen, SceneScreen)

public:
    static void Open(ScreenArgs* args = nullptr);
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    void OnShown() override;
    void OnClose(bool result) override;
    void OnCloseButton() { CloseAnimated(false); }

    static constexpr char kSceneName[] = "HeroOfferScreen";
    static constexpr char kNoPanelMessage[] = "The hero offer screen has no hero offer panel";

    HeroOfferPanel* panel = nullptr;

private:
    bool HasPanel();
};

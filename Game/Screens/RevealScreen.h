#pragma once

#include "Game/Screens/SceneScreen.h"
#include "Game/Screens/ScreenArgs.h"

class OfferEntry;

// The arguments of the reveal screen: the offer to show.
class RevealArgs : public ScreenArgs
{
    CORVANE_CLASS(RevealArgs, ScreenArgs)

    static RevealArgs* New(OfferEntry* entry);
    OfferEntry* entry = nullptr;
};

// Shows one offer in a scene of its own. It keeps its own camera, as the welcome-back screen
// before it does.
class RevealScreen : public SceneScreen
{
    CORVANE_CLASS(RevealScreen, SceneScreen)

public:
    static void Open(ScreenArgs* args);
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    bool KeepsOwnCamera() override { return true; }
    // Keeps reveal arguments; any other arguments leave the screen empty.
    void SetArgs(ScreenArgs* given) override;
    RevealArgs* get_Args() { return args; }

    static constexpr char kSceneName[] = "RevealScreen";

    RevealArgs* args = nullptr;
};

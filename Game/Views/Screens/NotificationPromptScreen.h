#pragma once

#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Views/Screens/SceneScreen.h"

namespace KestrumEngine
{
class Animator;
}
namespace KestrumEngine::UI
{
class CanvasScaler;
}
class Text;

// The prompt that asks the player to allow notifications. Its texts fit their boxes on their own
// first; once laid out they all take the size of the one that needed the smallest.
class NotificationPromptScreen : public SceneScreen
{
    CORVANE_CLASS(NotificationPromptScreen, SceneScreen)

public:
    class Args : public ScreenArgs
    {
        CORVANE_CLASS(Args, ScreenArgs)

    public:
        static Args* New(ScreenClosedCallback* onClosed = nullptr);
    };

    static void Open(Args* args);
    static corvane::String* get_StaticSceneName();

    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    // Keeps arguments of its own class and lets the panel show.
    void SetArgs(ScreenArgs* received) override;
    void Update() { UnifyFontSizes(); }
    // Once every text has a best-fit size: all of them take the smallest, scaled from the canvas's
    // reference height to the screen's, with best fit turned off. Until then nothing changes.
    void UnifyFontSizes();
    // Registers for notifications and closes with true.
    void Allow();

    static constexpr char kSceneName[] = "NotificationPromptScreen";
    // The panel animator's bool parameter that shows the panel.
    static constexpr char kPanelShownParameter[] = "Shown";

    KestrumEngine::Animator* panelAnimator = nullptr;
    KestrumEngine::UI::CanvasScaler* scaler = nullptr;
    corvane::Array<::Text*>* texts = nullptr;
    bool fontsUnified = false;
    Args* args = nullptr;
};

#pragma once

#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Views/Screens/SceneScreen.h"

class AttachToAnchor;
class Text;
class TimeWarpDef;
namespace KestrumEngine
{
class GameObject;
namespace UI
{
class Image;
}
}

// What the time warp screen is opened for: one time warp.
class TimeWarpScreenController : public ScreenArgs
{
    CORVANE_CLASS(TimeWarpScreenController, ScreenArgs)

public:
    static TimeWarpScreenController* New(TimeWarpDef* warp);
    static void Open(TimeWarpScreenController* controller);

    TimeWarpDef* entry = nullptr;
};

// The screen of one time warp: the coins it gives now, its uses left, and the use button. Once
// its uses are spent the screen shows itself exhausted instead of closing.
class TimeWarpScreen : public SceneScreen
{
    CORVANE_CLASS(TimeWarpScreen, SceneScreen)

public:
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    // Arguments of another class, or none, are logged and close the screen at once.
    void SetArgs(ScreenArgs* args) override;
    void Fill();
    void RefreshUses();
    // Uses the warp for the coins shown; nothing while they are 0 or no warp is shown.
    void OnUseClicked();
    // The answer of a use: a successful one plays the use animation and shows the uses left.
    void OnUsed(bool success);
    void CloseOrExhaust();
    void CloseNowAnimated();
    void RefreshAnchor();
    void ApplyExhaustedMarker();

    static constexpr char kSceneName[] = "TimeWarpScreen";
    static constexpr char kUsesKey[] = "timewarp.uses";
    static constexpr char kUsedTrigger[] = "Used";
    static constexpr char kExhaustedTrigger[] = "Exhausted";
    static constexpr char kNoWarpMessage[] = "The time warp screen was opened without a time warp";

    KestrumEngine::UI::Image* coinIcon = nullptr;
    AttachToAnchor* anchor = nullptr;
    KestrumEngine::UI::Image* image = nullptr;
    ::Text* nameLabel = nullptr;
    ::Text* countLabel = nullptr;
    ::Text* valueLabel = nullptr;
    KestrumEngine::GameObject* exhaustedMarker = nullptr;
    ::Text* usesLabel = nullptr;
    TimeWarpScreenController* controller = nullptr;
    double value = 0.0;
    bool exhausted = false;

private:
    void FireTrigger(const char* name);
};

#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Slider;
class TapLevelsGained;
class Text;
namespace KestrumEngine
{
class Animator;
class AnimationCurve;
}
namespace System
{
class Action;
}

// The tap level with a bar that fills from the last promotion level to the next. A purchase that
// reaches a promotion completes the bar, announces the following promotion's multiplier and
// starts the bar again for the next window.
class TapUpgradePanel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(TapUpgradePanel, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable();
    void OnDisable();
    void Update();
    // Shows the window as it was before the gain; the scene then plays or sets the fill.
    void OnLevelsGained(int32_t levels);
    // The bar moves to the current level (animated) or is set there (not animated).
    void PlayFill() { ShowLevel(true); }
    void SetFill() { ShowLevel(false); }
    void ShowLevel(bool animated);
    void ShowProgress(int32_t value, int32_t start, int32_t end, Slider* bar, ::Text* text, System::Action* callback,
                      bool animated);
    // After the bar completed at a promotion: the announcement and the next window from the level.
    void OnThresholdReached(int32_t level);
    static int32_t CurrentLevel();

    static constexpr float kFillSeconds = 0.5f;
    static constexpr char kProgressSeparator[] = " / ";
    static constexpr char kPromotionKey[] = "tap_promotion_next";
    static constexpr char kLevelGainTrigger[] = "LevelGained";
    static constexpr char kPromotionTrigger[] = "Promoted";

    KestrumEngine::Animator* animator = nullptr;
    KestrumEngine::AnimationCurve* fillCurve = nullptr;
    Slider* progressBar = nullptr;
    ::Text* progressText = nullptr;
    ::Text* levelText = nullptr;
    ::Text* promotionText = nullptr;
    int32_t windowStart = 0;
    int32_t windowEnd = 0;
    int32_t followingThreshold = -1;
    bool levelTextDirty = true;

private:
    // The trigger names, hashed once.
    static int32_t LevelGainHash();
    static int32_t PromotionHash();
    void FireTrigger(int32_t hash);

    TapLevelsGained* levelsHandler = nullptr;
};

// The level the fill started at, carried to the panel's promotion step when the bar completes.
class TapUpgradePanelThreshold : public corvane::Object
{
    CORVANE_CLASS(TapUpgradePanelThreshold, corvane::Object)

public:
    void OnThresholdReached() { panel->OnThresholdReached(level); }

    TapUpgradePanel* panel = nullptr;
    int32_t level = 0;
};

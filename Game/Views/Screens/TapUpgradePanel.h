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

// The tap upgrade's name and level, the damage of one tap now and after the next level, the level
// of the next promotion with the factor it multiplies the damage by, and a bar that fills from the
// last promotion level to the next. A purchase that reaches a promotion completes the bar, announces the following
// promotion's multiplier and starts the bar again for the next window; past the last promotion
// the bar stays full under the level alone.
class TapUpgradePanel : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(TapUpgradePanel, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable();
    void OnDisable();
    // Shows the level in its window after enabling, and rewrites the name, damage and
    // next-promotion texts after enabling and after every gain.
    void Update();
    // Shows the window as it was before the gain; the scene then plays or sets the fill.
    void OnLevelsGained(int32_t levels);
    // The bar moves to the current level (animated) or is set there (not animated).
    void PlayFill() { ShowLevel(true); }
    void SetFill() { ShowLevel(false); }
    void ShowLevel(bool animated);
    // The window the tap's tier stands in, with the level, at once.
    void ShowCurrentWindow();
    void ShowProgress(int32_t value, int32_t start, int32_t end, Slider* bar, ::Text* text, System::Action* callback,
                      bool animated);
    // After the bar completed at a promotion: the announcement and the next window from the level.
    void OnThresholdReached(int32_t level);
    static int32_t CurrentLevel();

    static constexpr float kFillSeconds = 0.5f;
    static constexpr char kProgressSeparator[] = " / ";
    static constexpr char kPromotionKey[] = "tap_promotion_next";
    static constexpr char kNameKey[] = "tap_upgrade_name";
    // Two arguments: the damage of one tap at the level and at the next, in the short number form.
    static constexpr char kDamageKey[] = "tap_upgrade.damage";
    // Two arguments: the level of the next promotion and the factor it multiplies the damage by.
    static constexpr char kNextPromotionKey[] = "tap_upgrade.next_promotion";
    static constexpr char kLevelGainTrigger[] = "LevelGained";
    static constexpr char kPromotionTrigger[] = "Promoted";

    KestrumEngine::Animator* animator = nullptr;
    KestrumEngine::AnimationCurve* fillCurve = nullptr;
    Slider* progressBar = nullptr;
    ::Text* progressText = nullptr;
    ::Text* levelText = nullptr;
    ::Text* promotionText = nullptr;
    ::Text* nameText = nullptr;
    ::Text* damageText = nullptr;
    ::Text* nextPromotionText = nullptr;
    int32_t windowStart = 0;
    int32_t windowEnd = 0;
    int32_t followingThreshold = -1;
    bool levelTextDirty = true;
    // The name, damage and next-promotion texts must be rewritten: after enabling and every gain.
    bool detailsDirty = true;

private:
    // The trigger names, hashed once.
    static int32_t LevelGainHash();
    static int32_t PromotionHash();
    void FireTrigger(int32_t hash);
    void ShowDamage();
    void ShowNextPromotion();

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

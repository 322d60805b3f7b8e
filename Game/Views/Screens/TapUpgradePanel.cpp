/*
 * Presents the tap upgrade in texts and a progress bar whose range is a window between two
 * promotion thresholds. Enabling marks everything for rewriting and the next Update does it. A
 * gain arrives through the static LevelsGained event, which sets the window and draws the bar at
 * the level before the gain; PlayFill or SetFill must follow to bring the bar and the level text
 * to the current level. When that level ends the window, a closure is handed to the tweener as its
 * callback and leads to OnThresholdReached, which opens the next window. windowStart, windowEnd
 * and followingThreshold carry the state between these steps.
 */
#include "Game/Views/Screens/TapUpgradePanel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Screens/TapUpgrade.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/TapLoop/NumberFormat.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/Screens/SliderTweener.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Math/AnimationCurve.h"
#include "UISystem/Controls/Slider.h"
#include "UISystem/Text/Text.h"

#include <string>

namespace tap_upgrade_panel
{
TapUpgrade& Upgrade()
{
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    return corvane::Required(corvane::Required(progress.get_TapModel()).get_TapUpgrade());
}

corvane::String* Decimal(int32_t value)
{
    return corvane::String::New(std::to_string(value).c_str());
}

// Both damage figures go through this one format, so they stay comparable side by side.
corvane::String* ShortDamage(double damage)
{
    return NumberFormat::FormatShort(corvane::String::New(NumberFormat::kDecimalsFormat), damage);
}

// Labels set through here are optional and skipped when absent, unlike the level, progress and
// promotion texts, which are required.
void SetText(::Text* label, corvane::String* text)
{
    if (KestrumEngine::Object::op_Implicit(label))
        label->set_text(text);
}
}

void TapUpgradePanel::OnEnable()
{
    // The method is looked up by name and argument count, so renaming OnLevelsGained or changing
    // its parameters must be matched here.
    if (levelsHandler == nullptr)
        levelsHandler = static_cast<TapLevelsGained*>(
            System::MulticastDelegate::New(corvane::ClassOf<TapLevelsGained>(), this,
                                           *corvane::ClassOf<TapUpgradePanel>().FindMethod("OnLevelsGained", 1)));
    TapUpgrade::LevelsGained =
        static_cast<TapLevelsGained*>(System::MulticastDelegate::Combine(TapUpgrade::LevelsGained, levelsHandler));
    // Levels bought while the panel was disabled raised no call here, so both parts are rewritten
    // on the next Update.
    levelTextDirty = true;
    detailsDirty = true;
}

void TapUpgradePanel::OnDisable()
{
    TapUpgrade::LevelsGained =
        static_cast<TapLevelsGained*>(System::MulticastDelegate::Remove(TapUpgrade::LevelsGained, levelsHandler));
}

void TapUpgradePanel::Update()
{
    if (levelTextDirty)
    {
        // An opened panel shows where the tap stands before any purchase moves the bar.
        ShowCurrentWindow();
        levelTextDirty = false;
    }
    // Kept apart from the level flag because a gain rewrites these texts but must leave the bar at
    // the old level until the fill is played or set.
    if (detailsDirty)
    {
        tap_upgrade_panel::SetText(nameText, Localization::Get(corvane::String::New(kNameKey)));
        ShowDamage();
        ShowNextPromotion();
        detailsDirty = false;
    }
}

void TapUpgradePanel::ShowDamage()
{
    TapUpgrade& upgrade = tap_upgrade_panel::Upgrade();
    // With the items' and sigils' bonuses: the damage the player's taps deal now and next.
    PlayerStats* stats = corvane::Required(Game::get_Progress()).get_Stats();
    // The order is fixed by the localized text: the damage at the current level first, at the next
    // level second.
    auto* arguments = corvane::Array<corvane::Object*>::New(2);
    (*arguments)[0] = tap_upgrade_panel::ShortDamage(upgrade.GetStatDamageAt(upgrade.get_Level(), stats));
    (*arguments)[1] = tap_upgrade_panel::ShortDamage(upgrade.GetStatDamageAt(upgrade.get_Level() + 1, stats));
    tap_upgrade_panel::SetText(damageText, Localization::Format(corvane::String::New(kDamageKey), arguments));
}

void TapUpgradePanel::ShowNextPromotion()
{
    TapUpgrade& upgrade = tap_upgrade_panel::Upgrade();
    // The two locals are not const because Box is given their addresses below.
    int32_t threshold = upgrade.get_NextThreshold();
    double multiplier = upgrade.get_NextPromotionMultiplier();
    // Past the last promotion there is nothing more to tell.
    if (threshold <= 0)
    {
        // Without this the label would go on naming the promotion just reached.
        tap_upgrade_panel::SetText(nextPromotionText, corvane::String::Empty());
        return;
    }
    auto* arguments = corvane::Array<corvane::Object*>::New(2);
    (*arguments)[0] = corvane::Box(corvane::ClassOf<int32_t>(), &threshold);
    (*arguments)[1] = corvane::Box(corvane::ClassOf<double>(), &multiplier);
    tap_upgrade_panel::SetText(nextPromotionText,
                               Localization::Format(corvane::String::New(kNextPromotionKey), arguments));
}

// Called after the levels were added, so the upgrade already reports the new level and tier, and
// the old level has to be worked back from the number gained.
void TapUpgradePanel::OnLevelsGained(int32_t levels)
{
    FireTrigger(LevelGainHash());
    TapUpgrade& upgrade = tap_upgrade_panel::Upgrade();
    const int32_t level = upgrade.get_Level();
    windowStart = TapUpgrade::GetThreshold(upgrade.get_Tier());
    windowEnd = upgrade.get_NextThreshold();
    followingThreshold = -1;
    // With thresholds at 10 and 25, going from 8 to 10 puts the tier's own threshold at the level.
    // The window then becomes the one below, ending at 10, and 25 is kept as the following
    // threshold.
    if (windowStart == level)
    {
        // This purchase has just promoted the tap: the bar first completes the window it left.
        windowEnd = level;
        followingThreshold = upgrade.get_NextThreshold();
        windowStart = TapUpgrade::GetThreshold(upgrade.get_Tier() - 1);
    }
    // In that example this shows 8 of 10. The level text is left alone until ShowLevel runs.
    ShowProgress(level - levels, windowStart, windowEnd, progressBar, progressText, nullptr, false);
    // Several gains before the next Update cost a single rewrite of the texts.
    detailsDirty = true;
}

// With thresholds at 10 and 25 and the level at 12, the window is 10 to 25. No promotion is
// pending, so followingThreshold goes back to -1.
void TapUpgradePanel::ShowCurrentWindow()
{
    TapUpgrade& upgrade = tap_upgrade_panel::Upgrade();
    windowStart = TapUpgrade::GetThreshold(upgrade.get_Tier());
    windowEnd = upgrade.get_NextThreshold();
    followingThreshold = -1;
    ShowLevel(false);
}

// Relies on the window set earlier by OnLevelsGained or ShowCurrentWindow; it reads the level
// afresh but never moves the window.
void TapUpgradePanel::ShowLevel(bool animated)
{
    auto* closure =
        static_cast<TapUpgradePanelThreshold*>(corvane::NewObject(corvane::ClassOf<TapUpgradePanelThreshold>()));
    closure->panel = this;
    // The level is fixed now, so a purchase made while the bar is filling does not change what the
    // promotion step shows.
    closure->level = CurrentLevel();
    corvane::Required(levelText).set_text(tap_upgrade_panel::Decimal(closure->level));
    System::Action* callback = nullptr;
    // The promotion step is attached only when the level stands exactly at the window's end. The
    // first test keeps a window without an end, past the last promotion, from ever matching.
    if (windowEnd > 0 && closure->level == windowEnd)
        callback = static_cast<System::Action*>(System::MulticastDelegate::New(
            corvane::ClassOf<System::Action>(), closure,
            *corvane::ClassOf<TapUpgradePanelThreshold>().FindMethod("OnThresholdReached", 0)));
    ShowProgress(closure->level, windowStart, windowEnd, progressBar, progressText, callback, animated);
}

// An end of zero or less means there is no further threshold. Value 12 in the window 10 to 25
// gives the text "12 / 25" and a bar ranging from 10 to 25; value 60 without an end gives "60" and
// a range of 60 to 60.
void TapUpgradePanel::ShowProgress(int32_t value, int32_t start, int32_t end, Slider* bar, ::Text* text,
                                   System::Action* callback, bool animated)
{
    // Past the last promotion no threshold is left to aim at: the level alone, the bar full.
    const bool hasEnd = end > 0;
    const std::string shown = std::to_string(value) + (hasEnd ? kProgressSeparator + std::to_string(end) : "");
    corvane::Required(text).set_text(corvane::String::New(shown.c_str()));
    SliderTweener::TweenTo(bar, fillCurve, callback, static_cast<float>(value),
                           static_cast<float>(hasEnd ? start : value), static_cast<float>(hasEnd ? end : value),
                           animated ? kFillSeconds : 0.0f);
}

// Still works with the completed window: windowEnd is the threshold just reached and
// followingThreshold the one after it, or not positive after the last promotion.
void TapUpgradePanel::OnThresholdReached(int32_t level)
{
    // The last promotion announces none after it.
    corvane::String* announcement = corvane::String::Empty();
    if (followingThreshold > 0)
    {
        // The tap is already in its new tier, so the next multiplier belongs to the promotion at
        // followingThreshold.
        double multiplier = tap_upgrade_panel::Upgrade().get_NextPromotionMultiplier();
        auto* arguments = corvane::Array<corvane::Object*>::New(1);
        (*arguments)[0] = corvane::Box(corvane::ClassOf<double>(), &multiplier);
        static corvane::String* const key = corvane::String::New(kPromotionKey);
        announcement = Localization::Format(key, arguments);
    }
    corvane::Required(promotionText).set_text(announcement);
    // The old end becomes the new start. At level 10 with 25 following, the bar jumps to the start
    // of 10 to 25 without animation, and no callback is passed, so this step does not repeat
    // itself.
    ShowProgress(level, windowEnd, followingThreshold, progressBar, progressText, nullptr, false);
    FireTrigger(PromotionHash());
}

int32_t TapUpgradePanel::CurrentLevel()
{
    return tap_upgrade_panel::Upgrade().get_Level();
}

int32_t TapUpgradePanel::LevelGainHash()
{
    // Hashed on the first call and shared by all panels afterwards.
    static const int32_t hash = KestrumEngine::Animator::StringToHash(corvane::String::New(kLevelGainTrigger));
    return hash;
}

int32_t TapUpgradePanel::PromotionHash()
{
    static const int32_t hash = KestrumEngine::Animator::StringToHash(corvane::String::New(kPromotionTrigger));
    return hash;
}

void TapUpgradePanel::FireTrigger(int32_t hash)
{
    corvane::Required(animator).SetTrigger(hash);
}

CORVANE_DEFINE_CLASS(
    TapUpgradePanel, GameAssembly, "", "TapUpgradePanel", corvane::kClassPublic,
    CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(fillCurve, corvane::kFieldPublic),
    CORVANE_FIELD(progressBar, corvane::kFieldPublic), CORVANE_FIELD(progressText, corvane::kFieldPublic),
    CORVANE_FIELD(levelText, corvane::kFieldPublic), CORVANE_FIELD(promotionText, corvane::kFieldPublic),
    CORVANE_FIELD(nameText, corvane::kFieldPublic), CORVANE_FIELD(damageText, corvane::kFieldPublic),
    CORVANE_FIELD(nextPromotionText, corvane::kFieldPublic), CORVANE_FIELD(windowStart, corvane::kFieldPrivate),
    CORVANE_FIELD(windowEnd, corvane::kFieldPrivate), CORVANE_FIELD(followingThreshold, corvane::kFieldPrivate),
    CORVANE_FIELD(levelTextDirty, corvane::kFieldPrivate), CORVANE_FIELD(detailsDirty, corvane::kFieldPrivate),
    CORVANE_FIELD(levelsHandler, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable),
    CORVANE_METHOD(Update), CORVANE_METHOD(OnLevelsGained), CORVANE_METHOD(PlayFill), CORVANE_METHOD(SetFill),
    CORVANE_METHOD(CurrentLevel))
CORVANE_DEFINE_CLASS(TapUpgradePanelThreshold, GameAssembly, "", "TapUpgradePanelThreshold",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(panel, corvane::kFieldPublic),
                     CORVANE_FIELD(level, corvane::kFieldPublic), CORVANE_METHOD(OnThresholdReached))

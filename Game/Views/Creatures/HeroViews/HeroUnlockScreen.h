/*
 * Declares the unlock screen together with its arguments, localization keys and animator parameter
 * names. A caller builds an Args and passes it to Open, and the loaded screen receives it in
 * SetArgs. Animation events and the close button then drive the way back to rest.
 */
#pragma once

#include "Game/Model/Creatures/HeroViews/HeroScreenFigure.h"
#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Views/Screens/NamedParameterText.h"
#include "Game/Views/Screens/SceneScreen.h"

class HeroDefinition;
class HeroReward;
class Text;
namespace KestrumEngine
{
class Animator;
}

// Presents a hero a reward has just granted: a title, the name, the starting damage and the
// figure of its first stage. While it is shown without content beside it, gameplay is locked.
class HeroUnlockScreen : public SceneScreen
{
    CORVANE_CLASS(HeroUnlockScreen, SceneScreen)

public:
    class Args : public ScreenArgs
    {
        CORVANE_CLASS(Args, ScreenArgs)

    public:
        static Args* New(HeroReward* source, HeroDefinition* definition, bool alternateTitle, bool alternateIntro);
        // The reward to mark as shown; none is allowed and marks nothing.
        HeroReward* source = nullptr;
        HeroDefinition* definition = nullptr;
        // Picks the new-hero title, and is also a condition for showing the named text.
        bool alternateTitle = false;
        // Picks which of the two intro parameters is switched on.
        bool alternateIntro = false;
    };

    static constexpr char kSceneName[] = "HeroUnlockScreen";
    // Acquire and both releases have to use this same key, or the lock would stay held.
    static constexpr char kLockKey[] = "heroUnlockScreen";
    static constexpr char kTitleKey[] = "HeroUnlock.Title";
    static constexpr char kNewHeroTitleKey[] = "HeroUnlock.TitleNew";
    static constexpr char kNameKey[] = "HeroUnlock.Name";
    static constexpr char kDamageKey[] = "HeroUnlock.Damage";
    static constexpr char kSpecialDamageKey[] = "HeroUnlock.DamageSpecial";
    static constexpr char kIntroParameter[] = "intro";
    static constexpr char kAlternateIntroParameter[] = "introAlternate";
    static constexpr char kWithContentParameter[] = "withContent";
    static constexpr char kResetLine[] = "The hero unlock screen returns to rest";
    static constexpr int32_t kOrderRaise = 100;

    static void Open(Args* args);
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    void SetArgs(ScreenArgs* args) override;

    void Awake() { unloadUnusedAssets = false; }
    void OnDestroy() override;
    void OnCloseClicked();

    void ShowModel(int32_t stage, int32_t raise);
    void ClearModel() { HeroScreenFigure::ClearChildren(modelParent); }
    void SetGroupsActive(bool flag);

    // Animation events.
    void OnIntroFinished();
    void OnOutroFinished();
    // These three do nothing but stay registered, so the events that name them have a receiver.
    void OnFigureShown() {}
    void OnTitleShown() {}
    void OnDamageShown() {}

    ::Text* titleText = nullptr;
    ::Text* nameText = nullptr;
    ::Text* damageText = nullptr;
    // The figure is shown under this transform, and ClearModel clears its children.
    KestrumEngine::Transform* modelParent = nullptr;
    NamedParameterText* namedText = nullptr;
    corvane::Array<KestrumEngine::GameObject*>* shownWhileOpen = nullptr;
    corvane::Array<KestrumEngine::GameObject*>* hiddenWhileOpen = nullptr;
    // The screen's animator: its intro plays the entry.
    KestrumEngine::Animator* animator = nullptr;
    // Null when SetArgs was given nothing or arguments of another type.
    Args* arguments = nullptr;
    HeroDefinition* definition = nullptr;
    // True from the moment SetArgs takes the gameplay lock until the close or OnDestroy releases
    // it. It stays false for an opening with content.
    bool holdsLock = false;
    HeroScreenFigure::AuthoredOrders* authoredOrders = nullptr;

private:
    void ResetIntro();
    void MarkSourceShown();
    static bool HasContent();
};

#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class BoostChosenArgs;
class HeroState;
class HeroUnlockedArgs;
class LevelledEntry;
class StatModifier;
class Text;
namespace KestrumEngine
{
class Animator;
}
namespace System
{
class MulticastDelegate;
}

// The combined damage of the player's heroes as a short number. A change shows its difference in a
// second label; a gain plays the increase animation, whose event starts the count, and the main
// label counts to the new total over half a second. While a boost raises damage the label uses the
// boosted format.
class TotalDamageCounter : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(TotalDamageCounter, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable();
    void OnDisable();
    void Refresh(bool animate);
    void OnDamageChanged(bool withAnimation);
    double GetTotal();
    corvane::String* FormatValue();
    // The animation events of the increase animation.
    void StartCountUp();
    void StartRefreshNextFrame();

    // The handlers of the events after which the total can change.
    void OnEntryChanged(LevelledEntry* entry) { (void)entry, OnDamageChanged(true); }
    void OnHeroUnlocked(HeroUnlockedArgs* args) { (void)args, OnDamageChanged(true); }
    void OnHeroChanged(HeroState* hero) { (void)hero, OnDamageChanged(true); }
    void OnModifierStarted(StatModifier* modifier) { (void)modifier, OnDamageChanged(true); }
    void OnStatsChanged() { OnDamageChanged(false); }
    void OnStageChanged() { OnDamageChanged(false); }
    void OnBoostChosen(BoostChosenArgs* args) { (void)args, OnDamageChanged(true); }
    void OnBoostEnded() { OnDamageChanged(false); }

    corvane::Enumerator CountUp();
    corvane::Enumerator RefreshNextFrame();

    static constexpr float kCountSeconds = 0.5f;
    static constexpr char kPlainFormat[] = "{0}";
    static constexpr char kBoostedFormat[] = "[b]{0}[/b]";
    static constexpr char kGainPrefix[] = "+";
    static constexpr char kShortFormat[] = "0.##";
    static constexpr char kIncreaseTrigger[] = "Increase";
    static constexpr char kResetTrigger[] = "Reset";
    static constexpr int32_t kHandlerCount = 10;

    Text* valueText = nullptr;
    Text* deltaText = nullptr;
    KestrumEngine::Animator* animator = nullptr;
    bool useStats = true;
    double startValue = 0.0;
    double shownValue = 0.0;
    double targetValue = 0.0;
    double cachedShown = -1.0;
    corvane::String* cachedText = nullptr;
    bool cachedUnboosted = false;
    // The subscribed handlers, one slot per event.
    corvane::Array<System::MulticastDelegate*>* handlers = nullptr;

private:
    void Subscribe(bool connect);
};

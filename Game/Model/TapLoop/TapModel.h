#pragma once

#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Platform/Corvane/System/Delegate.h"

class Encounter;
class HeroState;
class HeroStateEvent;
class StageRef;
class StatModifier;
class TapBurst;
class TapHit;
class TapUpgrade;
namespace System
{
class Action;
}

// Takes the hit.
class TapHitEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(TapHitEvent, System::MulticastDelegate)
    void Invoke(TapHit* hit);
};

// Takes an amount of damage.
class TapAmountEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(TapAmountEvent, System::MulticastDelegate)
    void Invoke(double amount);
};

// Takes the screen position (when it has one) and the amount of the extra effect.
class TapExtraEffectEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(TapExtraEffectEvent, System::MulticastDelegate)
    void Invoke(float x, float y, bool hasPosition, double amount);
};

// The strikes of a burst modifier: the damage still to deal and how the last strike went.
class TapBurst : public corvane::Object
{
    CORVANE_CLASS(TapBurst, corvane::Object)
    StatModifier* modifier = nullptr;
    double remaining = 0.0;
    bool started = false;
    bool waiting = false;
    bool announced = false;
    int32_t strikes = 0;
};

// The player's taps turned into hits on the current enemy, critical hits, and the damage that
// does not come from the finger: the heroes' damage per second, automatic taps, bursts and the
// damage-storing boost. Keeps the tap upgrade in its store.
class TapModel : public FeatureModel
{
    CORVANE_CLASS(TapModel, FeatureModel)

public:
    void Write() override;
    void Load() override;
    void Delete() override;
    void Reset() override;
    void Initialise() override;
    void Release() override;

    // A manual tap at the screen position, counted as one tap of the timed state.
    void ReportTap(float x, float y);
    // Nothing while gameplay is locked.
    void Tap(bool automatic, bool hasPosition, float x, float y, double multiplier);
    // Passes the hit to HitDelivered; dropped when nothing listens there.
    void DeliverHit(TapHit* hit);
    bool IsCritical();
    // One automatic hit worth n taps.
    void AutoTaps(int32_t n, double multiplier);
    void RaiseExtraEffect(bool hasPosition, float x, float y, double amount);
    void OnHeroAttack(HeroState* hero);
    void Tick(float seconds);

    double get_Damage();
    // The critical factor of the game data's value table, read on first use.
    double get_CritMultiplier();
    TapUpgrade* get_TapUpgrade() { return tapUpgrade; }
    void set_TapUpgrade(TapUpgrade* value) { tapUpgrade = value; }
    bool get_ExtraEffectActive() { return extraEffectActive; }
    void set_ExtraEffectActive(bool value) { extraEffectActive = value; }
    bool get_BoostActive() { return boostActive; }
    void set_BoostActive(bool value) { boostActive = value; }
    TapBurst* get_Burst() { return burst; }

    void OnModifierStarted(StatModifier* modifier);
    // A stage completed in the ordinary play mode unlocks the sticker packs of the worlds reached.
    void OnStageCompleted(StageRef* stage);
    void OnEncounterDamaged(double amount);
    void RelayHit(TapHit* hit) { DeliverHit(hit); }
    void TryStartBurst(corvane::Object* ignored);
    void BurstStrike(corvane::Object* ignored);
    void OneShotStrike(corvane::Object* ignored);

    double critMultiplier = 0.0;
    bool critMultiplierRead = false;
    TapBurst* burst = nullptr;
    float autoTapTime = 0.0f;
    double boostTotal = 0.0;
    float boostTime = 0.0f;
    bool extraEffectActive = false;
    bool boostActive = false;
    TapUpgrade* tapUpgrade = nullptr;

    static inline TapHitEvent* HitDelivered = nullptr;
    static inline HeroStateEvent* HeroAttacked = nullptr;
    static inline System::Action* CriticalHit = nullptr;
    static inline System::Action* BurstStarted = nullptr;
    static inline TapHitEvent* TapDamage = nullptr;
    static inline TapExtraEffectEvent* ExtraEffect = nullptr;
    static inline TapAmountEvent* BoostReleased = nullptr;

    static constexpr char kStoreKey[] = "tap_upgrade";
    // Stats: critical chance plus one, automatic-hit factor, extra-effect factor.
    static constexpr int32_t kCriticalStat = 19;
    static constexpr int32_t kBurstStat = 20;
    static constexpr int32_t kAutomaticHitStat = 31;
    static constexpr int32_t kExtraEffectStat = 36;
    // Stat modifiers: automatic tapper, extra effect, burst strike limit, one-shot strike,
    // damage-storing boost.
    static constexpr int32_t kAutoTapperModifier = 80;
    static constexpr int32_t kExtraEffectModifier = 81;
    static constexpr int32_t kBurstLimitModifier = 82;
    static constexpr int32_t kOneShotModifier = 83;
    static constexpr int32_t kBoostModifier = 84;

private:
    bool CanStrike();
    void StartBurst();
    void ReleaseBoost(Encounter* encounter);

    System::MulticastDelegate* modifierHandler = nullptr;
    System::MulticastDelegate* fractionHandler = nullptr;
    System::MulticastDelegate* startedHandler = nullptr;
    System::MulticastDelegate* signalHandler = nullptr;
    System::MulticastDelegate* onceSignalHandler = nullptr;
    System::MulticastDelegate* stageCompletedHandler = nullptr;
};

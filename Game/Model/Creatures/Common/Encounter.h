#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector3.h"

class Encounter;
class EncounterDefinition;
class EncounterPart;
class EncounterReward;
class EncounterTimer;
class TapHit;
namespace KestrumEngine
{
class Transform;
}

// Takes the encounter concerned.
class EncounterEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(EncounterEvent, System::MulticastDelegate)
    void Invoke(Encounter* encounter);
};

// Takes the damage every part took.
class EncounterAmountEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(EncounterAmountEvent, System::MulticastDelegate)
    void Invoke(double amount);
};

// One enemy of a stage, its health split over one or more parts: it takes hits while started
// and active, pays its reward once every part is dead, and a boss runs out of time.
class Encounter : public corvane::Object
{
    CORVANE_CLASS(Encounter, corvane::Object)

public:
    using LootList = System::Collections::Generic::List<corvane::Object*>;
    using PartArray = corvane::Array<EncounterPart*>;

    // A boss's time limit is stat 7 plus baseTime, rounded half to even.
    static Encounter* New(EncounterDefinition* definition, corvane::Object* context, int32_t stageKind, bool isBoss,
                          LootList* extraLoot, bool waveMember, int32_t indexInStage, double baseHealth,
                          double baseReward, double baseTime);
    // Health and reward from the definition; a null definition raises the null-reference
    // exception once the plain fields are stored.
    void Init(EncounterDefinition* definition, corvane::Object* context, int32_t stageKind, bool isBoss,
              LootList* extraLoot, bool waveMember, int32_t indexInStage, double baseHealth, double partHealthFactor,
              double baseReward, double timeLimit);

    // Heals every part and spawns its body under the parent at its part position, resets the
    // timer, clears started and activates.
    virtual void Reset(KestrumEngine::Transform* parent);
    virtual bool KeepsDeadParts() { return false; }
    virtual bool BlocksBurst() { return false; }
    // Whether its coming on shows no stage tip.
    virtual bool SuppressesTips() { return false; }
    // Whether it runs something the player should not leave for a screen (the quest panel waits).
    virtual bool IsBusy() { return false; }
    virtual void Activate();
    virtual void Start();
    virtual void Deactivate();
    virtual void End() { Deactivate(); }
    virtual void Abandon();
    // Kind 4 is the heroes' continuous damage, applied quietly.
    virtual void TakeHit(int32_t kind, double damage);
    // The damage dealt; 0 unless started and active.
    virtual double ApplyDamage(bool quiet, double damage);
    virtual void DamageFraction(float fraction);
    virtual double get_RemainingHealth();
    virtual void Tick(float seconds);
    // The encounter stands under the transform (a spawn anchor or a boss holder) from now on.
    virtual void Attach(KestrumEngine::Transform* parent) { anchor = parent; }

    void KillNow();
    void KillAllParts();
    void OnTapHit(TapHit* hit);
    void StrikeBossShare();
    double StrikeCapped(double x);
    void SetPartHealth(double x);
    // Every part dead and its body put back, without deaths or events.
    void ClearParts();
    // The living parts' bodies react to the damage (scaled as a boss takes it); no health changes.
    void ShowHitReaction(double damage);
    void PlayPartAnimation(corvane::String* stateName);
    // The largest extent of the parts' looks, each axis on its own.
    KestrumEngine::Vector2 get_MaxVisualSize();
    void PayReward();
    void ApplyBossRewardModifiers();
    void ApplyRewardModifiers();
    void AddExtraLoot();
    void OnPartDied(EncounterPart* part);

    EncounterDefinition* get_Definition() { return definition; }
    double get_TotalHealth() { return totalHealth; }
    bool get_Active() { return active; }
    bool get_Started() { return started; }
    int32_t get_CoinCount() { return coinCount; }
    bool get_IsBoss() { return isBoss; }
    double get_HealthPerSecond() { return totalHealth / (timeLimit > 0.0 ? timeLimit : 1.0); }
    bool get_IsRunning() { return started && active; }
    EncounterTimer* get_Timer() { return timer; }
    void set_Timer(EncounterTimer* value) { timer = value; }
    bool get_KilledInstantly() { return killedInstantly; }

    // The local positions of the transforms become the part positions; a null or empty list
    // keeps the old ones.
    static void SetPartPositions(System::Collections::Generic::List<KestrumEngine::Transform*>* list);
    static EncounterDefinition* GetDefinition(int32_t index);
    static corvane::String* GetFirstText(EncounterDefinition* definition);
    static corvane::String* GetRandomText(EncounterDefinition* definition);

    EncounterDefinition* definition = nullptr;
    PartArray* parts = nullptr;
    EncounterReward* reward = nullptr;
    double health = 0.0;
    double totalHealth = 0.0;
    double rewardAmount = 0.0;
    bool active = false;
    bool started = false;
    bool isBoss = false;
    bool waveMember = false;
    double timeLimit = 0.0;
    int32_t coinCount = 0;
    bool defeated = false;
    int32_t stageKind = 0;
    LootList* extraLoot = nullptr;
    corvane::Object* context = nullptr;
    int32_t indexInStage = 0;
    EncounterTimer* timer = nullptr;
    bool killedInstantly = false;
    KestrumEngine::Transform* anchor = nullptr;

    static inline EncounterEvent* Started = nullptr;
    static inline EncounterEvent* Defeated = nullptr;
    static inline EncounterEvent* TimedOut = nullptr;
    static inline EncounterEvent* Abandoned = nullptr;
    static inline EncounterEvent* Deactivated = nullptr;
    static inline EncounterAmountEvent* FractionDamaged = nullptr;
    // Where the parts stand; five places until SetPartPositions gives others.
    static corvane::Array<KestrumEngine::Vector3>* get_PartPositions();
    static inline corvane::Array<KestrumEngine::Vector3>* PartPositions = nullptr;

    // Boss stats: damage taken, time limit; every reward; rare rewards.
    static constexpr int32_t kBossDamageStat = 6;
    static constexpr int32_t kBossTimeStat = 7;
    static constexpr int32_t kRewardStat = 8;
    static constexpr int32_t kRareRewardStat = 37;
    static constexpr int32_t kBossAbandonedCountKey = 6;
    static constexpr int32_t kBossTimedOutCountKey = 7;

protected:
    double DistributeDamage(bool quiet, double amount);
    void CheckDefeated();
    virtual void Defeat();
    void TimeOut();
    // A boss takes its damage scaled by stat 6, unless it keeps its dead parts.
    double ScaledForBoss(double damage);

private:
    System::MulticastDelegate* partDiedHandler = nullptr;

public:
    // The two end flags: once both are up, the encounter can be finished from outside.
    bool get_FirstFlag() { return firstEndFlag; }
    bool get_SecondFlag() { return secondEndFlag; }
    bool IsReadyToFinish() { return firstEndFlag && secondEndFlag; }
    // With both end flags up, marks the encounter finished and completes it as a defeat; once.
    void FinishIfReady();
    bool get_Finished() { return finished; }

    bool firstEndFlag = false;
    bool secondEndFlag = false;
    bool finished = false;
};

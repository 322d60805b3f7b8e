#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"

class EncounterPart;
class EnemyVisual;
namespace KestrumEngine
{
class CorvaneBehaviour;
class GameObject;
class Transform;
}

// Takes the part that died.
class EncounterPartDied : public System::MulticastDelegate
{
    CORVANE_CLASS(EncounterPartDied, System::MulticastDelegate)
    void Invoke(EncounterPart* part);
};

// One body of an encounter with its share of the health, shown by an enemy view of its look. A hit
// that would leave less than one point kills it.
class EncounterPart : public corvane::Object
{
    CORVANE_CLASS(EncounterPart, corvane::Object)

    static EncounterPart* New(EnemyVisual* visual, corvane::Object* context, bool isBoss, bool keepsBody, double health,
                              double baseHealth);

    void Heal() { health = maxHealth; }
    // A dead part stays dead; the new value becomes the part's share either way.
    void SetHealth(double x);
    bool IsAlive() { return health > 0.0; }
    double get_HealthClamped() { return health > 0.0 ? health : 0.0; }
    double get_BaseHealth() { return baseHealth; }
    bool get_IsBoss() { return isBoss; }
    EnemyVisual* get_Visual() { return visual; }
    // A new body under the parent at the local point, idle (now and then its variation); the one
    // before goes back first. A part whose look is unknown shows no body.
    void SpawnView(KestrumEngine::Transform* parent, float x, float y, float z);
    // The amount dealt: all of x, or the health left when the hit kills. A hit that is not quiet
    // shows on the body.
    double TakeDamage(bool quiet, double x);
    // The body's hit reaction to damage x, without taking it.
    void ShowHit(double x);
    // The look's death effect where the body stood, the kill counted and, unless the part keeps its
    // body, the body broken apart and put back.
    void Die();
    void PlayIntro();
    void PlayState(corvane::String* name);
    // Puts the body back; nothing without one.
    void DestroyView();
    // Dead without a death: no statistics, no event, no body.
    void Clear();

    EnemyVisual* visual = nullptr;
    corvane::Object* context = nullptr;
    // The body, an EnemyView, asked through EnemyBodyCalls.
    KestrumEngine::CorvaneBehaviour* view = nullptr;
    double health = 0.0;
    double maxHealth = 0.0;
    double baseHealth = 0.0;
    KestrumEngine::GameObject* deathEffect = nullptr;
    bool isBoss = false;
    bool keepsBody = false;
    bool fixedLook = false;

    static inline EncounterPartDied* Died = nullptr;
    // Counts the kills down to the next one that goes through the plain count.
    static inline int32_t killCountdown = 0;

    // The keyed-count keys of kills and of boss kills.
    static constexpr int32_t kKillCountKey = 1;
    static constexpr int32_t kBossKillCountKey = 2;

private:
    void PlayRandomIdle();
};

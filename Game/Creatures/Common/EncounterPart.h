#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"

class EncounterPart;

// Takes the part that died.
class EncounterPartDied : public System::MulticastDelegate
{
    CORVANE_CLASS(EncounterPartDied, System::MulticastDelegate)
    void Invoke(EncounterPart* part);
};

// One body of an encounter with its share of the health. A hit that would leave less than one
// point kills it.
class EncounterPart : public corvane::Object
{
    CORVANE_CLASS(EncounterPart, corvane::Object)

    static EncounterPart* New(corvane::Object* context, bool isBoss, bool keepsBody, double health, double baseHealth);

    void Heal() { health = maxHealth; }
    // A dead part stays dead; the new value becomes the part's share either way.
    void SetHealth(double x);
    bool IsAlive() { return health > 0.0; }
    double get_HealthClamped() { return health > 0.0 ? health : 0.0; }
    double get_BaseHealth() { return baseHealth; }
    bool get_IsBoss() { return isBoss; }
    // The amount dealt: all of x, or the health left when the hit kills.
    double TakeDamage(bool quiet, double x);
    void Die();
    // Dead without a death: no statistics, no event.
    void Clear() { health = 0.0; }

    corvane::Object* context = nullptr;
    double health = 0.0;
    double maxHealth = 0.0;
    double baseHealth = 0.0;
    bool isBoss = false;
    bool keepsBody = false;
    bool fixedLook = false;

    static inline EncounterPartDied* Died = nullptr;
    // Counts the kills down to the next one that goes through the plain count.
    static inline int32_t killCountdown = 0;

    // The keyed-count keys of kills and of boss kills.
    static constexpr int32_t kKillCountKey = 1;
    static constexpr int32_t kBossKillCountKey = 2;
};

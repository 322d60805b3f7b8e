/*
 * Carries an encounter part from creation through damage to death. TakeDamage decides whether a
 * hit is survived and hands a lethal one to Die, which zeroes the health, counts the kill and
 * raises the class-level Died event. The countdown that splits kills between two counting calls is
 * static, so all parts share it.
 */
#include "Game/Creatures/Common/EncounterPart.h"

#include "Game/Creatures/Progress/Game.h"
#include "Game/Creatures/Progress/PlayerProgress.h"
#include "Game/GameAssembly.h"
#include "Game/Screens/KeyedCountsModel.h"

namespace
{
// The first kill, and every eighth after it, is counted one by one; the seven between go
// through the batched kill count.
void CountKill(bool isBoss)
{
    KeyedCountsModel* counts = Game::get_Progress()->get_KeyedCounts();
    // The countdown starts at 0, so the first kill takes the else branch and sets 8. The next
    // seven read 8 down to 2, and the one that reads 1 sets 8 again.
    const int32_t previous = EncounterPart::killCountdown--;
    if (previous >= 2)
        counts->IncrementKill(EncounterPart::kKillCountKey);
    else
    {
        counts->CountUp(EncounterPart::kKillCountKey);
        EncounterPart::killCountdown = 8;
    }
    // A boss kill is counted under its own key in addition to the general one above.
    if (isBoss)
        counts->CountUp(EncounterPart::kBossKillCountKey);
}
}

void EncounterPartDied::Invoke(EncounterPart* part)
{
    void* arguments[] = {part};
    MulticastDelegate::Invoke(arguments);
}

EncounterPart* EncounterPart::New(corvane::Object* context, bool isBoss, bool keepsBody, double health,
                                  double baseHealth)
{
    auto* part = static_cast<EncounterPart*>(corvane::NewObject(corvane::ClassOf<EncounterPart>()));
    part->context = context;
    part->isBoss = isBoss;
    part->keepsBody = keepsBody;
    part->health = health;
    // Heal goes back to this starting value.
    part->maxHealth = health;
    part->baseHealth = baseHealth;
    return part;
}

void EncounterPart::SetHealth(double x)
{
    health = health > 0.0 ? x : 0.0;
    baseHealth = x;
}

double EncounterPart::TakeDamage(bool, double x)
{
    // Leaving early for a dead part keeps further hits from counting its kill again.
    if (x <= 0.0 || health <= 0.0)
        return 0.0;
    // With 10 health, a hit of 9 leaves 1 and is survived; a hit of 9.5 would leave 0.5, so the
    // part dies and the answer is 10.
    if (health - x >= 1.0)
    {
        health -= x;
        return x;
    }
    // Read before Die, which sets health to 0.
    const double left = health;
    Die();
    return left;
}

void EncounterPart::Die()
{
    // Zeroed before the event, so a Died listener already sees IsAlive as false.
    health = 0.0;
    CountKill(isBoss);
    if (Died != nullptr)
        Died->Invoke(this);
}

CORVANE_DEFINE_CLASS(EncounterPartDied, GameAssembly, "", "EncounterPartDied",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(EncounterPart*)>("Invoke"))
CORVANE_DEFINE_CLASS(EncounterPart, GameAssembly, "", "EncounterPart", corvane::kClassPublic,
                     CORVANE_FIELD(context, corvane::kFieldPrivate), CORVANE_FIELD(health, corvane::kFieldPrivate),
                     CORVANE_FIELD(maxHealth, corvane::kFieldPrivate),
                     CORVANE_FIELD(baseHealth, corvane::kFieldPrivate), CORVANE_FIELD(isBoss, corvane::kFieldPrivate),
                     CORVANE_FIELD(keepsBody, corvane::kFieldPrivate), CORVANE_FIELD(fixedLook, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(Died, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(killCountdown, corvane::kFieldPrivate), CORVANE_METHOD(Heal),
                     CORVANE_METHOD(SetHealth), CORVANE_METHOD(IsAlive), CORVANE_METHOD(TakeDamage),
                     CORVANE_METHOD(Die))

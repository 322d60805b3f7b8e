/*
 * Keeps the health of one body and drives the view that shows it. TakeDamage either lowers the
 * health or hands over to Die, which counts the kill, raises the shared Died event and starts the
 * body's death. The view comes and goes separately from the health: SpawnView replaces it,
 * DestroyView releases it, and a part without one still takes damage and dies. Calls on a body
 * therefore check first that there is one.
 */
#include "Game/Model/Creatures/Common/EncounterPart.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/EnemyBodyCalls.h"
#include "Game/Model/Creatures/Common/EnemyVisual.h"
#include "Game/Model/Creatures/Common/PooledEffects.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Random.h"

using EngineObject = KestrumEngine::Object;

namespace
{
// The first kill, and every eighth after it, is counted one by one; the seven between go
// through the batched kill count.
void CountKill(bool isBoss)
{
    KeyedCountsModel* counts = Game::get_Progress()->get_KeyedCounts();
    // The countdown is static, so kills from all encounters share it. It starts at 0, which sends
    // the first kill to the plain count and sets 8; the next seven read 8 down to 2, and the ninth
    // reads 1 and is plain again.
    const int32_t previous = EncounterPart::killCountdown--;
    if (previous >= 2)
        counts->IncrementKill(EncounterPart::kKillCountKey);
    else
    {
        counts->CountUp(EncounterPart::kKillCountKey);
        EncounterPart::killCountdown = 8;
    }
    if (isBoss)
        counts->CountUp(EncounterPart::kBossKillCountKey);
}
}

void EncounterPartDied::Invoke(EncounterPart* part)
{
    void* arguments[] = {part};
    MulticastDelegate::Invoke(arguments);
}

EncounterPart* EncounterPart::New(EnemyVisual* visual, corvane::Object* context, bool isBoss, bool keepsBody,
                                  double health, double baseHealth)
{
    auto* part = static_cast<EncounterPart*>(corvane::NewObject(corvane::ClassOf<EncounterPart>()));
    part->visual = visual;
    part->context = context;
    part->isBoss = isBoss;
    part->keepsBody = keepsBody;
    part->health = health;
    // Heal returns to this value, which can differ from baseHealth when the encounter was built
    // with a part health factor other than 1.
    part->maxHealth = health;
    part->baseHealth = baseHealth;
    return part;
}

void EncounterPart::SetHealth(double x)
{
    // maxHealth is left alone, so a later Heal goes back to the health given at creation.
    health = health > 0.0 ? x : 0.0;
    baseHealth = x;
}

void EncounterPart::SpawnView(KestrumEngine::Transform* parent, float x, float y, float z)
{
    // Comes before the look is checked, so the old body is released even when no new one can be
    // spawned.
    DestroyView();
    if (visual == nullptr)
        return;
    // The stage gives no decoration key yet, so a body wears its default look.
    view = EnemyBodyCalls::Spawn(visual, parent, nullptr, x, y, z);
    if (view == nullptr)
        return;
    PlayRandomIdle();
    if (fixedLook)
        EnemyBodyCalls::ApplyFixedLook(view);
}

void EncounterPart::PlayRandomIdle()
{
    // Asks for the variation in roughly one call out of four.
    EnemyBodyCalls::PlayIdle(view, KestrumEngine::Random::get_value() < 0.25f);
}

double EncounterPart::TakeDamage(bool quiet, double x)
{
    // Refusing amounts of zero or less lets DistributeDamage run on through the remaining parts
    // after a hit is used up. Refusing dead parts keeps a part from dying and being counted twice.
    if (x <= 0.0 || health <= 0.0)
        return 0.0;
    // With health 10, a hit of 9 leaves exactly 1 and the part lives; a hit of 9.5 would leave 0.5
    // and kills it.
    if (health - x >= 1.0)
    {
        health -= x;
        if (EngineObject::op_Implicit(view) && !quiet)
            EnemyBodyCalls::OnDamaged(view, x, health, baseHealth);
        return x;
    }
    // Saved first, because Die sets the health to 0.
    const double left = health;
    Die();
    return left;
}

void EncounterPart::ShowHit(double x)
{
    if (EngineObject::op_Implicit(view))
        EnemyBodyCalls::HitReaction(view, static_cast<float>(x / baseHealth));
}

void EncounterPart::Die()
{
    // Must be 0 before Died is raised, since the encounter's handler reads the health of its parts
    // to decide whether the fight is over.
    health = 0.0;
    // The effect takes its place from the body, so it is spawned before the body starts to break
    // apart.
    if (visual != nullptr && EngineObject::op_Implicit(visual->deathEffect) && EngineObject::op_Implicit(view))
        deathEffect = PooledEffects::SpawnAt(visual->deathEffect, view->get_transform()->get_position());
    CountKill(isBoss);
    if (Died != nullptr)
        Died->Invoke(this);
    // A kept body stays in view, but its kill has been counted and reported like any other.
    if (keepsBody)
        return;
    // The handlers have run since health was first cleared; setting it again keeps the part dead
    // even if one of them changed it.
    health = 0.0;
    if (!EngineObject::op_Implicit(view))
    {
        DestroyView();
        return;
    }
    // DestroyView goes along as the callback, found by name and without arguments. The view is not
    // cleared here, so the part keeps pointing at the dying body until DestroyView runs.
    EnemyBodyCalls::PlayDeath(view, static_cast<System::Action*>(System::MulticastDelegate::New(
                                        corvane::ClassOf<System::Action>(), this,
                                        *corvane::ClassOf<EncounterPart>().FindMethod("DestroyView", 0))));
}

void EncounterPart::PlayIntro()
{
    // The intro is a fresh choice between the normal idle and its variation.
    if (EngineObject::op_Implicit(view))
        PlayRandomIdle();
}

void EncounterPart::PlayState(corvane::String* name)
{
    if (EngineObject::op_Implicit(view))
        EnemyBodyCalls::PlayAnimatorState(view, name);
}

void EncounterPart::DestroyView()
{
    if (EngineObject::op_Implicit(view))
        EnemyBodyCalls::Release(view);
    // Forgetting the view makes a repeated call do nothing, so the same body is not released
    // twice.
    view = nullptr;
}

void EncounterPart::Clear()
{
    health = 0.0;
    DestroyView();
}

// Die finds DestroyView by name, so the entry in this method list has to match the method.
CORVANE_DEFINE_CLASS(EncounterPartDied, GameAssembly, "", "EncounterPartDied",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(EncounterPart*)>("Invoke"))
CORVANE_DEFINE_CLASS(EncounterPart, GameAssembly, "", "EncounterPart", corvane::kClassPublic,
                     CORVANE_FIELD(visual, corvane::kFieldPrivate), CORVANE_FIELD(context, corvane::kFieldPrivate),
                     CORVANE_FIELD(view, corvane::kFieldPrivate), CORVANE_FIELD(health, corvane::kFieldPrivate),
                     CORVANE_FIELD(maxHealth, corvane::kFieldPrivate),
                     CORVANE_FIELD(baseHealth, corvane::kFieldPrivate),
                     CORVANE_FIELD(deathEffect, corvane::kFieldPrivate), CORVANE_FIELD(isBoss, corvane::kFieldPrivate),
                     CORVANE_FIELD(keepsBody, corvane::kFieldPrivate), CORVANE_FIELD(fixedLook, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(Died, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(killCountdown, corvane::kFieldPrivate), CORVANE_METHOD(Heal),
                     CORVANE_METHOD(SetHealth), CORVANE_METHOD(IsAlive), CORVANE_METHOD(SpawnView),
                     CORVANE_METHOD(TakeDamage), CORVANE_METHOD(ShowHit), CORVANE_METHOD(Die),
                     CORVANE_METHOD(PlayIntro), CORVANE_METHOD(PlayState), CORVANE_METHOD(DestroyView),
                     CORVANE_METHOD(Clear))

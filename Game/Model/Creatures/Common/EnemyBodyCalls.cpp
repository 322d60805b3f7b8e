/*
 * Forwards each request for an enemy body to a function in the static calls table, so callers need
 * not know the body's class. Every entry is tested by itself, which lets a partly filled table
 * work.
 */
#include "Game/Model/Creatures/Common/EnemyBodyCalls.h"

EnemyBodyCalls::Body* EnemyBodyCalls::Spawn(EnemyVisual* look, KestrumEngine::Transform* parent,
                                            corvane::String* decorationKey, float x, float y, float z)
{
    // Callers must expect null even with the call installed, since it may have no body to give.
    return calls.spawn != nullptr ? calls.spawn(look, parent, decorationKey, x, y, z) : nullptr;
}

void EnemyBodyCalls::PlayIdle(Body* body, bool variation)
{
    if (calls.playIdle != nullptr)
        calls.playIdle(body, variation);
}

void EnemyBodyCalls::ApplyFixedLook(Body* body)
{
    if (calls.applyFixedLook != nullptr)
        calls.applyFixedLook(body);
}

void EnemyBodyCalls::OnDamaged(Body* body, double damage, double health, double baseHealth)
{
    if (calls.onDamaged != nullptr)
        calls.onDamaged(body, damage, health, baseHealth);
}

void EnemyBodyCalls::HitReaction(Body* body, float fraction)
{
    if (calls.hitReaction != nullptr)
        calls.hitReaction(body, fraction);
}

// Without an installed call onEnd is not run here, so nothing that waits for it will happen.
void EnemyBodyCalls::PlayDeath(Body* body, System::Action* onEnd)
{
    if (calls.playDeath != nullptr)
        calls.playDeath(body, onEnd);
}

void EnemyBodyCalls::PlayAnimatorState(Body* body, corvane::String* name)
{
    if (calls.playAnimatorState != nullptr)
        calls.playAnimatorState(body, name);
}

void EnemyBodyCalls::Release(Body* body)
{
    if (calls.release != nullptr)
        calls.release(body);
}

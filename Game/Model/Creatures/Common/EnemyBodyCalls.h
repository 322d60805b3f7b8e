#pragma once

class EnemyVisual;
namespace corvane
{
class String;
}
namespace KestrumEngine
{
class CorvaneBehaviour;
class Transform;
}
namespace System
{
class Action;
}

// What an encounter part asks of its enemy body, which it holds as a behaviour. The body's class
// installs the calls at program start; without them no body is spawned and the others do nothing.
class EnemyBodyCalls
{
public:
    using Body = KestrumEngine::CorvaneBehaviour;

    struct Calls
    {
        // A body of the look under the parent at the local point; null when none can be had.
        Body* (*spawn)(EnemyVisual* look, KestrumEngine::Transform* parent, corvane::String* decorationKey, float x,
                       float y, float z);
        // The idle state, or its variation.
        void (*playIdle)(Body* body, bool variation);
        void (*applyFixedLook)(Body* body);
        void (*onDamaged)(Body* body, double damage, double health, double baseHealth);
        void (*hitReaction)(Body* body, float fraction);
        // Runs the action at the end of the death.
        void (*playDeath)(Body* body, System::Action* onEnd);
        void (*playAnimatorState)(Body* body, corvane::String* name);
        // Back to the pool the body came from.
        void (*release)(Body* body);
    };

    static Body* Spawn(EnemyVisual* look, KestrumEngine::Transform* parent, corvane::String* decorationKey, float x,
                       float y, float z);
    static void PlayIdle(Body* body, bool variation);
    static void ApplyFixedLook(Body* body);
    static void OnDamaged(Body* body, double damage, double health, double baseHealth);
    static void HitReaction(Body* body, float fraction);
    static void PlayDeath(Body* body, System::Action* onEnd);
    static void PlayAnimatorState(Body* body, corvane::String* name);
    static void Release(Body* body);

    static inline Calls calls{};
};

#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Math/Color.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/Component.h"

#include <cstdint>

namespace KestrumEngine
{
class Gradient;
class Transform;

// The component that emits particles. Play, Stop and Clear reach the particle systems on the child
// objects too, unless asked not to: a child without a living system ends the walk down that branch.
class ParticleSystem : public Component
{
    CORVANE_CLASS(ParticleSystem, Component)
    class IteratorDelegate;

    // One live particle, in the engine's 112-byte layout.
    struct Particle
    {
        CORVANE_VALUE_TYPE(Particle)
        Vector3 m_Position;
        Vector3 m_Velocity;
        Vector3 m_AnimatedVelocity;
        Vector3 m_EmitterVelocity;
        Vector3 m_AxisOfRotation;
        Vector3 m_Rotation;
        Vector3 m_AngularVelocity;
        float m_Size;
        Color32 m_Color;
        uint32_t m_RandomSeed;
        float m_Lifetime;
        float m_StartLifetime;
        // Kept per particle by the system for its sub-emitters.
        float m_EmitAccumulator0;
        float m_EmitAccumulator1;

        Vector3 get_position() const { return m_Position; }
        void set_position(Vector3 value) { m_Position = value; }
        // Seconds left.
        float get_lifetime() const { return m_Lifetime; }
        float get_startLifetime() const { return m_StartLifetime; }
    };

    // A colour setting: mode 0 one colour (highColour), 1 one gradient (highGradient), 2 two colours,
    // 3 two gradients.
    struct MinMaxGradient
    {
        CORVANE_VALUE_TYPE(MinMaxGradient)
        int32_t mode;
        Gradient* m_GradientMin;
        Gradient* highGradient;
        Color lowColour;
        Color highColour;

        // One colour: mode 0, no gradients, opaque black as the low colour.
        static MinMaxGradient FromColor(Color color);
    };

    struct EmissionModule
    {
        CORVANE_VALUE_TYPE(EmissionModule)
        ParticleSystem* m_ParticleSystem;

        // A null or destroyed system is left alone.
        void set_enabled(bool enabled);
        static void SetEnabled(ParticleSystem* system, bool enabled);
    };

    struct ColorOverLifetimeModule
    {
        CORVANE_VALUE_TYPE(ColorOverLifetimeModule)
        ParticleSystem* m_ParticleSystem;

        // A null or destroyed system is left alone.
        void set_color(MinMaxGradient gradient);
        static void SetColor(ParticleSystem* system, MinMaxGradient* gradient);
    };

    struct SubEmittersModule
    {
        CORVANE_VALUE_TYPE(SubEmittersModule)
        ParticleSystem* m_ParticleSystem;

        // False for a null or destroyed system.
        bool get_enabled();
        static bool GetEnabled(ParticleSystem* system);
    };

    bool get_isPlaying();
    void set_enableEmission(bool enabled);
    int32_t get_maxParticles();
    // Replaces the live particles with the first size records (all of them when size is negative
    // or above the array's length).
    void SetParticles(corvane::Array<Particle>* particles, int32_t size);
    // Writes up to the array's length of live particles; the number written.
    int32_t GetParticles(corvane::Array<Particle>* particles);
    void Emit(int32_t count);

    EmissionModule get_emission() { return EmissionModule{this}; }
    ColorOverLifetimeModule get_lifetimeColourModule() { return ColorOverLifetimeModule{this}; }
    SubEmittersModule get_subEmitterModule() { return SubEmittersModule{this}; }

    void Play(bool withChildren);
    void Stop(bool withChildren);
    void Clear(bool withChildren);
    void Play() { Play(true); }
    void Stop() { Stop(true); }
    void Clear() { Clear(true); }

    static bool Internal_Play(ParticleSystem* system);
    static bool Internal_Stop(ParticleSystem* system);
    static bool Internal_Clear(ParticleSystem* system);
    // What the cached delegates call.
    static bool PlayOne(ParticleSystem* system) { return Internal_Play(system); }
    static bool StopOne(ParticleSystem* system) { return Internal_Stop(system); }
    static bool ClearOne(ParticleSystem* system) { return Internal_Clear(system); }

    // Made on first use, once (a thread that loses the race takes the winner's).
    static inline IteratorDelegate* s_PlayIterator = nullptr;
    static inline IteratorDelegate* s_StopIterator = nullptr;
    static inline IteratorDelegate* s_ClearIterator = nullptr;

private:
    static IteratorDelegate* CachedIterator(IteratorDelegate*& cache, const char* methodName);
    // The operation on this system, then, with children, on every system reached below it.
    bool IterateWithChildren(IteratorDelegate* iterator, bool withChildren);
    // Child systems in child order, each before its own children; true when one stopped the walk.
    static bool IterateChildren(Transform* transform, IteratorDelegate* iterator);
};
// Called on each system of a walk over a system and its children; true stops the walk.
class ParticleSystem::IteratorDelegate : public System::MulticastDelegate
{
    CORVANE_CLASS(IteratorDelegate, System::MulticastDelegate)
    bool Invoke(ParticleSystem* system);
};
}

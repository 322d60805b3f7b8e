#pragma once

// Systems that collide or feed sub-emitters, stepped on the calling thread as the frame update
// steps them: no emission of their own, no gravity, particles placed through the script records.

#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Tests/Runtime/Particles/IdleParticleSystems.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace quiet_particle_systems
{
class QuietParticleSystemTest : public kestrum::test::SceneGraphTest
{
protected:
    // Playing, emitting nothing by itself, with the start lifetime given.
    ParticleSystem& NewQuietSystem(float lifetime = 5.0f)
    {
        ParticleSystem& system = kestrum::test::NewIdleParticleSystem(m_Roots);
        system.GetReadOnlyState().randomSeed = 7;
        SetConstant(system.GetInitialModule().startLifetime, lifetime);
        system.GetEmissionModule().rate.SetScalar(0.0f);
        system.GetEmissionModule().rate.BuildSplitCubics();
        system.GetShapeModule().SetEnabled(false);
        system.Play();
        return system;
    }

    // A transform at the position with its up axis turned by degrees about z (toward +x).
    Transform& NewPlane(const Vector3f& position, float degreesTowardX = 0.0f)
    {
        Kestrum::GameObject* host = kestrum::test::NewGameObject("CollisionPlane");
        m_Roots.push_back(host);
        Transform& transform = *host->GetTransform();
        const float half = -degreesTowardX * 0.5f * 3.14159265f / 180.0f;
        transform.SetPositionAndRotation(position, Quaternionf(0.0f, 0.0f, std::sin(half), std::cos(half)));
        return transform;
    }

    static void SetConstant(MinMaxCurve& curve, float value)
    {
        curve.SetScalar(value);
        curve.BuildSplitCubics();
    }

    // A particle of size 1 at the position with the motion, aged ageSeconds of a life of lifetime.
    static ScriptParticle Particle(const Vector3f& position, const Vector3f& velocity, float ageSeconds = 0.0f,
                                   float lifetime = 5.0f)
    {
        ScriptParticle record{};
        record.position = position;
        record.velocity = velocity;
        record.size = 1.0f;
        record.color = ColorRGBA32(255, 255, 255, 255);
        record.startLifetime = lifetime;
        record.remainingLifetime = lifetime - ageSeconds;
        return record;
    }

    static void Place(ParticleSystem& system, std::vector<ScriptParticle> records)
    {
        system.SetParticles(records.data(), records.size());
    }

    // One frame of dt seconds on the calling thread, as the frame update runs it.
    static void Step(ParticleSystem& system, float dt, int64_t rayBudget = 0)
    {
        system.PrepareForUpdate(dt);
        system.UpdateStep(system.GetMainBuffer(), false, false, rayBudget, dt);
        system.FinishUpdate();
    }
};
}

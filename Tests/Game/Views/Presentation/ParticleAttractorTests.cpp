/*
 * Checks a component that pulls the particles of a system towards its own object, and a group that
 * restarts several systems or stops their emission. Each frame the attractor reads the particles
 * into a buffer, moves each by a step taken from a curve over its age, and writes them back. The
 * tests place resting particles in a stopped system, run quarter-second frames and compare
 * positions. Objects made along the way are kept in one list, which the fixture destroys at the
 * end.
 */
#include "Game/Views/Presentation/ParticleAttractor.h"
#include "Platform/Corvane/String.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "ScriptAPI/Math/AnimationCurve.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Time.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace particle_attractor_tests
{
using KestrumEngine::GameObject;
using KestrumEngine::Vector3;
using ScriptParticles = KestrumEngine::ParticleSystem;

// Frames of the loop are a quarter of a second.
class ParticleAttractorTest : public kestrum::test::GameFixture
{
protected:
    void TearDown() override
    {
        // The time scale is global, and a test that sets it to 0 would freeze the ones after it.
        KestrumEngine::Time::set_timeScale(1.0f);
        // A test may have destroyed some of these itself, so each is checked for being alive
        // first.
        for (GameObject* made : m_Made)
            if (KestrumEngine::Object::op_Implicit(made))
                KestrumEngine::Object::DestroyImmediate(made);
        GameFixture::TearDown();
    }
    // The order of creation fixes the index in m_Made, which a test below uses to find the
    // attractor's object.
    GameObject* Made(const char* name)
    {
        m_Made.push_back(GameObject::New(corvane::String::New(name)));
        return m_Made.back();
    }
    // A stopped system holding the particles, each at rest at its position with its lifetimes.
    ScriptParticles* SystemWith(const std::vector<ScriptParticles::Particle>& particles, int32_t maxParticles = 16)
    {
        auto* system = Made("Sparks")->AddComponent<ScriptParticles>();
        // A stopped system neither emits nor ages its particles, so the ages stay as the test gave
        // them.
        system->Stop(false);
        // The maximum is set on the engine's own object behind the script object; the leading ::
        // picks that class and not the script one.
        static_cast<::ParticleSystem*>(system->m_CachedPtr)->GetInitialModule().SetMaxNumParticles(maxParticles);
        auto* records = corvane::Array<ScriptParticles::Particle>::New(static_cast<int64_t>(particles.size()));
        for (size_t i = 0; i < particles.size(); ++i)
            (*records)[i] = particles[i];
        system->SetParticles(records, static_cast<int32_t>(particles.size()));
        return system;
    }
    // Age is the share of life used up: 1 of 4 s remaining is age 0.75, and 0 remaining is age 1.
    // The braces zero the other fields, so the particle has no velocity of its own.
    static ScriptParticles::Particle At(Vector3 position, float remaining, float start)
    {
        ScriptParticles::Particle particle{};
        particle.m_Position = position;
        particle.m_Lifetime = remaining;
        particle.m_StartLifetime = start;
        particle.m_Size = 1.0f;
        return particle;
    }
    ParticleAttractor* AttractorAt(Vector3 position, ScriptParticles* system)
    {
        GameObject* host = Made("Magnet");
        host->get_transform()->set_position(position);
        auto* attractor = host->AddComponent<ParticleAttractor>();
        attractor->system = system;
        // With a line from 0 to 1 the curve value equals the age, which keeps the expected steps
        // easy to work out.
        attractor->pullCurve = KestrumEngine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
        return attractor;
    }
    static std::vector<Vector3> Positions(ScriptParticles* system)
    {
        // 64 places are more than the maximum of the systems whose positions are read, so no
        // particle is cut off.
        auto* read = corvane::Array<ScriptParticles::Particle>::New(64);
        const int32_t count = system->GetParticles(read);
        std::vector<Vector3> positions;
        for (int32_t i = 0; i < count; ++i)
            positions.push_back((*read)[static_cast<size_t>(i)].get_position());
        return positions;
    }

    std::vector<GameObject*> m_Made;
};

TEST_F(ParticleAttractorTest, TheCurveOverEachParticlesAgeSetsHowFarItIsPulledInAFrame)
{
    // Speed 2 and a quarter-second frame: at most half a unit at curve value 1.
    ScriptParticles* system =
        SystemWith({At({10, 0, 0}, 4, 4), At({0, 10, 0}, 1, 4), At({0, 0, 8}, 0, 4), At({0.2f, 0, 0}, 0, 4)});
    ParticleAttractor* attractor = AttractorAt({0, 0, 0}, system);
    ASSERT_EQ(Positions(system).size(), 4u);
    m_Loop->RunFrame();
    ASSERT_FLOAT_EQ(KestrumEngine::Time::get_deltaTime(), 0.25f);
    // The frame has already run the component's Update once, so this is the second pull.
    attractor->Update();
    const std::vector<Vector3> moved = Positions(system);
    ASSERT_EQ(moved.size(), 4u);
    SCOPED_TRACE("after an update by hand on top of the frame's own");
    // Age 0: curve 0, never moves. Age 0.75 and 1: pulled twice (the frame's update and the one by hand).
    EXPECT_FLOAT_EQ(moved[0].x, 10);
    // One step is 0.75 * 2 * 0.25 = 0.375, so two steps bring 10 down to 9.25. At age 1 the step
    // is 0.5, which takes 8 to 7. The last particle is only 0.2 away, less than a step, and stops
    // at the attractor.
    EXPECT_NEAR(moved[1].y, 10 - 2 * 0.75f * 0.5f, 1e-4);
    EXPECT_NEAR(moved[2].z, 8 - 2 * 0.5f, 1e-4);
    EXPECT_FLOAT_EQ(moved[3].x, 0) << "the step never overshoots the attractor";
}

TEST_F(ParticleAttractorTest, ANegativeCurvePushesAwayAndAZeroTimeScaleMovesNothing)
{
    ScriptParticles* system = SystemWith({At({1, 0, 0}, 0, 2)});
    ParticleAttractor* attractor = AttractorAt({0, 0, 0}, system);
    // A curve of -1 throughout gives a step of -1 * 2 * 0.25 = -0.5, so the particle at 1 is
    // pushed out to 1.5 in one frame. With a time scale of 0 the frame time is 0 and so is the
    // step.
    attractor->pullCurve = KestrumEngine::AnimationCurve::Linear(0.0f, -1.0f, 1.0f, -1.0f);
    m_Loop->RunFrame();
    EXPECT_NEAR(Positions(system)[0].x, 1.5f, 1e-4);

    KestrumEngine::Time::set_timeScale(0.0f);
    m_Loop->RunFrames(3);
    EXPECT_NEAR(Positions(system)[0].x, 1.5f, 1e-4);
}

TEST_F(ParticleAttractorTest, TheBufferGrowsOnlyWithTheSystemsMaximumAndADestroyedSystemRemovesTheAttractor)
{
    ScriptParticles* system = SystemWith({At({1, 1, 1}, 1, 1)}, 8);
    ParticleAttractor* attractor = AttractorAt({0, 0, 0}, system);
    attractor->EnsureBuffer();
    ASSERT_NE(attractor->buffer, nullptr);
    EXPECT_EQ(attractor->buffer->GetLength(), 8u);
    // The pointer is kept to compare identity: an equal length alone would not show that the same
    // array was reused.
    auto* kept = attractor->buffer;
    m_Loop->RunFrames(2);
    EXPECT_EQ(attractor->buffer, kept) << "reused while the maximum stays";
    static_cast<::ParticleSystem*>(system->m_CachedPtr)->GetInitialModule().SetMaxNumParticles(4);
    attractor->EnsureBuffer();
    EXPECT_EQ(attractor->buffer, kept) << "a smaller maximum keeps the longer buffer";
    static_cast<::ParticleSystem*>(system->m_CachedPtr)->GetInitialModule().SetMaxNumParticles(20);
    attractor->EnsureBuffer();
    EXPECT_EQ(attractor->buffer->GetLength(), 20u);

    KestrumEngine::Object::DestroyImmediate(system->get_gameObject());
    // The attractor notices the lost system while frames run and removes itself. m_Made[1] is its
    // object, made after the particle system's.
    m_Loop->RunFrames(2);
    EXPECT_FALSE(KestrumEngine::Object::op_Implicit(attractor));
    EXPECT_TRUE(KestrumEngine::Object::op_Implicit(m_Made[1])) << "only the component goes";
}

TEST_F(ParticleAttractorTest, AGroupRestartsItsSystemsSkippingNullsAndStopsTheirEmission)
{
    auto* group = Made("Fireworks")->AddComponent<ParticleGroupTrigger>();
    group->systems = corvane::Array<ScriptParticles*>::New(3);
    (*group->systems)[0] = Made("First")->AddComponent<ScriptParticles>();
    (*group->systems)[1] = nullptr;
    (*group->systems)[2] = Made("Third")->AddComponent<ScriptParticles>();
    // Emission is switched off and the systems are stopped and emptied first, so Restart has to
    // turn on both playing and emission for the checks to pass.
    for (ScriptParticles* each : {(*group->systems)[0], (*group->systems)[2]})
    {
        each->get_emission().set_enabled(false);
        each->Stop(true);
        each->Clear(true);
    }
    group->Restart();
    for (ScriptParticles* each : {(*group->systems)[0], (*group->systems)[2]})
    {
        EXPECT_TRUE(each->get_isPlaying());
        EXPECT_TRUE(static_cast<::ParticleSystem*>(each->m_CachedPtr)->GetEmissionModule().GetEnabled());
    }
    group->StopEmission();
    for (ScriptParticles* each : {(*group->systems)[0], (*group->systems)[2]})
    {
        EXPECT_TRUE(each->get_isPlaying()) << "the live particles play out";
        EXPECT_FALSE(static_cast<::ParticleSystem*>(each->m_CachedPtr)->GetEmissionModule().GetEnabled());
    }
    // A group without an array must be accepted too. Nothing is asserted after the call; getting
    // through it is the check.
    group->systems = nullptr;
    group->Restart();
}
}

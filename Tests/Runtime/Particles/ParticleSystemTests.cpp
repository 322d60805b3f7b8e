// The particle system's playback flags through play, stop, clear and emit.

#include "Tests/Runtime/Particles/IdleParticleSystems.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace particle_system_tests
{
// NewSystem builds through the shared idle-system helper under the inherited m_Roots. A fresh
// active system reads "stopped 0" in Flags, which is where the steps in these tests start.
class ParticleSystemTest : public kestrum::test::SceneGraphTest
{
protected:
    ParticleSystem& NewSystem(bool active = true) { return kestrum::test::NewIdleParticleSystem(m_Roots, active); }
};

// Joins the set flags in a fixed order and puts the particle count last, so one comparison covers
// the whole state: playing and stopped with five particles gives "playing stopped 5". The two
// flags are independent and can both be set.
std::string Flags(const ParticleSystem& system)
{
    const ParticleSystemRuntimeState& state = system.GetState();
    return std::string(state.playing ? "playing " : "") + (state.stopped ? "stopped " : "") +
           (state.stopEmitting ? "stopEmitting " : "") + std::to_string(system.GetParticleCount());
}

TEST_F(ParticleSystemTest, OperationsMoveTheSystemBetweenIdlePlayingAndStopping)
{
    // Stopped stays set in every row, so playing is what tells a running system from an idle one.
    // Clear with false as its second argument ends playback once emission is stopping, while a
    // system still emitting plays on. Two bursts of 900 ask for 1800 particles and end at the
    // limit of 1000.
    const struct
    {
        const char* label;
        std::function<void(ParticleSystem&)> steps;
        const char* flags;
    } cases[] = {
        {"new", [](ParticleSystem&) {}, "stopped 0"},
        {"played", [](ParticleSystem& s) { s.Play(); }, "playing stopped 0"},
        {"stopped while playing", [](ParticleSystem& s) { s.Play(), s.Stop(); }, "playing stopped stopEmitting 0"},
        {"stopped while idle", [](ParticleSystem& s) { s.Stop(); }, "stopped stopEmitting 0"},
        {"cleared while stopping", [](ParticleSystem& s) { s.Emit(4), s.Stop(), s.Clear(true, false); },
         "stopped stopEmitting 0"},
        {"cleared while playing", [](ParticleSystem& s) { s.Play(), s.Emit(0), s.Clear(true, false); },
         "playing stopped 0"},
        {"cleared keeping it playing", [](ParticleSystem& s) { s.Emit(4), s.Clear(true, true); },
         "playing stopped stopEmitting 0"},
        {"emitted nothing", [](ParticleSystem& s) { s.Emit(0), s.Emit(-3); }, "stopped 0"},
        {"emitted a burst", [](ParticleSystem& s) { s.Emit(5); }, "playing stopped stopEmitting 5"},
        {"played after a burst", [](ParticleSystem& s) { s.Emit(5), s.Play(); }, "playing stopped 5"},
        {"a burst beyond the maximum", [](ParticleSystem& s) { s.Emit(900), s.Emit(900); },
         "playing stopped stopEmitting 1000"},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.label);
        // A new system for each row keeps flags and particles of one row out of the next.
        ParticleSystem& system = NewSystem();
        row.steps(system);
        EXPECT_EQ(Flags(system), row.flags);
    }
}

TEST_F(ParticleSystemTest, AnInactiveSystemIsNotStartedByPlayOrABurst)
{
    ParticleSystem& system = NewSystem(false);
    system.Play();
    EXPECT_EQ(Flags(system), "stopped 0");
    // The burst still adds its three particles but sets neither playing nor stopEmitting, as it
    // would on an active system.
    system.Emit(3);
    EXPECT_EQ(Flags(system), "stopped 3");
}

TEST_F(ParticleSystemTest, DeactivatingTheGameObjectEndsPlaybackAndEmptiesTheSystem)
{
    ParticleSystem& system = NewSystem();
    system.Play();
    system.Emit(7);
    system.GetGameObjectPtr()->SetActive(false);
    EXPECT_EQ(Flags(system), "stopped stopEmitting 0");
    system.GetGameObjectPtr()->SetActive(true);
    // Deactivation left stopEmitting set, and this Play has to clear it again.
    system.Play();
    EXPECT_EQ(Flags(system), "playing stopped 0") << "the next play starts a new cycle";
}

TEST_F(ParticleSystemTest, SwitchingEmissionMarksTheSystemChangedFromOutside)
{
    ParticleSystem& system = NewSystem();
    EXPECT_TRUE(system.GetEmissionEnabled());
    // Checked before the switch, so that the true below can only come from SetEmissionEnabled.
    EXPECT_FALSE(system.GetState().externallyModified);
    system.SetEmissionEnabled(false);
    EXPECT_FALSE(system.GetEmissionEnabled());
    EXPECT_TRUE(system.GetState().externallyModified);
    EXPECT_FALSE(system.GetSubEmittersEnabled());
}
}

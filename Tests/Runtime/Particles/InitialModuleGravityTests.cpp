// The initial module's gravity: nothing for a modifier of 0, the physics settings' gravity, the
// default gravity with one warning when no physics module is present, and particles of a stepping
// system falling by it.

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/Interfaces/IPhysics.h"
#include "Tests/Runtime/Particles/IdleParticleSystems.h"

#include <gtest/gtest.h>

namespace initial_module_gravity_tests
{
using namespace kestrum::test;

const char kMissingPhysics[] = "uses a gravityModifier, but the Physics Module is stripped";

class InitialModuleGravityTest : public SceneGraphTest
{
};

TEST_F(InitialModuleGravityTest, AModifierOfZeroAsksNothingAndLogsNothing)
{
    LogRecorder log;
    InitialModule initial;
    EXPECT_EQ(initial.GetGravity(), Vector3f(0.0f, 0.0f, 0.0f));
    EXPECT_EQ(log.Count(kMissingPhysics), 0);
}

TEST_F(InitialModuleGravityTest, WithoutPhysicsTheDefaultGravityIsScaledAndTheWarningComesOncePerRun)
{
    // The engine's own module stands aside for this test.
    IPhysics* const registered = GetPhysicsModule();
    SetPhysicsModule(nullptr);
    LogRecorder log;
    InitialModule initial;
    initial.gravityModifier = 2.0f;
    for (int call = 0; call < 3; ++call)
    {
        const Vector3f gravity = initial.GetGravity();
        EXPECT_FLOAT_EQ(gravity.y, -19.62f);
        EXPECT_EQ(gravity.x, 0.0f);
    }
    // Earlier tests of this program may have had the one warning already.
    EXPECT_LE(log.Count(kMissingPhysics), 1);
    for (const LogRecorder::Entry& entry : log.Entries())
        EXPECT_NE(entry.mode & kLogModeWarning, 0);
    log.Clear();
    initial.GetGravity();
    EXPECT_EQ(log.Count(kMissingPhysics), 0);
    SetPhysicsModule(registered);
}

TEST_F(InitialModuleGravityTest, WithPhysicsTheSettingsGravityIsScaledAndNothingIsLogged)
{
    ASSERT_NE(GetPhysicsModule(), nullptr) << "engine start-up registers the physics module";
    LogRecorder log;
    InitialModule initial;
    initial.gravityModifier = 2.0f;
    EXPECT_EQ(initial.GetGravity(), GetPhysicsModule()->GetGravity() * 2.0f);
    EXPECT_EQ(log.Count(kMissingPhysics), 0);
}

TEST_F(InitialModuleGravityTest, ParticlesOfASteppingSystemFallByTheModifiedGravity)
{
    LogRecorder quiet;
    ParticleSystem& system = NewIdleParticleSystem(m_Roots);
    system.GetReadOnlyState().moveWithTransform = 0;
    system.GetInitialModule().gravityModifier = 0.5f;
    system.Emit(1);
    const Vector3f start = system.GetMainBuffer().velocity[0];
    system.PrepareForUpdate(0.1f);
    system.UpdateStep(system.GetMainBuffer(), false, false, 0, 0.1f);
    const Vector3f after = system.GetMainBuffer().velocity[0];
    EXPECT_FLOAT_EQ(after.y - start.y, -9.81f * 0.5f * 0.1f);
    EXPECT_EQ(after.x, start.x);
}
}

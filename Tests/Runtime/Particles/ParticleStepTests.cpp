// One system's step: the sub-step length, the longer catch-up steps after a pause (seen through
// the motion under gravity, which depends on every step taken), the start delay, deaths before
// motion, births inside a step set back along the emitter's path, the bounds margin and the
// emitter matrices of the three scaling modes.

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Particles/ParticleMatrixMath.h"
#include "Runtime/Rendering/TreeWind/WindZone.h"
#include "Tests/Runtime/Particles/IdleParticleSystems.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace particle_step_tests
{
using namespace kestrum::test;

// Steps single systems by hand and compares positions, counts and ages with values worked out from
// the step rules. Step runs prepare, update and finish in that order on the calling thread, with
// the main buffer as target, so each test decides exactly how much time passes. Particles are
// often emitted by hand and their channels overwritten, which takes shape and random values out of
// the result. Step length and emitter matrices come from static functions and are tested without a
// system.
class ParticleStepTest : public SceneGraphTest
{
protected:
    ParticleSystem& NewSystem() { return NewIdleParticleSystem(m_Roots); }

    // One frame of dt seconds on the calling thread, as the frame update runs it.
    static void Step(ParticleSystem& system, float dt)
    {
        // The finish has to close each frame: it takes the step cap report, which a test below
        // checks through the cleared flag.
        system.PrepareForUpdate(dt);
        system.UpdateStep(system.GetMainBuffer(), false, false, 0, dt);
        system.FinishUpdate();
    }

    static void SetConstant(MinMaxCurve& curve, float value)
    {
        // The cubics are built after the scalar is set, so they reflect it.
        curve.SetScalar(value);
        curve.BuildSplitCubics();
    }
};

TEST(ParticleStepLength, FramesAreCutIntoEqualStepsOfAtMostThirtyMilliseconds)
{
    // A frame is divided by the smallest whole number of steps that keeps each within 0.03 s: 0.1
    // s takes four of 0.025, 0.031 s takes two of 0.0155. Exact multiples must not gain an extra
    // step, so 0.06 s stays at two.
    const struct
    {
        float scaledDt;
        float step;
    } cases[] = {{0.1f, 0.025f}, {0.03f, 0.03f}, {0.031f, 0.0155f}, {0.06f, 0.03f}, {0.01f, 0.01f}};
    for (const auto& row : cases)
        EXPECT_FLOAT_EQ(ParticleSystem::StepLength(false, row.scaledDt), row.step) << row.scaledDt;
}

// The fall under gravity g after the given steps: each step adds g x step to the speed, then moves.
double FallAfter(const std::vector<double>& steps, double g)
{
    // Speed is raised before the move, so the result depends on how time is cut up: two steps of 1
    // s at -9.81 fall 29.43, one step of 2 s falls 39.24. That is how the steps taken can be read
    // from a position.
    double speed = 0.0, position = 0.0;
    for (const double step : steps)
    {
        speed += g * step;
        position += speed * step;
    }
    return position;
}

std::vector<double> CatchUpSteps(double owed, double longStep, double longAbove, double baseStep)
{
    // Long steps run only while more than longAbove is owed: 12 s with steps of 1 s takes seven,
    // stopping at exactly 5, and 7.1 s with 0.2 s takes eleven, down to 4.9. Base steps follow,
    // and a remainder shorter than one is not taken.
    std::vector<double> steps;
    while (owed > longAbove)
        steps.push_back(longStep), owed -= longStep;
    while (owed >= baseStep)
        steps.push_back(baseStep), owed -= baseStep;
    return steps;
}

TEST_F(ParticleStepTest, ALongFrameIsCaughtUpWithLongerStepsBoundedByTheDuration)
{
    LogRecorder quiet;
    const struct
    {
        const char* label;
        float frame;
        float duration;
        // The third row shows the bound: the same 12 s that take steps of 1 s with a duration of 3
        // s take only 0.1 s when the cycle is that short.
        double longStep;
    } cases[] = {
        {"12 s, steps of 1 s above 5 s", 12.0f, 3.0f, 1.0},
        {"7.1 s, steps of 0.2 s above 5 s", 7.1f, 3.0f, 0.2},
        {"12 s with a cycle of 0.1 s", 12.0f, 0.1f, 0.1},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.label);
        ParticleSystem& system = NewSystem();
        system.GetReadOnlyState().moveWithTransform = 0;
        system.GetReadOnlyState().lengthInSec = row.duration;
        InitialModule& initial = system.GetInitialModule();
        initial.gravityModifier = 1.0f;
        SetConstant(initial.startSpeed, 0.0f);
        // Long enough for the one particle to outlive the frame, since its death would leave no
        // position to measure.
        SetConstant(initial.startLifetime, 1000.0f);
        system.SetEmissionEnabled(false);
        system.Emit(1);
        // The start height is subtracted later, so only the fall counts, wherever the shape placed
        // the particle.
        const float before = system.GetMainBuffer().position[0].y;
        Step(system, row.frame);

        const double baseStep = ParticleSystem::StepLength(false, row.frame);
        const double fall = FallAfter(CatchUpSteps(row.frame, row.longStep, 5.0, baseStep), -9.81);
        // The tolerance is 0.2 percent of the fall, leaving room for float rounding over many
        // steps.
        EXPECT_NEAR(system.GetMainBuffer().position[0].y - before, fall, std::fabs(fall) * 2e-3);
        // Base steps alone would have fallen measurably less far.
        EXPECT_GT(std::fabs(fall - FallAfter(CatchUpSteps(row.frame, baseStep, 1e9, baseStep), -9.81)), 0.3);
    }
}

TEST_F(ParticleStepTest, AnUpdateWhoseStepsWouldNeverEndStopsAtTheCapAndSaysSoOnce)
{
    LogRecorder log;
    ParticleSystem& system = NewSystem();
    // A step of 0.1 s no longer changes 1e30 s owed: without the cap this update never returns.
    system.GetReadOnlyState().speed = 1e30f;
    // The short cycle also bounds the catch-up step, which keeps it at 0.1 s however much is owed.
    system.GetReadOnlyState().lengthInSec = 0.1f;
    system.Play();
    Step(system, 0.25f);
    // Reaching the cap drops the rest of the debt. If it were kept, the next frame would start
    // with it and run to the cap again.
    EXPECT_EQ(system.GetState().unsimulatedTime, 0.0f);
    EXPECT_LE(system.GetParticleCount(), static_cast<size_t>(system.GetMaxParticles()));
    Step(system, 0.25f);
    EXPECT_LE(log.Count("needed more than 10000 simulation steps"), 1) << "once per run";
    EXPECT_FALSE(system.GetState().stepsCapped) << "the finish took the report";
}

TEST_F(ParticleStepTest, TheStartDelayConsumesTimeBeforeAnyEmission)
{
    ParticleSystem& system = NewSystem();
    SetConstant(system.GetReadOnlyState().startDelay, 2.0f);
    SetConstant(system.GetEmissionModule().rate, 10.0f);
    system.Play();
    // Leaves 0.5 s of the delay, so nothing is born and the loop time has not started.
    Step(system, 1.5f);
    EXPECT_EQ(system.GetParticleCount(), 0u);
    EXPECT_EQ(system.GetState().loopTime, 0.0f);
    // The first half second uses up the delay and the other half emits 5 particles and moves the
    // loop time to 0.5.
    Step(system, 1.0f);
    EXPECT_NEAR(static_cast<double>(system.GetParticleCount()), 5.0, 1.0) << "half a second of rate 10";
    EXPECT_NEAR(system.GetState().loopTime, 0.5f, 0.03f);
}

TEST_F(ParticleStepTest, DeadParticlesLeaveBeforeMotionAndTheOneMovedInIsExaminedToo)
{
    ParticleSystem& system = NewSystem();
    // With a lifetime of 1 s a step of 0.025 s adds 2.5 percent, so 99 becomes 101.5 and 98
    // becomes 100.5, both past the end.
    SetConstant(system.GetInitialModule().startLifetime, 1.0f);
    system.SetEmissionEnabled(false);
    system.GetShapeModule().SetEnabled(false);
    system.Emit(3);
    ParticleBuffer& particles = system.GetMainBuffer();
    // The dying ones stand first and last on purpose. Removing particle 0 brings the last one into
    // its place, and that place must be examined again before going on, or the 98 would survive.
    const float ages[] = {99.0f, 10.0f, 98.0f};
    for (size_t i = 0; i < 3; ++i)
    {
        particles.agePercent[i] = ages[i];
        particles.velocity[i] = Vector3f(0, 0, 1);
        // The x coordinate serves as a tag that tells afterwards which particle is left.
        particles.position[i] = Vector3f(float(i), 0, 0);
    }
    Step(system, 0.025f); // ages + 2.5
    ASSERT_EQ(system.GetParticleCount(), 1u);
    EXPECT_FLOAT_EQ(particles.agePercent[0], 12.5f);
    EXPECT_EQ(particles.position[0].x, 1.0f) << "the survivor is particle 1";
    EXPECT_FLOAT_EQ(particles.position[0].z, 0.025f);
}

TEST_F(ParticleStepTest, AParticleBornHalfwayThroughAStepIsAdvancedHalfAStepAndSetBackAlongTheEmitter)
{
    ParticleSystem& system = NewSystem();
    system.GetReadOnlyState().moveWithTransform = 0;
    system.GetShapeModule().SetEnabled(false);
    SetConstant(system.GetInitialModule().startSpeed, 1.0f);
    SetConstant(system.GetInitialModule().startLifetime, 100.0f);
    // No births in the first frame: it only lets the system record the emitter at the origin, the
    // starting point for the path in the next one.
    SetConstant(system.GetEmissionModule().rate, 0.0f);
    system.Play();
    Transform& transform = *system.GetGameObjectPtr()->GetTransform();
    Step(system, 0.02f);
    // The emitter moves one unit along x per 0.02 s frame; two particles per step.
    SetConstant(system.GetEmissionModule().rate, 100.0f);
    transform.SetPosition(Vector3f(1, 0, 0));
    // Rate 100 over 0.02 s gives two births 0.01 s apart. The older one is set back to x = 0.5,
    // has moved 1 x 0.01 along z, and has aged 0.01 s of 100 s, which is 0.01 percent.
    Step(system, 0.02f);
    ASSERT_EQ(system.GetParticleCount(), 2u);
    const ParticleBuffer& particles = system.GetMainBuffer();
    EXPECT_NEAR(particles.position[0].x, 1.0f, 1e-4f) << "born at the step's end";
    EXPECT_NEAR(particles.position[0].z, 0.0f, 1e-5f);
    EXPECT_NEAR(particles.position[1].x, 0.5f, 1e-3f) << "born half a step ago, where the emitter was then";
    EXPECT_NEAR(particles.position[1].z, 0.01f, 1e-4f) << "and moved on for half a step";
    EXPECT_NEAR(particles.agePercent[1], 0.01f, 1e-4f);
}

// Two steps in one frame: the first carries the particle three units on, into a spherical wind
// that the bounds of the frame before do not reach, and the second step feels it.
TEST_F(ParticleStepTest, ASphericalWindReachesParticlesThatTheFramesEarlierStepCarriedIntoIt)
{
    ParticleSystem& system = NewSystem();
    system.GetReadOnlyState().moveWithTransform = 0;
    system.GetShapeModule().SetEnabled(false);
    system.SetEmissionEnabled(false);
    SetConstant(system.GetInitialModule().startLifetime, 100.0f);
    SetConstant(system.GetInitialModule().startSize, 0.1f);
    system.GetExternalForcesModule().SetEnabled(true);
    Kestrum::GameObject* windObject = NewGameObject("Wind", true);
    m_Roots.push_back(windObject);
    // Offset by 0.5 in x, so the pull has an x component that the particle's motion along z cannot
    // produce by itself.
    windObject->GetTransform()->SetPosition(Vector3f(0.5f, 0.0f, 3.0f));
    WindZone wind(*windObject, WindZone::kSpherical, 1.5f, 10.0f);
    system.Play();
    system.Emit(1);
    ParticleBuffer& particles = system.GetMainBuffer();
    particles.position[0] = Vector3f(0, 0, 0);
    particles.velocity[0] = Vector3f(0, 0, 100);
    // A tiny frame that moves the particle only 0.1 units, so the bounds recorded at its end stay
    // near the origin, away from the wind.
    Step(system, 0.001f);
    ASSERT_EQ(system.GetParticleCount(), 1u);
    particles.position[0] = Vector3f(0, 0, 0);
    // Cut into two steps of 0.03 s. At speed 100 the first carries the particle 3 units, level
    // with the wind's centre, and only the second can feel the force.
    Step(system, 0.06f);
    ASSERT_EQ(system.GetParticleCount(), 1u);
    EXPECT_GT(particles.velocity[0].x, 0.0f) << "pulled toward the wind's centre in the second step";
}

TEST_F(ParticleStepTest, TheBoundsOfAnEmptySystemAreTheSizeMarginAroundTheOrigin)
{
    ParticleSystem& system = NewSystem();
    system.GetReadOnlyState().moveWithTransform = 0;
    SetConstant(system.GetInitialModule().startSize, 2.0f);
    // Emitting and clearing leaves a buffer that has been in use but is empty, so the bounds must
    // come from the start size alone and keep nothing of the particle that is gone.
    system.Emit(1);
    system.Clear(true, true);
    Step(system, 0.02f);
    const AABB bounds = system.GetWorldBounds();
    EXPECT_EQ(bounds.m_Center, Vector3f(0, 0, 0));
    EXPECT_NEAR(bounds.m_Extent.x, 1.42f, 1e-5f);
    EXPECT_NEAR(bounds.m_Extent.z, 1.42f, 1e-5f);
}

TEST_F(ParticleStepTest, TheScalingModeDecidesWhereTheTransformsScaleGoes)
{
    Kestrum::GameObject* parent = NewGameObject("Parent");
    m_Roots.push_back(parent);
    Kestrum::GameObject* child = NewGameObject("Child");
    child->GetTransform()->SetParent(parent->GetTransform(), false);
    // Combined with the child's own scale this gives (2, 6, 2). Mode 0 puts the combined scale in
    // the matrix, mode 1 only the child's (1, 3, 1), and mode 2 leaves the matrix unscaled and
    // hands the combined scale to the shape.
    parent->GetTransform()->SetLocalScale(Vector3f(2, 2, 2));
    child->GetTransform()->SetLocalScale(Vector3f(1, 3, 1));
    child->GetTransform()->SetLocalPosition(Vector3f(1, 0, 0));

    const struct
    {
        int32_t mode;
        Vector3f columnLengths;
        Vector3f shapeScale;
        Vector3f emitterScale;
    } cases[] = {
        {0, {2, 6, 2}, {1, 1, 1}, {2, 6, 2}},
        {1, {1, 3, 1}, {1, 1, 1}, {1, 3, 1}},
        {2, {1, 1, 1}, {2, 6, 2}, {1, 1, 1}},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.mode);
        Matrix4x4f localToWorld;
        Vector3f shapeScale, emitterScale;
        ParticleSystem::ComputeEmitterMatrices(row.mode, *child->GetTransform(), localToWorld, shapeScale,
                                               emitterScale);
        // A column's length is the scale along that axis. Indexing from the address of x reads the
        // vector as three floats in a row.
        for (int column = 0; column < 3; ++column)
            EXPECT_NEAR(Magnitude(MatrixColumn(localToWorld, column)), (&row.columnLengths.x)[column], 1e-5f);
        // The position does not depend on the mode: the child's local x of 1 is doubled by its
        // parent in all three.
        EXPECT_NEAR(MatrixTranslation(localToWorld).x, 2.0f, 1e-5f);
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_NEAR((&shapeScale.x)[axis], (&row.shapeScale.x)[axis], 1e-5f);
            EXPECT_NEAR((&emitterScale.x)[axis], (&row.emitterScale.x)[axis], 1e-5f);
        }
    }
}
}

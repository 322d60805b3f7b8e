// How a system advances in time: the main-thread preparation, the step in sub-steps of at most
// 0.03 s (longer while catching up), the module pass, integration and death, the bounds, and the
// main-thread finish.

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/Particles/ParticleMatrixMath.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Rendering/Culling/CullingGeometry.h"

#include <algorithm>
#include <cmath>

namespace
{
// Moves a system forward in three stages that share m_State. PrepareForUpdate copies what the step
// needs from scene objects, UpdateStep spends the elapsed time, and FinishUpdate delivers queued
// births, releases what was taken and hands the box to the renderer. Within UpdateStep,
// AdvanceTime pays off unsimulatedTime step by step: particles already alive go through SubStep
// first and new ones are emitted after it. A procedural system only ages and records emission
// batches there, and its particles are rebuilt from them once at the end.
constexpr float kLongestSubStep = 0.03f;
// UpdateStep does nothing for a shorter step, which covers a zero speed and a zero delta time too.
constexpr float kShortestStep = 1e-5f;
// The transform-changed bit that tells listeners the scale's meaning changed.
constexpr int32_t kScaleChangedMask = 0x8;
// The particle size margin of the bounds: a little more than half a unit quad's diagonal.
constexpr float kSizeMargin = 0.71f;
// More sub-steps than this in one update end it: ten thousand seconds of catch-up at most.
constexpr int32_t kMostStepsPerUpdate = 10000;

double StepClockTime()
{
    const TimeManager* time = GetTimeManagerIfAny();
    return time != nullptr ? time->GetCurTime() : 0.0;
}

// A missing manager or a timestep of zero or less falls back to the default.
float FixedStep()
{
    const TimeManager* time = GetTimeManagerIfAny();
    const float step = time != nullptr ? time->GetFixedTimestep() : 0.0f;
    return step > 0.0f ? step : TimeManager::kDefaultFixedTimestep;
}

// The caller checks hasRotationalSpeed first; the x and y channels are touched only when the
// buffer has 3D rotation.
void AdvanceRotations(ParticleBuffer& particles, size_t i, float dt)
{
    particles.rotation[i] += particles.rotationalSpeed[i] * dt;
    if (particles.has3DRotation)
    {
        particles.rotationX[i] += particles.rotationalSpeedX[i] * dt;
        particles.rotationY[i] += particles.rotationalSpeedY[i] * dt;
    }
}
}

// Splits the time into equal sub-steps rather than full ones and a short rest: 0.1 s gives
// ceil(3.33) = 4 steps of 0.025 s. A fixed step ignores scaledDeltaTime.
float ParticleSystem::StepLength(bool fixedStep, float scaledDeltaTime)
{
    if (fixedStep)
        return FixedStep();
    if (scaledDeltaTime <= kLongestSubStep)
        return scaledDeltaTime;
    return scaledDeltaTime / std::ceil(scaledDeltaTime / kLongestSubStep);
}

// Scaling mode 0 takes the scale of the whole hierarchy, mode 1 only the transform's own scale,
// and any other value keeps scale out of the matrix and hands it to the shape alone.
void ParticleSystem::ComputeEmitterMatrices(int32_t scalingMode, Transform& transform, Matrix4x4f& localToWorld,
                                            Vector3f& shapeScale, Vector3f& emitterScale)
{
    if (scalingMode == 0)
    {
        localToWorld = transform.GetLocalToWorldMatrix();
        shapeScale = Vector3f(1.0f, 1.0f, 1.0f);
        // The length of each of the first three columns is the scale along that axis, parents
        // included.
        emitterScale = Vector3f(Magnitude(MatrixColumn(localToWorld, 0)), Magnitude(MatrixColumn(localToWorld, 1)),
                                Magnitude(MatrixColumn(localToWorld, 2)));
        return;
    }
    localToWorld = transform.GetLocalToWorldMatrixNoScale();
    if (scalingMode == 1)
    {
        emitterScale = transform.GetLocalScale();
        shapeScale = Vector3f(1.0f, 1.0f, 1.0f);
        // Scales the three axis columns and leaves column 3, the translation, as it is.
        for (int row = 0; row < 3; ++row)
        {
            localToWorld.Get(row, 0) *= emitterScale.x;
            localToWorld.Get(row, 1) *= emitterScale.y;
            localToWorld.Get(row, 2) *= emitterScale.z;
        }
        return;
    }
    // Particles keep their size and motion unscaled here; only the shape they are born from grows
    // with the world scale.
    emitterScale = Vector3f(1.0f, 1.0f, 1.0f);
    shapeScale = transform.GetWorldScaleLossy();
}

// Works from the given transform and writes only locals, so m_State keeps the matrices of the last
// update.
Matrix4x4f ParticleSystem::ComputeSimulationToWorld(Transform& transform) const
{
    Matrix4x4f localToWorld;
    Vector3f shapeScale, emitterScale;
    ComputeEmitterMatrices(m_ReadOnly->scalingMode, transform, localToWorld, shapeScale, emitterScale);
    return localToWorld;
}

// Without a transform the matrices of the last update stay in place.
void ParticleSystem::UpdateEmitterMatrices()
{
    Kestrum::GameObject* host = GetGameObjectPtr();
    Transform* transform = host != nullptr ? host->GetTransform() : nullptr;
    if (transform == nullptr)
        return;
    // The renderer shapes emit from their renderer's place.
    if (m_Shape.GetEnabled())
        if (Transform* rendererTransform = ParticleMeshShape::RendererTransform(m_Shape))
            transform = rendererTransform;
    ComputeEmitterMatrices(m_ReadOnly->scalingMode, *transform, m_State->localToWorld, m_State->shapeScale,
                           m_State->emitterScale);
    Matrix4x4f::InvertAffine(m_State->localToWorld, m_State->worldToLocal);
}

// Must run before UpdateStep, which reads the matrices, gravity, renderer settings, planes, wind
// records and sub-emitter records from here. FinishUpdate is its counterpart and gives back what
// was taken.
void ParticleSystem::PrepareForUpdate(float deltaTime)
{
    m_FrameDeltaTime = deltaTime;
    // Saved before the matrices are refreshed; afterwards both positions would be equal and the
    // emitter velocity would come out as zero.
    m_State->previousPosition = MatrixTranslation(m_State->localToWorld);
    UpdateEmitterMatrices();
    // The mesh shapes' mesh is resolved and its data taken here, before a job reads it.
    if (m_Shape.GetEnabled())
        m_MeshShape.AcquireMeshData(m_Shape, m_State->worldToLocal);
    // Particles born into the pending buffer since the last merge join the main buffer before the
    // step.
    MergePending();
    m_State->gravity = m_Render.initial->GetGravity();
    // Particles that move with the transform are simulated in local space, so gravity has to be
    // turned into that space.
    if (m_ReadOnly->moveWithTransform)
        m_State->gravity = MultiplyVector3x3(m_State->worldToLocal, m_State->gravity);
    RefreshRendererSettings();
    // The wind zones are scene objects: their records are taken here, before the job reads them.
    if (m_ExternalForces->GetEnabled())
    {
        ExternalForcesModule::PrepareWindSources(*m_ReadOnly, *m_State);
        ExternalForcesModule::UpdateWindSources(*m_ReadOnly, *m_State);
    }
    if (m_Collision->GetEnabled())
    {
        // The list has to be built before its planes can be moved.
        CollisionModule::BuildPlaneList(*m_Collision, *m_ReadOnly, *m_State);
        CollisionModule::MovePlanesToLocalSpace(*m_Collision, *m_ReadOnly, *m_State);
    }
    // The sub-systems are other scene objects: the job sees only these records of them.
    if (m_Sub->GetEnabled())
    {
        const int32_t records = BuildSubEmitterRecords();
        // Without any record the capacity is 0 and the estimate is not worked out.
        m_SubEmitters.queueCapacity =
            SubEmitterFrame::QueueCapacity(records, records != 0 ? EstimateStepEmissions(false, deltaTime) : 0);
        // TriggerSubEmission stops at queueCapacity, so reserving that much here means that
        // pushing a birth during the step does not reallocate the queue.
        m_SubEmitters.queue.reserve(m_SubEmitters.queueCapacity);
    }
}

// The settings are held as a copy, so the step and the bounds read that and not the renderer. A
// system without a renderer gets the defaults.
void ParticleSystem::RefreshRendererSettings()
{
    ParticleSystemRenderer* renderer = nullptr;
    if (Kestrum::GameObject* host = GetGameObjectPtr())
        renderer = host->QueryComponent<ParticleSystemRenderer>();
    m_HasRenderer = renderer != nullptr;
    m_RendererSettings = m_HasRenderer ? renderer->GetSettings() : ParticleRenderSettings();
}

// Advances one update. The channels must be ready before any particle is emitted or stepped, and
// the bounds come last because they depend on where the particles ended up.
void ParticleSystem::UpdateStep(ParticleBuffer& particles, bool fixedStep, bool procedural, int64_t rayBudget,
                                float deltaTime)
{
    ParticleSystemRuntimeState& state = *m_State;
    state.raycastBudgetLeft = rayBudget;
    if (state.needsInit)
    {
        // Makes the first displacement zero, so a system that starts far from the origin does not
        // begin with a huge emitter velocity.
        state.previousPosition = MatrixTranslation(state.localToWorld);
        if (state.cullTime == 0.0)
            state.delayLeft = m_ReadOnly->startDelay.Evaluate(0.0f, SystemRandomValue());
        state.needsInit = 0;
    }
    // The time limit avoids dividing by almost zero; in such a short or paused update the last
    // velocity is kept. In local space the emitter does not move relative to its particles, so the
    // velocity is zero.
    if (deltaTime > 1e-4f && state.playing)
        state.emitterVelocity = m_ReadOnly->moveWithTransform
                                    ? Vector3f(0.0f, 0.0f, 0.0f)
                                    : (MatrixTranslation(state.localToWorld) - state.previousPosition) / deltaTime;
    PrepareChannels();

    // A negative speed counts as zero.
    const float scaledDt = std::max(m_ReadOnly->speed, 0.0f) * deltaTime;
    const float baseStep = StepLength(fixedStep, scaledDt);
    // Written as a negation so that a NaN step returns as well. The bounds then stay as they were.
    if (!(baseStep >= kShortestStep))
        return;
    if (state.playing)
    {
        // Time short of a whole step stays owed. With a fixed step of 0.02 s, an update of 0.05 s
        // takes two steps and leaves about 0.01 s for the next one.
        state.unsimulatedTime += scaledDt;
        // Emission over distance is counted once for the whole update, ahead of the steps, and
        // AdvanceTime skips it for that reason.
        if (m_Emission.type == EmissionModule::kOverDistance && !state.stopEmitting)
        {
            const float length = m_ReadOnly->lengthInSec;
            const float from = state.loopTime;
            // A looping system may wrap here, so to can be smaller than from: 4.9 s plus 0.3 s in
            // a 5 s cycle ends at 0.2 s.
            const float to = m_ReadOnly->looping ? std::fmod(state.loopTime + state.unsimulatedTime, length)
                                                 : std::min(state.loopTime + state.unsimulatedTime, length);
            uint32_t continuous = 0;
            const uint32_t count =
                CountEmission(state.emissionAccumulator, continuous, state.emitterVelocity, from, to, scaledDt);
            EmitParticles(particles, continuous, count, to, scaledDt, 0.0f);
        }
        AdvanceTime(particles, 0, procedural, baseStep);
        if (procedural)
            RebuildFromBatches(particles);
    }
    UpdateBounds(particles);
}

// Spends unsimulatedTime in whole steps and leaves the rest in the state. Particles below
// fromIndex are not moved or aged.
void ParticleSystem::AdvanceTime(ParticleBuffer& particles, size_t fromIndex, bool procedural, float baseStep)
{
    ParticleSystemRuntimeState& state = *m_State;
    const float length = m_ReadOnly->lengthInSec;
    // The start delay is settled only while loopTime is still 0.
    if (state.loopTime == 0.0f)
        ConsumeStartDelay(state.delayLeft, state.unsimulatedTime);
    float step = baseStep;
    for (int32_t taken = 0; state.unsimulatedTime >= step; ++taken)
    {
        // Extreme settings (a long life against a short cycle, a huge speed) would step for
        // minutes, or for ever once the step no longer changes the time owed: the rest is dropped.
        if (taken == kMostStepsPerUpdate)
        {
            state.unsimulatedTime = 0.0f;
            state.stepsCapped = 1;
            break;
        }
        // A long pause is caught up with longer steps, never longer than one cycle.
        const float owed = state.unsimulatedTime;
        // A larger step is kept until 5 s or less are owed. With 12 s owed and a cycle of at least
        // 1 s, seven steps of 1 s bring it down to 5 s and baseStep takes over; with 8 s owed the
        // catch-up uses 0.2 s steps.
        if (owed > 10.0f)
            step = step > 1.0f ? step : std::min(length, 1.0f);
        else if (owed > 5.0f)
            step = step > 0.2f ? step : std::min(length, 0.2f);
        else
            step = baseStep;

        // Read before the clock moves: from and to are the window whose emission is counted below.
        const float from = state.loopTime;
        AdvanceLoopTime(step);
        const float to = state.loopTime;
        // The number of steps still owed after this one, since step is subtracted only at the end
        // of the pass: 0.1 s owed at 0.025 s gives 3.
        const float remainingSteps = std::max(state.unsimulatedTime / step - 1.0f, 0.0f);
        // A system that does not loop ends here, but its living particles go on being stepped.
        if (to >= length && !m_ReadOnly->looping)
        {
            state.stopped = 1;
            state.stopEmitting = 1;
            state.stopTime = StepClockTime();
        }
        // No particle is touched in a procedural system; a batch's age is enough to rebuild its
        // particles later.
        if (procedural)
            for (EmissionBatch& batch : state.emissionBatches)
                batch.age += step;
        else
        {
            // Births queued by earlier steps age first, so those that this step's SubStep queues
            // start with age 0.
            AgeQueuedSubEmissions(step);
            SubStep(particles, fromIndex, step);
        }
        // Emission follows SubStep, so this step's SubStep does not move the newborn particles a
        // second time.
        if (m_Emission.type != EmissionModule::kOverDistance && !state.stopEmitting)
        {
            uint32_t continuous = 0;
            const uint32_t count =
                CountEmission(state.emissionAccumulator, continuous, state.emitterVelocity, from, to, step);
            if (procedural)
                RecordBatch(continuous, count, to, step);
            else
                EmitParticles(particles, continuous, count, to, step, remainingSteps);
        }
        state.unsimulatedTime -= step;
        // Births that reached the pending buffer during this step take part from the next one.
        MergePending();
        // The next step's spherical winds test their reach against the bounds, which must hold
        // where this step moved the particles.
        if (!procedural && m_ExternalForces->GetEnabled() && state.unsimulatedTime >= step)
            UpdateBounds(particles);
    }
}

// Without looping the clock stops at exactly the length, which is what AdvanceTime tests for. With
// looping the overshoot is kept: 4.99 s plus 0.03 s in a 5 s cycle gives 0.02 s and one more loop.
// One subtraction is enough as long as a step is no longer than a cycle.
void ParticleSystem::AdvanceLoopTime(float step)
{
    ParticleSystemRuntimeState& state = *m_State;
    state.loopTime += step;
    if (!m_ReadOnly->looping)
        state.loopTime = std::min(state.loopTime, m_ReadOnly->lengthInSec);
    else if (state.loopTime > m_ReadOnly->lengthInSec)
    {
        state.loopTime -= m_ReadOnly->lengthInSec;
        ++state.loopCount;
    }
}

// The order matters: modules set the velocities, Integrate moves the particles and removes dead
// ones, and births and collisions then see the survivors at their new places. EmitSubEmission uses
// it too, to let late births catch up.
void ParticleSystem::SubStep(ParticleBuffer& particles, size_t fromIndex, float step)
{
    UpdateModules(particles, fromIndex, particles.GetParticleCount(), step);
    Integrate(particles, fromIndex, step);
    // The count is read again because Integrate may have shrunk the buffer.
    if (m_Sub->GetEnabled() && !m_SubEmitters.records[SubModule::kBirth].empty())
        SubModule::UpdateBirth(*this, particles, fromIndex, particles.GetParticleCount(), step);
    if (m_Collision->GetEnabled())
        m_Collision->Update(*this, particles, fromIndex, step);
}

// Each module builds on the velocities left by the ones before it. The clamp follows all velocity
// and force modules so that it limits their sum, and rotation by speed is last so that it reads
// the clamped speed.
void ParticleSystem::UpdateModules(ParticleBuffer& particles, size_t from, size_t to, float dt)
{
    if (from == to)
        return;
    // The rotation modules add to the rotational speed, so it has to be reset each step when
    // either is on, or their contributions would pile up.
    const bool clearRotationalSpeed = m_Render.rotation->GetEnabled() || m_Render.rotationBySpeed->GetEnabled();
    const InitialModule& initial = *m_Render.initial;
    initial.Update(*m_State, particles, from, to, clearRotationalSpeed, dt);
    if (m_Render.rotation->GetEnabled())
        m_Render.rotation->Update(particles, from, to, initial.randomizeRotationDirection);
    if (m_Velocity->GetEnabled())
        m_Velocity->Update(*m_ReadOnly, *m_State, particles, from, to);
    if (m_InheritVelocity->GetEnabled())
        m_InheritVelocity->Update(*m_ReadOnly, *m_State, particles, from, to);
    if (m_Force->GetEnabled())
        m_Force->Update(*m_ReadOnly, *m_State, particles, from, to, dt);
    if (m_ExternalForces->GetEnabled())
        m_ExternalForces->Update(*m_ReadOnly, *m_State, particles, from, to, dt);
    if (m_ClampVelocity->GetEnabled())
        m_ClampVelocity->Update(*m_ReadOnly, *m_State, particles, from, to, dt);
    if (m_Render.rotationBySpeed->GetEnabled())
        m_Render.rotationBySpeed->Update(particles, from, to, initial.randomizeRotationDirection);
}

// Ages first and moves afterwards, so a particle that dies in this step fires its death
// sub-emitters from where the last step left it.
void ParticleSystem::Integrate(ParticleBuffer& particles, size_t from, float dt)
{
    size_t count = particles.GetParticleCount();
    // Ages are in percent of the lifetime: a 0.025 s step adds 0.025 * 100 * 0.5 = 1.25 to a
    // particle that lives 2 s.
    const float ageStep = dt * 100.0f;
    for (size_t i = from; i < count;)
    {
        particles.agePercent[i] += ageStep * particles.invStartLifetime[i];
        // Exactly 100 is still alive. After a kill the index stays, because the last particle now
        // sits there and has not been aged yet.
        if (particles.agePercent[i] > 100.0f)
            KillParticle(particles, i, count);
        else
            ++i;
    }
    // KillParticle only lowers the count; the buffer shrinks once, here.
    particles.Resize(count);
    for (size_t i = from; i < count; ++i)
        particles.position[i] = particles.position[i] + (particles.velocity[i] + particles.animatedVelocity[i]) * dt;
    if (particles.hasRotationalSpeed)
        for (size_t i = from; i < count; ++i)
            AdvanceRotations(particles, i, dt);
}

// Removes a particle by copying the last one over it, so the order in the buffer changes. The
// caller has to resize the buffer to the new count.
void ParticleSystem::KillParticle(ParticleBuffer& particles, size_t index, size_t& count)
{
    // The death sub-emitters fire at the particle before the last one takes its place.
    std::vector<SubEmitterInfo>& deaths = m_SubEmitters.records[SubModule::kDeath];
    for (size_t i = 0; i < deaths.size(); ++i)
    {
        // Starts from zero for each death, so no fraction of a particle carries over from one
        // death to the next.
        float accumulator[2] = {0.0f, 0.0f};
        // Time and step are equal, which makes the emission window run from 0 to
        // kSubEmitterEventTime.
        TriggerSubEmission(accumulator, deaths[i], particles, SubModule::kDeath, static_cast<int32_t>(i), index,
                           kSubEmitterEventTime, kSubEmitterEventTime, 1.0f);
    }
    particles.CopyParticle(index, count - 1);
    --count;
}

// Finds the box in simulation space, either from the module settings for a procedural system or by
// a scan of the particles. Stretched rendering takes the scan, because its tails depend on the
// actual velocities.
void ParticleSystem::UpdateBounds(ParticleBuffer& particles)
{
    ParticleSystemRuntimeState& state = *m_State;
    const InitialModule& initial = *m_Render.initial;
    Vector3f low(0.0f, 0.0f, 0.0f), high(0.0f, 0.0f, 0.0f);
    const bool stretched = m_HasRenderer && m_RendererSettings.renderMode == kParticleRenderStretched;
    if (!stretched && state.procedural && !state.externallyModified)
    {
        const float lifetime = initial.startLifetime.FindValueRange().second;
        const ValueRange speed = initial.startSpeed.FindValueRange();
        // A negative speed makes these negative, hence the min and max below: a 5 s lifetime at
        // speeds from -1 to 2 spans z from -5 to 10.
        const float shortest = lifetime * speed.first, longest = lifetime * speed.second;
        low = MinEach(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, std::min(shortest, longest)));
        high = MaxEach(Vector3f(0.0f, 0.0f, 0.0f), Vector3f(0.0f, 0.0f, std::max(shortest, longest)));
        if (m_Shape.GetEnabled())
            m_Shape.GetBounds(low, high, state.shapeScale, shortest, longest);
        // Half of gravity times time squared, the farthest fall in a lifetime: -10 over 2 s gives
        // -20, which lowers only the low side.
        const Vector3f fall = state.gravity * (lifetime * lifetime * 0.5f);
        high = high + MaxEach(fall, Vector3f(0.0f, 0.0f, 0.0f));
        low = low + MinEach(fall, Vector3f(0.0f, 0.0f, 0.0f));
        WidenByModuleDisplacements(low, high, lifetime);
    }
    else if (particles.GetParticleCount() != 0)
    {
        // Starts at a particle rather than at zero, so the origin is not pulled into the box. An
        // empty buffer leaves a box around the origin.
        low = high = particles.position[0];
        for (size_t i = 0; i < particles.GetParticleCount(); ++i)
        {
            low = MinEach(low, particles.position[i]);
            high = MaxEach(high, particles.position[i]);
        }
        if (stretched)
            for (size_t i = 0; i < particles.GetParticleCount(); ++i)
            {
                const Vector3f v = particles.velocity[i] + particles.animatedVelocity[i];
                const float squared = SqrMagnitude(v);
                // A nearly still particle has no usable direction and would divide by almost zero
                // below.
                if (!(squared > 1e-5f))
                    continue;
                // Dividing by the speed makes the length part independent of it. With
                // velocityScale 0.1, lengthScale 2, size 0.5 and speed 4, stretch is 0.1 + 1 / 4 =
                // 0.35 and the tail lies 1.4 behind the particle.
                const float stretch = m_RendererSettings.velocityScale +
                                      m_RendererSettings.lengthScale * particles.size[i] / std::sqrt(squared);
                const Vector3f tail = particles.position[i] - v * stretch;
                low = MinEach(low, tail);
                high = MaxEach(high, tail);
            }
    }
    // Takes the largest start size and the peak of each size curve, so the margin does not depend
    // on the particles' present sizes.
    float margin = kSizeMargin * initial.startSize.FindValueRange().second;
    if (m_Render.size->GetEnabled())
        margin *= m_Render.size->curve.FindValueRange().second;
    if (m_Render.sizeBySpeed->GetEnabled())
        margin *= m_Render.sizeBySpeed->curve.FindValueRange().second;
    // Sizes set by script are not covered by the curves, so the largest of them is a lower limit.
    margin = std::max(margin, state.maxScriptSize);
    // An extent of 0 leaves the margin alone; multiplying by it would shrink the margin to
    // nothing.
    if (m_HasRenderer && m_RendererSettings.renderMode == kParticleRenderMeshParticles &&
        m_RendererSettings.maxMeshExtent != 0.0f)
        margin *= m_RendererSettings.maxMeshExtent;
    if (m_HasRenderer)
    {
        const Vector3f& pivot = m_RendererSettings.pivot;
        margin += std::max({std::fabs(pivot.x), std::fabs(pivot.y), std::fabs(pivot.z)});
    }
    const Vector3f grow(margin, margin, margin);
    state.boundsMin = low - grow;
    state.boundsMax = high + grow;
}

// Displacements from separate modules add up, so their low and high ends are added to the box
// rather than merged with it.
void ParticleSystem::WidenByModuleDisplacements(Vector3f& low, Vector3f& high, float lifetime) const
{
    Vector3f moduleLow, moduleHigh;
    if (m_Velocity->GetEnabled())
    {
        m_Velocity->GetDisplacementBounds(moduleLow, moduleHigh, m_State->worldToLocal, lifetime);
        low = low + moduleLow;
        high = high + moduleHigh;
    }
    if (m_Force->GetEnabled())
    {
        m_Force->CalculateBounds(moduleLow, moduleHigh, m_State->worldToLocal, lifetime);
        low = low + moduleLow;
        high = high + moduleHigh;
    }
}

// The stored box is in simulation space, which is already world space unless the system moves with
// its transform.
AABB ParticleSystem::GetWorldBounds() const
{
    const AABB box((m_State->boundsMin + m_State->boundsMax) * 0.5f, (m_State->boundsMax - m_State->boundsMin) * 0.5f);
    return m_ReadOnly->moveWithTransform ? TransformAABB(box, m_State->localToWorld) : box;
}

// Turns on the optional channels that the enabled modules write. Both buffers get them so that
// merged particles bring the same data along, and none is turned off here. A parent also calls
// this on its sub-systems before giving them births.
void ParticleSystem::PrepareChannels()
{
    ParticleBuffer* buffers[] = {m_Render.buffer, &m_PendingBuffer};
    const RotationModule& rotation = *m_Render.rotation;
    const RotationBySpeedModule& rotationBySpeed = *m_Render.rotationBySpeed;
    const bool rotates = rotation.GetEnabled() || rotationBySpeed.GetEnabled();
    const bool separateAxes = (rotation.GetEnabled() && rotation.separateAxes) ||
                              (rotationBySpeed.GetEnabled() && rotationBySpeed.separateAxes);
    const int16_t inheritState = m_InheritVelocity->curve.GetState();
    const bool inheritsAtBirth = m_InheritVelocity->GetEnabled() && m_InheritVelocity->mode == 0 &&
                                 (inheritState == kMinMaxCurve || inheritState == kMinMaxRandomBetweenTwoCurves);
    for (ParticleBuffer* particles : buffers)
    {
        if (m_HasRenderer && m_RendererSettings.renderMode == kParticleRenderMeshParticles &&
            !particles->hasAxisOfRotation)
            particles->EnableAxisOfRotation();
        if (((m_Render.initial->GetEnabled() && m_Render.initial->rotation3D) || (rotates && separateAxes)) &&
            !particles->has3DRotation)
            particles->Enable3DRotation();
        if (rotates && !particles->hasRotationalSpeed)
            particles->EnableRotationalSpeed();
        if (inheritsAtBirth && !particles->hasEmitterVelocityAtBirth)
            particles->EnableEmitterVelocityAtBirth();
    }
}

// Appends the pending particles to the main buffer and empties the pending one. The old count has
// to be read before the resize, as it is where the copy starts.
void ParticleSystem::MergePending()
{
    const size_t pending = m_PendingBuffer.GetParticleCount();
    if (pending == 0)
        return;
    ParticleBuffer& main = *m_Render.buffer;
    const size_t at = main.GetParticleCount();
    main.Resize(at + pending);
    main.CopyRange(m_PendingBuffer, at, main.hasAxisOfRotation != 0, main.emitAccumulatorCount > 0);
    m_PendingBuffer.Resize(0);
}

// Clearing updateScheduled first makes births triggered from here on go out at once instead of
// into the queue. Delivery has to precede ReleaseSubEmitterRecords, which clears that queue, and
// everything taken is released before the early return for a missing host.
void ParticleSystem::FinishUpdate()
{
    m_State->updateScheduled = 0;
    DeliverQueuedSubEmissions();
    ReleaseSubEmitterRecords();
    CollisionModule::FreePlaneList(*m_State);
    m_MeshShape.ReleaseMeshData();
    MergePending();
    ExternalForcesModule::ReleaseWindSources(*m_State);
    ReportCappedSteps();
    Kestrum::GameObject* host = GetGameObjectPtr();
    if (host == nullptr)
        return;
    // The renderer keeps the box in simulation space and places it in the world itself.
    if (auto* renderer = host->QueryComponent<ParticleSystemRenderer>())
        renderer->SetLocalAABB(
            AABB((m_State->boundsMin + m_State->boundsMax) * 0.5f, (m_State->boundsMax - m_State->boundsMin) * 0.5f));
    // The step only leaves a flag; the transform's listeners are told here, once.
    if (m_State->scalingModeChanged)
    {
        m_State->scalingModeChanged = 0;
        if (Transform* transform = host->GetTransform())
            transform->SendTransformChanged(kScaleChangedMask);
    }
}

// Warns once for the whole process, whichever system is capped first, but clears the flag each
// time.
void ParticleSystem::ReportCappedSteps()
{
    static bool s_Reported = false;
    if (!m_State->stepsCapped)
        return;
    m_State->stepsCapped = 0;
    if (s_Reported)
        return;
    s_Reported = true;
    WarningString("A particle system needed more than 10000 simulation steps in one update; the rest of its time "
                  "was skipped. Its duration, start lifetime or speed is likely too large.",
                  GetInstanceID());
}

// Builds a new generator from the seed on each call, so the result repeats. A parent's record of a
// sub-system's start delay therefore uses the same random value as the sub-system itself.
float ParticleSystem::SystemRandomValue() const
{
    ParticleRandom random(m_ReadOnly->randomSeed);
    return random.Float01();
}

// Starting, stopping, clearing, emitting into and fast-forwarding one system; the prewarm of
// looping systems; suspending unseen systems and catching up when they are seen again; and the
// script's access to the particle array.

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/Particles/ParticleMatrixMath.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"

#include <algorithm>
#include <cmath>

namespace
{
// Without a time manager this gives 0, so cull and stop stamps all read 0 and the spans measured
// from them are zero.
double CurrentTime()
{
    const TimeManager* time = GetTimeManagerIfAny();
    return time != nullptr ? time->GetCurTime() : 0.0;
}

float FixedStepLength()
{
    return ParticleSystem::StepLength(true, 0.0f);
}

// Takes the upper end of the start lifetime's range, so windows built on it cover the
// longest-lived particle.
float LongestLifetime(ParticleSystem& system)
{
    return system.GetInitialModule().startLifetime.FindValueRange().second;
}

// Sub-emitter chains may lead back to a system already on the chain: those are not walked again.
float LongestSubEmitterChain(ParticleSystem& system, float base, dynamic_array<const ParticleSystem*>& chain)
{
    // The chain holds only the current path: each call pushes itself and pops itself at the end,
    // so a system reached through two parents is measured along both. A system without
    // sub-emitters gives 0, so callers compare the result with its own lifetime.
    chain.push_back(&system);
    float longest = 0.0f;
    ParticleSystem* children[SubModule::kSlotCount];
    const int32_t count = system.GetSubModule().GetSubEmitters(children);
    for (int32_t i = 0; i < count; ++i)
    {
        ParticleSystem* child = children[i];
        if (std::find(chain.begin(), chain.end(), child) != chain.end())
            continue;
        // Lifetimes add up along the path, as a child can be born when its parent dies: base 5,
        // child 2 and grandchild 3 reach 7 and then 10.
        const float reach = base + LongestLifetime(*child);
        longest = std::max({longest, reach, LongestSubEmitterChain(*child, reach, chain)});
    }
    chain.resize_uninitialized(chain.size() - 1);
    return longest;
}

// Looping catch-up times are taken within one cycle.
float WithinCycle(float time, const ParticleSystemReadOnlyState& readOnly)
{
    // With a 5 second cycle, 12.5 seconds away become 2.5; a system that does not loop keeps the
    // full time.
    return readOnly.looping ? std::fmod(time, readOnly.lengthInSec) : time;
}
}

// Either restarts or resumes: a system marked stopped begins a new cycle, any other just emits
// again from where its loop time stands.
void ParticleSystem::Play(bool allowPrewarm)
{
    SyncJobs(false);
    if (!IsActive())
        return;
    ParticleSystemRuntimeState& state = *m_State;
    if (state.isSubEmitter)
    {
        // A sub-emitter is only marked playing and listed for updates; it draws no start delay and
        // resets no cycle here.
        if (!state.playing)
        {
            state.playing = 1;
            state.stopped = 1;
            AddToActiveList(*this);
        }
        return;
    }
    state.stopEmitting = 0;
    state.playing = 1;
    state.needsInit = 1;
    // A stopped system starts a new cycle; it stays marked stopped, so a later play restarts it too.
    if (state.stopped)
    {
        // A prewarmed system draws no start delay. Simulate passes false for allowPrewarm, which
        // keeps Prewarm, Simulate and Play from calling each other without end.
        if (m_ReadOnly->prewarm)
        {
            if (allowPrewarm)
                Prewarm();
        }
        else
            state.delayLeft = m_ReadOnly->startDelay.Evaluate(0.0f, SystemRandomValue());
        // Set again because a prewarm goes through Simulate, which leaves the system not playing
        // and off the active list.
        state.playing = 1;
        state.loopTime = 0.0f;
        state.loopCount = 0;
        state.externallyModified = 0;
        // Decided once per cycle from the module settings; IsProceduralNow reads this stored
        // answer.
        state.procedural = IsProcedural();
        state.unsimulatedTime = 0.0f;
        state.emissionAccumulator[0] = state.emissionAccumulator[1] = 0.0f;
    }
    // A system still unseen stays suspended. Cull stamps the time anew, so the later catch-up
    // counts from this play and not from the earlier cull.
    if (state.culled && IsProceduralNow())
    {
        HandBoundsToRenderer();
        Cull();
    }
    else
        AddToActiveList(*this);
}

// Living particles stay and the system remains on the active list; only the stopped mark makes the
// next Play start a new cycle.
void ParticleSystem::Stop()
{
    SyncJobs(false);
    m_State->stopped = 1;
    m_State->stopEmitting = 1;
    m_State->stopTime = CurrentTime();
}

void ParticleSystem::Clear(bool finishNow, bool keepPlaying)
{
    SyncJobs(false);
    m_Render.buffer->Resize(0);
    m_PendingBuffer.Resize(0);
    m_State->emissionBatches.clear();
    m_State->cullTime = 0.0;
    m_State->stopTime = 0.0;
    // Only a system that has stopped emitting leaves the active list; one that still emits goes on
    // with empty buffers. With keepPlaying it stays marked playing even when it leaves the list.
    if (m_State->stopEmitting)
    {
        if (!keepPlaying)
            m_State->playing = 0;
        RemoveFromActiveList(*this);
    }
    // Settings come before the bounds, and the bounds before the finish, so the emptied state is
    // published at once and not by a later update.
    if (finishNow)
    {
        RefreshRendererSettings();
        UpdateBounds(*m_Render.buffer);
        FinishUpdate();
    }
}

// Playing with emission stopped: the system is updated so that directly added particles live out
// their time, but it produces none of its own.
void ParticleSystem::StartOneShot()
{
    if (!IsActive())
        return;
    m_State->playing = 1;
    m_State->stopEmitting = 1;
    m_State->stopTime = CurrentTime();
    AddToActiveList(*this);
}

void ParticleSystem::Emit(int32_t count)
{
    SyncJobs(false);
    if (count < 1)
        return;
    StartOneShot();
    // Particles added from outside rule out the procedural path until Play starts a new cycle and
    // clears the mark.
    m_State->externallyModified = 1;
    ParticleBuffer& particles = *m_Render.buffer;
    // Channels are prepared only while the buffer is empty, before the first particle goes in.
    if (particles.GetParticleCount() == 0)
        PrepareChannels();
    ParticleSystemRuntimeState& state = *m_State;
    // The particles are placed with the emitter's present matrices, but the old ones are put back
    // afterwards, so the next update starts from the values the last one left.
    const Matrix4x4f localToWorld = state.localToWorld, worldToLocal = state.worldToLocal;
    const Vector3f shapeScale = state.shapeScale, emitterScale = state.emitterScale;
    UpdateEmitterMatrices();
    // This has to follow UpdateEmitterMatrices, since a skinned mesh's pose is taken relative to
    // worldToLocal. The data is held just for the emission and released below.
    if (m_Shape.GetEnabled())
        m_MeshShape.AcquireMeshData(m_Shape, state.worldToLocal);
    EmitParticles(particles, 0, static_cast<uint32_t>(count), state.loopTime, 0.0f, 0.0f);
    m_MeshShape.ReleaseMeshData();
    state.localToWorld = localToWorld;
    state.worldToLocal = worldToLocal;
    state.shapeScale = shapeScale;
    state.emitterScale = emitterScale;
}

// With restart, the state at the given time is rebuilt from an empty system; without it, the
// present particles are advanced by that time. Both run on the calling thread and leave the system
// paused, neither playing nor marked stopped, so a later Play resumes it.
void ParticleSystem::Simulate(bool restart, float time)
{
    SyncJobs(false);
    ParticleSystemRuntimeState& state = *m_State;
    if (restart)
    {
        m_Render.initial->ResetSeed(*m_ReadOnly);
        m_Emission.ResetSeed(*m_ReadOnly);
        m_Shape.ResetSeed(*m_ReadOnly);
        m_Collision->ResetSeed(*m_ReadOnly);
        // Both marks are needed before the next two calls: stopEmitting makes Clear take the
        // system off the active list, and stopped makes Play begin a new cycle.
        state.stopped = 1;
        state.stopEmitting = 1;
        state.stopTime = CurrentTime();
        Clear(true, true);
        Play(false);
        if (state.loopTime == 0.0f)
        {
            // The delay is drawn and consumed once here: the step must not draw and consume it again.
            if (state.needsInit)
                state.delayLeft = m_ReadOnly->startDelay.Evaluate(0.0f, SystemRandomValue());
            ConsumeStartDelay(state.delayLeft, time);
            // The previous position is set to the present one, so the first step sees no movement
            // of the emitter.
            state.previousPosition = MatrixTranslation(state.localToWorld);
            state.needsInit = 0;
        }
        float span = 0.0f;
        // Only the last stretch, long enough to hold every particle still alive at the requested
        // time, is simulated. When there is no such stretch, the system ends up cleared and
        // stopped.
        if (ComputePrewarmWindow(span, time))
        {
            SimulateNow(true, IsProceduralNow(), 0, span);
            state.playing = 0;
            state.stopped = 0;
            RemoveFromActiveList(*this);
        }
        else
        {
            state.stopped = 1;
            state.stopEmitting = 1;
            state.stopTime = CurrentTime();
            Clear(true, true);
        }
    }
    else
    {
        state.playing = 1;
        SimulateNow(true, false, 0, time);
        state.playing = 0;
        state.stopped = 0;
        RemoveFromActiveList(*this);
    }
    // The collisions of the simulated time arrive now, not with a later frame's; a handler may
    // destroy this system, so nothing of it is used after.
    if (m_Collision->collisionMessages)
        DeliverCollisionEvents(GetInstanceID());
}

// The whole update in one blocking call; the scheduled mark is dropped first, and the three stages
// must run in this order.
void ParticleSystem::SimulateNow(bool fixedStep, bool procedural, int64_t rayBudget, float time)
{
    m_State->updateScheduled = 0;
    PrepareForUpdate(time);
    UpdateStep(*m_Render.buffer, fixedStep, procedural, rayBudget, time);
    FinishUpdate();
}

void ParticleSystem::Prewarm()
{
    // At time 0 the simulated window lies wholly before the start, which makes sense only for a
    // cycle that repeats.
    if (m_ReadOnly->prewarm && m_ReadOnly->looping)
        Simulate(true, 0.0f);
}

void ParticleSystem::ConsumeStartDelay(float& delay, float& time)
{
    if (!(delay > 0.0f))
        return;
    // A delay of 2 against a time of 5 leaves 3 to simulate and no delay; against 0.5 it leaves a
    // delay of 1.5 and no time. The time is read from the signed difference, so the clamp has to
    // come last.
    delay -= time;
    time = delay > -0.0f ? 0.0f : -delay;
    delay = std::max(delay, 0.0f);
}

// Sets span to the seconds to simulate, and sets the loop time and the emission carry to what they
// should be when that span begins. False means there is nothing to simulate.
bool ParticleSystem::ComputePrewarmWindow(float& span, float time)
{
    ParticleSystemRuntimeState& state = *m_State;
    const float step = FixedStepLength();
    const float lifetime = LongestLifetime(*this);
    const float duration = m_ReadOnly->lengthInSec;
    // A single cycle of 5 with lifetimes up to 2 has no particle left after 7 seconds.
    if (!m_ReadOnly->looping && lifetime + duration < time)
        return false;
    const float subLifetime = m_Sub->GetEnabled() ? LongestSubEmitterLifetime(lifetime) : 0.0f;
    const float window = std::max(lifetime, subLifetime);
    // Moving the remainder into the span puts the start a window before a whole number of steps:
    // time 10.2, step 0.5 and window 3 give start 7 and span 3.2.
    const float remainder = std::fmod(time, step);
    float start = time - window - remainder;
    span = remainder + window;
    // Without prewarm nothing happens before time zero: time 1 with a window of 3 gives start 0
    // and span 1.
    if (!m_ReadOnly->prewarm)
    {
        start = std::max(start, 0.0f);
        span = std::min(span, time);
    }
    const float sign = start < 0.0f ? -1.0f : 1.0f;
    // The start raised by whole cycles until it is not negative, in one step instead of one
    // addition per cycle.
    double raised = std::fmod(static_cast<double>(start), static_cast<double>(duration));
    // A start of -12 in a cycle of 5 leaves -2, which becomes 3.
    if (raised < 0.0)
        raised += duration;
    const float startInCycle = start >= 0.0f ? start : static_cast<float>(raised);
    const float end = std::fabs(start) + startInCycle;
    state.loopTime = std::fmod(startInCycle, duration);
    // If adding a step no longer changes the float, the loop below would never advance, so such
    // values are refused.
    if (!(end + step > end) || !(startInCycle + step > startInCycle))
    {
        ErrorString("Precision issue while prewarming particle system - 'Duration' or 'Start Lifetime' is likely a "
                    "too large value.",
                    GetInstanceID());
        return false;
    }
    float scratch[2] = {0.0f, 0.0f};
    // A dry run: the particle counts are thrown away and just the fraction carried from step to
    // step in the second accumulator is kept. The small tolerance keeps rounding from adding an
    // extra step.
    if (m_Emission.GetEnabled())
        for (float t = startInCycle; t + 1e-4f < end; t += step)
        {
            uint32_t total = 0, continuous = 0;
            m_Emission.CalculateEmission(scratch, total, continuous, m_Emission.GetRandom(), 0.0f,
                                         std::fmod(t, duration), std::fmod(t + step, duration), step, duration);
        }
    const float carried = scratch[1];
    state.emissionAccumulator[1] = (sign > 0.0f ? carried : 1.0f - carried) + 1e-4f;
    return true;
}

float ParticleSystem::LongestSubEmitterLifetime(float base)
{
    dynamic_array<const ParticleSystem*> chain;
    return LongestSubEmitterChain(*this, base, chain);
}

// True when the settings allow the state at a time to be worked out without stepping. Disabled
// modules do not count against it, and curves must fit the piecewise form; rotation's x and y
// matter only with separate axes.
bool ParticleSystem::IsProcedural() const
{
    if (!m_ReadOnly->moveWithTransform || m_Emission.type == EmissionModule::kOverDistance ||
        m_ExternalForces->GetEnabled() || m_ClampVelocity->GetEnabled() || m_Render.rotationBySpeed->GetEnabled() ||
        m_Collision->GetEnabled() || m_Sub->GetEnabled())
        return false;
    const RotationModule& rotation = *m_Render.rotation;
    if (rotation.GetEnabled() &&
        (!rotation.curve.FitsPiecewise() ||
         (rotation.separateAxes && !(rotation.x.FitsPiecewise() && rotation.y.FitsPiecewise()))))
        return false;
    const VelocityModule& velocity = *m_Velocity;
    if (velocity.GetEnabled() &&
        !(velocity.x.FitsPiecewise() && velocity.y.FitsPiecewise() && velocity.z.FitsPiecewise()))
        return false;
    const ForceModule& force = *m_Force;
    if (force.GetEnabled() &&
        (force.randomizePerFrame || !(force.x.FitsPiecewise() && force.y.FitsPiecewise() && force.z.FitsPiecewise())))
        return false;
    return true;
}

// Adds what can change after Play to the stored answer: a stretched renderer or particles altered
// from outside.
bool ParticleSystem::IsProceduralNow()
{
    Kestrum::GameObject* host = GetGameObjectPtr();
    const ParticleSystemRenderer* renderer = host != nullptr ? host->QueryComponent<ParticleSystemRenderer>() : nullptr;
    if (renderer != nullptr && renderer->GetSettings().renderMode == kParticleRenderStretched)
        return false;
    return m_State->procedural && !m_State->externallyModified;
}

void ParticleSystem::Cull()
{
    if (!IsPlayModeActive())
        return;
    m_State->culled = 1;
    m_State->cullTime = CurrentTime();
    RemoveFromActiveList(*this);
}

void ParticleSystem::OnBecameInvisible()
{
    Kestrum::GameObject* host = GetGameObjectPtr();
    const ParticleSystemRenderer* renderer = host != nullptr ? host->QueryComponent<ParticleSystemRenderer>() : nullptr;
    // An already culled system is left alone, as culling it again would move the stamp and lose
    // the time since the first cull.
    if (renderer != nullptr && renderer->GetSceneHandle() >= 0 && !m_State->culled && IsProceduralNow())
        Cull();
}

void ParticleSystem::OnBecameVisible()
{
    ParticleSystemRuntimeState& state = *m_State;
    if (!state.culled)
        return;
    // Cleared before anything else, or the Play at the end would suspend the system again.
    state.culled = 0;
    if (!state.playing || !IsPlayModeActive())
        return;
    const double now = CurrentTime();
    const float elapsed = static_cast<float>(now - state.cullTime);
    const float lifetime = m_Render.initial->startLifetime.GetScalar();
    // With a length of 5 and a lifetime of 2, a system culled at loop time 1 for 8 seconds has
    // reached 9, past 7, so it is cleared and not caught up.
    const bool ended = !m_ReadOnly->looping && state.loopTime + elapsed > m_ReadOnly->lengthInSec + lifetime;
    if (ended || (state.stopEmitting && now - state.stopTime > lifetime))
    {
        state.stopped = 1;
        state.stopEmitting = 1;
        state.stopTime = now;
        Clear(true, false);
        return;
    }
    // Kept because Play turns emission back on; both are restored at the end so that a system
    // stopped while unseen stays stopped.
    const uint8_t stopEmitting = state.stopEmitting;
    const double stopTime = state.stopTime;
    if (state.stopTime > state.cullTime)
    {
        // Stopped while unseen: emitting until the stop, then only the survivors.
        state.stopEmitting = 0;
        // Culled at 10, stopped at 13 and seen at 15: 3 seconds with emission, then 2 without.
        const float emitting = static_cast<float>(state.stopTime - state.cullTime);
        Simulate(false, WithinCycle(emitting, *m_ReadOnly));
        state.stopEmitting = 1;
        Simulate(false, WithinCycle(elapsed - emitting, *m_ReadOnly));
    }
    else
        Simulate(false, WithinCycle(elapsed, *m_ReadOnly));
    // Simulate has left the system off the active list and not marked stopped, so this resumes it
    // without a new cycle or prewarm.
    Play(true);
    state.stopEmitting = stopEmitting;
    state.stopTime = stopTime;
}

void ParticleSystem::SetParticles(ScriptParticle* records, size_t count)
{
    SyncJobs(true);
    ParticleSystemRuntimeState& state = *m_State;
    state.externallyModified = 1;
    for (size_t i = 0; i < count; ++i)
    {
        // Written into the caller's own records: a remaining lifetime above the start lifetime
        // would mean a negative age.
        records[i].remainingLifetime = std::min(records[i].remainingLifetime, records[i].startLifetime);
        state.maxScriptSize = std::max(state.maxScriptSize, records[i].size);
    }
    ParticleBuffer& particles = *m_Render.buffer;
    // Both buffers get the same optional channels, so they stay alike in layout.
    for (ParticleBuffer* buffer : {m_Render.buffer, &m_PendingBuffer})
    {
        if (!buffer->hasAxisOfRotation)
            buffer->EnableAxisOfRotation();
        buffer->EnsureEmitAccumulators(ParticleBuffer::kMaxEmitAccumulators);
    }
    particles.Resize(count);
    particles.SetFromScript(records, count);
    size_t alive = count;
    for (size_t i = 0; i < alive;)
    {
        // After a kill the index stays, so the same slot is checked again; the loop relies on
        // KillParticle lowering alive. An age of exactly 100 percent is kept.
        if (particles.agePercent[i] > 100.0f)
            KillParticle(particles, i, alive);
        else
            ++i;
    }
    particles.Resize(alive);
    HandBoundsToRenderer();
}

size_t ParticleSystem::GetParticles(ScriptParticle* records, size_t count)
{
    SyncJobs(true);
    for (ParticleBuffer* buffer : {m_Render.buffer, &m_PendingBuffer})
    {
        if (!buffer->hasAxisOfRotation)
            buffer->EnableAxisOfRotation();
        buffer->EnsureEmitAccumulators(ParticleBuffer::kMaxEmitAccumulators);
    }
    // Asking for more than there are copies just the existing particles; the result tells the
    // caller how many records were filled.
    const size_t copied = std::min(count, GetParticleCount());
    m_Render.buffer->GetForScript(records, copied);
    return copied;
}

void ParticleSystem::HandBoundsToRenderer()
{
    RefreshRendererSettings();
    UpdateBounds(*m_Render.buffer);
    Kestrum::GameObject* host = GetGameObjectPtr();
    auto* renderer = host != nullptr ? host->QueryComponent<ParticleSystemRenderer>() : nullptr;
    if (renderer == nullptr)
        return;
    UpdateEmitterMatrices();
    // The box is built from centre and half size: an x range of -1 to 3 gives centre 1 and half
    // size 2.
    renderer->SetLocalAABB(
        AABB((m_State->boundsMin + m_State->boundsMax) * 0.5f, (m_State->boundsMax - m_State->boundsMin) * 0.5f));
}

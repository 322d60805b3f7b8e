// Sub-emitters: the records a parent takes of its sub-systems each frame, the births its particles
// trigger (queued while the parent runs on a job, made at once otherwise), and their delivery.

#include "Runtime/Particles/ParticleSubEmitters.h"
#include "Runtime/CoreServices/Math/Quaternion.h"
#include "Runtime/CoreServices/Math/Rotations.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Particles/ParticleMatrixMath.h"
#include "Runtime/Particles/ParticleSystem.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
// Carries births from a parent system's particles to its sub-systems without the step touching
// those systems. BuildSubEmitterRecords copies each sub-system's emission settings beforehand, and
// TriggerSubEmission counts births from that copy when a particle is alive in the birth window or
// dies. While an update is scheduled the births wait in a queue, ageing with each step, until
// DeliverQueuedSubEmissions passes them on; otherwise they go straight to the sub-system. In both
// cases EmitSubEmission makes the particles in the target's own space, and
// ReleaseSubEmitterRecords finally returns the advanced random generators.
ParticleSystem* SystemByID(int32_t id)
{
    return id != 0 ? dynamic_cast<ParticleSystem*>(InstanceIDToObject(id)) : nullptr;
}

// Looks along the direction of motion, with an up vector that never lies along it.
Matrix4x4f SubEmissionMatrix(const SubEmission& emission)
{
    const float speed = Magnitude(emission.velocity);
    const Vector3f direction = speed > 1e-5f ? emission.velocity / speed : Vector3f(0.0f, 0.0f, 0.0f);
    const float z = std::fabs(direction.z);
    Quaternionf rotation = Quaternionf::Identity();
    // Motion along z gives the up vector (0, 1, 0), and motion along x or y gives (0, 0, 1).
    LookRotationToQuaternion(direction, Vector3f(0.0f, z, 1.0f - z), rotation);
    Matrix4x4f matrix;
    matrix.SetTR(emission.position, rotation);
    return matrix;
}
}

// Multiplies in 64 bits so that a large estimate cannot overflow before the limit applies. A
// negative estimate counts as zero.
size_t SubEmitterFrame::QueueCapacity(size_t recordCount, int32_t estimate)
{
    const uint64_t wanted = static_cast<uint64_t>(recordCount) * static_cast<uint64_t>(std::max(estimate, 0));
    return static_cast<size_t>(std::min<uint64_t>(wanted, kMostQueuedBirths));
}

// Each kind owns two neighbouring slots, 2 * kind and the one after. Empty slots are skipped, so a
// position in the output, which is also the index of a record and of a queued birth, need not
// match the slot.
int32_t SubModule::GetEmitters(Kind kind, ParticleSystem* out[2]) const
{
    if (kind < kBirth || kind > kDeath)
        return 0;
    int32_t count = 0;
    for (int slot = 2 * kind; slot < 2 * kind + 2; ++slot)
        if (ParticleSystem* system = slots[slot].Deref())
            out[count++] = system;
    return count;
}

int32_t SubModule::GetSubEmitters(ParticleSystem* out[kSlotCount]) const
{
    int32_t count = 0;
    for (const PPtr<ParticleSystem>& slot : slots)
        if (ParticleSystem* system = slot.Deref())
            out[count++] = system;
    return count;
}

int32_t SubModule::CountEmitters(Kind kind) const
{
    ParticleSystem* systems[2];
    return GetEmitters(kind, systems);
}

// Lets each particle act as an emitter for the birth sub-systems while its age lies within their
// delay and duration.
void SubModule::UpdateBirth(ParticleSystem& system, ParticleBuffer& particles, size_t from, size_t to, float dt)
{
    std::vector<SubEmitterInfo>& births = system.GetSubEmitterFrame().records[kBirth];
    for (size_t i = 0; i < births.size(); ++i)
    {
        SubEmitterInfo& record = births[i];
        for (size_t j = from; j < to; ++j)
        {
            // Turns the age into seconds and takes off the delay: 50 percent of a 4 s life is 50 *
            // 0.01 / 0.25 = 2 s, and a delay of 0.5 s leaves 1.5 s.
            const float t = particles.agePercent[j] * 0.01f / particles.invStartLifetime[j] - record.startDelay;
            if (!(t >= 0.0f && t < record.duration))
                continue;
            // The second value is this particle's carry for this sub-emitter. It is stored back
            // below, so low rates still add up to whole births over several steps.
            float accumulator[2] = {0.0f, particles.emitAccumulators[i][j]};
            system.TriggerSubEmission(accumulator, record, particles, kBirth, static_cast<int32_t>(i), j, t, dt,
                                      record.duration);
            particles.emitAccumulators[i][j] = accumulator[1];
        }
    }
}

// Has to run before the step, since it reads and changes other systems. The returned number of
// records scales the queue's capacity.
int32_t ParticleSystem::BuildSubEmitterRecords()
{
    for (int kind = SubModule::kBirth; kind <= SubModule::kDeath; ++kind)
    {
        ParticleSystem* systems[2];
        const int32_t count = m_Sub->GetEmitters(static_cast<SubModule::Kind>(kind), systems);
        std::vector<SubEmitterInfo>& records = m_SubEmitters.records[kind];
        records.assign(static_cast<size_t>(count), SubEmitterInfo());
        for (int32_t i = 0; i < count; ++i)
        {
            ParticleSystem& sub = *systems[i];
            SubEmitterInfo& record = records[i];
            // Only births are timed; death records keep the default delay and duration, as
            // KillParticle passes fixed times.
            if (kind == SubModule::kBirth)
            {
                record.startDelay = sub.m_ReadOnly->startDelay.Evaluate(0.0f, sub.SystemRandomValue());
                record.duration = sub.m_ReadOnly->looping ? FLT_MAX : sub.m_ReadOnly->lengthInSec;
            }
            // Births may reach the sub-system before its own next step, so its channels are made
            // ready now.
            sub.PrepareChannels();
            // A copy, including the random generator: the step advances this one and leaves the
            // sub-system's own alone until the release.
            record.emission = sub.m_Emission;
            record.systemID = sub.GetInstanceID();
            // A system fed by another never emits by itself and never takes a procedural path.
            sub.m_State->stopEmitting = 1;
            sub.m_State->externallyModified = 1;
            sub.m_State->isSubEmitter = 1;
        }
    }
    // Each birth sub-emitter keeps a carry per particle.
    const int32_t births = static_cast<int32_t>(m_SubEmitters.records[SubModule::kBirth].size());
    // The carries only grow in number, and in both buffers, so that merged particles have them as
    // well.
    if (births > m_Render.buffer->emitAccumulatorCount)
        for (ParticleBuffer* buffer : {m_Render.buffer, &m_PendingBuffer})
            buffer->EnsureEmitAccumulators(births);
    return static_cast<int32_t>(m_SubEmitters.RecordCount());
}

void ParticleSystem::ReleaseSubEmitterRecords()
{
    // The generators the jobs advanced go back to their systems in list order: a sub-system that
    // two parents share ends with the last parent's, whatever the number of workers.
    for (std::vector<SubEmitterInfo>& records : m_SubEmitters.records)
    {
        // A system that can no longer be found by its ID is skipped.
        for (SubEmitterInfo& record : records)
            if (ParticleSystem* sub = SystemByID(record.systemID))
                sub->m_Emission.GetRandom() = record.emission.GetRandom();
        records.clear();
    }
    m_SubEmitters.queue.clear();
    m_SubEmitters.queueCapacity = 0;
}

// Estimates how many births the coming step may queue per record, by counting the emission of each
// sub-step without making particles.
int32_t ParticleSystem::EstimateStepEmissions(bool fixedStep, float dt)
{
    ParticleSystemRuntimeState& state = *m_State;
    // Kept and put back at the end, so the estimate leaves the real emission's carry unchanged.
    const float kept[2] = {state.emissionAccumulator[0], state.emissionAccumulator[1]};
    const float step = StepLength(fixedStep, dt) * m_ReadOnly->speed;
    if (!(step >= 1e-4f))
        return 0;
    const float length = m_ReadOnly->lengthInSec;
    int64_t estimate = static_cast<int64_t>(GetParticleCount());
    int64_t sum = 0;
    if (dt >= step)
    {
        float from = state.loopTime;
        float left = dt;
        while (true)
        {
            left -= step;
            float to = from + (dt - left);
            float window = step;
            if (m_ReadOnly->looping)
                to = std::fmod(to, length);
            else
            {
                to = std::min(to, length);
                window = to - from;
            }
            float scratch[2] = {0.0f, 0.0f};
            uint32_t continuous = 0;
            estimate += CountEmission(scratch, continuous, state.emitterVelocity, from, to, window);
            // Adds the running total at each sub-step, because a particle may trigger a birth in
            // each one. With 10 particles and 2 new ones in each of 3 steps, the totals 12, 14 and
            // 16 sum to 42, and the result is 16 + 42 + 5 = 63.
            sum += estimate;
            if (left < step)
                break;
            from = to;
        }
    }
    state.emissionAccumulator[0] = kept[0];
    state.emissionAccumulator[1] = kept[1];
    return static_cast<int32_t>(std::min<int64_t>(estimate + sum + 5, INT32_MAX));
}

// Simulation space is already world space unless the system moves with its transform. The velocity
// is turned and scaled but not translated.
void ParticleSystem::GetParticleWorldState(const ParticleBuffer& particles, size_t index, Vector3f& position,
                                           Vector3f& velocity) const
{
    position = particles.position[index];
    velocity = particles.velocity[index] + particles.animatedVelocity[index];
    if (!m_ReadOnly->moveWithTransform)
        return;
    position = MultiplyPoint3x4(m_State->localToWorld, position);
    velocity = MultiplyVector3x3(m_State->localToWorld, velocity);
}

// Counts the births due in the window that ends at time and passes them on as one SubEmission. The
// accumulator is updated even when none is due, so the caller has to keep it.
void ParticleSystem::TriggerSubEmission(float accumulator[2], SubEmitterInfo& record, ParticleBuffer& particles,
                                        int32_t kind, int32_t index, size_t particle, float time, float step,
                                        float length)
{
    SubEmission emission{};
    GetParticleWorldState(particles, particle, emission.position, emission.velocity);
    uint32_t total = 0, continuous = 0;
    // The particle's own speed stands in for the emitter's. The window's start is held at 0, so
    // the first one after a delay can be shorter than the step.
    record.emission.CalculateEmission(accumulator, total, continuous, record.emission.GetRandom(),
                                      Magnitude(emission.velocity), std::max(time - step, 0.0f), time, step, length);
    if (total == 0)
        return;
    emission.interval = accumulator[0];
    emission.carry = accumulator[1];
    emission.kind = kind;
    emission.index = index;
    emission.count = static_cast<int32_t>(std::min<uint32_t>(total, INT32_MAX));
    emission.continuousCount = static_cast<int32_t>(std::min<uint32_t>(continuous, INT32_MAX));
    emission.step = step;
    emission.time = time;
    emission.age = 0.0f;
    if (!m_State->updateScheduled)
    {
        // Stepped outside a job: nothing else runs, the sub-system takes the birth now.
        if (ParticleSystem* sub = SystemByID(record.systemID))
            sub->EmitSubEmission(emission, true);
        return;
    }
    // A full queue drops the birth.
    if (m_SubEmitters.queue.size() < m_SubEmitters.queueCapacity)
        m_SubEmitters.queue.push_back(emission);
}

// The age is the time simulated since the birth was queued, which EmitSubEmission later makes up
// for.
void ParticleSystem::AgeQueuedSubEmissions(float step)
{
    for (SubEmission& emission : m_SubEmitters.queue)
        emission.age += step;
}

void ParticleSystem::DeliverQueuedSubEmissions()
{
    if (m_SubEmitters.queue.empty())
        return;
    // The queue moves out first: a delivery may reach this system again.
    std::vector<SubEmission> queue;
    queue.swap(m_SubEmitters.queue);
    // Holds each target once, so a system that received many births hands over its box a single
    // time. IDs are looked up again afterwards instead of keeping pointers.
    std::vector<int32_t> reached;
    for (const SubEmission& emission : queue)
    {
        if (emission.kind < SubModule::kBirth || emission.kind > SubModule::kDeath)
            continue;
        ParticleSystem* systems[2];
        const int32_t count = m_Sub->GetEmitters(static_cast<SubModule::Kind>(emission.kind), systems);
        // The index was taken from the list as it stood when the records were built, so it is
        // checked against the present one.
        if (emission.index < 0 || emission.index >= count)
            continue;
        ParticleSystem& target = *systems[emission.index];
        target.EmitSubEmission(emission, false);
        if (std::find(reached.begin(), reached.end(), target.GetInstanceID()) == reached.end())
            reached.push_back(target.GetInstanceID());
    }
    // A sub-system may have finished its own update already: its renderer gets the new box now.
    for (const int32_t id : reached)
        if (ParticleSystem* target = SystemByID(id))
            target->HandBoundsToRenderer();
    queue.clear();
    // Gives the emptied vector back so that its storage serves the next update.
    m_SubEmitters.queue.swap(queue);
}

// Makes the births in the target's simulation space, either in its pending buffer or directly in
// the main one. Nothing happens for a count below 1.
void ParticleSystem::EmitSubEmission(const SubEmission& emission, bool intoPending)
{
    if (emission.count < 1)
        return;
    Matrix4x4f matrix = SubEmissionMatrix(emission);
    Vector3f velocity = emission.velocity;
    if (m_ReadOnly->moveWithTransform)
    {
        // The result is written to matrix, so the product reads from a copy.
        const Matrix4x4f world = matrix;
        MultiplyMatrices3x4(m_State->worldToLocal, world, matrix);
        velocity = MultiplyVector3x3(m_State->worldToLocal, velocity);
    }
    // Wraps the time into the target's cycle: 7 s in a 5 s cycle becomes 2 s.
    const float time = m_ReadOnly->looping ? std::fmod(emission.time, m_ReadOnly->lengthInSec) : emission.time;
    ParticleBuffer& particles = intoPending ? m_PendingBuffer : *m_Render.buffer;
    // Births here run on the main thread; a mesh shape's data stays taken until the next finish.
    if (m_Shape.GetEnabled())
        m_MeshShape.AcquireMeshData(m_Shape, m_State->worldToLocal);
    // Births are appended from this index on, which lets the catch-up below leave older particles
    // alone.
    const size_t first = ReserveAndGrow(particles, static_cast<size_t>(emission.count));
    const float accumulator[2] = {emission.interval, emission.carry};
    BirthParticles(particles, matrix, first, emission.step, time, 0.0f, static_cast<uint32_t>(emission.continuousCount),
                   accumulator, velocity);
    // The buffer was empty before these births.
    if (first == 0)
        StartOneShot();
    // A birth that waited in the queue catches up with the time that passed since, in whole fixed
    // steps.
    const float fixed = StepLength(true, 0.0f);
    if (!(fixed > 1e-4f))
        return;
    // An age of 0.05 s with a fixed step of 0.02 s takes two steps, and the remaining 0.01 s is
    // dropped. Births made at once have age 0 and take none.
    for (float age = emission.age; fixed <= age; age -= fixed)
        SubStep(particles, first, fixed);
}

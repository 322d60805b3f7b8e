#pragma once

#include "Runtime/ObjectModel/GameObjects/Component.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleMeshShape.h"
#include "Runtime/Particles/ParticleRenderData.h"
#include "Runtime/Particles/ParticleRenderSettings.h"
#include "Runtime/Particles/ParticleSubEmitters.h"
#include "Runtime/Particles/ParticleSystemModules.h"
#include "Runtime/Particles/ParticleSystemState.h"

#include "Runtime/CoreServices/Math/AABB.h"

#include <cstddef>
#include <cstdint>

class Transform;

// How the collision step's ray casts are rationed between the systems of a frame.
struct ParticleRaycastBookkeeping
{
    int32_t lastCollisionQuality = 0;
    int32_t raycastInterval = 0;
    int32_t raycastCountdown = 0;
    int32_t raycastBudget = 0;
};

// The component that emits particles. It owns its settings and modules, its runtime state and two
// particle buffers: the main one, shared with render jobs, and the pending one for particles
// emitted into it from outside its own update. Listed systems are updated once per frame between
// BeginUpdateAll and SyncJobs, each on a job of its own.
class ParticleSystem : public Kestrum::Component
{
public:
    typedef Kestrum::Component Super;
    static constexpr int32_t kClassID = 198;
    static constexpr char kClassName[] = "ParticleSystem";
    static constexpr int32_t kDefaultMaxParticles = InitialModule::kDefaultMaxNumParticles;
    // Awake modes: no work beyond the modules' awake, and never playing.
    static constexpr int32_t kAwakeModulesOnly = 0;
    static constexpr int32_t kAwakeNeverPlays = 16;

    ParticleSystem(MemoryLabel label, ObjectCreationMode mode);
    ~ParticleSystem() override;
    int32_t GetDynamicClassID() const override;
    // Version 2: the main settings, then one node per module named after its class.
    DECLARE_OBJECT_TRANSFER()
    void AwakeFromLoad(int32_t mode) override;
    void ResetWithContext() override;
    // Leaving the active hierarchy (or being removed) ends playback, empties and unlists the system.
    void Deactivate(int32_t reason) override;

    // Playback (ParticlePlayback.cpp). Nothing unless the game object is active in the hierarchy;
    // a stopped system starts a new cycle, prewarmed when allowed and the settings ask for it.
    void Play(bool allowPrewarm = true);
    // Stops emitting and keeps the live particles; the system still counts as playing until they die.
    void Stop();
    // Removes every live particle; a stopping system ends playing unless keepPlaying. finishNow
    // hands the emptied bounds to the renderer at once.
    void Clear(bool finishNow, bool keepPlaying);
    // Adds count particles at once (below 1: nothing), up to the maximum; on an active game object
    // the system plays without emitting further.
    void Emit(int32_t count);
    // Plays without emitting further, keeping what is alive.
    void StartOneShot();
    // Runs time seconds of simulation on fixed steps now, from a new cycle when restart, and leaves
    // the system paused there: the next Play continues from the simulated time.
    void Simulate(bool restart, float time);
    // The preparation, step and finish of one update on the calling thread.
    void SimulateNow(bool fixedStep, bool procedural, int64_t rayBudget, float time);
    // A looping system with prewarm starts as if it had run a whole cycle.
    void Prewarm();
    // The window of time to simulate that leaves a system time seconds into its run (the longest
    // life before it, the rest skipped by counting emission alone); false when there is nothing to
    // simulate or the step vanishes at that magnitude.
    bool ComputePrewarmWindow(float& span, float time);
    // The longest chain of sub-emitter lifetimes below this system, starting from base seconds.
    float LongestSubEmitterLifetime(float base);
    // The settings let the system skip its simulation while unseen and catch up in closed form.
    bool IsProcedural() const;
    bool IsProceduralNow();
    // Suspends an unseen procedural system; becoming visible catches up with the time it missed.
    void Cull();
    void OnBecameInvisible();
    void OnBecameVisible();
    // Script access to the particles: remaining lifetimes above the start lifetime are clamped in
    // the caller's records, particles past their life are killed.
    void SetParticles(ScriptParticle* records, size_t count);
    size_t GetParticles(ScriptParticle* records, size_t count);
    // The delay eats the first part of time; time keeps what is left.
    static void ConsumeStartDelay(float& delay, float& time);

    bool IsPlaying() const { return m_State->playing != 0; }
    const ParticleSystemRuntimeState& GetState() const { return *m_State; }
    ParticleSystemRuntimeState& GetState() { return *m_State; }
    ParticleSystemReadOnlyState& GetReadOnlyState() { return *m_ReadOnly; }
    size_t GetParticleCount() const { return m_Render.buffer->GetParticleCount(); }
    ParticleBuffer& GetMainBuffer() { return *m_Render.buffer; }
    ParticleBuffer& GetPendingBuffer() { return m_PendingBuffer; }
    int32_t GetMaxParticles() const { return m_Render.initial->GetMaxNumParticles(); }
    bool GetEmissionEnabled() const { return m_Emission.GetEnabled(); }
    void SetEmissionEnabled(bool enabled);
    bool GetSubEmittersEnabled() const { return m_Sub->GetEnabled(); }
    // The texture sheet's tiles, (1, 1) while its module is off.
    void GetTextureSheetTiles(int32_t& tilesX, int32_t& tilesY) const;

    InitialModule& GetInitialModule() { return *m_Render.initial; }
    EmissionModule& GetEmissionModule() { return m_Emission; }
    ShapeModule& GetShapeModule() { return m_Shape; }
    CollisionModule& GetCollisionModule() { return *m_Collision; }
    UVModule& GetUVModule() { return *m_Render.uv; }
    InheritVelocityModule& GetInheritVelocityModule() { return *m_InheritVelocity; }
    SubModule& GetSubModule() { return *m_Sub; }
    RotationModule& GetRotationModule() { return *m_Render.rotation; }
    VelocityModule& GetVelocityModule() { return *m_Velocity; }
    ForceModule& GetForceModule() { return *m_Force; }
    ExternalForcesModule& GetExternalForcesModule() { return *m_ExternalForces; }
    ClampVelocityModule& GetClampVelocityModule() { return *m_ClampVelocity; }
    ColorModule& GetColorModule() { return *m_Render.color; }
    ColorBySpeedModule& GetColorBySpeedModule() { return *m_Render.colorBySpeed; }
    SizeModule& GetSizeModule() { return *m_Render.size; }
    SizeBySpeedModule& GetSizeBySpeedModule() { return *m_Render.sizeBySpeed; }
    RotationBySpeedModule& GetRotationBySpeedModule() { return *m_Render.rotationBySpeed; }
    // What a render job needs, with a reference of its own (released with ReleaseParticleRenderData).
    ParticleRenderData RetainRenderData() const { return RetainParticleRenderData(m_Render); }

    int32_t GetActiveIndex() const { return m_ActiveIndex; }
    float GetFrameDeltaTime() const { return m_FrameDeltaTime; }
    ParticleRaycastBookkeeping& GetRaycasts() { return m_Raycasts; }

    // The frame update (ParticleSystemUpdate.cpp).
    static void BeginUpdateAll();
    static void EndUpdateAll();
    // Flips the system's collision events and delivers the half the jobs filled: one pair of
    // messages per run of records with the same body or collider. Handlers may destroy, clear or
    // restart systems, so the half is moved out first and the system is found again by instance ID
    // after each delivery; nothing for an ID that names no system.
    static void DeliverCollisionEvents(int32_t systemID);
    // Completes the frame's particle work if any is pending; then, when asked, waits for the last
    // particle draw's CPU fence.
    static void SyncJobs(bool waitForRenderFence);
    static void SetRenderFence(uint32_t fence);
    static void WaitForRenderFence();
    static void AddToActiveList(ParticleSystem& system);
    static void RemoveFromActiveList(ParticleSystem& system);
    // The listed systems, in list order; empty before the class is initialised.
    static size_t GetActiveSystemCount();
    static ParticleSystem* GetActiveSystem(size_t index);
    // min(the largest start lifetime x the largest rate, rounded up) + the largest burst overlap.
    static uint32_t EstimateMaxParticles(ParticleSystem& system);
    static void InitializeClass();
    static void CleanupClass();

    // The simulation (ParticleSimulation.cpp): the main-thread preparation, the step (on the
    // system's job, or on the calling thread when simulating) and the main-thread finish.
    void PrepareForUpdate(float deltaTime);
    void UpdateStep(ParticleBuffer& particles, bool fixedStep, bool procedural, int64_t rayBudget, float deltaTime);
    void FinishUpdate();
    // Sub-steps of at most 0.03 s in equal pieces, or the fixed step.
    static float StepLength(bool fixedStep, float scaledDeltaTime);
    // The emitter matrix of the transform for the scaling mode, its shape scale and emitter scale.
    static void ComputeEmitterMatrices(int32_t scalingMode, Transform& transform, Matrix4x4f& localToWorld,
                                       Vector3f& shapeScale, Vector3f& emitterScale);
    // Where particles that move with the emitter are drawn from: the emitter matrix of the
    // transform for this system's scaling mode, so that a parent's scale reaches them only when the
    // mode says so.
    Matrix4x4f ComputeSimulationToWorld(Transform& transform) const;
    // The bounds of the last step, in world space.
    AABB GetWorldBounds() const;

    // Sub-emitters (ParticleSubEmitters.cpp). The records of this frame, one per sub-system that
    // exists, taken on the main thread; the total.
    int32_t BuildSubEmitterRecords();
    // Hands the advanced generators back to the sub-systems and drops the records and the queue.
    void ReleaseSubEmitterRecords();
    // An upper estimate of what one update of dt seconds emits, for sizing the queue of births.
    int32_t EstimateStepEmissions(bool fixedStep, float dt);
    // The sub-emitter's births at the given particle over the window (time - step, time]; queued
    // while the update runs on a job, made in the sub-system's pending buffer otherwise.
    void TriggerSubEmission(float accumulator[2], SubEmitterInfo& record, ParticleBuffer& particles, int32_t kind,
                            int32_t index, size_t particle, float time, float step, float length);
    // The particle's position and motion in world space.
    void GetParticleWorldState(const ParticleBuffer& particles, size_t index, Vector3f& position,
                               Vector3f& velocity) const;
    // Births into this system at a parent's particle; into the pending buffer or the main one.
    void EmitSubEmission(const SubEmission& emission, bool intoPending);
    // The queued births go to the sub-systems the slots name now (main thread).
    void DeliverQueuedSubEmissions();
    SubEmitterFrame& GetSubEmitterFrame() { return m_SubEmitters; }

    // The mesh shapes' emitting mesh, its table and the data the frame's update reads.
    ParticleMeshShape& GetMeshShape() { return m_MeshShape; }
    // The emitting mesh changed: its table is built again once no job reads it.
    void OnEmittingMeshModified();
    // The emitting mesh is being destroyed.
    void OnEmittingMeshDeleted();

private:
    // The collision response kills particles through KillParticle, death sub-emitters included.
    friend class CollisionModule;

    // The step's parts (ParticleSimulation.cpp, ParticleBirth.cpp).
    void AdvanceTime(ParticleBuffer& particles, size_t fromIndex, bool procedural, float baseStep);
    void AdvanceLoopTime(float step);
    void SubStep(ParticleBuffer& particles, size_t fromIndex, float step);
    void UpdateModules(ParticleBuffer& particles, size_t from, size_t to, float dt);
    void Integrate(ParticleBuffer& particles, size_t from, float dt);
    uint32_t CountEmission(float accumulator[2], uint32_t& continuousCount, const Vector3f& emitterVelocity,
                           float fromLoopTime, float toLoopTime, float step);
    void EmitParticles(ParticleBuffer& particles, uint32_t continuousCount, uint32_t count, float loopTime, float step,
                       float remainingSteps);
    size_t ReserveAndGrow(ParticleBuffer& particles, size_t count);
    // accumulator is the emission carry the rate-spread births are spaced by; emitterVelocity sets
    // each birth back along the emitter's motion.
    void BirthParticles(ParticleBuffer& particles, const Matrix4x4f& emission, size_t first, float step, float loopTime,
                        float remainingSteps, uint32_t continuousCount, const float accumulator[2],
                        const Vector3f& emitterVelocity);
    void ApplyStartSpeed(ParticleBuffer& particles, size_t first, float loopTime);
    void KillParticle(ParticleBuffer& particles, size_t index, size_t& count);
    void UpdateBounds(ParticleBuffer& particles);
    // The procedural box grown by what the velocity and force modules can move a particle within
    // lifetime seconds.
    void WidenByModuleDisplacements(Vector3f& low, Vector3f& high, float lifetime) const;
    void PrepareChannels();
    void MergePending();
    void AgeQueuedSubEmissions(float step);
    void RecordBatch(uint32_t continuousCount, uint32_t count, float emissionTime, float step);
    void RebuildFromBatches(ParticleBuffer& particles);
    // The emitter matrices from the transform now, into the runtime state.
    void UpdateEmitterMatrices();
    // The emitter matrices from the transform now, and the world bounds handed to the renderer.
    void HandBoundsToRenderer();
    // The one warning of a run about an update that hit the sub-step cap (main thread).
    void ReportCappedSteps();
    // What the step reads of the renderer, copied from it now (main thread).
    void RefreshRendererSettings();
    // The system-level draw: the first float of a generator seeded with "randomSeed".
    float SystemRandomValue() const;

    ParticleRenderData m_Render;
    ParticleBuffer m_PendingBuffer;
    ParticleSystemReadOnlyState* m_ReadOnly;
    ParticleSystemRuntimeState* m_State;
    ShapeModule m_Shape;
    ParticleMeshShape m_MeshShape;
    EmissionModule m_Emission;
    VelocityModule* m_Velocity;
    InheritVelocityModule* m_InheritVelocity;
    ForceModule* m_Force;
    ExternalForcesModule* m_ExternalForces;
    ClampVelocityModule* m_ClampVelocity;
    CollisionModule* m_Collision;
    SubModule* m_Sub;
    float m_FrameDeltaTime;
    // What the step needs of the renderer, copied on the main thread before it runs.
    ParticleRenderSettings m_RendererSettings;
    bool m_HasRenderer;
    ParticleRaycastBookkeeping m_Raycasts;
    SubEmitterFrame m_SubEmitters;
    int32_t m_ActiveIndex;
};

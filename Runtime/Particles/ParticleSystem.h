#pragma once

#include "Runtime/ObjectModel/GameObjects/Component.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/Particles/ParticleBuffer.h"
#include "Runtime/Particles/ParticleRenderData.h"
#include "Runtime/Particles/ParticleSystemModules.h"
#include "Runtime/Particles/ParticleSystemState.h"

#include <cstddef>
#include <cstdint>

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

    // Nothing unless the game object is active in the hierarchy; a stopped system starts a new cycle.
    void Play();
    // Stops emitting and keeps the live particles; the system still counts as playing until they die.
    void Stop();
    // Removes every live particle; a stopping system ends playing unless keepPlaying.
    void Clear(bool keepPlaying);
    // Adds count particles at once (below 1: nothing), up to the maximum; on an active game object
    // the system plays without emitting further.
    void Emit(int32_t count);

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
    // What a render job needs, with a reference of its own (released with ReleaseParticleRenderData).
    ParticleRenderData RetainRenderData() const { return RetainParticleRenderData(m_Render); }

    int32_t GetActiveIndex() const { return m_ActiveIndex; }
    float GetFrameDeltaTime() const { return m_FrameDeltaTime; }
    ParticleRaycastBookkeeping& GetRaycasts() { return m_Raycasts; }

    // The frame update (ParticleSystemUpdate.cpp).
    static void BeginUpdateAll();
    static void EndUpdateAll();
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

    // The simulation (ParticleSimulation.cpp): the main-thread preparation, the job's step and the
    // main-thread finish of one frame.
    void PrepareForUpdate(float deltaTime);
    void UpdateStep(float deltaTime);
    void FinishUpdate();

private:
    void EmitParticles(size_t count);
    void KillDeadParticles();

    ParticleRenderData m_Render;
    ParticleBuffer m_PendingBuffer;
    ParticleSystemReadOnlyState* m_ReadOnly;
    ParticleSystemRuntimeState* m_State;
    ShapeModule m_Shape;
    EmissionModule m_Emission;
    VelocityModule* m_Velocity;
    InheritVelocityModule* m_InheritVelocity;
    ForceModule* m_Force;
    ExternalForcesModule* m_ExternalForces;
    ClampVelocityModule* m_ClampVelocity;
    CollisionModule* m_Collision;
    SubModule* m_Sub;
    float m_FrameDeltaTime;
    ParticleRaycastBookkeeping m_Raycasts;
    int32_t m_ActiveIndex;
};

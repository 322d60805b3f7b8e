/*
 * Builds, wakes, resets, deactivates and destroys a particle system, leaving its playback and
 * simulation to other methods of the class. The constructor allocates the state and most modules
 * on the heap, while the shape, mesh shape and emission modules are plain members. Waking prepares
 * the modules before it may start playback and list the system for frame updates; deactivation
 * undoes the listing. Since an update may be running on a job, the methods that delete or change
 * what it reads call SyncJobs first.
 */
#include "Runtime/Particles/ParticleSystem.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/ObjectModel/GameObjects/AddComponent.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/Rendering/Renderer.h"

#include <algorithm>

namespace
{
constexpr int32_t kParticleSystemRendererClassID = 199;

// Without a time manager this yields 0.0, so a stop recorded then carries time zero.
double Now()
{
    const TimeManager* time = GetTimeManagerIfAny();
    return time != nullptr ? time->GetCurTime() : 0.0;
}

template<class T>
T* NewModule()
{
    return KS_NEW(T, MemoryLabel::Particles)();
}

// Takes the pointer by reference so that the owner's member becomes null, not just a local copy.
template<class T>
void DeleteModule(T*& module)
{
    KS_DELETE(module, MemoryLabel::Particles);
    module = nullptr;
}
}

ParticleSystem::ParticleSystem(MemoryLabel label, ObjectCreationMode mode)
    : Component(label, mode),
      m_ReadOnly(nullptr),
      m_State(nullptr),
      m_MeshShape(*this),
      m_FrameDeltaTime(1.0f),
      m_HasRenderer(false),
      m_ActiveIndex(-1)
{
    m_State = KS_NEW(ParticleSystemRuntimeState, MemoryLabel::Particles)();
    m_ReadOnly = KS_NEW(ParticleSystemReadOnlyState, MemoryLabel::Particles)();
    m_Velocity = NewModule<VelocityModule>();
    m_InheritVelocity = NewModule<InheritVelocityModule>();
    m_Force = NewModule<ForceModule>();
    m_ExternalForces = NewModule<ExternalForcesModule>();
    m_ClampVelocity = NewModule<ClampVelocityModule>();
    m_Collision = NewModule<CollisionModule>();
    m_Sub = NewModule<SubModule>();
    m_Render = CreateParticleRenderData();
    // The shape module points into this same object, so any whole assignment to m_Shape has to be
    // followed by setting this pointer again.
    m_Shape.meshSource = &m_MeshShape;
}

ParticleSystem::~ParticleSystem()
{
    // Every destroy path deactivates first, but a list entry left behind would be a freed pointer:
    // both calls do nothing when that already happened.
    SyncJobs(false);
    RemoveFromActiveList(*this);
    KS_DELETE(m_State, MemoryLabel::Particles);
    KS_DELETE(m_ReadOnly, MemoryLabel::Particles);
    DeleteModule(m_Velocity);
    DeleteModule(m_InheritVelocity);
    DeleteModule(m_Force);
    DeleteModule(m_ExternalForces);
    DeleteModule(m_ClampVelocity);
    DeleteModule(m_Collision);
    DeleteModule(m_Sub);
    // A render job may still hold the buffer and the modules it reads; the last holder frees them.
    ReleaseParticleRenderData(m_Render);
}

int32_t ParticleSystem::GetDynamicClassID() const
{
    return kClassID;
}

void ParticleSystem::AwakeFromLoad(int32_t mode)
{
    Super::AwakeFromLoad(mode);
    m_Render.initial->ResetSeed(*m_ReadOnly);
    m_Emission.ResetSeed(*m_ReadOnly);
    m_Shape.Awake(*m_ReadOnly);
    m_MeshShape.ResolveMesh(m_Shape);
    m_Collision->Awake(*m_ReadOnly);
    // An inactive system, or a modules-only awake, ends here with its modules refreshed but its
    // matrices, playback and listing untouched.
    if (!IsActive() || mode == kAwakeModulesOnly)
        return;
    UpdateEmitterMatrices();
    m_State->maxScriptSize = 0.0f;
    m_State->externallyModified = 0;
    if (IsPlayModeActive() && mode != kAwakeNeverPlays && m_ReadOnly->playOnAwake)
        Play(true);
    // Live particles are reason enough to be listed: a system that is not playing but still holds
    // some needs the frame update too.
    if (GetParticleCount() != 0 || m_State->playing)
        AddToActiveList(*this);
}

void ParticleSystem::ResetWithContext()
{
    Super::ResetWithContext();
    // The renderer is added only when the object has none of exactly this class, so a repeated
    // reset does not add a second one.
    if (Kestrum::GameObject* host = GetGameObjectPtr();
        host != nullptr && host->QueryComponentExactClass(kParticleSystemRendererClassID) == nullptr)
    {
        CoreString error;
        Kestrum::Component* added = AddComponent(*host, kParticleSystemRendererClassID, nullptr, &error);
        if (!error.empty())
            LogStringF("%s", error.c_str());
        else if (Renderer* renderer = dynamic_cast<Renderer*>(added))
        {
            // Slot 0 must exist before it is written. A renderer with no materials grows to one;
            // one with three keeps three, and only its first is replaced.
            if (renderer->GetMaterialCount() == 0)
                renderer->SetMaterialCount(1);
            renderer->SetMaterial(0, 0);
        }
    }
    *m_ReadOnly = ParticleSystemReadOnlyState();
    *m_Render.initial = InitialModule();
    m_Shape = ShapeModule();
    // The assignment above replaced meshSource with the default module's value.
    m_Shape.meshSource = &m_MeshShape;
    m_Emission = EmissionModule();
    *m_Render.size = SizeModule();
    *m_Render.rotation = RotationModule();
    *m_Render.color = ColorModule();
    *m_Render.uv = UVModule();
    *m_Velocity = VelocityModule();
    *m_InheritVelocity = InheritVelocityModule();
    *m_Force = ForceModule();
    *m_ExternalForces = ExternalForcesModule();
    *m_ClampVelocity = ClampVelocityModule();
    *m_Render.sizeBySpeed = SizeBySpeedModule();
    *m_Render.rotationBySpeed = RotationBySpeedModule();
    *m_Render.colorBySpeed = ColorBySpeedModule();
    *m_Collision = CollisionModule();
    *m_Sub = SubModule();
}

void ParticleSystem::Deactivate(int32_t reason)
{
    // Also waits for the last particle draw's fence, before Clear empties the particles.
    SyncJobs(true);
    // Both flags precede Clear, which ends playback only for a system that is already stopping.
    m_State->stopped = 1;
    m_State->stopEmitting = 1;
    m_State->stopTime = Now();
    Clear(false, false);
    RemoveFromActiveList(*this);
    Super::Deactivate(reason);
}

void ParticleSystem::SetEmissionEnabled(bool enabled)
{
    SyncJobs(false);
    m_State->externallyModified = 1;
    m_Emission.SetEnabled(enabled);
}

void ParticleSystem::OnEmittingMeshModified()
{
    SyncJobs(false);
    m_MeshShape.BuildTriangleTable(m_Shape);
}

void ParticleSystem::OnEmittingMeshDeleted()
{
    // A running update may still read the mesh data released next.
    SyncJobs(false);
    m_MeshShape.ReleaseMeshData();
    m_MeshShape.ClearMesh();
}

// The stored counts are left alone: a 4 by 2 sheet reads as 1 by 1 while the module is off, and as
// 4 by 2 once it is on again.
void ParticleSystem::GetTextureSheetTiles(int32_t& tilesX, int32_t& tilesY) const
{
    const UVModule& uv = *m_Render.uv;
    tilesX = uv.GetEnabled() ? uv.tilesX : 1;
    tilesY = uv.GetEnabled() ? uv.tilesY : 1;
}

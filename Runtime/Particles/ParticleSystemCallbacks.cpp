/*
 * Ties particle systems to the engine's messages, player loop, scene loading and culling.
 * Registration hands plain function pointers to each of these, and unregistration clears the loop
 * hooks and the two callback lists. The handlers turn a generic receiver back into a particle
 * system, and the ones that touch particle state or buffers themselves first sync the running
 * jobs. A change of parent copies the topmost system's play-on-awake flag through its whole tree
 * of systems.
 */
#include "Runtime/Particles/ParticleSystemCallbacks.h"

#include "Runtime/CoreServices/Lifecycle/PlayerLoopHooks.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/Particles/ParticleSystem.h"
#include "Runtime/Particles/ParticleSystemRenderer.h"
#include "Runtime/Rendering/BaseRenderer.h"
#include "Runtime/Rendering/Culling/CullingOutput.h"
#include "Runtime/Rendering/Mesh/Mesh.h"

namespace
{
// A change of the transform's own parent, not one that reached it through an ancestor.
constexpr int64_t kParentChangeMask = 0x120;
// Only the lower of the two masked bits may be set: 0x20 matches, while 0x120 and 0x100 do not.
constexpr int64_t kOwnParentChanged = 0x20;

ParticleSystem* SystemOf(const Transform* transform)
{
    const Kestrum::GameObject* host = transform != nullptr ? transform->GetGameObjectPtr() : nullptr;
    return host != nullptr ? host->QueryComponent<ParticleSystem>() : nullptr;
}

// Climbs parent by parent and stops at the first one without a particle system, so a plain object
// in between splits a hierarchy into separate trees. A system with no such parent is its own root.
ParticleSystem& FindRootSystem(ParticleSystem& system)
{
    ParticleSystem* root = &system;
    const Transform* transform = system.GetGameObjectPtr()->GetTransform();
    while (transform != nullptr)
    {
        transform = transform->GetParent();
        ParticleSystem* parent = SystemOf(transform);
        if (parent == nullptr)
            break;
        root = parent;
    }
    return *root;
}

// Goes down only through children that have a system themselves, the same rule by which
// FindRootSystem climbs, so both agree on what belongs to one tree.
void SetPlayOnAwakeRecursive(ParticleSystem& system, uint8_t playOnAwake)
{
    system.GetReadOnlyState().playOnAwake = playOnAwake;
    const Transform* transform = system.GetGameObjectPtr()->GetTransform();
    if (transform == nullptr)
        return;
    for (size_t i = 0; i < transform->GetChildrenCount(); ++i)
        if (ParticleSystem* child = SystemOf(transform->GetChild(i)))
            SetPlayOnAwakeRecursive(*child, playOnAwake);
}

void OnTransformChanged(Object* receiver, int32_t, MessageData* data)
{
    // Must come before the flag is written below, since jobs may still be using the systems'
    // state.
    ParticleSystem::SyncJobs(false);
    auto& system = static_cast<ParticleSystem&>(*receiver);
    if (data == nullptr || system.GetGameObjectPtr() == nullptr)
        return;
    if ((data->value.integerValue & kParentChangeMask) == kOwnParentChanged)
    {
        ParticleSystem& root = FindRootSystem(system);
        // The flag is passed by value, so the walk can overwrite the root's own copy first without
        // changing what the children get.
        SetPlayOnAwakeRecursive(root, root.GetReadOnlyState().playOnAwake);
    }
}

void OnEmittingMeshModified(Object* receiver, int32_t, MessageData*)
{
    static_cast<ParticleSystem&>(*receiver).OnEmittingMeshModified();
}

void OnEmittingMeshDeleted(Object* receiver, int32_t, MessageData*)
{
    static_cast<ParticleSystem&>(*receiver).OnEmittingMeshDeleted();
}

void UpdateOnceAfterSceneLoad()
{
    // Runs both halves back to back, where the player loop calls them as two separate steps.
    ParticleSystem::BeginUpdateAll();
    ParticleSystem::EndUpdateAll();
}

// Particle renderers prepare per camera only once the frame's jobs are done with the buffers.
void RenderCallback(BaseRenderer* const* renderers, size_t count, Camera* camera)
{
    // Stands ahead of the camera test, so a call without a camera still syncs.
    ParticleSystem::SyncJobs(true);
    if (camera != nullptr)
        ParticleSystemRenderer::PrepareForCamera(renderers, count, *camera);
}
}

void RegisterParticleSystemCallbacks()
{
    RegisterMessageHandler(ParticleSystem::kClassID, kOnTransformChanged, &OnTransformChanged,
                           kIntegerMessageParameter);
    // A mesh shape's mesh tells its users of changes and of its deletion.
    RegisterMessageHandler(ParticleSystem::kClassID, kOnDidModifyMesh, &OnEmittingMeshModified, kNoMessageParameter);
    RegisterMessageHandler(ParticleSystem::kClassID, kOnDidModifyMeshDelete, &OnEmittingMeshDeleted, Mesh::kClassID);
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.particlesBeginUpdate = &ParticleSystem::BeginUpdateAll;
    hooks.particlesEndUpdate = &ParticleSystem::EndUpdateAll;
    GetEngineCallbackRegistry().afterReplacingLoad.Register(&UpdateOnceAfterSceneLoad);
    GetCullingCallbacks().visibleRenderersOfType[kRendererParticleSystem].Register(&RenderCallback);
}

void UnregisterParticleSystemCallbacks()
{
    // The loop hooks are single slots and are emptied with null; the callback lists need the same
    // function that was registered.
    PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    hooks.particlesBeginUpdate = nullptr;
    hooks.particlesEndUpdate = nullptr;
    GetEngineCallbackRegistry().afterReplacingLoad.Unregister(&UpdateOnceAfterSceneLoad);
    GetCullingCallbacks().visibleRenderersOfType[kRendererParticleSystem].Unregister(&RenderCallback);
}

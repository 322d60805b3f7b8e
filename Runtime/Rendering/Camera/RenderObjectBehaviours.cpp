/*
 * Fills the shared hook table with functions that add a behaviour's instance ID to the camera
 * manager's list or remove it, and calls a behaviour back by that ID.
 */
#include "Runtime/Rendering/Camera/RenderObjectBehaviours.h"

#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Scripting/Behaviours/BehaviourRenderHooks.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"

namespace
{
void AddBehaviour(int32_t behaviourInstanceID)
{
    // Without a camera manager the request is dropped.
    if (CameraManager* manager = GetCameraManager())
        manager->AddRenderObjectBehaviour(behaviourInstanceID);
}

void RemoveBehaviour(int32_t behaviourInstanceID)
{
    if (CameraManager* manager = GetCameraManager())
        manager->RemoveRenderObjectBehaviour(behaviourInstanceID);
}
}

void InstallRenderObjectHooks()
{
    BehaviourRenderHooks& hooks = GetBehaviourRenderHooks();
    hooks.addRenderObject = &AddBehaviour;
    hooks.removeRenderObject = &RemoveBehaviour;
}

void RemoveRenderObjectHooks()
{
    // Replaces the whole table, so hooks set elsewhere are reset too.
    GetBehaviourRenderHooks() = BehaviourRenderHooks();
}

void CallOnRenderObject(int32_t behaviourInstanceID)
{
    if (CorvaneBehaviour* behaviour = CorvaneBehaviour::FindLivingWithInstance(behaviourInstanceID))
        behaviour->CallOnRenderObject();
}

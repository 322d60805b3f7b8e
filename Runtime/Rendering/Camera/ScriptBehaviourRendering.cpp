/*
 * Fills the shared hook table so that script behaviours take part in rendering. Behaviours that
 * draw objects are kept as instance IDs in the camera manager's list, while those that process the
 * image become ImageFilter entries on the camera of their own game object. Both paths find the
 * behaviour again by ID at call time, so one destroyed in between is skipped. A filter is
 * identified by its instance ID together with InvokeOnRenderImage, and adding and removing must
 * use the same pair.
 */
#include "Runtime/Rendering/Camera/ScriptBehaviourRendering.h"

#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Rendering/Camera/Camera.h"
#include "Runtime/Rendering/Camera/CameraManager.h"
#include "Runtime/Rendering/ImageFilters/ImageFilters.h"
#include "Runtime/Rendering/Textures/RenderTexture.h"
#include "Runtime/Scripting/Behaviours/BehaviourRenderHooks.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"

namespace
{
void AddBehaviour(int32_t behaviourInstanceID)
{
    if (CameraManager* manager = GetCameraManager())
        manager->AddRenderObjectBehaviour(behaviourInstanceID);
}

void RemoveBehaviour(int32_t behaviourInstanceID)
{
    if (CameraManager* manager = GetCameraManager())
        manager->RemoveRenderObjectBehaviour(behaviourInstanceID);
}

// "OnRenderImage"(source, destination) on the behaviour while it lives with its instance.
void InvokeOnRenderImage(Object* object, RenderTexture* source, RenderTexture* destination)
{
    CorvaneBehaviour* behaviour = CorvaneBehaviour::FindLivingWithInstance(object->GetInstanceID());
    // A dead behaviour and one without the method both end as a null method, so the single check
    // below covers both.
    ScriptingMethodPtr method = behaviour != nullptr ? behaviour->FindMethodForMessage("OnRenderImage") : nullptr;
    if (method == nullptr)
        return;
    ScriptingInvocation invocation(method);
    invocation.object = behaviour->GetInstance();
    invocation.logContextInstanceID = behaviour->GetInstanceID();
    invocation.arguments.AddObject(GetScriptingWrapper(source));
    invocation.arguments.AddObject(GetScriptingWrapper(destination));
    ScriptingExceptionPtr exception = nullptr;
    invocation.Invoke(&exception);
}

// Null when the object is not a component, has no game object, or shares it with no camera.
Camera* CameraOf(const Object& behaviour)
{
    const auto* component = dynamic_cast<const Kestrum::Component*>(&behaviour);
    const Kestrum::GameObject* gameObject = component != nullptr ? component->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr ? gameObject->QueryComponent<Camera>() : nullptr;
}

void AddFilter(Object& behaviour, ScriptingMethodPtr onRenderImage)
{
    Camera* camera = CameraOf(behaviour);
    const CoreScriptingClasses* classes = GetCoreScriptingClasses();
    // The class table is needed to read the attributes below, so without it no filter is added.
    if (camera == nullptr || classes == nullptr)
        return;
    ImageFilter filter;
    filter.objectInstanceID = behaviour.GetInstanceID();
    filter.function = &InvokeOnRenderImage;
    // Both flags come from attributes on the script method itself, read anew at each add.
    filter.transformsToLDR = ScriptingMethodHasAttribute(onRenderImage, classes->imageEffectTransformsToLDR);
    filter.afterOpaque = ScriptingMethodHasAttribute(onRenderImage, classes->imageEffectOpaque);
    // Removing first keeps one entry per behaviour: added twice, it still has a single filter,
    // with the flags of the latest call.
    camera->RemoveImageFilter(filter.objectInstanceID, &InvokeOnRenderImage);
    camera->AddImageFilter(filter);
}

void RemoveFilter(Object& behaviour)
{
    if (Camera* camera = CameraOf(behaviour))
        camera->RemoveImageFilter(behaviour.GetInstanceID(), &InvokeOnRenderImage);
}
}

void InstallRenderObjectHooks()
{
    BehaviourRenderHooks& hooks = GetBehaviourRenderHooks();
    hooks.addRenderObject = &AddBehaviour;
    hooks.removeRenderObject = &RemoveBehaviour;
    hooks.addImageFilter = &AddFilter;
    hooks.removeImageFilter = &RemoveFilter;
}

void RemoveRenderObjectHooks()
{
    // Resets all four hooks in one assignment, as a default-constructed table replaces the old
    // one.
    GetBehaviourRenderHooks() = BehaviourRenderHooks();
}

void CallOnRenderObject(int32_t behaviourInstanceID)
{
    if (CorvaneBehaviour* behaviour = CorvaneBehaviour::FindLivingWithInstance(behaviourInstanceID))
        behaviour->CallOnRenderObject();
}

#include "Runtime/Animation/Animator.h"

#include "Runtime/Animation/HumanBindingNames.h"
#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Threads/Thread.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Scripting/Behaviours/ScriptMessageTable.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Scripting/Scripts/ScriptingManager.h"

namespace
{
Animator& AnimatorOf(Object* receiver)
{
    return *static_cast<Animator*>(receiver);
}

void HandleInvalidation(Object* receiver, int32_t, MessageData*)
{
    AnimatorOf(receiver).ClearObject();
}

void HandleTransformChanged(Object* receiver, int32_t, MessageData* data)
{
    AnimatorOf(receiver).OnTransformChanged(static_cast<int32_t>(data->value.integerValue));
}

void HandleDidAddComponent(Object* receiver, int32_t, MessageData* data)
{
    const Object* added = static_cast<const Object*>(data->value.pointerValue);
    if (added != nullptr && ClassRegistry::IsDerivedFrom(added->GetClassID(), Renderer::kClassID))
        AnimatorOf(receiver).UpdateRendererTracking();
}

// The parameter classes of the state machine behaviour messages: the animator, the state record,
// the layer index and, optionally, the controller playable.
struct BehaviourMessageClasses
{
    ScriptingClassPtr classes[4] = {};
    ScriptingClassPtr behaviourBase = nullptr;
};

BehaviourMessageClasses LookUpBehaviourMessageClasses()
{
    BehaviourMessageClasses found;
    const ScriptingManager* manager = ScriptingManagerExists();
    const CoreScriptingClasses* core = GetCoreScriptingClasses();
    if (manager == nullptr || core == nullptr)
        return found;
    ScriptingImagePtr engine = manager->GetCommonClasses().engineImage;
    found.classes[0] = core->animator;
    found.classes[1] = ScriptingClassFromName(engine, "KestrumEngine", "AnimatorStateInfo");
    found.classes[2] = manager->GetCommonClasses().int32;
    found.classes[3] =
        ScriptingClassFromName(engine, "KestrumEngine.Experimental.Director", "AnimatorControllerPlayable");
    found.behaviourBase = core->stateMachineBehaviour;
    return found;
}

// A behaviour receives only the messages it declares itself or inherits from its own bases, never
// the engine base class's empty ones. A method with the message's parameter count must take the
// message's parameters; other counts are accepted as found.
ScriptingMethodPtr ValidateBehaviourMessage(ScriptingMethodPtr method, ScriptingClassPtr klass, Object* behaviour,
                                            bool stateMessage)
{
    const BehaviourMessageClasses found = LookUpBehaviourMessageClasses();
    if (found.behaviourBase != nullptr && ScriptingMethodGetClass(method) == found.behaviourBase)
        return nullptr;
    const int count = ScriptingMethodGetParameterCount(method);
    if (stateMessage && (count == 3 || count == 4))
        return CheckScriptMethodParameters(method, klass, found.classes, count, behaviour) ? method : nullptr;
    if (!stateMessage && (count == 2 || count == 3))
    {
        const ScriptingClassPtr expected[3] = {found.classes[0], found.classes[2], found.classes[3]};
        return CheckScriptMethodParameters(method, klass, expected, count, behaviour) ? method : nullptr;
    }
    return method;
}

ScriptingMethodPtr ValidateStateMessage(ScriptingMethodPtr method, ScriptingClassPtr klass, Object* behaviour)
{
    return ValidateBehaviourMessage(method, klass, behaviour, true);
}

ScriptingMethodPtr ValidateStateMachineMessage(ScriptingMethodPtr method, ScriptingClassPtr klass, Object* behaviour)
{
    return ValidateBehaviourMessage(method, klass, behaviour, false);
}

constexpr const char* kStateMessageNames[] = {"OnStateEnter", "OnStateExit", "OnStateUpdate", "OnStateMove",
                                              "OnStateIK"};
constexpr const char* kStateMachineMessageNames[] = {"OnStateMachineEnter", "OnStateMachineExit"};

// After a replacing scene load every animator lets go of what it bound and binds again on its next
// pass. The player calls this on the main thread between frames, never inside a pass.
void ReleaseAllAnimatorBindings()
{
    KS_ASSERT(CurrentThreadIsMainThread());
    dynamic_array<Object*> animators(MemoryLabel::TempAlloc);
    FindObjectsOfClass(Animator::kClassID, animators, FoundObjectOrder::kByInstanceID);
    for (Object* object : animators)
    {
        Animator& animator = AnimatorOf(object);
        KS_ASSERT(animator.GetPassFlags() == 0);
        animator.ClearObject();
    }
}
}

void Animator::InitializeClass()
{
    // Filled here, on the main thread, so the first clip bound on a worker finds the table built.
    BuildHumanBindingNames();
    RegisterMessageHandler(kClassID, kOnDidModifyAnimatorController, &HandleInvalidation, kNoMessageParameter);
    RegisterMessageHandler(kClassID, kOnDidModifyMotion, &HandleInvalidation, kNoMessageParameter);
    RegisterMessageHandler(kClassID, kOnDidDeleteMotion, &HandleInvalidation, kNoMessageParameter);
    RegisterMessageHandler(kClassID, kOnDidModifyAvatar, &HandleInvalidation, kNoMessageParameter);
    RegisterMessageHandler(kClassID, kOnTransformChanged, &HandleTransformChanged, kIntegerMessageParameter);
    RegisterMessageHandler(kClassID, kOnDidAddComponent, &HandleDidAddComponent, kOnDidAddComponent.parameterType);
    RegisterBehaviourMessages();
    GetEngineCallbackRegistry().afterReplacingLoad.Register(&ReleaseAllAnimatorBindings);
}

void Animator::CleanupClass()
{
    GetEngineCallbackRegistry().afterReplacingLoad.Unregister(&ReleaseAllAnimatorBindings);
    UnregisterBehaviourMessages();
}

void Animator::RegisterBehaviourMessages()
{
    int index = kScriptOnStateEnter;
    for (const char* name : kStateMessageNames)
        RegisterScriptMessage(index++, &ValidateStateMessage, name);
    for (const char* name : kStateMachineMessageNames)
        RegisterScriptMessage(index++, &ValidateStateMachineMessage, name);
}

void Animator::UnregisterBehaviourMessages()
{
    for (int index = kScriptOnStateEnter; index <= kScriptOnStateMachineExit; ++index)
        RegisterScriptMessage(index, nullptr, nullptr);
}

/*
 * Delivers a fired animation event to the script behaviours on the sender's game object. Each
 * behaviour with a live instance is asked for a method of the event's name, and the type of that
 * method's parameter decides which field of the event becomes its argument. The sender's pointers
 * are put into the event only around a call, because the script event record is filled from them
 * at that moment. The call runs with immediate destruction disallowed, and an enumerator it
 * returns is started as a coroutine.
 */
#include "Runtime/Animation/AnimationEventDispatch.h"

#include "Runtime/Animation/AnimationEventScripting.h"
#include "Runtime/Animation/AnimationScriptClasses.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Scripting/Behaviours/Coroutine.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Behaviours/ScriptMessageTable.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/Scripts/ScriptingManager.h"

namespace
{
// Element type codes of the common type system.
constexpr int kTypeInt32 = 8;
constexpr int kTypeSingle = 12;
constexpr int kTypeString = 14;

// The script class an engine object shows to scripts: a behaviour's own, else its class ID's.
ScriptingClassPtr ScriptClassOfObject(Object& object)
{
    // The class ID test is what makes the static cast valid, so the two must stay together.
    if (object.GetDynamicClassID() == CorvaneBehaviour::kClassID)
        return static_cast<CorvaneBehaviour&>(object).GetScriptClass();
    return GetScriptingManager().GetScriptingClassForClassID(object.GetDynamicClassID());
}

// An object parameter: null when nothing live is referenced, the object's script object when its
// class fits; false when it does not fit.
bool AddObjectArgument(ScriptingInvocation& invocation, ScriptingClassPtr parameterClass, const AnimationEvent& event)
{
    Object* referenced = event.objectReferenceParameter.Deref();
    if (referenced == nullptr)
    {
        // The null is still added as an argument: the method has one parameter and must be given
        // one value.
        invocation.arguments.AddObject(nullptr);
        return true;
    }
    ScriptingClassPtr objectClass = ScriptClassOfObject(*referenced);
    // Refused before anything is added, so the argument list is still empty when the caller goes
    // on to its enum test.
    if (objectClass == nullptr || !ScriptingClassHasParent(objectClass, parameterClass))
        return false;
    invocation.arguments.AddObject(GetScriptingWrapper(referenced));
    return true;
}

// Adds the argument the method's parameters ask for; false for a signature events cannot call.
bool AddEventArgument(ScriptingInvocation& invocation, ScriptingMethodPtr method, const AnimationEvent& event)
{
    const int parameterCount = ScriptingMethodGetParameterCount(method);
    if (parameterCount == 0)
        return true;
    // With two or more parameters the method is refused whatever their types are; the first one is
    // not even looked at.
    if (parameterCount > 1)
        return false;
    ScriptingTypePtr parameterType = ScriptingMethodGetParameterType(method, 0);
    ScriptingClassPtr parameterClass = ScriptingTypeGetClass(parameterType);
    // Plain values are told apart by type code. Parameters known by their class leave the switch
    // and go through the tests below: event record first, then engine object, then enum.
    switch (ScriptingTypeGetTypeEnum(parameterType))
    {
    case kTypeSingle: invocation.arguments.AddFloat(event.floatParameter); return true;
    case kTypeInt32: invocation.arguments.AddInt(event.intParameter); return true;
    case kTypeString: invocation.arguments.AddString(event.data.c_str()); return true;
    default: break;
    }
    const AnimationScriptClasses* animationClasses = GetAnimationScriptClasses();
    // Only the record class itself matches here, not a base class of it.
    if (animationClasses != nullptr && animationClasses->animationEvent != nullptr &&
        parameterClass == animationClasses->animationEvent)
    {
        invocation.arguments.AddObject(NewScriptAnimationEvent(event));
        return true;
    }
    const CoreScriptingClasses* core = GetCoreScriptingClasses();
    // When the object does not fit, control falls through to the enum test instead of returning,
    // and the method ends in false unless the parameter is an enum.
    if (core != nullptr && core->object != nullptr && ScriptingClassHasParent(parameterClass, core->object) &&
        AddObjectArgument(invocation, parameterClass, event))
        return true;
    if (ScriptingClassIsEnum(parameterClass))
    {
        // Enums share the event's integer field with int parameters: an event with intParameter 2
        // passes the enum value 2.
        invocation.arguments.AddEnum(event.intParameter);
        return true;
    }
    return false;
}

void CallHandler(AnimationEvent& event, CorvaneBehaviour& behaviour, ScriptingMethodPtr method)
{
    // Read before the call because the handler may end the behaviour's life. After the call the
    // behaviour is reached only by looking this ID up again.
    const int32_t behaviourID = behaviour.GetInstanceID();
    ScriptingInvocation invocation(method);
    invocation.object = behaviour.GetInstance();
    invocation.logContextInstanceID = behaviourID;
    if (!AddEventArgument(invocation, method, event))
    {
        ErrorStringF(behaviourID,
                     "Failed to call AnimationEvent %s of class %s.\nThe function must have either 0 or 1 parameters "
                     "and the parameter can only be: string, float, int, enum, Object and AnimationEvent.",
                     ScriptingMethodGetName(method), behaviour.GetClassNameForMessages().c_str());
        return;
    }
    // The earlier setting is kept and put back instead of being cleared. If a handler causes
    // another dispatch, the inner call finds true and restores true, so the outer handler stays
    // under the restriction.
    const bool disallowed = IsImmediateDestroyDisallowed();
    SetDisallowImmediateDestroy(true);
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = invocation.Invoke(&exception);
    SetDisallowImmediateDestroy(disallowed);
    // A result is of use only when it is an enumerator to run as a coroutine. It is dropped after
    // an exception, and also when the behaviour is no longer found alive.
    if (result != nullptr && exception == nullptr && MethodReturnsEnumerator(method))
    {
        if (CorvaneBehaviour* living = CorvaneBehaviour::FindLivingWithInstance(behaviourID))
            StartCoroutine(*living, result, method);
    }
}
}

bool DispatchAnimationEvent(AnimationEvent& event, Kestrum::Component& sender, AnimationState* state,
                            const AnimatorStateInfo* stateInfo, const AnimatorClipInfo* clipInfo)
{
    Kestrum::GameObject* gameObject = sender.GetGameObjectPtr();
    if (gameObject == nullptr || !gameObject->IsActive())
        return false;
    // The count is read again after every call: handlers may add or remove components.
    for (int32_t i = 0; i < gameObject->GetComponentCount(); ++i)
    {
        Kestrum::Component* component = gameObject->GetComponentAtIndex(i);
        if (component->GetDynamicClassID() != CorvaneBehaviour::kClassID)
            continue;
        auto& behaviour = static_cast<CorvaneBehaviour&>(*component);
        // Without a script instance there is no object to call the method on.
        if (behaviour.GetInstance() == nullptr)
            continue;
        ScriptingMethodPtr method = FindScriptMethodByName(behaviour.GetScriptClass(), event.functionName.c_str(), 0);
        if (method.IsNull())
            continue;
        // The pointers are borrowed from the caller. They are set for each handler and cleared
        // after it, so the event does not hold them once the call is over.
        event.stateSender = state;
        event.animatorStateInfo = stateInfo;
        event.animatorClipInfo = clipInfo;
        CallHandler(event, behaviour, method);
        event.stateSender = nullptr;
        event.animatorStateInfo = nullptr;
        event.animatorClipInfo = nullptr;
    }
    // True says that the game object was active, not that a method was found or that a call
    // succeeded.
    return true;
}

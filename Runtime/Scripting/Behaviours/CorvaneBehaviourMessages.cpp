/*
 * Turns engine messages and calls by name into invocations of script methods. An engine message
 * passes the gate, method and enabled checks in HandleMessage, has its data turned into a script
 * argument, and may end as a coroutine when the method returns an enumerator. Calls with a loose
 * argument convert it natively where the type pair is known and otherwise fall back to the script
 * side's InvokeMember. The collision converter is shared by all behaviours and is installed from
 * outside.
 */
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Modules/IPhysics2D.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/Scripting/Behaviours/CollisionMessageArgument.h"
#include "Runtime/Scripting/Behaviours/Coroutine.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Behaviours/ScriptMessageTable.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingInvocation.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"
#include "Runtime/Scripting/Scripts/CorvaneScript.h"
#include "Runtime/Scripting/Scripts/CorvaneScriptCache.h"

#include <cmath>
#include <cstdint>

namespace
{
// Element type codes of the by-name conversions.
constexpr int kTypeBoolean = 2;
constexpr int kTypeInt32 = 8;
constexpr int kTypeSingle = 12;
constexpr int kTypeDouble = 13;
constexpr int kTypeString = 14;
constexpr int kTypeValueType = 17;
constexpr int kTypeClass = 18;
constexpr int kTypeObject = 28;

// Float to int truncated toward zero; NaN and values out of range give the x86 result.
int32_t TruncateToInt32(double value)
{
    // Casting a double outside the int range is undefined in C++, so these cases are answered
    // first. The lower bound is exclusive at -2147483649 because truncation still brings a value
    // such as -2147483648.5 to -2147483648, which fits.
    if (std::isnan(value) || value >= 2147483648.0 || value <= -2147483649.0)
        return INT32_MIN;
    return static_cast<int32_t>(value);
}

int TypeCodeOfClass(ScriptingClassPtr klass)
{
    return ScriptingTypeGetTypeEnum(ScriptingClassGetType(klass));
}

// Storage for a converted primitive argument, alive for the call.
union ConvertedValue
{
    int32_t int32;
    float single;
    double real;
};

// Adds the argument converted to the parameter; false when the pair cannot pass.
bool AddConvertedArgument(ScriptingInvocation& invocation, ScriptingTypePtr parameterType, ScriptingObjectPtr argument,
                          ConvertedValue& converted)
{
    const int parameterCode = ScriptingTypeGetTypeEnum(parameterType);
    ScriptingClassPtr argumentClass = argument != nullptr ? ScriptingObjectGetClass(argument) : nullptr;
    const int argumentCode = argumentClass != nullptr ? TypeCodeOfClass(argumentClass) : 0;
    // The range test takes in every code from 2 to 13, though only int, float and double have
    // conversions below. Any other code in the range, boolean included, passes only when both
    // codes are equal.
    if (parameterCode >= kTypeBoolean && parameterCode <= kTypeDouble)
    {
        if (argument == nullptr)
            return false;
        if (parameterCode == argumentCode)
        {
            invocation.arguments.AddStruct(ScriptingUnbox(argument));
            return true;
        }
        // The unboxed data is read with the argument's own type and written to the union member of
        // the parameter's type: an int 3 for a double parameter becomes 3.0, and a double 2.9 for
        // an int parameter becomes 2.
        const void* value = ScriptingUnbox(argument);
        if (parameterCode == kTypeDouble && argumentCode == kTypeSingle)
            converted.real = *static_cast<const float*>(value);
        else if (parameterCode == kTypeDouble && argumentCode == kTypeInt32)
            converted.real = *static_cast<const int32_t*>(value);
        else if (parameterCode == kTypeSingle && argumentCode == kTypeDouble)
            converted.single = static_cast<float>(*static_cast<const double*>(value));
        else if (parameterCode == kTypeSingle && argumentCode == kTypeInt32)
            converted.single = static_cast<float>(*static_cast<const int32_t*>(value));
        else if (parameterCode == kTypeInt32 && argumentCode == kTypeDouble)
            converted.int32 = TruncateToInt32(*static_cast<const double*>(value));
        else if (parameterCode == kTypeInt32 && argumentCode == kTypeSingle)
            converted.int32 = TruncateToInt32(*static_cast<const float*>(value));
        else
            return false;
        // The invocation is given the address of the caller's union, which is why the storage is
        // passed in instead of being a local here: it has to outlive this function until Invoke
        // has run.
        invocation.arguments.AddStruct(&converted);
        return true;
    }
    switch (parameterCode)
    {
    case kTypeString:
        // A null argument has code 0, so it is refused here too.
        if (argumentCode != kTypeString)
            return false;
        invocation.arguments.AddObject(argument);
        return true;
    case kTypeValueType:
        // Structs must match the parameter's class exactly; unlike the class case below, no parent
        // relation is considered.
        if (argument == nullptr || argumentClass != ScriptingTypeGetClass(parameterType))
            return false;
        invocation.arguments.AddStruct(ScriptingUnbox(argument));
        return true;
    case kTypeClass:
        if (argument == nullptr || !ScriptingClassHasParent(argumentClass, ScriptingTypeGetClass(parameterType)))
            return false;
        invocation.arguments.AddObject(argument);
        return true;
    case kTypeObject: invocation.arguments.AddObject(argument); return true;
    default: return false;
    }
}

// While this is null, collision messages still reach their methods, with a null object as the
// argument.
CollisionMessageConverter s_CollisionConverter = nullptr;

struct SupportedMessageBit
{
    uint32_t bit;
    const char* name;
};

// Names may share a bit, and one implemented method is enough to set it. A script with only
// OnCollisionExit and OnTriggerStay yields 0x002 | 0x200 = 0x202.
constexpr SupportedMessageBit kSupportedMessageBits[] = {
    {0x001, "OnCollisionStay"},    {0x002, "OnCollisionEnter"},  {0x002, "OnCollisionExit"},
    {0x010, "OnWillRenderObject"}, {0x040, "OnAnimatorMove"},    {0x080, "OnAnimatorIK"},
    {0x100, "OnCollisionEnter2D"}, {0x100, "OnCollisionExit2D"}, {0x100, "OnCollisionStay2D"},
    {0x200, "OnTriggerStay"},
};

// The script object a message's data stands for; false when it must not be passed.
bool AddMessageArgument(ScriptingInvocation& invocation, CorvaneBehaviour& behaviour, ScriptingMethodPtr method,
                        const MessageData& data)
{
    switch (data.parameterType)
    {
    case kNoMessageParameter: return true;
    case kScriptingInt32ClassID:
        invocation.arguments.AddInt(static_cast<int32_t>(data.value.integerValue));
        return true;
    case kScriptingBooleanClassID:
        invocation.arguments.AddBoolean(static_cast<int32_t>(data.value.integerValue) != 0);
        return true;
    case kScriptingSingleClassID: invocation.arguments.AddFloat(data.value.floatValue); return true;
    case kScriptingObjectClassID:
    {
        ScriptingObjectPtr object = static_cast<ScriptingObjectPtr>(data.value.pointerValue);
        // Reading parameter 0 relies on HandleMessage having checked that the method takes at
        // least one.
        ScriptingClassPtr expected = ScriptingTypeGetClass(ScriptingMethodGetParameterType(method, 0));
        // Null skips the class check and is passed on as it is. A mismatch is logged and cancels
        // the call, so the method never receives an object of a class it did not declare.
        if (object != nullptr && !ScriptingClassHasParent(ScriptingObjectGetClass(object), expected))
        {
            ErrorStringF(behaviour.GetInstanceID(),
                         "%s couldn't be called because the expected parameter %s doesn't match %s.",
                         ScriptingMethodGetName(method), ScriptingClassGetName(expected),
                         ScriptingClassGetName(ScriptingObjectGetClass(object)));
            return false;
        }
        invocation.arguments.AddObject(object);
        return true;
    }
    case kScriptingCollisionClassID:
        // Each receiving method gets an object of its own.
        invocation.arguments.AddObject(s_CollisionConverter != nullptr && data.value.pointerValue != nullptr
                                           ? s_CollisionConverter(data.value.pointerValue)
                                           : ScriptingNullObject());
        return true;
    case kScriptingCollision2DClassID:
    {
        // Each receiving method gets an object of its own.
        IPhysics2D* physics = GetPhysics2DManager();
        const auto* record = static_cast<const Contact2DRecord*>(data.value.pointerValue);
        invocation.arguments.AddObject(physics != nullptr && record != nullptr
                                           ? physics->ConvertContactToScripting(*record)
                                           : ScriptingNullObject());
        return true;
    }
    // Every parameter type without a case above is taken to be an engine object pointer and passed
    // as its script wrapper. A new message whose data is something else needs its own case, or its
    // pointer would be misread here.
    default:
        invocation.arguments.AddObject(GetScriptingWrapper(static_cast<Object*>(data.value.pointerValue)));
        return true;
    }
}
}

void SetCollisionMessageConverter(CollisionMessageConverter converter)
{
    s_CollisionConverter = converter;
}

ScriptingObjectPtr CallMethodWithArgument(CorvaneBehaviour& behaviour, ScriptingMethodPtr method,
                                          ScriptingObjectPtr argument, ScriptingExceptionPtr* exception)
{
    ScriptingInvocation invocation(method);
    invocation.object = behaviour.GetInstance();
    // The exception belongs to the caller, who decides whether and how to log it.
    invocation.logException = false;
    const int parameterCount = ScriptingMethodGetParameterCount(method);
    // A method without parameters runs even when an argument was supplied; the argument is simply
    // dropped.
    if (parameterCount == 0)
        return invocation.Invoke(exception);
    const char* name = ScriptingMethodGetName(method);
    // Null counts as no argument given, so a method that needs a parameter cannot be called with
    // an explicit null this way, even if its parameter is a class or object.
    if (argument == nullptr)
    {
        ErrorStringF(behaviour.GetInstanceID(),
                     "Failed to call function %s of class %s\nCalling function %s with no parameters but the function "
                     "requires %d.",
                     name, behaviour.GetClassNameForMessages().c_str(), name, parameterCount);
        return nullptr;
    }
    if (parameterCount > 1)
    {
        ErrorStringF(behaviour.GetInstanceID(),
                     "Failed to call function %s of class %s\nCalling function %s with 1 parameter but the function "
                     "requires %d.",
                     name, behaviour.GetClassNameForMessages().c_str(), name, parameterCount);
        return nullptr;
    }
    ConvertedValue converted{};
    // A refused conversion has added nothing to the invocation, which is then abandoned in favour
    // of the redirected call below.
    if (AddConvertedArgument(invocation, ScriptingMethodGetParameterType(method, 0), argument, converted))
        return invocation.Invoke(exception);

    const CoreScriptingClasses* core = GetCoreScriptingClasses();
    if (core == nullptr || core->invokeMember.IsNull())
        return nullptr;
    // The helper receives the instance, the method name and the unconverted argument, in that
    // order, and is invoked without a target object of its own. It handles pairs the native table
    // lacks, such as an int passed to a struct parameter.
    ScriptingInvocation redirected(core->invokeMember);
    redirected.logException = false;
    redirected.arguments.AddObject(behaviour.GetInstance());
    redirected.arguments.AddString(name);
    redirected.arguments.AddObject(argument);
    return redirected.Invoke(exception);
}

bool CorvaneBehaviour::CallMethodByName(const char* name)
{
    ScriptingMethodPtr method =
        m_ScriptCache != nullptr ? FindScriptMethodByName(GetScriptClass(), name, kFindMethodNoParameters) : nullptr;
    if (method.IsNull())
        return false;
    // The outcome is ignored: true means that a method was found and invoked, even if it threw.
    // InvokeLogged has already reported the exception.
    InvokeLogged(method);
    return true;
}

ScriptingMethodPtr CorvaneBehaviour::FindMethodForMessage(const char* name) const
{
    if (GetInstance() == nullptr || m_ScriptCache == nullptr)
        return nullptr;
    return m_ScriptCache->FindMessageMethod(name);
}

std::string CorvaneBehaviour::GetClassNameForMessages() const
{
    // The asset's name is preferred but only when it is already loaded, so building an error text
    // never triggers a load. Without asset and class the result is empty.
    if (const CorvaneScript* script = FindLoadedScriptAsset())
        return script->GetScriptClassName().c_str();
    ScriptingClassPtr klass = GetScriptClass();
    return klass != nullptr ? ScriptingClassGetName(klass) : "";
}

bool CorvaneBehaviour::CanHandleMessage(Object* receiver, int32_t messageID)
{
    const auto* behaviour = static_cast<const CorvaneBehaviour*>(receiver);
    // The method table holds the fixed messages first and the engine messages after them, so an
    // engine message's index is its ID plus the fixed count. HandleMessage and
    // GetSupportedMessages use the same offset.
    return behaviour->GetInstance() != nullptr && behaviour->HasMethod(kScriptFixedMessageCount + messageID);
}

void CorvaneBehaviour::HandleMessage(Object* receiver, int32_t messageID, MessageData* data)
{
    auto* behaviour = static_cast<CorvaneBehaviour*>(receiver);
    if (!behaviour->PassesMessageGate() || behaviour->GetInstance() == nullptr)
        return;
    ScriptingMethodPtr method = behaviour->GetMethod(kScriptFixedMessageCount + messageID);
    if (method.IsNull())
        return;
    const MessageHandler* handler = MessageHandler::Get();
    // Being disabled blocks only messages that carry this option; the others still reach a
    // disabled behaviour. Without a message handler the option cannot be looked up and the message
    // goes through.
    if (!behaviour->m_Enabled && handler != nullptr &&
        (handler->MessageByID(messageID).options & kDontSendToDisabled) != 0)
        return;
    // Copied now because the invoked method may destroy the behaviour, after which its members
    // must not be read.
    const int32_t selfID = behaviour->GetInstanceID();
    ScriptingInvocation invocation(method);
    invocation.object = behaviour->GetInstance();
    invocation.logContextInstanceID = selfID;
    // Data is converted only when the method declares a parameter, so a script may leave the
    // parameter out and still get the message.
    if (ScriptingMethodGetParameterCount(method) > 0 && data != nullptr &&
        !AddMessageArgument(invocation, *behaviour, method, *data))
        return;
    ScriptingExceptionPtr exception = nullptr;
    ScriptingObjectPtr result = invocation.Invoke(&exception);
    // Only a method declared to return an enumerator can start a coroutine; any other result is
    // discarded, as is the result of a call that threw.
    if (result == nullptr || exception != nullptr || !MethodReturnsEnumerator(method))
        return;
    // The behaviour is looked up again by ID instead of reusing the pointer from before the call.
    // If the script destroyed it or its instance is gone, the enumerator is dropped and no
    // coroutine starts.
    if (CorvaneBehaviour* living = FindLivingWithInstance(selfID))
        StartCoroutine(*living, result, method);
}

uint32_t CorvaneBehaviour::GetSupportedMessages()
{
    const MessageHandler* handler = MessageHandler::Get();
    if (GetInstance() == nullptr || handler == nullptr)
        return 0;
    uint32_t mask = 0;
    for (const SupportedMessageBit& entry : kSupportedMessageBits)
    {
        const int32_t messageID = handler->MessageNameToID(entry.name);
        // The sign test must come first: a name the handler does not know has a negative ID, and
        // adding the fixed count could turn that into the index of an unrelated fixed message.
        if (messageID >= 0 && HasMethod(kScriptFixedMessageCount + messageID))
            mask |= entry.bit;
    }
    return mask;
}

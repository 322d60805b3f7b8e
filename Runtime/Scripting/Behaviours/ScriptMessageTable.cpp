/*
 * Holds the table that maps each fixed message index to a method name and an optional validator,
 * along with the checks those validators use. A validator picks the expected parameter classes,
 * has the shared check compare them with the method's signature, and hands back the method or
 * null; a mismatch is logged once against the behaviour. Modules may fill or replace slots through
 * registration, which takes no lock and so has to finish before other threads read the table. The
 * coroutine test at the end decides by a method's declared return type.
 */
#include "Runtime/Scripting/Behaviours/ScriptMessageTable.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Scripting/Scripts/ScriptingManager.h"

#include <string>

namespace
{
const CoreScriptingClasses* CoreClasses()
{
    return GetCoreScriptingClasses();
}

ScriptingMethodPtr ValidateOnRenderImage(ScriptingMethodPtr method, ScriptingClassPtr klass, Object* behaviour)
{
    // The class table may be absent. The expected class is then null, and only parameters declared
    // as the core Object pass the check.
    const CoreScriptingClasses* core = CoreClasses();
    ScriptingClassPtr renderTexture = core != nullptr ? core->renderTexture : nullptr;
    if (!CheckScriptMethodParameters(method, klass, renderTexture, renderTexture, behaviour))
        return nullptr;
    return method;
}

ScriptingMethodPtr ValidateOnSerializeNetworkView(ScriptingMethodPtr method, ScriptingClassPtr klass, Object* behaviour)
{
    const CoreScriptingClasses* core = CoreClasses();
    ScriptingClassPtr expected[2] = {core != nullptr ? core->bitStream : nullptr,
                                     core != nullptr ? core->networkMessageInfo : nullptr};
    // Both a one-parameter and a two-parameter form are accepted. Any other number is checked
    // against 2, so a method with 0 or 3 parameters fails on its count and the logged text asks
    // for exactly 2.
    const int count = ScriptingMethodGetParameterCount(method) == 1 ? 1 : 2;
    return CheckScriptMethodParameters(method, klass, expected, count, behaviour) ? method : nullptr;
}

ScriptingMethodPtr ValidateOnNetworkInstantiate(ScriptingMethodPtr method, ScriptingClassPtr klass, Object* behaviour)
{
    const CoreScriptingClasses* core = CoreClasses();
    ScriptingClassPtr expected = core != nullptr ? core->networkMessageInfo : nullptr;
    return CheckScriptMethodParameters(method, klass, &expected, 1, behaviour) ? method : nullptr;
}

ScriptingMethodPtr ValidateOnAudioFilterRead(ScriptingMethodPtr method, ScriptingClassPtr klass, Object* behaviour)
{
    const ScriptingManager* manager = ScriptingManagerExists();
    // Stays null without a script manager, which leaves Object as the only acceptable parameter
    // type.
    ScriptingClassPtr expected[2] = {nullptr, nullptr};
    if (manager != nullptr)
    {
        expected[0] = manager->GetCommonClasses().floatArray;
        expected[1] = manager->GetCommonClasses().int32;
    }
    return CheckScriptMethodParameters(method, klass, expected, 2, behaviour) ? method : nullptr;
}

struct MessageSlot
{
    // Only the pointer is kept, so a registered name must outlive the table, as a string literal
    // does.
    const char* name;
    ScriptMethodValidator validator;
};

// The order must follow ScriptMessageIndex, since the index is the only link between the two.
// Start and Main appear twice, at 4 and 5 and again at 10 and 11, for their plain and
// coroutine-capable entries. The list covers 0 to 20; slots 21 to 28 are zero-initialised, so
// their name and validator are null until a module registers them.
MessageSlot s_Slots[kScriptMessageSlotCount] = {
    {"Update", nullptr},
    {"LateUpdate", nullptr},
    {"FixedUpdate", nullptr},
    {"Awake", nullptr},
    {"Start", nullptr},
    {"Main", nullptr},
    {"OnRenderObject", nullptr},
    {"OnEnable", nullptr},
    {"OnDisable", nullptr},
    {"OnDisableINTERNAL", nullptr},
    {"Start", nullptr},
    {"Main", nullptr},
    {"OnRenderImage", &ValidateOnRenderImage},
    {"OnDrawGizmos", nullptr},
    {"OnGUI", nullptr},
    {"OnValidate", nullptr},
    {"OnSerializeNetworkView", &ValidateOnSerializeNetworkView},
    {"OnNetworkInstantiate", &ValidateOnNetworkInstantiate},
    {"OnDestroy", nullptr},
    {"OnAudioFilterRead", &ValidateOnAudioFilterRead},
    {"OnDidApplyAnimationProperties", nullptr},
};

std::string ClassNameOf(ScriptingClassPtr klass)
{
    return klass != nullptr ? ScriptingClassGetName(klass) : "";
}

bool IsCoreObjectClass(ScriptingClassPtr klass)
{
    const ScriptingManager* manager = ScriptingManagerExists();
    ScriptingClassPtr systemObject = manager != nullptr ? manager->GetCommonClasses().systemObject : nullptr;
    // Without a manager the class is looked up in the core library by name, so the test still
    // works.
    if (systemObject == nullptr)
        systemObject = ScriptingClassFromName(ScriptingGetCoreLibraryImage(), "System", "Object");
    // The null test matters when the lookup fails as well: two nulls would otherwise compare equal
    // and an unknown class would count as Object.
    return klass != nullptr && klass == systemObject;
}
}

const char* GetScriptMessageName(int index)
{
    KS_ASSERT(index >= 0 && index < kScriptMessageSlotCount);
    return s_Slots[index].name;
}

ScriptMethodValidator GetScriptMessageValidator(int index)
{
    KS_ASSERT(index >= 0 && index < kScriptMessageSlotCount);
    return s_Slots[index].validator;
}

void RegisterScriptMessage(int index, ScriptMethodValidator validator, const char* name)
{
    KS_ASSERT(index >= 0 && index < kScriptMessageSlotCount);
    // Replaces name and validator together, so a second registration of an index wins over the
    // first.
    s_Slots[index] = MessageSlot{name, validator};
}

void LogScriptCacheError(Object* behaviour, const char* message)
{
    const ScriptingManager* manager = ScriptingManagerExists();
    // An ID of 0 stands for a missing behaviour or manager, so an error can be logged without
    // either.
    LogSink(message, 0, "Runtime/Scripting/CorvaneScriptCache", 0, kLogModeError,
            behaviour != nullptr ? behaviour->GetInstanceID() : 0, manager != nullptr ? manager->GetInstanceID() : 0);
}

bool CheckScriptMethodParameters(ScriptingMethodPtr method, ScriptingClassPtr klass, const ScriptingClassPtr* expected,
                                 int count, Object* behaviour)
{
    const std::string prefix = "Script error (" + ClassNameOf(klass) + "): " + ScriptingMethodGetName(method) + ".\n";
    // The count has to be settled first, because the loop below asks for the parameter types by
    // index up to count.
    if (ScriptingMethodGetParameterCount(method) != count)
    {
        const std::string message = prefix + "The function must have exactly " + std::to_string(count) +
                                    " parameters.\nThe function will be ignored.";
        LogScriptCacheError(behaviour, message.c_str());
        return false;
    }
    for (int i = 0; i < count; ++i)
    {
        ScriptingClassPtr parameter = ScriptingTypeGetClass(ScriptingMethodGetParameterType(method, i));
        if (IsCoreObjectClass(parameter))
            continue;
        // The direction of this test matters. The argument will be of the expected class, so a
        // parameter typed as one of its bases can hold it, while a more derived type could not.
        if (expected[i] != nullptr && ScriptingClassHasParent(expected[i], parameter))
            continue;
        std::string message = "Script error(" + ClassNameOf(klass) + "): " + ScriptingMethodGetName(method) +
                              ".\nThe function parameters have to be of type: ";
        // Lists the whole expected signature, not just the parameter that failed; a class that is
        // null adds an empty name.
        for (int j = 0; j < count; ++j)
        {
            if (j > 0)
                message += " and ";
            message += ClassNameOf(expected[j]);
        }
        message += ".\nThe function will be ignored.";
        LogScriptCacheError(behaviour, message.c_str());
        // Stops at the first mismatch, so a method with several wrong parameters logs one error.
        return false;
    }
    return true;
}

bool CheckScriptMethodParameters(ScriptingMethodPtr method, ScriptingClassPtr klass, ScriptingClassPtr first,
                                 ScriptingClassPtr second, Object* behaviour)
{
    const ScriptingClassPtr expected[2] = {first, second};
    return CheckScriptMethodParameters(method, klass, expected, 2, behaviour);
}

ScriptingClassPtr GetEnumeratorInterface()
{
    if (const ScriptingManager* manager = ScriptingManagerExists())
    {
        if (manager->GetCommonClasses().iEnumerator != nullptr)
            return manager->GetCommonClasses().iEnumerator;
    }
    // Reached only when the manager or its class is absent. The lookup runs once and its result is
    // kept for the process, even if it is null.
    static ScriptingClassPtr const coreEnumerator =
        ScriptingClassFromName(ScriptingGetCoreLibraryImage(), "System.Collections", "IEnumerator");
    return coreEnumerator;
}

bool MethodReturnsEnumerator(ScriptingMethodPtr method)
{
    if (method.IsNull())
        return false;
    ScriptingClassPtr returned = ScriptingTypeGetClass(ScriptingMethodGetReturnType(method));
    // Compared for identity, so a method declared to return a class that implements the interface
    // does not qualify. The null test keeps an unresolved return type from matching an unresolved
    // interface.
    return returned != nullptr && returned == GetEnumeratorInterface();
}

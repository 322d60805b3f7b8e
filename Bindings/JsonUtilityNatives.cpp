/*
 * Turns script objects into JSON text and JSON text into new script objects. Writing refuses
 * engine objects other than those whose class maps to the script behaviour ID; reading refuses
 * every class derived from the engine object, as well as abstract classes and interfaces. The
 * checks come first, then the JSON transfer code does the work, and its failures are raised as
 * argument exceptions.
 */
#include "Bindings/JsonUtilityNatives.h"

#include "Runtime/CoreServices/ScriptingRuntime/ScriptingUtility.h"
#include "Runtime/JsonSerialization/JsonObjectTransfer.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/Bridge/ScriptingExceptions.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Scripting/Objects/ScriptObjectLookup.h"

#include <string>

// The script API's JsonUtility: script objects to JSON text and back.
namespace
{
// The class ID of script behaviours; scriptable objects map to it too.
constexpr int32_t kCorvaneBehaviourClassID = 114;

// Answers false while the core classes are not available, so the engine type checks then let every
// class through.
bool DerivesFromEngineObject(ScriptingClassPtr klass)
{
    const CoreScriptingClasses* core = GetCoreScriptingClasses();
    return core != nullptr && core->object != nullptr && ScriptingClassHasParent(klass, core->object);
}

ScriptingObjectPtr FromJsonInternal(ScriptingStringPtr text, ScriptingClassPtr klass)
{
    const std::string utf8 = ScriptingStringToStdString(text);
    std::string errorText;
    ScriptingObjectPtr instance = JsonReadNewInstance(utf8.data(), utf8.size(), klass, errorText);
    // The error text decides whether reading failed; the returned instance is not examined.
    if (!errorText.empty())
        RaiseArgumentExceptionFormat("%s", errorText.c_str());
    return instance;
}

ScriptingStringPtr JsonUtility_ToJson(ScriptingObjectPtr object, int32_t prettyPrint)
{
    if (object == nullptr)
        return ScriptingStringNew("");
    ScriptingClassPtr klass = ScriptingObjectGetClass(object);
    // Plain script classes pass on the first test. Engine-derived ones need class ID 114, which
    // admits behaviours and scriptable objects.
    if (DerivesFromEngineObject(klass) && ScriptingClassToNativeClassID(klass) != kCorvaneBehaviourClassID)
        RaiseArgumentExceptionFormat("%s", "JsonUtility.ToJson does not support engine types.");
    std::string text;
    if (!WriteObjectAsJson(object, text, prettyPrint != 0))
        RaiseArgumentExceptionFormat("%s", "JsonUtility.ToJson could not write the object as JSON text.");
    return ScriptingStringNew(text);
}

ScriptingObjectPtr JsonUtility_FromJson(ScriptingStringPtr text, ScriptingObjectPtr type)
{
    // This comes before the type is looked at, so text of length 0 gives null even when the type
    // is null too.
    if (ScriptStringArg(text).Length() == 0)
        return nullptr;
    ScriptingClassPtr klass = ScriptingClassFromSystemType(type);
    if (klass == nullptr)
        RaiseArgumentNullException("type");
    // Reading makes a new instance, so the class must be one that can be constructed from here.
    // Engine-derived classes are refused without the exception for ID 114 that writing makes.
    if (ScriptingClassIsAbstract(klass) || ScriptingClassIsInterfaceOrGenericParameter(klass) ||
        DerivesFromEngineObject(klass))
        RaiseArgumentExceptionFormat("Cannot deserialize JSON to new instances of type '%s.'",
                                     ScriptingClassGetName(klass));
    return FromJsonInternal(text, klass);
}

const InternalCallEntry kJsonUtilityNatives[] = {
    {"KestrumEngine.JsonUtility::ToJson", reinterpret_cast<const void*>(&JsonUtility_ToJson)},
    {"KestrumEngine.JsonUtility::FromJson", reinterpret_cast<const void*>(&JsonUtility_FromJson)},
};
}

InternalCallFamily GetJsonUtilityNatives()
{
    return MakeInternalCallFamily(kJsonUtilityNatives);
}

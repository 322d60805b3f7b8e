/*
 * Holds a JSON object's members in an inner dictionary that New attaches right after allocation;
 * the forwarding methods use it unchecked, so maps must be made through New. Text comes from
 * ScriptJson, whose null on failure ToString passes on.
 */
#include "ScriptAPI/Json/ScriptJsonMap.h"

#include "Platform/Corvane/System/CollectionErrors.h"
#include "ScriptAPI/Json/ScriptJson.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
ScriptJsonMap* ScriptJsonMap::New()
{
    auto* made = static_cast<ScriptJsonMap*>(corvane::NewObject(CorvaneStaticClass()));
    made->_members = Members::New();
    return made;
}

bool ScriptJsonMap::Contains(Pair pair)
{
    corvane::Object* stored = nullptr;
    // Values are compared by address, so two separate boxes of the number 1 do not match.
    return _members->TryGetValue(pair.key, &stored) && stored == pair.value;
}

void ScriptJsonMap::CopyTo(corvane::Array<Pair>* array, int32_t arrayIndex)
{
    namespace errors = System::Collections::Generic::detail;
    if (array == nullptr)
        errors::RaiseArgumentNull("array");
    // A start index equal to the length passes, which lets an empty map be copied to the very end
    // of an array.
    if (arrayIndex < 0 || arrayIndex > array->get_Length())
        errors::RaiseArgumentOutOfRange("arrayIndex", "Index was out of range.");
    // With length 5 and start 3 there is room for two pairs; a third raises before anything is
    // written. The unchecked writes below rely on this.
    if (array->get_Length() - arrayIndex < get_Count())
        errors::RaiseArgument("Destination array is not long enough to copy all the items in the collection.");
    size_t at = static_cast<size_t>(arrayIndex);
    for (Pair pair : *_members)
        array->UncheckedAt(at++) = pair;
}

corvane::String* ScriptJsonMap::ToString()
{
    return ScriptJson::ToJsonText(this);
}
}

using KestrumEngine::ScriptJsonMap;

CORVANE_DEFINE_CLASS(
    ScriptJsonMap, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "ScriptJsonMap",
    corvane::kClassPublic | corvane::kClassSealed,
    corvane::Implements<System::Collections::IDictionary, System::Collections::ICollection,
                        System::Collections::IEnumerable>(),
    CORVANE_FIELD(_members, corvane::kFieldPrivate),
    CORVANE_METHOD_NAMED("Add",
                         static_cast<void (ScriptJsonMap::*)(corvane::String*, corvane::Object*)>(&ScriptJsonMap::Add)),
    CORVANE_METHOD(ContainsKey),
    CORVANE_METHOD_NAMED("Remove", static_cast<bool (ScriptJsonMap::*)(corvane::String*)>(&ScriptJsonMap::Remove)),
    CORVANE_METHOD(get_Item), CORVANE_METHOD(set_Item), CORVANE_METHOD(Clear), CORVANE_METHOD(get_Count),
    CORVANE_METHOD(get_IsReadOnly), CORVANE_METHOD(ToString))

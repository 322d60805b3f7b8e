/*
 * Implements the script-side base of engine objects. Identity and liveness are answered from two
 * fields of the twin without calling the engine, while naming, cloning, destroying and searching
 * are forwarded through internal calls. Equals narrows its argument to a twin and leaves the
 * verdict to SameEngineObject; both forms of Instantiate reject a null source before their engine
 * call. Small wrapper functions near the end give the class registration one plain function per
 * parameter list.
 */
#include "ScriptAPI/Objects/Object.h"

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
// The engine reads these fields by fixed offset, so a field added or moved ahead of them must stop
// the build here; otherwise the engine would read the wrong bytes at run time.
CORVANE_QUIET_OFFSETOF_BEGIN
static_assert(offsetof(Object, m_InstanceID) == 16 && offsetof(Object, m_CachedPtr) == 24,
              "the engine reads a twin's instance ID at +16 and its native address at +24");
CORVANE_QUIET_OFFSETOF_END

bool Object::Equals(corvane::Object* other)
{
    // Null and objects of unrelated classes both become a null twin. SameEngineObject then
    // compares this object with null, which holds when its m_CachedPtr is null.
    Object* twin = other != nullptr && other->GetClass().IsSubclassOf(corvane::ClassOf<Object>(), false)
                       ? static_cast<Object*>(other)
                       : nullptr;
    return SameEngineObject(this, twin);
}

// A null argument raises instead of answering false, so callers that may hold null have to test
// first.
bool Object::IsAlive(Object* object)
{
    if (object == nullptr)
        corvane::Raise(nullptr);
    return object->m_CachedPtr != nullptr;
}

// Treats a twin whose native pointer is null as equal to null. Two nulls are equal; null against a
// twin with a set m_CachedPtr is not.
bool Object::SameEngineObject(Object* a, Object* b)
{
    if (a == nullptr && b == nullptr)
        return true;
    // The both-null case has already returned, so b can be dereferenced here, and likewise a in
    // the next test.
    if (a == nullptr)
        return b->m_CachedPtr == nullptr;
    if (b == nullptr)
        return a->m_CachedPtr == nullptr;
    // With two twins the IDs alone decide: two separate twins that both hold ID 12 are equal, and
    // neither native pointer is looked at.
    return a->m_InstanceID == b->m_InstanceID;
}

corvane::String* Object::get_name()
{
    return KS_INTERNAL_CALL("KestrumEngine.Object::get_name()", corvane::String * (Object*))(this);
}

void Object::set_name(corvane::String* name)
{
    KS_INTERNAL_CALL("KestrumEngine.Object::set_name(System.String)", void(Object*, corvane::String*))(this, name);
}

// The flags cross as int32_t in both directions, and the cast restores the enum type without
// checking the bits.
HideFlags Object::get_hideFlags()
{
    return static_cast<HideFlags>(KS_INTERNAL_CALL("KestrumEngine.Object::get_hideFlags()", int32_t(Object*))(this));
}

void Object::set_hideFlags(HideFlags flags)
{
    KS_INTERNAL_CALL("KestrumEngine.Object::set_hideFlags(KestrumEngine.HideFlags)", void(Object*, int32_t))
    (this, static_cast<int32_t>(flags));
}

// Static here although the engine entry is an instance method: object takes the place of this, and
// null is handed on untested.
corvane::String* Object::ToString(Object* object)
{
    return KS_INTERNAL_CALL("KestrumEngine.Object::ToString()", corvane::String * (Object*))(object);
}

// The UTF-8 temporary lives until the end of the whole expression, so its c_str() stays valid
// while the exception is created. A null message is passed on as a null pointer.
void Object::RequireArgument(corvane::Object* value, corvane::String* message)
{
    if (value == nullptr)
        corvane::Raise(corvane::CreateException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException",
                                                message != nullptr ? message->ToUtf8().c_str() : nullptr));
}

// The same test for plain character text, as used by Instantiate. The exception class is looked up
// in the core library's image, not in the engine's assembly.
void Object::RequireArgument(corvane::Object* value, const char* message)
{
    if (value == nullptr)
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "ArgumentException", message);
}

Object* Object::Instantiate(Object* source)
{
    RequireArgument(source, kInstantiateNullMessage);
    return Internal_CloneSingle(source);
}

// Makes no null test of its own; Instantiate has done that before calling.
Object* Object::Internal_CloneSingle(Object* source)
{
    return KS_INTERNAL_CALL("KestrumEngine.Object::Internal_CloneSingle(KestrumEngine.Object)",
                            Object * (Object*))(source);
}

Object* Object::Instantiate(Object* source, Vector3 position, Quaternion rotation)
{
    RequireArgument(source, kInstantiateNullMessage);
    return Internal_InstantiateSingle(source, position, rotation);
}

// The engine entry takes both values by reference, hence its different name and the addresses of
// this call's own copies. They are valid until the call returns.
Object* Object::Internal_InstantiateSingle(Object* source, Vector3 position, Quaternion rotation)
{
    return KS_INTERNAL_CALL("KestrumEngine.Object::INTERNAL_CALL_Internal_InstantiateSingle(KestrumEngine.Object,"
                            "KestrumEngine.Vector3&,KestrumEngine.Quaternion&)",
                            Object * (Object*, Vector3*, Quaternion*))(source, &position, &rotation);
}

// The delay is handed to the engine; nothing waits here.
void Object::Destroy(Object* object, float delaySeconds)
{
    KS_INTERNAL_CALL("KestrumEngine.Object::Destroy(KestrumEngine.Object,System.Single)", void(Object*, float))
    (object, delaySeconds);
}

// Same arguments as Destroy, but bound to an engine entry of its own.
void Object::DestroyObject(Object* object, float delaySeconds)
{
    KS_INTERNAL_CALL("KestrumEngine.Object::DestroyObject(KestrumEngine.Object,System.Single)", void(Object*, float))
    (object, delaySeconds);
}

void Object::DestroyImmediate(Object* object, bool allowDestroyingAssets)
{
    KS_INTERNAL_CALL("KestrumEngine.Object::DestroyImmediate(KestrumEngine.Object,System.Boolean)", void(Object*, bool))
    (object, allowDestroyingAssets);
}

void Object::DontDestroyOnLoad(Object* object)
{
    KS_INTERNAL_CALL("KestrumEngine.Object::DontDestroyOnLoad(KestrumEngine.Object)", void(Object*))(object);
}

// Returned as ArrayBase because the element class is the searched one, not necessarily Object.
corvane::ArrayBase* Object::FindObjectsOfType(System::Type* type)
{
    return KS_INTERNAL_CALL("KestrumEngine.Object::FindObjectsOfType(System.Type)",
                            corvane::Array<Object*> * (System::Type*))(type);
}

// Runs the full search and keeps the first element, so it costs as much as FindObjectsOfType. With
// three matches, element 0 is returned and the other two are ignored.
Object* Object::FindObjectOfType(System::Type* type)
{
    corvane::ArrayBase* found = FindObjectsOfType(type);
    // A null array raises, while an empty one is an ordinary miss and gives null.
    if (found == nullptr)
        corvane::Raise(nullptr);
    // The engine answers an array of the searched class: read the first element as a twin.
    return found->GetLength() == 0 ? nullptr : *static_cast<Object**>(found->GetElementAddress(0));
}

corvane::ArrayBase* Object::FindSceneObjectsOfType(System::Type* type)
{
    return KS_INTERNAL_CALL("KestrumEngine.Object::FindSceneObjectsOfType(System.Type)",
                            corvane::Array<Object*> * (System::Type*))(type);
}

corvane::ArrayBase* Object::FindObjectsOfTypeIncludingAssets(System::Type* type)
{
    return KS_INTERNAL_CALL("KestrumEngine.Object::FindObjectsOfTypeIncludingAssets(System.Type)",
                            corvane::Array<Object*> * (System::Type*))(type);
}

// Takes a bare ID, so the question can be asked without holding a twin.
bool Object::DoesObjectWithInstanceIDExist(int32_t instanceID)
{
    return KS_INTERNAL_CALL("KestrumEngine.Object::DoesObjectWithInstanceIDExist(System.Int32)",
                            bool(int32_t))(instanceID);
}
}

using corvane::kClassPublic;
using corvane::kClassSerializable;
using corvane::kFieldPrivate;
using KestrumEngine::HideFlags;
using KestrumEngine::Object;
using KestrumEngine::Quaternion;
using KestrumEngine::Vector3;

namespace KestrumEngine
{
// HideFlags values are registered by name, so a new enumerator needs an entry here as well.
CORVANE_DEFINE_ENUM(HideFlags, KestrumEngineAssembly, "KestrumEngine", "HideFlags", kClassPublic,
                    CORVANE_ENUM_VALUE(None), CORVANE_ENUM_VALUE(HideInHierarchy), CORVANE_ENUM_VALUE(HideInInspector),
                    CORVANE_ENUM_VALUE(DontSaveInEditor), CORVANE_ENUM_VALUE(NotEditable),
                    CORVANE_ENUM_VALUE(DontSaveInBuild), CORVANE_ENUM_VALUE(DontUnloadUnusedAsset),
                    CORVANE_ENUM_VALUE(DontSave), CORVANE_ENUM_VALUE(HideAndDontSave))
}

namespace
{
// The wrappers from here on exist for the registration below. A function pointer does not carry
// default arguments, so a form with fewer parameters needs a function of its own.
Object* InstantiateOne(Object* source)
{
    return Object::Instantiate(source);
}
Object* InstantiatePlaced(Object* source, Vector3 position, Quaternion rotation)
{
    return Object::Instantiate(source, position, rotation);
}
// Leaves the delay to the default argument of Destroy; DestroyLater passes it explicitly.
void DestroyNow(Object* object)
{
    Object::Destroy(object);
}
void DestroyLater(Object* object, float delay)
{
    Object::Destroy(object, delay);
}
void DestroyObjectNow(Object* object)
{
    Object::DestroyObject(object);
}
void DestroyObjectLater(Object* object, float delay)
{
    Object::DestroyObject(object, delay);
}
// Leaves allowDestroyingAssets to its default, so the default stays defined in one place.
void DestroyImmediateDefault(Object* object)
{
    Object::DestroyImmediate(object);
}
void DestroyImmediateWith(Object* object, bool allowDestroyingAssets)
{
    Object::DestroyImmediate(object, allowDestroyingAssets);
}
// Picks the corvane::String overload, the form that scripts can call; the one taking plain
// characters stays on the native side.
void RequireArgumentText(corvane::Object* value, corvane::String* message)
{
    Object::RequireArgument(value, message);
}
}

// Registering a name twice with different wrappers gives scripts its overloads: "Destroy" is
// listed with one parameter and with two. The casts on ToString and the two type searches choose
// one signature among several. Both fields are registered as private, under the same names the
// offset check uses.
CORVANE_DEFINE_CLASS(
    KestrumEngine::Object, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "Object",
    kClassPublic | kClassSerializable, CORVANE_FIELD(m_InstanceID, kFieldPrivate),
    CORVANE_FIELD(m_CachedPtr, kFieldPrivate), CORVANE_METHOD(GetInstanceID), CORVANE_METHOD(GetNativePointer),
    CORVANE_METHOD(IsAlive), CORVANE_METHOD(SameEngineObject), CORVANE_METHOD(op_Equality),
    CORVANE_METHOD(op_Inequality), CORVANE_METHOD(op_Implicit), CORVANE_METHOD(get_name), CORVANE_METHOD(set_name),
    CORVANE_METHOD(get_hideFlags), CORVANE_METHOD(set_hideFlags),
    CORVANE_METHOD_NAMED("ToString", static_cast<corvane::String* (Object::*)()>(&Object::ToString)),
    CORVANE_METHOD_NAMED("RequireArgument", &RequireArgumentText), CORVANE_METHOD_NAMED("Instantiate", &InstantiateOne),
    CORVANE_METHOD_NAMED("Instantiate", &InstantiatePlaced), CORVANE_METHOD(Internal_InstantiateSingle),
    CORVANE_METHOD_NAMED("Destroy", &DestroyNow), CORVANE_METHOD_NAMED("Destroy", &DestroyLater),
    CORVANE_METHOD_NAMED("DestroyObject", &DestroyObjectNow),
    CORVANE_METHOD_NAMED("DestroyObject", &DestroyObjectLater),
    CORVANE_METHOD_NAMED("DestroyImmediate", &DestroyImmediateDefault),
    CORVANE_METHOD_NAMED("DestroyImmediate", &DestroyImmediateWith), CORVANE_METHOD(DontDestroyOnLoad),
    CORVANE_METHOD_NAMED("FindObjectsOfType",
                         static_cast<corvane::ArrayBase* (*)(System::Type*)>(&Object::FindObjectsOfType)),
    CORVANE_METHOD_NAMED("FindObjectOfType", static_cast<Object* (*)(System::Type*)>(&Object::FindObjectOfType)),
    CORVANE_METHOD(FindSceneObjectsOfType), CORVANE_METHOD(FindObjectsOfTypeIncludingAssets),
    CORVANE_METHOD(DoesObjectWithInstanceIDExist))

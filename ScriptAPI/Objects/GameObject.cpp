/*
 * Carries the calls scripts make on a game object over to the engine through internal calls bound
 * by their text signatures, and registers the class and its two enums. Creation goes in two steps:
 * a script-side twin is allocated, then the engine binds a new game object to it, and components
 * can be added after that. The plural searches meet in one call, GetComponentsInternal, whose
 * flags tell them apart, and the untyped ones pass its answer through AsComponentArray. No state
 * is cached here, so getters ask the engine again on each call.
 */
#include "ScriptAPI/Objects/GameObject.h"

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Objects/Component.h"
#include "ScriptAPI/Objects/ObjectConversions.h"
#include "ScriptAPI/Objects/Transform.h"

namespace KestrumEngine
{
namespace
{
using Search = corvane::Object*(GameObject*, System::Type*);
}

// Shared by the three untyped plural searches. They pass typedResult as false and expect elements
// of class Component; the typed templates in the header cast to their own element class instead.
corvane::Array<Component*>* AsComponentArray(corvane::Object* found)
{
    return StrictArrayCast<Component>(found);
}

// The name goes to the engine untested, and null is the declared default.
GameObject* GameObject::New(corvane::String* name)
{
    auto* gameObject = static_cast<GameObject*>(corvane::NewObject(corvane::ClassOf<GameObject>()));
    // The twin is passed as this, so it has to be allocated before the engine can bind to it.
    // Until this call is made the twin stands for no engine object.
    gameObject->Internal_CreateGameObject(name);
    return gameObject;
}

// Builds on the one-argument New, so an empty array gives the same result as New(name). For {A, B}
// the calls are AddComponent(A), then AddComponent(B). What AddComponent returns is dropped, so a
// component the engine did not add goes unreported to the caller.
GameObject* GameObject::New(corvane::String* name, corvane::Array<System::Type*>* componentTypes)
{
    GameObject* gameObject = New(name);
    // The loop reads the array's length, so a null array must not get past this point.
    if (componentTypes == nullptr)
        corvane::Raise(nullptr);
    for (size_t i = 0; i < componentTypes->GetLength(); ++i)
        gameObject->AddComponent((*componentTypes)[i]);
    return gameObject;
}

void GameObject::Internal_CreateGameObject(corvane::String* name)
{
    KS_INTERNAL_CALL("KestrumEngine.GameObject::Internal_CreateGameObject(KestrumEngine.GameObject,System.String)",
                     void(GameObject*, corvane::String*))
    (this, name);
}

// The enum crosses as its int32_t value: Cube is passed as 3. The numbers in the header are
// therefore part of the contract with the engine.
GameObject* GameObject::CreatePrimitive(PrimitiveType type)
{
    return KS_INTERNAL_CALL("KestrumEngine.GameObject::CreatePrimitive(KestrumEngine.PrimitiveType)",
                            GameObject * (int32_t))(static_cast<int32_t>(type));
}

// The engine's answer is cast down without a runtime test, and a null answer stays null. The
// header's overload taking a string goes to GetComponentByName instead.
Component* GameObject::GetComponent(System::Type* type)
{
    return static_cast<Component*>(
        KS_INTERNAL_CALL("KestrumEngine.GameObject::GetComponent(System.Type)", Search)(this, type));
}

// The answer comes back through memory, not as a return value. GetComponent<T> in the header
// builds on this and casts the result to T untested.
Component* GameObject::GetComponentFastPath(System::Type* type)
{
    // Both words start out null, so a search for which the engine writes nothing reads back as
    // null.
    FastPathResult record;
    // The engine is given &words[1] and writes words[0]. Passing the address of words[0] would put
    // the write in front of the record.
    KS_INTERNAL_CALL("KestrumEngine.GameObject::GetComponentFastPath(System.Type,System.IntPtr)",
                     void(GameObject*, System::Type*, corvane::Object**))
    (this, type, record.WriteAddress());
    // Reads words[0], which holds the answer only once the call above has returned.
    return static_cast<Component*>(record.Result());
}

Component* GameObject::GetComponentByName(corvane::String* typeName)
{
    return static_cast<Component*>(KS_INTERNAL_CALL("KestrumEngine.GameObject::GetComponentByName(System.String)",
                                                    corvane::Object * (GameObject*, corvane::String*))(this, typeName));
}

// Untested like GetComponent; the typed template in the header adds a StrictCast to T on top of
// this.
Component* GameObject::GetComponentInChildren(System::Type* type, bool includeInactive)
{
    return static_cast<Component*>(
        KS_INTERNAL_CALL("KestrumEngine.GameObject::GetComponentInChildren(System.Type,System.Boolean)",
                         corvane::Object * (GameObject*, System::Type*, bool))(this, type, includeInactive));
}

Component* GameObject::GetComponentInParent(System::Type* type)
{
    return static_cast<Component*>(
        KS_INTERNAL_CALL("KestrumEngine.GameObject::GetComponentInParent(System.Type)", Search)(this, type));
}

// The one engine call behind the plural searches, typed and untyped. The four bools stand side by
// side, so swapping two still compiles and silently changes the search; keep their order the same
// in the text, the call type and the arguments. With a null resultList the callers use the
// returned object as an array; with a list they ignore the return value and read the list.
corvane::Object* GameObject::GetComponentsInternal(System::Type* type, bool typedResult, bool recursive,
                                                   bool includeInactive, bool reverse, corvane::Object* resultList)
{
    return KS_INTERNAL_CALL("KestrumEngine.GameObject::GetComponentsInternal(System.Type,System.Boolean,System.Boolean,"
                            "System.Boolean,System.Boolean,System.Object)",
                            corvane::Object * (GameObject*, System::Type*, bool, bool, bool, bool, corvane::Object*))(
        this, type, typedResult, recursive, includeInactive, reverse, resultList);
}

// Not recursive, so includeInactive is fixed to true: the object's own components are found even
// while it is inactive.
corvane::Array<Component*>* GameObject::GetComponents(System::Type* type)
{
    return AsComponentArray(GetComponentsInternal(type, false, false, true, false, nullptr));
}

// Recursive with reverse false, which sends the search down to the children.
corvane::Array<Component*>* GameObject::GetComponentsInChildren(System::Type* type, bool includeInactive)
{
    return AsComponentArray(GetComponentsInternal(type, false, true, includeInactive, false, nullptr));
}

// Differs from GetComponentsInChildren in the reverse flag alone: true turns the recursive search
// towards the parents.
corvane::Array<Component*>* GameObject::GetComponentsInParent(System::Type* type, bool includeInactive)
{
    return AsComponentArray(GetComponentsInternal(type, false, true, includeInactive, true, nullptr));
}

// Both forms of AddComponent in the header end here. A null answer passes through, and
// AddComponent<T> turns an answer of another class into null as well.
Component* GameObject::Internal_AddComponentWithType(System::Type* type)
{
    return static_cast<Component*>(
        KS_INTERNAL_CALL("KestrumEngine.GameObject::Internal_AddComponentWithType(System.Type)", Search)(this, type));
}

// The downcast from corvane::Object needs the full definition of Transform, which is why
// Transform.h is included.
Transform* GameObject::get_transform()
{
    return static_cast<Transform*>(
        KS_INTERNAL_CALL("KestrumEngine.GameObject::get_transform()", corvane::Object * (GameObject*))(this));
}

int32_t GameObject::get_layer()
{
    return KS_INTERNAL_CALL("KestrumEngine.GameObject::get_layer()", int32_t(GameObject*))(this);
}

// The number is handed on with no range check on this side.
void GameObject::set_layer(int32_t layer)
{
    KS_INTERNAL_CALL("KestrumEngine.GameObject::set_layer(System.Int32)", void(GameObject*, int32_t))(this, layer);
}

void GameObject::SetActive(bool active)
{
    KS_INTERNAL_CALL("KestrumEngine.GameObject::SetActive(System.Boolean)", void(GameObject*, bool))(this, active);
}

bool GameObject::get_activeSelf()
{
    return KS_INTERNAL_CALL("KestrumEngine.GameObject::get_activeSelf()", bool(GameObject*))(this);
}

bool GameObject::get_activeInHierarchy()
{
    return KS_INTERNAL_CALL("KestrumEngine.GameObject::get_activeInHierarchy()", bool(GameObject*))(this);
}

corvane::String* GameObject::get_tag()
{
    return KS_INTERNAL_CALL("KestrumEngine.GameObject::get_tag()", corvane::String * (GameObject*))(this);
}

void GameObject::set_tag(corvane::String* tag)
{
    KS_INTERNAL_CALL("KestrumEngine.GameObject::set_tag(System.String)", void(GameObject*, corvane::String*))
    (this, tag);
}

// Static, so the call type has no twin in front and the tag is the first argument.
GameObject* GameObject::FindGameObjectWithTag(corvane::String* tag)
{
    return KS_INTERNAL_CALL("KestrumEngine.GameObject::FindGameObjectWithTag(System.String)",
                            GameObject * (corvane::String*))(tag);
}

GameObject* GameObject::Find(corvane::String* nameOrPath)
{
    return KS_INTERNAL_CALL("KestrumEngine.GameObject::Find(System.String)",
                            GameObject * (corvane::String*))(nameOrPath);
}

// The text names the enum type while the call type uses int32_t, its underlying type, so
// DontRequireReceiver travels as 1. The header's overload without a value arrives here with null,
// which means the method is called without an argument.
void GameObject::SendMessage(corvane::String* methodName, corvane::Object* value, SendMessageOptions options)
{
    KS_INTERNAL_CALL(
        "KestrumEngine.GameObject::SendMessage(System.String,System.Object,KestrumEngine.SendMessageOptions)",
        void(GameObject*, corvane::String*, corvane::Object*, int32_t))
    (this, methodName, value, static_cast<int32_t>(options));
}

// Passes the same arguments as SendMessage in the same order, to a different engine entry.
void GameObject::BroadcastMessage(corvane::String* methodName, corvane::Object* value, SendMessageOptions options)
{
    KS_INTERNAL_CALL(
        "KestrumEngine.GameObject::BroadcastMessage(System.String,System.Object,KestrumEngine.SendMessageOptions)",
        void(GameObject*, corvane::String*, corvane::Object*, int32_t))
    (this, methodName, value, static_cast<int32_t>(options));
}

// Lists the enumerators by name for the script-side type. One added to the header has to be added
// here too, or it is missing from the registered enum.
CORVANE_DEFINE_ENUM(SendMessageOptions, KestrumEngineAssembly, "KestrumEngine", "SendMessageOptions",
                    corvane::kClassPublic, CORVANE_ENUM_VALUE(RequireReceiver), CORVANE_ENUM_VALUE(DontRequireReceiver))
CORVANE_DEFINE_ENUM(PrimitiveType, KestrumEngineAssembly, "KestrumEngine", "PrimitiveType", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(Sphere), CORVANE_ENUM_VALUE(Capsule), CORVANE_ENUM_VALUE(Cylinder),
                    CORVANE_ENUM_VALUE(Cube), CORVANE_ENUM_VALUE(Plane), CORVANE_ENUM_VALUE(Quad))
}

using KestrumEngine::Component;
using KestrumEngine::GameObject;
using KestrumEngine::SendMessageOptions;
using ComponentArray = corvane::Array<Component*>;
using MessageMethod = void (GameObject::*)(corvane::String*, corvane::Object*, SendMessageOptions);

// Registers the methods under their script names. Overloaded names need a static_cast to pick one
// signature, since the bare address of GetComponent or SendMessage would be ambiguous;
// BroadcastMessage has a single form and needs none. Giving one of the plain entries an overload
// means moving it to the named form with a cast.
CORVANE_DEFINE_CLASS(
    KestrumEngine::GameObject, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "GameObject",
    corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(CreatePrimitive),
    CORVANE_METHOD_NAMED("GetComponent",
                         static_cast<Component* (GameObject::*)(System::Type*)>(&GameObject::GetComponent)),
    CORVANE_METHOD(GetComponentByName),
    CORVANE_METHOD_NAMED("GetComponentInChildren", static_cast<Component* (GameObject::*)(System::Type*, bool)>(
                                                       &GameObject::GetComponentInChildren)),
    CORVANE_METHOD(GetComponentInParent), CORVANE_METHOD(GetComponentsInternal),
    CORVANE_METHOD_NAMED("GetComponents",
                         static_cast<ComponentArray* (GameObject::*)(System::Type*)>(&GameObject::GetComponents)),
    CORVANE_METHOD_NAMED("GetComponentsInChildren", static_cast<ComponentArray* (GameObject::*)(System::Type*, bool)>(
                                                        &GameObject::GetComponentsInChildren)),
    CORVANE_METHOD_NAMED("GetComponentsInParent", static_cast<ComponentArray* (GameObject::*)(System::Type*, bool)>(
                                                      &GameObject::GetComponentsInParent)),
    CORVANE_METHOD_NAMED("AddComponent",
                         static_cast<Component* (GameObject::*)(System::Type*)>(&GameObject::AddComponent)),
    CORVANE_METHOD(Internal_AddComponentWithType), CORVANE_METHOD(get_transform), CORVANE_METHOD(get_layer),
    CORVANE_METHOD(set_layer), CORVANE_METHOD(SetActive), CORVANE_METHOD(get_activeSelf),
    CORVANE_METHOD(get_activeInHierarchy), CORVANE_METHOD(get_tag), CORVANE_METHOD(set_tag),
    CORVANE_METHOD(get_gameObject), CORVANE_METHOD(FindGameObjectWithTag), CORVANE_METHOD(Find),
    CORVANE_METHOD_NAMED("SendMessage", static_cast<MessageMethod>(&GameObject::SendMessage)),
    CORVANE_METHOD(BroadcastMessage), CORVANE_METHOD(Internal_CreateGameObject))

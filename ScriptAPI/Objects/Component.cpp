/*
 * Carries the component calls that go straight to the engine, and the owner check behind the
 * searches that the header forwards to the game object. Each internal call pairs a full script
 * signature with a C++ function type and passes the component itself first. The class tables at
 * the end publish the methods under their script names. No state is kept on the C++ side here, so
 * each getter asks the engine again.
 */
#include "ScriptAPI/Objects/Component.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"
#include "ScriptAPI/Objects/Transform.h"

namespace KestrumEngine
{
namespace
{
using Message = void(Component*, corvane::String*, corvane::Object*, int32_t);
}

// The result can be null, so code that goes on to use the object should go through Owner, which
// checks it.
GameObject* Component::get_gameObject()
{
    return KS_INTERNAL_CALL("KestrumEngine.Component::get_gameObject()", GameObject * (Component*))(this);
}

Transform* Component::get_transform()
{
    return KS_INTERNAL_CALL("KestrumEngine.Component::get_transform()", Transform * (Component*))(this);
}

GameObject* Component::Owner()
{
    GameObject* owner = get_gameObject();
    // Raising null produces the null-reference exception, as throwing a null does in script code.
    // The forwarded searches can therefore use the result without a check of their own.
    if (owner == nullptr)
        corvane::Raise(nullptr);
    return owner;
}

// The engine call returns nothing; it writes the component it found through the address it is
// given. The result may therefore be read only after the call has come back.
Component* Component::GetComponentFastPath(System::Type* type)
{
    FastPathResult record;
    KS_INTERNAL_CALL("KestrumEngine.Component::GetComponentFastPath(System.Type,System.IntPtr)",
                     void(Component*, System::Type*, corvane::Object**))
    (this, type, record.WriteAddress());
    // This cast does not check the type. It relies on the engine having searched for the type that
    // was passed in.
    return static_cast<Component*>(record.Result());
}

// Looks the component up by type name in the engine itself, without passing through Owner as the
// search by type object does.
Component* Component::GetComponent(corvane::String* typeName)
{
    return KS_INTERNAL_CALL("KestrumEngine.Component::GetComponent(System.String)",
                            Component * (Component*, corvane::String*))(this, typeName);
}

// The list is passed as a plain object because its element type differs from caller to caller. The
// caller must pass a list whose elements can hold components of the given type.
void Component::GetComponentsForListInternal(System::Type* type, corvane::Object* results)
{
    KS_INTERNAL_CALL("KestrumEngine.Component::GetComponentsForListInternal(System.Type,System.Object)",
                     void(Component*, System::Type*, corvane::Object*))
    (this, type, results);
}

// Compares inside the engine, so no tag string has to be fetched first, as it would be with
// get_tag.
bool Component::CompareTag(corvane::String* tag)
{
    return KS_INTERNAL_CALL("KestrumEngine.Component::CompareTag(System.String)",
                            bool(Component*, corvane::String*))(this, tag);
}

void Component::SendMessage(corvane::String* methodName, corvane::Object* value, SendMessageOptions options)
{
    // The enum is converted to the integer that the Message type expects, while the name still
    // spells out the script enum. A null value is passed on as it is.
    KS_INTERNAL_CALL(
        "KestrumEngine.Component::SendMessage(System.String,System.Object,KestrumEngine.SendMessageOptions)", Message)
    (this, methodName, value, static_cast<int32_t>(options));
}

void Component::SendMessageUpwards(corvane::String* methodName, corvane::Object* value, SendMessageOptions options)
{
    KS_INTERNAL_CALL(
        "KestrumEngine.Component::SendMessageUpwards(System.String,System.Object,KestrumEngine.SendMessageOptions)",
        Message)
    (this, methodName, value, static_cast<int32_t>(options));
}

void Component::BroadcastMessage(corvane::String* methodName, corvane::Object* value, SendMessageOptions options)
{
    KS_INTERNAL_CALL(
        "KestrumEngine.Component::BroadcastMessage(System.String,System.Object,KestrumEngine.SendMessageOptions)",
        Message)
    (this, methodName, value, static_cast<int32_t>(options));
}

// The enabled flag lives in the engine; nothing is cached here that could fall out of step with
// it.
bool Behaviour::get_enabled()
{
    return KS_INTERNAL_CALL("KestrumEngine.Behaviour::get_enabled()", bool(Behaviour*))(this);
}

void Behaviour::set_enabled(bool enabled)
{
    KS_INTERNAL_CALL("KestrumEngine.Behaviour::set_enabled(System.Boolean)", void(Behaviour*, bool))(this, enabled);
}

bool Behaviour::get_isActiveAndEnabled()
{
    return KS_INTERNAL_CALL("KestrumEngine.Behaviour::get_isActiveAndEnabled()", bool(Behaviour*))(this);
}
}

using KestrumEngine::Behaviour;
using KestrumEngine::Component;
using KestrumEngine::SendMessageOptions;
using ComponentArray = corvane::Array<Component*>;
using MessageMethod = void (Component::*)(corvane::String*, corvane::Object*, SendMessageOptions);

// Overloaded names need a cast to select one member function, and default arguments are not part
// of that type: GetComponentInChildren is thus registered with both its parameters. The message
// casts pick the three-argument forms; BroadcastMessage has a single form and needs no cast.
CORVANE_DEFINE_CLASS(
    KestrumEngine::Component, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "Component", corvane::kClassPublic,
    CORVANE_METHOD(get_gameObject), CORVANE_METHOD(get_transform),
    CORVANE_METHOD_NAMED("GetComponent",
                         static_cast<Component* (Component::*)(System::Type*)>(&Component::GetComponent)),
    CORVANE_METHOD_NAMED("GetComponent",
                         static_cast<Component* (Component::*)(corvane::String*)>(&Component::GetComponent)),
    CORVANE_METHOD_NAMED("GetComponentInChildren", static_cast<Component* (Component::*)(System::Type*, bool)>(
                                                       &Component::GetComponentInChildren)),
    CORVANE_METHOD_NAMED("GetComponentsInChildren", static_cast<ComponentArray* (Component::*)(System::Type*, bool)>(
                                                        &Component::GetComponentsInChildren)),
    CORVANE_METHOD_NAMED("GetComponentInParent",
                         static_cast<Component* (Component::*)(System::Type*)>(&Component::GetComponentInParent)),
    CORVANE_METHOD_NAMED("GetComponentsInParent", static_cast<ComponentArray* (Component::*)(System::Type*, bool)>(
                                                      &Component::GetComponentsInParent)),
    CORVANE_METHOD_NAMED("GetComponents", static_cast<corvane::Array<Component*>* (Component::*)(System::Type*)>(
                                              &Component::GetComponents)),
    CORVANE_METHOD(GetComponentsForListInternal), CORVANE_METHOD(get_tag), CORVANE_METHOD(set_tag),
    CORVANE_METHOD(CompareTag),
    CORVANE_METHOD_NAMED("SendMessage", static_cast<MessageMethod>(&Component::SendMessage)),
    CORVANE_METHOD_NAMED("SendMessageUpwards", static_cast<MessageMethod>(&Component::SendMessageUpwards)),
    CORVANE_METHOD(BroadcastMessage))
CORVANE_DEFINE_CLASS(KestrumEngine::Behaviour, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "Behaviour",
                     corvane::kClassPublic, CORVANE_METHOD(get_enabled), CORVANE_METHOD(set_enabled),
                     CORVANE_METHOD(get_isActiveAndEnabled))

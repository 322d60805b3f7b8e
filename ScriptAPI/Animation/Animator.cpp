/*
 * Drives the state machine animator by forwarding to engine calls. The Play overloads narrow down
 * to a single one that takes a hash, a layer and a time: names go through StringToHash first, and
 * omitted arguments are replaced by the two constants below. Parameter setters work differently,
 * with separate engine calls for a name and for an id. The short forms in the header, such as
 * SetBool, lead to the String and ID methods here, and both sets are registered with the runtime.
 */
#include "ScriptAPI/Animation/Animator.h"

#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

#include <limits>

namespace KestrumEngine
{
namespace
{
// Stands in for an omitted layer; being negative, it cannot be mistaken for a layer index counted
// from 0.
constexpr int32_t kAnyLayer = -1;
// Stands in for an omitted time. No finite number equals negative infinity, so 0 and negative
// times remain available as real arguments.
constexpr float kKeepTime = -std::numeric_limits<float>::infinity();
}

bool Animator::get_isInitialized()
{
    return KS_INTERNAL_CALL("KestrumEngine.Animator::get_isInitialized()", bool(Animator*))(this);
}

float Animator::get_speed()
{
    return KS_INTERNAL_CALL("KestrumEngine.Animator::get_speed()", float(Animator*))(this);
}

void Animator::set_speed(float speed)
{
    // The call names in this file spell out their parameter types, so a changed parameter needs a
    // change in the string as well as in the signature.
    KS_INTERNAL_CALL("KestrumEngine.Animator::set_speed(System.Single)", void(Animator*, float))(this, speed);
}

Object* Animator::get_runtimeAnimatorController()
{
    // Comes back typed as the base Object, so a caller that needs a more specific type has to
    // cast.
    return KS_INTERNAL_CALL("KestrumEngine.Animator::get_runtimeAnimatorController()", Object * (Animator*))(this);
}

int32_t Animator::StringToHash(corvane::String* name)
{
    // Static, so no animator is passed: the hash depends on the text alone and can be computed
    // once and reused with any Animator.
    return KS_INTERNAL_CALL("KestrumEngine.Animator::StringToHash(System.String)", int32_t(corvane::String*))(name);
}

void Animator::Play(int32_t stateNameHash, int32_t layer, float normalizedTime)
{
    // All Play overloads end here, which makes this the one place where a play request leaves for
    // the engine.
    KS_INTERNAL_CALL("KestrumEngine.Animator::Play(System.Int32,System.Int32,System.Single)",
                     void(Animator*, int32_t, int32_t, float))
    (this, stateNameHash, layer, normalizedTime);
}

void Animator::Play(int32_t stateNameHash)
{
    Play(stateNameHash, kAnyLayer, kKeepTime);
}

void Animator::Play(corvane::String* stateName)
{
    // The hash is an int32_t, which selects the overload above. A null or empty name becomes hash
    // 0 and is still sent as a request.
    Play(StringToHash(stateName), kAnyLayer, kKeepTime);
}

void Animator::Play(corvane::String* stateName, int32_t layer)
{
    Play(StringToHash(stateName), layer, kKeepTime);
}

void Animator::Play(corvane::String* stateName, int32_t layer, float normalizedTime)
{
    // Play("Run", 1, 0.5f) hashes "Run" and passes layer 1 and time 0.5 on untouched.
    Play(StringToHash(stateName), layer, normalizedTime);
}

bool Animator::HasState(int32_t layer, int32_t stateID)
{
    // The layer comes first here, whereas Play takes the state hash first. Both are int32_t, so
    // swapped arguments compile without complaint.
    return KS_INTERNAL_CALL("KestrumEngine.Animator::HasState(System.Int32,System.Int32)",
                            bool(Animator*, int32_t, int32_t))(this, layer, stateID);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int32_t layerIndex)
{
    // Returned by value, so the caller holds a copy that does not follow the animator; ask again
    // after Update or Play.
    return KS_INTERNAL_CALL("KestrumEngine.Animator::GetCurrentAnimatorStateInfo(System.Int32)",
                            AnimatorStateInfo(Animator*, int32_t))(this, layerIndex);
}

void Animator::Update(float deltaTime)
{
    KS_INTERNAL_CALL("KestrumEngine.Animator::Update(System.Single)", void(Animator*, float))(this, deltaTime);
}

void Animator::Rebind()
{
    KS_INTERNAL_CALL("KestrumEngine.Animator::Rebind()", void(Animator*))(this);
}

void Animator::SetFloatString(corvane::String* name, float value)
{
    // The name is sent as text, without the StringToHash step that Play uses on this side.
    KS_INTERNAL_CALL("KestrumEngine.Animator::SetFloatString(System.String,System.Single)",
                     void(Animator*, corvane::String*, float))
    (this, name, value);
}

void Animator::SetBoolString(corvane::String* name, bool value)
{
    KS_INTERNAL_CALL("KestrumEngine.Animator::SetBoolString(System.String,System.Boolean)",
                     void(Animator*, corvane::String*, bool))
    (this, name, value);
}

void Animator::SetBoolID(int32_t id, bool value)
{
    // Takes a hash from StringToHash, which spares passing the text on repeated calls.
    KS_INTERNAL_CALL("KestrumEngine.Animator::SetBoolID(System.Int32,System.Boolean)", void(Animator*, int32_t, bool))
    (this, id, value);
}

void Animator::SetIntegerID(int32_t id, int32_t value)
{
    KS_INTERNAL_CALL("KestrumEngine.Animator::SetIntegerID(System.Int32,System.Int32)",
                     void(Animator*, int32_t, int32_t))
    (this, id, value);
}

void Animator::SetTriggerString(corvane::String* name)
{
    KS_INTERNAL_CALL("KestrumEngine.Animator::SetTriggerString(System.String)", void(Animator*, corvane::String*))
    (this, name);
}

void Animator::SetTriggerID(int32_t id)
{
    KS_INTERNAL_CALL("KestrumEngine.Animator::SetTriggerID(System.Int32)", void(Animator*, int32_t))(this, id);
}

void Animator::ResetTriggerString(corvane::String* name)
{
    // Resetting is offered by name only, while setting a trigger also has a form by id.
    KS_INTERNAL_CALL("KestrumEngine.Animator::ResetTriggerString(System.String)", void(Animator*, corvane::String*))
    (this, name);
}

using PlayByHashFull = void (Animator::*)(int32_t, int32_t, float);
using PlayByHash = void (Animator::*)(int32_t);
using PlayByName = void (Animator::*)(corvane::String*);
using PlayByNameOnLayer = void (Animator::*)(corvane::String*, int32_t);
using PlayByNameFull = void (Animator::*)(corvane::String*, int32_t, float);
using SetBoolByName = void (Animator::*)(corvane::String*, bool);
using SetBoolByHash = void (Animator::*)(int32_t, bool);
using SetTriggerByName = void (Animator::*)(corvane::String*);
using SetTriggerByHash = void (Animator::*)(int32_t);

// Play, SetBool and SetTrigger are overloaded, so a cast has to pick the member whose address is
// taken; the overloads then share one registered name. SetFloat, SetInteger and ResetTrigger have
// a single form and need no cast. A new overload of one of those would make its plain entry
// ambiguous.
CORVANE_DEFINE_CLASS(Animator, KestrumEngineAssembly, "KestrumEngine", "Animator",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(get_isInitialized),
                     CORVANE_METHOD(get_speed), CORVANE_METHOD(set_speed),
                     CORVANE_METHOD(get_runtimeAnimatorController), CORVANE_METHOD(StringToHash),
                     CORVANE_METHOD_NAMED("Play", static_cast<PlayByHashFull>(&Animator::Play)),
                     CORVANE_METHOD_NAMED("Play", static_cast<PlayByHash>(&Animator::Play)),
                     CORVANE_METHOD_NAMED("Play", static_cast<PlayByName>(&Animator::Play)),
                     CORVANE_METHOD_NAMED("Play", static_cast<PlayByNameOnLayer>(&Animator::Play)),
                     CORVANE_METHOD_NAMED("Play", static_cast<PlayByNameFull>(&Animator::Play)),
                     CORVANE_METHOD(HasState), CORVANE_METHOD(GetCurrentAnimatorStateInfo), CORVANE_METHOD(Update),
                     CORVANE_METHOD(Rebind), CORVANE_METHOD(SetFloat),
                     CORVANE_METHOD_NAMED("SetBool", static_cast<SetBoolByName>(&Animator::SetBool)),
                     CORVANE_METHOD_NAMED("SetBool", static_cast<SetBoolByHash>(&Animator::SetBool)),
                     CORVANE_METHOD(SetInteger),
                     CORVANE_METHOD_NAMED("SetTrigger", static_cast<SetTriggerByName>(&Animator::SetTrigger)),
                     CORVANE_METHOD_NAMED("SetTrigger", static_cast<SetTriggerByHash>(&Animator::SetTrigger)),
                     CORVANE_METHOD(ResetTrigger), CORVANE_METHOD(SetFloatString), CORVANE_METHOD(SetBoolString),
                     CORVANE_METHOD(SetBoolID), CORVANE_METHOD(SetIntegerID), CORVANE_METHOD(SetTriggerString),
                     CORVANE_METHOD(SetTriggerID), CORVANE_METHOD(ResetTriggerString))
}

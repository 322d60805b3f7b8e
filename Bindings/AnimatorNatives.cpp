/*
 * Lets scripts set an Animator's parameters, query and play its states, and step it by hand.
 * Parameters are addressed by hash: the String natives hash the name first and the ID natives take
 * a hash the script already has, so both end in the same Animator setters. Each setter returns a
 * status, which goes to ReportByName or ReportByID so that a refusal is described in the terms the
 * script used. The macro at the end registers each function under its own name.
 */
#include "Bindings/NativeFamilies.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Runtime/Scripting/Objects/ScriptingObjectWrapper.h"

#include <string>

// The script API's Animator: parameters by name or hash, the played state per layer, speed. A null
// or destroyed animator raises the null-reference exception; a refused parameter is reported by the
// animator (by its name, or "Hash <id>") and the call returns normally.
// Named, so that the helpers stay apart from those of the other natives compiled in one batch.
namespace animator_natives
{
// Raises instead of returning null, which is why callers dereference the result straight away.
Animator* Receiver(ScriptingObjectPtr self)
{
    return RequireNativeObject<Animator>(self);
}

// Used both by the String natives and by StringToHash, so a hash a script computed beforehand
// addresses the same parameter as the name does. The length is passed explicitly, so hashing does
// not depend on a terminating zero.
int32_t HashOf(ScriptingStringPtr name)
{
    const std::string text = ScriptStringArg(name).ToUTF8();
    return Animator::StringToHash(text.data(), text.size());
}

// The name is converted to UTF-8 again only when there is something to report. The temporary
// string lives until the call ends, which keeps its c_str() valid for the report.
void ReportByName(Animator& animator, AnimatorParameterStatus status, ScriptingStringPtr name)
{
    if (status != AnimatorParameterStatus::kDone)
        animator.ReportParameterError(status, ScriptStringArg(name).ToUTF8().c_str());
}

// The name cannot be recovered from a hash, so the number stands in for it, in signed decimal: -5
// is reported as "Hash -5".
void ReportByID(Animator& animator, AnimatorParameterStatus status, int32_t hash)
{
    if (status != AnimatorParameterStatus::kDone)
        animator.ReportParameterError(status, ("Hash " + std::to_string(hash)).c_str());
}

bool get_isInitialized(ScriptingObjectPtr self)
{
    return Receiver(self)->IsInitialized();
}

ScriptingObjectPtr get_runtimeAnimatorController(ScriptingObjectPtr self)
{
    return GetScriptingWrapper(Receiver(self)->GetRuntimeAnimatorController());
}

float get_speed(ScriptingObjectPtr self)
{
    return Receiver(self)->GetSpeed();
}

void set_speed(ScriptingObjectPtr self, float speed)
{
    Receiver(self)->SetSpeed(speed);
}

int32_t StringToHash(ScriptingStringPtr name)
{
    return HashOf(name);
}

void SetFloatString(ScriptingObjectPtr self, ScriptingStringPtr name, float value)
{
    Animator& animator = *Receiver(self);
    // The setter runs as an argument, so its status is known before the report function starts.
    ReportByName(animator, animator.SetFloat(HashOf(name), value), name);
}

void SetBoolString(ScriptingObjectPtr self, ScriptingStringPtr name, bool value)
{
    Animator& animator = *Receiver(self);
    ReportByName(animator, animator.SetBool(HashOf(name), value), name);
}

void SetBoolID(ScriptingObjectPtr self, int32_t hash, bool value)
{
    Animator& animator = *Receiver(self);
    ReportByID(animator, animator.SetBool(hash, value), hash);
}

void SetIntegerID(ScriptingObjectPtr self, int32_t hash, int32_t value)
{
    Animator& animator = *Receiver(self);
    ReportByID(animator, animator.SetInteger(hash, value), hash);
}

void SetTriggerString(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    Animator& animator = *Receiver(self);
    ReportByName(animator, animator.SetTrigger(HashOf(name)), name);
}

void SetTriggerID(ScriptingObjectPtr self, int32_t hash)
{
    Animator& animator = *Receiver(self);
    ReportByID(animator, animator.SetTrigger(hash), hash);
}

void ResetTriggerString(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    Animator& animator = *Receiver(self);
    ReportByName(animator, animator.ResetTrigger(HashOf(name)), name);
}

// The record is returned by value, so its layout has to match the structure the script side
// declares.
AnimatorStateInfo GetCurrentAnimatorStateInfo(ScriptingObjectPtr self, int32_t layer)
{
    return Receiver(self)->GetCurrentAnimatorStateInfo(layer);
}

bool HasState(ScriptingObjectPtr self, int32_t layer, int32_t stateHash)
{
    return Receiver(self)->HasState(layer, stateHash);
}

// The state hash comes before the layer here, but after it in HasState. Both are int32_t, so
// swapped arguments would compile.
void Play(ScriptingObjectPtr self, int32_t stateHash, int32_t layer, float normalizedTime)
{
    Receiver(self)->Play(stateHash, layer, normalizedTime);
}

void Update(ScriptingObjectPtr self, float deltaTime)
{
    Receiver(self)->Update(deltaTime);
}

void Rebind(ScriptingObjectPtr self)
{
    Receiver(self)->Rebind();
}

// The name serves as both the registered text and the function: Play gives
// "KestrumEngine.Animator::Play" and &Play. Overloads would make the address ambiguous, hence
// separate names such as SetBoolString and SetBoolID.
#define KS_ANIMATOR_NATIVE(name)                                                                                       \
    {                                                                                                                  \
        "KestrumEngine.Animator::" #name, reinterpret_cast<const void*>(&name)                                         \
    }
const InternalCallEntry kAnimatorNatives[] = {
    KS_ANIMATOR_NATIVE(get_isInitialized),
    KS_ANIMATOR_NATIVE(get_runtimeAnimatorController),
    KS_ANIMATOR_NATIVE(get_speed),
    KS_ANIMATOR_NATIVE(set_speed),
    KS_ANIMATOR_NATIVE(StringToHash),
    KS_ANIMATOR_NATIVE(SetFloatString),
    KS_ANIMATOR_NATIVE(SetBoolString),
    KS_ANIMATOR_NATIVE(SetBoolID),
    KS_ANIMATOR_NATIVE(SetIntegerID),
    KS_ANIMATOR_NATIVE(SetTriggerString),
    KS_ANIMATOR_NATIVE(SetTriggerID),
    KS_ANIMATOR_NATIVE(ResetTriggerString),
    KS_ANIMATOR_NATIVE(GetCurrentAnimatorStateInfo),
    KS_ANIMATOR_NATIVE(HasState),
    KS_ANIMATOR_NATIVE(Play),
    KS_ANIMATOR_NATIVE(Update),
    KS_ANIMATOR_NATIVE(Rebind),
};
#undef KS_ANIMATOR_NATIVE
}

InternalCallFamily GetAnimatorNatives()
{
    return MakeInternalCallFamily(animator_natives::kAnimatorNatives);
}

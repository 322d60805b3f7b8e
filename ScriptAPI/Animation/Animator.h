#pragma once

#include "ScriptAPI/Animation/AnimatorInfo.h"
#include "ScriptAPI/Objects/Component.h"

#include <cstdint>

namespace KestrumEngine
{
// The state machine animator. Parameters, states and layers are named by hash (StringToHash); the
// overloads by name hash the name first. Parameters that the animator refuses are not reported.
class Animator : public Behaviour
{
    CORVANE_CLASS(Animator, Behaviour)
    bool get_isInitialized();
    float get_speed();
    void set_speed(float speed);
    // The controller asset's wrapper, or null.
    Object* get_runtimeAnimatorController();
    // 0 for null and the empty text; else the CRC-32 of the UTF-8 bytes as a signed value.
    static int32_t StringToHash(corvane::String* name);

    // Layer -1 and a normalized time of negative infinity let the engine choose.
    void Play(int32_t stateNameHash, int32_t layer, float normalizedTime);
    void Play(int32_t stateNameHash);
    void Play(corvane::String* stateName);
    void Play(corvane::String* stateName, int32_t layer);
    void Play(corvane::String* stateName, int32_t layer, float normalizedTime);
    bool HasState(int32_t layer, int32_t stateID);
    AnimatorStateInfo GetCurrentAnimatorStateInfo(int32_t layerIndex);
    // Advances the animator by that many seconds now.
    void Update(float deltaTime);
    void Rebind();

    void SetFloat(corvane::String* name, float value) { SetFloatString(name, value); }
    void SetBool(corvane::String* name, bool value) { SetBoolString(name, value); }
    void SetBool(int32_t id, bool value) { SetBoolID(id, value); }
    void SetInteger(int32_t id, int32_t value) { SetIntegerID(id, value); }
    void SetTrigger(corvane::String* name) { SetTriggerString(name); }
    void SetTrigger(int32_t id) { SetTriggerID(id); }
    void ResetTrigger(corvane::String* name) { ResetTriggerString(name); }

    void SetFloatString(corvane::String* name, float value);
    void SetBoolString(corvane::String* name, bool value);
    void SetBoolID(int32_t id, bool value);
    void SetIntegerID(int32_t id, int32_t value);
    void SetTriggerString(corvane::String* name);
    void SetTriggerID(int32_t id);
    void ResetTriggerString(corvane::String* name);
};
}

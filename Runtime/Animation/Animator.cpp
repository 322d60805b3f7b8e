/*
 * Takes parameter, trigger, state and speed requests and sends each down one of two paths, chosen
 * by whether m_BoundPlayable is null. With no bound playable, requests read and write m_Parameters
 * and m_Layers through the Store functions; with one, they go to the controller playables. Both
 * paths answer in the same AnimatorParameterStatus codes, so callers needn't know which one ran.
 * ReportParameterError then turns a failing code into a logged warning.
 */
#include "Runtime/Animation/Animator.h"

#include "Runtime/Animation/Core/Xform.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"

#include "Runtime/CoreServices/Hashing/Crc32.h"
#include "Runtime/CoreServices/Logging/LogSink.h"

#include <cmath>
#include <cstring>

Animator::Animator(MemoryLabel label, ObjectCreationMode mode)
    : GraphPlayer(label, mode),
      m_Parameters(MemoryLabel::Animation),
      m_Layers(MemoryLabel::Animation),
      m_Renderers(MemoryLabel::Animation),
      m_ControllerPlayables(MemoryLabel::Animation),
      m_AnimationEvents(MemoryLabel::TempJobAlloc),
      m_ControllerUser(this, MemoryLabel::Animation)
{
    // Identity rotations leave whatever they are combined with unchanged, so these hold a neutral
    // pose before the first evaluation.
    m_EvalState.m_AvatarX = halvorn::kIdentityXform;
    m_RootMotion.deltaRotation = m_RootMotion.bodyRotation = Quaternionf::Identity();
}

// These releases run in the destructor body because the members they may use are still alive
// there; member destruction starts only after the body ends.
Animator::~Animator()
{
    ReleaseControllerBindingSet();
    DestroyControllerPlayable();
    ReleaseEvaluationSet();
}

int32_t Animator::GetDynamicClassID() const
{
    return kClassID;
}

// The length counts bytes, so the text needs no terminator. Null or zero length gives 0 without
// hashing.
int32_t Animator::StringToHash(const char* utf8, size_t length)
{
    if (utf8 == nullptr || length == 0)
        return 0;
    const uint32_t crc = Crc32Finish(Crc32Update(Crc32Init(), utf8, length));
    int32_t hash;
    // Copying the bits keeps the CRC whole where it exceeds the int32_t range: 0xFFFFFFFF becomes
    // -1, and the uint32_t(hash) casts further down turn it back into 0xFFFFFFFF for the
    // playables.
    std::memcpy(&hash, &crc, sizeof(hash));
    return hash;
}

AnimatorParameter* Animator::FindMutableParameter(int32_t hash)
{
    for (AnimatorParameter& parameter : m_Parameters)
    {
        if (parameter.nameHash == hash)
            return &parameter;
    }
    return nullptr;
}

const AnimatorParameter* Animator::FindParameter(int32_t hash) const
{
    return const_cast<Animator*>(this)->FindMutableParameter(hash);
}

// Null means the hash is absent (with makeMissing false) or present under another type; SetIfTyped
// tells the two apart. The pointer refers into m_Parameters, so use it before another parameter is
// added, which can move the elements.
AnimatorParameter* Animator::ParameterOfType(int32_t hash, AnimatorParameterType type, bool makeMissing)
{
    AnimatorParameter* parameter = FindMutableParameter(hash);
    if (parameter == nullptr && makeMissing)
    {
        AnimatorParameter made{};
        made.nameHash = hash;
        made.type = type;
        m_Parameters.push_back(made);
        return &m_Parameters.back();
    }
    return parameter != nullptr && parameter->type == type ? parameter : nullptr;
}

namespace
{
// Runs the store only on a parameter of the right type. Callers that create missing parameters
// never get kMissing from here, since an absent hash has been added by then; only
// StoreResetTrigger can.
template<class Store>
AnimatorParameterStatus SetIfTyped(AnimatorParameter* parameter, bool exists, Store store)
{
    if (parameter == nullptr)
        return exists ? AnimatorParameterStatus::kTypeMismatch : AnimatorParameterStatus::kMissing;
    store(*parameter);
    return AnimatorParameterStatus::kDone;
}
}

// The first set fixes the parameter's type. On an empty table, StoreSetFloat(7, 0.5) adds a float
// entry and gives kDone; a later StoreSetInteger(7, 3) gives kTypeMismatch and leaves 0.5 in
// place.
AnimatorParameterStatus Animator::StoreSetFloat(int32_t hash, float value)
{
    const bool exists = FindParameter(hash) != nullptr;
    return SetIfTyped(ParameterOfType(hash, AnimatorParameterType::kFloat, true), exists,
                      [&](AnimatorParameter& parameter) { parameter.floatValue = value; });
}

AnimatorParameterStatus Animator::StoreSetInteger(int32_t hash, int32_t value)
{
    const bool exists = FindParameter(hash) != nullptr;
    return SetIfTyped(ParameterOfType(hash, AnimatorParameterType::kInt, true), exists,
                      [&](AnimatorParameter& parameter) { parameter.intValue = value; });
}

AnimatorParameterStatus Animator::StoreSetBool(int32_t hash, bool value)
{
    const bool exists = FindParameter(hash) != nullptr;
    return SetIfTyped(ParameterOfType(hash, AnimatorParameterType::kBool, true), exists,
                      [&](AnimatorParameter& parameter) { parameter.boolValue = value; });
}

AnimatorParameterStatus Animator::StoreSetTrigger(int32_t hash)
{
    const bool exists = FindParameter(hash) != nullptr;
    // A set trigger is a true boolValue, but it keeps its own type, so StoreSetBool on the same
    // hash is a mismatch.
    return SetIfTyped(ParameterOfType(hash, AnimatorParameterType::kTrigger, true), exists,
                      [](AnimatorParameter& parameter) { parameter.boolValue = true; });
}

AnimatorParameterStatus Animator::StoreResetTrigger(int32_t hash)
{
    // Resetting a trigger never set leaves the table as it is.
    const bool exists = FindParameter(hash) != nullptr;
    return SetIfTyped(ParameterOfType(hash, AnimatorParameterType::kTrigger, false), exists,
                      [](AnimatorParameter& parameter) { parameter.boolValue = false; });
}

// Keeps at most one entry per layer: a known layer is overwritten, an unknown one appended. Layer
// -1 is stored as layer 0, and anything lower is ignored.
void Animator::StorePlay(int32_t stateHash, int32_t layer, float normalizedTime)
{
    if (!IsInManager() || layer < -1)
        return;
    const int32_t played = layer == -1 ? 0 : layer;
    // Negative infinity means "no time given". If layer 0 holds state 5 at 0.4, playing 5 this way
    // leaves 0.4, while playing 9 starts it at 0. A finite time such as 0.2 restarts even the same
    // state there.
    const bool keepTime = std::isinf(normalizedTime) && normalizedTime < 0.0f;
    for (LayerState& state : m_Layers)
    {
        if (state.layer != played)
            continue;
        if (keepTime && state.stateHash == stateHash)
            return;
        state.stateHash = stateHash;
        state.normalizedTime = keepTime ? 0.0f : normalizedTime;
        return;
    }
    m_Layers.push_back(LayerState{played, stateHash, keepTime ? 0.0f : normalizedTime});
}

// Gives the time as it was stored. A layer without an entry gives an empty info, and so does -1,
// which is not mapped to 0 here as it is in StorePlay.
AnimatorStateInfo Animator::StoredStateInfo(int32_t layer) const
{
    AnimatorStateInfo info{};
    for (const LayerState& state : m_Layers)
    {
        if (state.layer != layer)
            continue;
        info.ownNameHash = info.pathHash = info.fullPathHash = state.stateHash;
        info.normalizedTime = state.normalizedTime;
    }
    return info;
}

namespace
{
// The cast carries the number over unchanged, so both enums must keep equal values for equal
// meanings.
AnimatorParameterStatus StatusOf(ControllerParameterStatus status)
{
    return static_cast<AnimatorParameterStatus>(static_cast<uint32_t>(status));
}

// Without a graph the animator's own table; otherwise every controller playable in list order, the
// codes combined (0 for an empty list).
template<class Store, class Call>
AnimatorParameterStatus StoreOrSetOnEvery(Animator& animator, Store store, Call call)
{
    if (animator.GetBoundPlayable() == nullptr)
        return store();
    // A code shared by all playables survives the OR unchanged; differing codes merge their bits.
    uint32_t combined = 0;
    for (AnimatorControllerPlayable* playable : animator.GetControllerPlayables())
        combined |= static_cast<uint32_t>(StatusOf(call(*playable)));
    return static_cast<AnimatorParameterStatus>(combined);
}
}

// Without a graph of its own the animator keeps the parameters and played states it is told in a
// table of its own, which the game's relays read back.
AnimatorParameterStatus Animator::SetFloat(int32_t hash, float value)
{
    return StoreOrSetOnEvery(
        *this, [&] { return StoreSetFloat(hash, value); },
        [&](AnimatorControllerPlayable& playable) { return playable.SetFloat(uint32_t(hash), value); });
}

AnimatorParameterStatus Animator::SetInteger(int32_t hash, int32_t value)
{
    return StoreOrSetOnEvery(
        *this, [&] { return StoreSetInteger(hash, value); },
        [&](AnimatorControllerPlayable& playable) { return playable.SetInteger(uint32_t(hash), value); });
}

AnimatorParameterStatus Animator::SetBool(int32_t hash, bool value)
{
    return StoreOrSetOnEvery(
        *this, [&] { return StoreSetBool(hash, value); },
        [&](AnimatorControllerPlayable& playable) { return playable.SetBool(uint32_t(hash), value); });
}

// Unlike SetFloat, SetInteger and SetBool, triggers reach only the first playable in the list,
// whose status is returned as it is.
AnimatorParameterStatus Animator::SetTrigger(int32_t hash)
{
    if (m_BoundPlayable == nullptr)
        return StoreSetTrigger(hash);
    const dynamic_array<AnimatorControllerPlayable*>& playables = GetControllerPlayables();
    return playables.empty() ? AnimatorParameterStatus::kNoControllerPlayable
                             : StatusOf(playables[0]->SetTrigger(uint32_t(hash)));
}

AnimatorParameterStatus Animator::ResetTrigger(int32_t hash)
{
    if (m_BoundPlayable == nullptr)
        return StoreResetTrigger(hash);
    const dynamic_array<AnimatorControllerPlayable*>& playables = GetControllerPlayables();
    return playables.empty() ? AnimatorParameterStatus::kNoControllerPlayable
                             : StatusOf(playables[0]->ResetTrigger(uint32_t(hash)));
}

void Animator::Play(int32_t stateHash, int32_t layer, float normalizedTime)
{
    if (m_BoundPlayable == nullptr)
    {
        StorePlay(stateHash, layer, normalizedTime);
        return;
    }
    // Requires a controller and its playable, yet the state change then goes to every playable in
    // the list. Layer and time are passed on untouched, including -1 and negative infinity.
    if (GetRuntimeAnimatorController() == nullptr || m_ControllerPlayable == nullptr)
        return;
    const dynamic_array<AnimatorControllerPlayable*>& playables = GetControllerPlayables();
    for (AnimatorControllerPlayable* playable : playables)
        playable->GotoState(layer, uint32_t(stateHash), normalizedTime);
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int32_t layer)
{
    if (m_BoundPlayable == nullptr)
        return StoredStateInfo(layer);
    AnimatorStateInfo info{};
    const dynamic_array<AnimatorControllerPlayable*>& playables = GetControllerPlayables();
    // A failed query may have written part of info, so it is reset and the caller sees an empty
    // result.
    if (!playables.empty() && !playables[0]->GetAnimatorStateInfo(layer, ControllerStateSlot::kCurrent, info))
        info = AnimatorStateInfo{};
    return info;
}

// Without a bound playable the answer is false, even for a state that StorePlay has recorded.
bool Animator::HasState(int32_t layer, int32_t stateHash)
{
    if (m_BoundPlayable == nullptr)
        return false;
    const dynamic_array<AnimatorControllerPlayable*>& playables = GetControllerPlayables();
    return !playables.empty() && playables[0]->HasState(layer, uint32_t(stateHash));
}

void Animator::SetSpeed(float speed)
{
    // NaN fails the comparison and gives 0 too.
    m_Speed = speed > 0.0f ? speed : 0.0f;
    // m_Speed is already stored at this point, so the value is kept even when there is no playable
    // to receive it.
    if (m_ControllerPlayable != nullptr && GetRuntimeAnimatorController() != nullptr)
        m_ControllerPlayable->SetSpeed(m_Speed);
}

// An empty result means there is nothing to report. Success ends up there, and so does any
// combined code that equals none of the three cases.
std::string Animator::ParameterErrorText(AnimatorParameterStatus status, const char* parameter)
{
    const std::string name = parameter != nullptr ? parameter : "";
    switch (status)
    {
    case AnimatorParameterStatus::kMissing: return "Parameter '" + name + "' does not exist.";
    case AnimatorParameterStatus::kTypeMismatch: return "Parameter type '" + name + "' does not match.";
    case AnimatorParameterStatus::kDrivenByCurve: return "Parameter '" + name + "' is controlled by a curve.";
    default: return std::string();
    }
}

void Animator::ReportParameterError(AnimatorParameterStatus status, const char* parameter)
{
    const std::string text = ParameterErrorText(status, parameter);
    // The text is tested first so that a successful call doesn't use up the name's single warning.
    // The name alone is the key: once "Speed" has been reported missing, a later type mismatch on
    // "Speed" stays silent. Null and empty names share one entry.
    if (text.empty() || !m_ReportedParameters.insert(parameter != nullptr ? parameter : "").second)
        return;
    WarningString(text.c_str(), GetInstanceID());
}

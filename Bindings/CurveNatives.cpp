/*
 * Creates, fills, reads and frees the engine curves and gradients that script objects own. Init
 * stores the address of a new engine object in the script object, later calls fetch it from there,
 * and Cleanup deletes it. Init therefore has to come before the other curve calls, which go
 * through CurveOf.
 */
#include "Bindings/NativeFamilies.h"
#include "Bindings/NativeRecords.h"
#include "Runtime/CoreServices/Math/AnimationCurve.h"
#include "Runtime/CoreServices/Math/Gradient.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/ClassTables/CoreScriptingClasses.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"

#include <algorithm>

// The script API's AnimationCurve and Gradient: script objects owning an engine curve or gradient
// by address.
namespace
{
constexpr const char kKeyArrayMessage[] = "The keyframe array does not hold keyframes";

// Returns a reference into the record that the script object owns; it stays valid only until the
// next Init or Cleanup on that object.
AnimationCurve& CurveOf(ScriptingObjectPtr self)
{
    return *static_cast<AnimationCurve*>(RequireNativeRecord(self, kMissingRecordMessage));
}

// A new curve of the keys: those with a non-finite time or value dropped, the others in time order.
void AnimationCurve_Init(ScriptingObjectPtr self, ScriptingArrayPtr keys)
{
    // A second Init replaces the first curve instead of leaking it.
    DeleteNativeRecord<AnimationCurve>(self, MemoryLabel::Animation);
    auto* curve = KS_NEW(AnimationCurve, MemoryLabel::Animation)(MemoryLabel::Animation);
    // The curve is stored before any key is copied. If the element check below raises, the script
    // object already owns the curve and Cleanup can still free it.
    SetNativeRecord(self, curve);
    if (keys == nullptr)
        return;

    AnimationCurve::KeyframeContainer& stored = curve->GetKeys();
    const size_t count = ScriptingArrayLength(keys);
    // The new elements hold no defined values, so the loop must write all of them before anything
    // reads the container.
    stored.resize_uninitialized(count);
    for (size_t i = 0; i < count; ++i)
        stored[i] = *static_cast<const Keyframe*>(
            ScriptingArrayElementAddressChecked(keys, i, sizeof(Keyframe), kKeyArrayMessage));
    // This has to happen before the sort: a NaN time compares false with everything, which breaks
    // the ordering that std::stable_sort requires.
    curve->RemoveNonFiniteKeys();
    curve->ResetCache();
    // Stable sorting keeps keys of equal time in the script's order: times 2, 1, 1 become 1, 1, 2
    // with the two 1s unswapped.
    std::stable_sort(stored.begin(), stored.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
    // The keys were reordered directly in the container, behind the curve's back, so anything
    // cached before the sort must go.
    curve->ResetCache();
}

void AnimationCurve_Cleanup(ScriptingObjectPtr self)
{
    DeleteNativeRecord<AnimationCurve>(self, MemoryLabel::Animation);
}

float AnimationCurve_Evaluate(ScriptingObjectPtr self, float time)
{
    return CurveOf(self).Evaluate(time);
}

int32_t AnimationCurve_INTERNAL_CALL_AddKey_Internal(ScriptingObjectPtr self, const Keyframe* key)
{
    AnimationCurve& curve = CurveOf(self);
    curve.ResetCache();
    return curve.AddKey(*key);
}

ScriptingArrayPtr AnimationCurve_GetKeys(ScriptingObjectPtr self)
{
    const AnimationCurve::KeyframeContainer& keys = CurveOf(self).GetKeys();
    ScriptingArrayPtr result = ScriptingArrayNew(GetCoreScriptingClasses()->keyframe, keys.size());
    // The element size is checked against Keyframe because the engine structure is copied whole
    // into the script array.
    for (size_t i = 0; i < keys.size(); ++i)
        *static_cast<Keyframe*>(ScriptingArrayElementAddressChecked(result, i, sizeof(Keyframe), kKeyArrayMessage)) =
            keys[i];
    return result;
}

void Gradient_Init(ScriptingObjectPtr self)
{
    // The memory label must be the same here, in KS_NEW and in Gradient_Cleanup; curves use the
    // Animation label instead.
    DeleteNativeRecord<Gradient>(self, MemoryLabel::Default);
    SetNativeRecord(self, KS_NEW(Gradient, MemoryLabel::Default)());
}

void Gradient_Cleanup(ScriptingObjectPtr self)
{
    DeleteNativeRecord<Gradient>(self, MemoryLabel::Default);
}

const InternalCallEntry kCurveNatives[] = {
    {"KestrumEngine.AnimationCurve::Init", reinterpret_cast<const void*>(&AnimationCurve_Init)},
    {"KestrumEngine.AnimationCurve::Cleanup", reinterpret_cast<const void*>(&AnimationCurve_Cleanup)},
    {"KestrumEngine.AnimationCurve::Evaluate", reinterpret_cast<const void*>(&AnimationCurve_Evaluate)},
    {"KestrumEngine.AnimationCurve::INTERNAL_CALL_AddKey_Internal",
     reinterpret_cast<const void*>(&AnimationCurve_INTERNAL_CALL_AddKey_Internal)},
    {"KestrumEngine.AnimationCurve::GetKeys", reinterpret_cast<const void*>(&AnimationCurve_GetKeys)},
    {"KestrumEngine.Gradient::Init", reinterpret_cast<const void*>(&Gradient_Init)},
    {"KestrumEngine.Gradient::Cleanup", reinterpret_cast<const void*>(&Gradient_Cleanup)},
};
}

InternalCallFamily GetCurveNatives()
{
    return MakeInternalCallFamily(kCurveNatives);
}

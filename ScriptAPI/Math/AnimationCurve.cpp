/*
 * Wraps an engine-side animation curve for scripts. New allocates the script object and has Init
 * set up the engine's part from the keys; adding keys, evaluating and reading keys all go to the
 * engine through internal calls bound by name. Finalize leads to Cleanup, the counterpart of Init.
 * The Keyframe value type and the curve class are registered at the end.
 */
#include "ScriptAPI/Math/AnimationCurve.h"

#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/Bindings/FinalizerChain.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
AnimationCurve* AnimationCurve::New(corvane::Array<Keyframe>* keys)
{
    // The object is not usable until Init has run, so the two steps belong together.
    auto* curve = static_cast<AnimationCurve*>(corvane::NewObject(CorvaneStaticClass()));
    curve->Init(keys);
    return curve;
}

AnimationCurve* AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
    // Rise over run, so the two times must differ. From (0, 1) to (2, 5) the slope is (5 - 1) / (2
    // - 0) = 2; it becomes the first key's outSlope and the second's inSlope, while the outward
    // sides stay 0.
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    auto* keys = corvane::Array<Keyframe>::New(2);
    (*keys)[0] = Keyframe{timeStart, valueStart, 0.0f, slope};
    (*keys)[1] = Keyframe{timeEnd, valueEnd, slope, 0.0f};
    return New(keys);
}

// Unlike Linear, computes no slope from the two points and leaves the slopes to Keyframe::Make.
AnimationCurve* AnimationCurve::SmoothCurve(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
    auto* keys = corvane::Array<Keyframe>::New(2);
    (*keys)[0] = Keyframe::Make(timeStart, valueStart);
    (*keys)[1] = Keyframe::Make(timeEnd, valueEnd);
    return New(keys);
}

int32_t AnimationCurve::AddKey(Keyframe key)
{
    // The engine takes the key by address; key is this function's own copy, so the pointer holds
    // only for the length of the call.
    return KS_INTERNAL_CALL("KestrumEngine.AnimationCurve::INTERNAL_CALL_AddKey_Internal",
                            int32_t(AnimationCurve*, Keyframe*))(this, &key);
}

float AnimationCurve::Evaluate(float time)
{
    return KS_INTERNAL_CALL("KestrumEngine.AnimationCurve::Evaluate", float(AnimationCurve*, float))(this, time);
}

corvane::Array<Keyframe>* AnimationCurve::get_keys()
{
    return KS_INTERNAL_CALL("KestrumEngine.AnimationCurve::GetKeys",
                            corvane::Array<Keyframe> * (AnimationCurve*))(this);
}

int32_t AnimationCurve::get_length()
{
    // Asks the engine for the whole key array on every call, so loops do better to keep the
    // result.
    return corvane::Required(get_keys()).get_Length();
}

void AnimationCurve::Init(corvane::Array<Keyframe>* keys)
{
    KS_INTERNAL_CALL("KestrumEngine.AnimationCurve::Init", void(AnimationCurve*, corvane::Array<Keyframe>*))
    (this, keys);
}

void AnimationCurve::Cleanup()
{
    KS_INTERNAL_CALL("KestrumEngine.AnimationCurve::Cleanup", void(AnimationCurve*))(this);
}

void AnimationCurve::Finalize()
{
    // Cleanup is passed as a callable, so that FinalizeThenBase controls when it runs relative to
    // the base finalizer.
    FinalizeThenBase(*this, [this] { Cleanup(); });
}
}

using corvane::kFieldPublic;
using KestrumEngine::AnimationCurve;
using KestrumEngine::Keyframe;

// Four fields are registered; tangentKind appears only through its accessors, so it is not part of
// the field list.
CORVANE_DEFINE_VALUE_TYPE(Keyframe, 16, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "Keyframe",
                          corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(time, kFieldPublic),
                          CORVANE_FIELD(value, kFieldPublic), CORVANE_FIELD(inSlope, kFieldPublic),
                          CORVANE_FIELD(outSlope, kFieldPublic), CORVANE_METHOD(get_time), CORVANE_METHOD(set_time),
                          CORVANE_METHOD(get_value), CORVANE_METHOD(set_value), CORVANE_METHOD(get_inSlope),
                          CORVANE_METHOD(set_inSlope), CORVANE_METHOD(get_outSlope), CORVANE_METHOD(set_outSlope),
                          CORVANE_METHOD(get_tangentKind), CORVANE_METHOD(set_tangentKind))
CORVANE_DEFINE_CLASS(
    AnimationCurve, KestrumEngine::KestrumEngineAssembly, "KestrumEngine", "AnimationCurve",
    corvane::kClassPublic | corvane::kClassSealed | corvane::kClassSerializable,
    CORVANE_FIELD(m_Ptr, corvane::kFieldPrivate), corvane::WithFinalizer(),
    CORVANE_METHOD_NAMED(".ctor", static_cast<void (AnimationCurve::*)()>(&AnimationCurve::Construct)),
    CORVANE_METHOD_NAMED(".ctor",
                         static_cast<void (AnimationCurve::*)(corvane::Array<Keyframe>*)>(&AnimationCurve::Construct)),
    CORVANE_METHOD(New), CORVANE_METHOD(Linear), CORVANE_METHOD(SmoothCurve),
    CORVANE_METHOD_NAMED("AddKey", static_cast<int32_t (AnimationCurve::*)(Keyframe)>(&AnimationCurve::AddKey)),
    CORVANE_METHOD_NAMED("AddKey", static_cast<int32_t (AnimationCurve::*)(float, float)>(&AnimationCurve::AddKey)),
    CORVANE_METHOD(Evaluate), CORVANE_METHOD(get_keys), CORVANE_METHOD(get_length))

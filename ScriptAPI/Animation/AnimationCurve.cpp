/*
 * Gives scripts a keyframe curve that the engine evaluates. New allocates the managed object and
 * passes the keys to Init, Linear builds two keys and goes through New, and Evaluate then queries
 * the result. Cleanup is the counterpart of Init and is reached from Finalize.
 */
#include "ScriptAPI/Animation/AnimationCurve.h"

#include "ScriptAPI/Bindings/FinalizerChain.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
AnimationCurve* AnimationCurve::New(corvane::Array<Keyframe>* keys)
{
    // NewObject receives only the class, so the keys have to reach the engine through the Init
    // call that follows.
    auto* curve = static_cast<AnimationCurve*>(corvane::NewObject(CorvaneStaticClass()));
    curve->Init(keys);
    return curve;
}

AnimationCurve* AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
    // From (0, 1) to (2, 5) the slope is (5 - 1) / (2 - 0) = 2. The two times must differ, since
    // their difference is the divisor.
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    // Only the tangents that face the segment carry the slope: the first key's outTangent and the
    // second key's inTangent. The outer two stay 0.
    auto* keys = corvane::Array<Keyframe>::New(2);
    (*keys)[0] = Keyframe{timeStart, valueStart, 0.0f, slope};
    (*keys)[1] = Keyframe{timeEnd, valueEnd, slope, 0.0f};
    return New(keys);
}

float AnimationCurve::Evaluate(float time)
{
    return KS_INTERNAL_CALL("KestrumEngine.AnimationCurve::Evaluate(Single)", float(AnimationCurve*, float))(this,
                                                                                                             time);
}

void AnimationCurve::Init(corvane::Array<Keyframe>* keys)
{
    KS_INTERNAL_CALL("KestrumEngine.AnimationCurve::Init(Keyframe[])", void(AnimationCurve*, corvane::Array<Keyframe>*))
    (this, keys);
}

void AnimationCurve::Cleanup()
{
    KS_INTERNAL_CALL("KestrumEngine.AnimationCurve::Cleanup()", void(AnimationCurve*))(this);
}

void AnimationCurve::Finalize()
{
    // Cleanup goes in as a lambda, which leaves its order relative to the base finalizer to
    // FinalizeThenBase.
    FinalizeThenBase(*this, [this] { Cleanup(); });
}

CORVANE_DEFINE_VALUE_TYPE(Keyframe, 16, KestrumEngineAssembly, "KestrumEngine", "Keyframe",
                          corvane::kClassPublic | corvane::kClassSealed, CORVANE_FIELD(time, corvane::kFieldPrivate),
                          CORVANE_FIELD(value, corvane::kFieldPrivate),
                          CORVANE_FIELD(inTangent, corvane::kFieldPrivate),
                          CORVANE_FIELD(outTangent, corvane::kFieldPrivate))
CORVANE_DEFINE_CLASS(AnimationCurve, KestrumEngineAssembly, "KestrumEngine", "AnimationCurve",
                     corvane::kClassPublic | corvane::kClassSealed | corvane::kClassSerializable,
                     CORVANE_FIELD(m_Ptr, corvane::kFieldPrivate), corvane::WithFinalizer(),
                     CORVANE_METHOD_NAMED(".ctor", &AnimationCurve::Construct), CORVANE_METHOD(New),
                     CORVANE_METHOD(Linear), CORVANE_METHOD(Evaluate), CORVANE_METHOD(Init), CORVANE_METHOD(Cleanup))
}

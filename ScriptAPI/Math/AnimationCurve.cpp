#include "ScriptAPI/Math/AnimationCurve.h"

#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/Bindings/FinalizerChain.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
AnimationCurve* AnimationCurve::New(corvane::Array<Keyframe>* keys)
{
    auto* curve = static_cast<AnimationCurve*>(corvane::NewObject(CorvaneStaticClass()));
    curve->Init(keys);
    return curve;
}

AnimationCurve* AnimationCurve::Linear(float timeStart, float valueStart, float timeEnd, float valueEnd)
{
    const float slope = (valueEnd - valueStart) / (timeEnd - timeStart);
    auto* keys = corvane::Array<Keyframe>::New(2);
    (*keys)[0] = Keyframe{timeStart, valueStart, 0.0f, slope};
    (*keys)[1] = Keyframe{timeEnd, valueEnd, slope, 0.0f};
    return New(keys);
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
    FinalizeThenBase(*this, [this] { Cleanup(); });
}
}

CORVANE_DEFINE_VALUE_TYPE(KestrumEngine::Keyframe, 16, KestrumEngine::KestrumEngineAssembly, "KestrumEngine",
                          "Keyframe", corvane::kClassPublic | corvane::kClassSerializable,
                          CORVANE_FIELD(time, corvane::kFieldPublic), CORVANE_FIELD(value, corvane::kFieldPublic),
                          CORVANE_FIELD(inTangent, corvane::kFieldPublic),
                          CORVANE_FIELD(outTangent, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(KestrumEngine::AnimationCurve, KestrumEngine::KestrumEngineAssembly, "KestrumEngine",
                     "AnimationCurve", corvane::kClassPublic | corvane::kClassSealed | corvane::kClassSerializable,
                     CORVANE_FIELD(m_Ptr, corvane::kFieldPrivate), corvane::WithFinalizer(),
                     CORVANE_METHOD_NAMED(".ctor", &KestrumEngine::AnimationCurve::Construct), CORVANE_METHOD(New),
                     CORVANE_METHOD(Linear), CORVANE_METHOD(Evaluate), CORVANE_METHOD(get_keys),
                     CORVANE_METHOD(get_length))

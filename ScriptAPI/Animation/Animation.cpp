#include "ScriptAPI/Animation/Animation.h"

#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine
{
bool AnimationState::get_enabled()
{
    return KS_INTERNAL_CALL("KestrumEngine.AnimationState::get_enabled()", bool(AnimationState*))(this);
}

float AnimationState::get_weight()
{
    return KS_INTERNAL_CALL("KestrumEngine.AnimationState::get_weight()", float(AnimationState*))(this);
}

float AnimationState::get_time()
{
    return KS_INTERNAL_CALL("KestrumEngine.AnimationState::get_time()", float(AnimationState*))(this);
}

corvane::String* AnimationState::get_name()
{
    return KS_INTERNAL_CALL("KestrumEngine.AnimationState::get_name()", corvane::String * (AnimationState*))(this);
}

bool Animation::Play(corvane::String* name, int32_t mode)
{
    return KS_INTERNAL_CALL("KestrumEngine.Animation::Play(System.String,KestrumEngine.PlayMode)",
                            bool(Animation*, corvane::String*, int32_t))(this, name, mode);
}

void Animation::CrossFade(corvane::String* name, float fadeLength, int32_t mode)
{
    KS_INTERNAL_CALL("KestrumEngine.Animation::CrossFade(System.String,System.Single,KestrumEngine.PlayMode)",
                     void(Animation*, corvane::String*, float, int32_t))
    (this, name, fadeLength, mode);
}

bool Animation::get_isPlaying()
{
    return KS_INTERNAL_CALL("KestrumEngine.Animation::get_isPlaying()", bool(Animation*))(this);
}

bool Animation::IsPlaying(corvane::String* name)
{
    return KS_INTERNAL_CALL("KestrumEngine.Animation::IsPlaying(System.String)",
                            bool(Animation*, corvane::String*))(this, name);
}

AnimationState* Animation::GetState(corvane::String* name)
{
    return KS_INTERNAL_CALL("KestrumEngine.Animation::GetState(System.String)",
                            AnimationState * (Animation*, corvane::String*))(this, name);
}

using LegacyPlayByName = bool (Animation::*)(corvane::String*);
using LegacyPlayWithMode = bool (Animation::*)(corvane::String*, int32_t);
using LegacyCrossFadeByName = void (Animation::*)(corvane::String*, float);
using LegacyCrossFadeWithMode = void (Animation::*)(corvane::String*, float, int32_t);

CORVANE_DEFINE_CLASS(AnimationState, KestrumEngineAssembly, "KestrumEngine", "AnimationState",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(get_enabled),
                     CORVANE_METHOD(get_weight), CORVANE_METHOD(get_time), CORVANE_METHOD(get_name))
CORVANE_DEFINE_CLASS(Animation, KestrumEngineAssembly, "KestrumEngine", "Animation",
                     corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_METHOD_NAMED("Play", static_cast<LegacyPlayByName>(&Animation::Play)),
                     CORVANE_METHOD_NAMED("Play", static_cast<LegacyPlayWithMode>(&Animation::Play)),
                     CORVANE_METHOD_NAMED("CrossFade", static_cast<LegacyCrossFadeByName>(&Animation::CrossFade)),
                     CORVANE_METHOD_NAMED("CrossFade", static_cast<LegacyCrossFadeWithMode>(&Animation::CrossFade)),
                     CORVANE_METHOD(get_isPlaying), CORVANE_METHOD(IsPlaying), CORVANE_METHOD(GetState))
}

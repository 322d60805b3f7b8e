#include "ScriptAPI/Animation/Animation.h"

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/System/Interfaces.h"
#include "ScriptAPI/Animation/AnimationClip.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

#include <limits>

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

AnimationState* Animation::GetStateAtIndex(int32_t index)
{
    return KS_INTERNAL_CALL("KestrumEngine.Animation::GetStateAtIndex(System.Int32)",
                            AnimationState * (Animation*, int32_t))(this, index);
}

int32_t Animation::GetStateCount()
{
    return KS_INTERNAL_CALL("KestrumEngine.Animation::GetStateCount()", int32_t(Animation*))(this);
}

void Animation::AddClip(AnimationClip* clip, corvane::String* newName)
{
    AddClip(clip, newName, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), false);
}

AnimationClip* Animation::GetClip(corvane::String* name)
{
    AnimationState* state = GetState(name);
    return TrackedNativeReference::op_Implicit(state) ? state->get_clip() : nullptr;
}

Animation::StateEnumerator* Animation::GetEnumerator()
{
    auto* enumerator = static_cast<StateEnumerator*>(corvane::NewObject(corvane::ClassOf<StateEnumerator>()));
    enumerator->m_Outer = this;
    return enumerator;
}

corvane::Object* Animation::StateEnumerator::get_Current()
{
    return corvane::Required(m_Outer).GetStateAtIndex(m_CurrentIndex);
}

bool Animation::StateEnumerator::MoveNext()
{
    const int32_t count = corvane::Required(m_Outer).GetStateCount();
    ++m_CurrentIndex;
    return m_CurrentIndex < count;
}

using LegacyPlayByName = bool (Animation::*)(corvane::String*);
using LegacyPlayWithMode = bool (Animation::*)(corvane::String*, int32_t);
using LegacyPlayDefault = bool (Animation::*)(int32_t);
using LegacyCrossFadeByName = void (Animation::*)(corvane::String*, float);
using LegacyCrossFadeWithMode = void (Animation::*)(corvane::String*, float, int32_t);
using LegacyStopAll = void (Animation::*)();
using LegacyStopByName = void (Animation::*)(corvane::String*);
using LegacyPlayDefaultLayer = bool (Animation::*)();
using LegacyCrossFadeDefault = void (Animation::*)(corvane::String*);
using LegacyBlend = void (Animation::*)(corvane::String*, float, float);
using LegacyBlendToWeight = void (Animation::*)(corvane::String*, float);
using LegacyBlendDefault = void (Animation::*)(corvane::String*);
using LegacyCrossFadeQueued = AnimationState* (Animation::*)(corvane::String*, float, int32_t, int32_t);
using LegacyCrossFadeQueuedInMode = AnimationState* (Animation::*)(corvane::String*, float, int32_t);
using LegacyCrossFadeQueuedFading = AnimationState* (Animation::*)(corvane::String*, float);
using LegacyCrossFadeQueuedDefault = AnimationState* (Animation::*)(corvane::String*);
using LegacyPlayQueued = AnimationState* (Animation::*)(corvane::String*, int32_t, int32_t);
using LegacyPlayQueuedInMode = AnimationState* (Animation::*)(corvane::String*, int32_t);
using LegacyPlayQueuedDefault = AnimationState* (Animation::*)(corvane::String*);
using LegacyAddClip = void (Animation::*)(AnimationClip*, corvane::String*, int32_t, int32_t, bool);
using LegacyAddFrames = void (Animation::*)(AnimationClip*, corvane::String*, int32_t, int32_t);
using LegacyAddWholeClip = void (Animation::*)(AnimationClip*, corvane::String*);
using MixingTransform = void (AnimationState::*)(Transform*, bool);
using MixingTransformRecursive = void (AnimationState::*)(Transform*);

CORVANE_DEFINE_ENUM(PlayMode, KestrumEngineAssembly, "KestrumEngine", "PlayMode", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(StopSameLayer), CORVANE_ENUM_VALUE(StopAll))
CORVANE_DEFINE_ENUM(QueueMode, KestrumEngineAssembly, "KestrumEngine", "QueueMode", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(CompleteOthers), CORVANE_ENUM_VALUE(PlayNow))
CORVANE_DEFINE_CLASS(
    AnimationState, KestrumEngineAssembly, "KestrumEngine", "AnimationState",
    corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(get_enabled), CORVANE_METHOD(get_weight),
    CORVANE_METHOD(get_time), CORVANE_METHOD(get_name), CORVANE_METHOD(set_enabled), CORVANE_METHOD(set_weight),
    CORVANE_METHOD(get_wrapMode), CORVANE_METHOD(set_wrapMode), CORVANE_METHOD(set_time),
    CORVANE_METHOD(get_normalizedTime), CORVANE_METHOD(set_normalizedTime), CORVANE_METHOD(get_speed),
    CORVANE_METHOD(set_speed), CORVANE_METHOD(get_normalizedSpeed), CORVANE_METHOD(set_normalizedSpeed),
    CORVANE_METHOD(get_length), CORVANE_METHOD(get_layer), CORVANE_METHOD(set_layer), CORVANE_METHOD(get_clip),
    CORVANE_METHOD_NAMED("AddMixingTransform", static_cast<MixingTransform>(&AnimationState::AddMixingTransform)),
    CORVANE_METHOD_NAMED("AddMixingTransform",
                         static_cast<MixingTransformRecursive>(&AnimationState::AddMixingTransform)),
    CORVANE_METHOD(RemoveMixingTransform), CORVANE_METHOD(set_name), CORVANE_METHOD(get_blendMode),
    CORVANE_METHOD(set_blendMode))
CORVANE_DEFINE_CLASS(
    Animation, KestrumEngineAssembly, "KestrumEngine", "Animation", corvane::kClassPublic | corvane::kClassSealed,
    corvane::Implements<System::Collections::IEnumerable>(),
    CORVANE_METHOD_NAMED("Play", static_cast<LegacyPlayByName>(&Animation::Play)),
    CORVANE_METHOD_NAMED("Play", static_cast<LegacyPlayWithMode>(&Animation::Play)),
    CORVANE_METHOD_NAMED("CrossFade", static_cast<LegacyCrossFadeByName>(&Animation::CrossFade)),
    CORVANE_METHOD_NAMED("CrossFade", static_cast<LegacyCrossFadeWithMode>(&Animation::CrossFade)),
    CORVANE_METHOD(get_isPlaying), CORVANE_METHOD(IsPlaying), CORVANE_METHOD(GetState), CORVANE_METHOD(GetStateAtIndex),
    CORVANE_METHOD(GetStateCount), CORVANE_METHOD(get_clip), CORVANE_METHOD(set_clip),
    CORVANE_METHOD(get_playAutomatically), CORVANE_METHOD(set_playAutomatically), CORVANE_METHOD(get_wrapMode),
    CORVANE_METHOD(set_wrapMode), CORVANE_METHOD(get_animatePhysics), CORVANE_METHOD(set_animatePhysics),
    CORVANE_METHOD(get_cullingType), CORVANE_METHOD(set_cullingType),
    CORVANE_METHOD_NAMED("Play", static_cast<LegacyPlayDefault>(&Animation::Play)),
    CORVANE_METHOD_NAMED("Stop", static_cast<LegacyStopAll>(&Animation::Stop)),
    CORVANE_METHOD_NAMED("Stop", static_cast<LegacyStopByName>(&Animation::Stop)),
    CORVANE_METHOD_NAMED("Rewind", static_cast<LegacyStopAll>(&Animation::Rewind)),
    CORVANE_METHOD_NAMED("Rewind", static_cast<LegacyStopByName>(&Animation::Rewind)), CORVANE_METHOD(Sample),
    CORVANE_METHOD_NAMED("Blend", static_cast<LegacyBlend>(&Animation::Blend)),
    CORVANE_METHOD_NAMED("Blend", static_cast<LegacyBlendToWeight>(&Animation::Blend)),
    CORVANE_METHOD_NAMED("Blend", static_cast<LegacyBlendDefault>(&Animation::Blend)),
    CORVANE_METHOD_NAMED("CrossFadeQueued", static_cast<LegacyCrossFadeQueued>(&Animation::CrossFadeQueued)),
    CORVANE_METHOD_NAMED("CrossFadeQueued", static_cast<LegacyCrossFadeQueuedInMode>(&Animation::CrossFadeQueued)),
    CORVANE_METHOD_NAMED("CrossFadeQueued", static_cast<LegacyCrossFadeQueuedFading>(&Animation::CrossFadeQueued)),
    CORVANE_METHOD_NAMED("CrossFadeQueued", static_cast<LegacyCrossFadeQueuedDefault>(&Animation::CrossFadeQueued)),
    CORVANE_METHOD_NAMED("PlayQueued", static_cast<LegacyPlayQueued>(&Animation::PlayQueued)),
    CORVANE_METHOD_NAMED("PlayQueued", static_cast<LegacyPlayQueuedInMode>(&Animation::PlayQueued)),
    CORVANE_METHOD_NAMED("PlayQueued", static_cast<LegacyPlayQueuedDefault>(&Animation::PlayQueued)),
    CORVANE_METHOD_NAMED("AddClip", static_cast<LegacyAddClip>(&Animation::AddClip)),
    CORVANE_METHOD_NAMED("AddClip", static_cast<LegacyAddFrames>(&Animation::AddClip)),
    CORVANE_METHOD_NAMED("AddClip", static_cast<LegacyAddWholeClip>(&Animation::AddClip)), CORVANE_METHOD(RemoveClip),
    CORVANE_METHOD(GetClipCount), CORVANE_METHOD(SyncLayer), CORVANE_METHOD(get_localBounds),
    CORVANE_METHOD(set_localBounds),
    CORVANE_METHOD_NAMED("Play", static_cast<LegacyPlayDefaultLayer>(&Animation::Play)),
    CORVANE_METHOD_NAMED("CrossFade", static_cast<LegacyCrossFadeDefault>(&Animation::CrossFade)),
    CORVANE_METHOD(GetClip), CORVANE_METHOD(get_Item), CORVANE_METHOD(GetEnumerator))
CORVANE_DEFINE_CLASS(Animation::StateEnumerator, KestrumEngineAssembly, "KestrumEngine", "StateEnumerator",
                     corvane::kClassNestedPrivate, corvane::NestedIn<Animation>(),
                     corvane::Implements<System::Collections::IEnumerator>(),
                     CORVANE_FIELD(m_Outer, corvane::kFieldPrivate),
                     CORVANE_FIELD(m_CurrentIndex, corvane::kFieldPrivate), CORVANE_METHOD(get_Current),
                     CORVANE_METHOD(MoveNext), CORVANE_METHOD(Reset))
}

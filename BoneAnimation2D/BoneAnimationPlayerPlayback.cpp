#include "BoneAnimation2D/BoneAnimationPlayer.h"
#include "BoneAnimation2D/BoneClipState.h"
#include "BoneAnimation2D/BoneDataErrors.h"
#include "BoneAnimation2D/BoneNode.h"
#include "BoneAnimation2D/PlayerClip.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Animation/AnimationClip.h"

#include <limits>
#include <string>

using KestrumEngine::AnimationClip;
using KestrumEngine::AnimationState;
using PlayText = corvane::String;

bool BoneAnimationPlayer::HasAnimation()
{
    return KestrumEngine::Object::op_Implicit(animation);
}

int32_t BoneAnimationPlayer::RecordCount()
{
    return clips != nullptr ? clips->get_Length() : Clips()->get_Count();
}

PlayText* BoneAnimationPlayer::RecordName(int32_t index)
{
    if (clips == nullptr)
        return Clips()->get_Item(index);
    PlayerClip* record = (*clips)[index];
    return record != nullptr && record->name != nullptr ? record->name : PlayText::New("");
}

int32_t BoneAnimationPlayer::GetClipIndex(PlayText* name)
{
    for (int32_t i = 0; name != nullptr && i < RecordCount(); ++i)
        if (PlayText::op_Equality(RecordName(i), name))
            return i;
    return -1;
}

int32_t BoneAnimationPlayer::GetClipCount()
{
    return HasAnimation() ? animation->GetClipCount() : RecordCount();
}

PlayText* BoneAnimationPlayer::GetClipName(int32_t index)
{
    return IsClipIndexValid(index, true) ? RecordName(index) : PlayText::New("");
}

bool BoneAnimationPlayer::IsClipIndexValid(int32_t index)
{
    if (IsClipIndexValid(index, true))
        return true;
    LogBonePlayerError("clip index " + std::to_string(index) + " is not below the clip count " +
                       std::to_string(RecordCount()) + "; nothing done");
    return false;
}

bool BoneAnimationPlayer::IsClipIndexValid(int32_t index, bool)
{
    return index >= 0 && index < RecordCount();
}

bool BoneAnimationPlayer::ClipNameForIndex(int32_t index, PlayText*& name)
{
    if (!IsClipIndexValid(index))
        return false;
    name = GetClipName(index);
    return true;
}

BoneClipState* BoneAnimationPlayer::GetClipState(PlayText* name)
{
    const int32_t index = GetClipIndex(name);
    if (index == -1)
    {
        LogBonePlayerError("no clip is named \"" + (name != nullptr ? name->ToUtf8() : std::string()) +
                           "\"; no clip state");
        return nullptr;
    }
    return clipStates != nullptr && index < clipStates->get_Length() ? (*clipStates)[index] : nullptr;
}

BoneClipState* BoneAnimationPlayer::GetClipState(int32_t index)
{
    if (!IsClipIndexValid(index))
        return nullptr;
    return clipStates != nullptr && index < clipStates->get_Length() ? (*clipStates)[index] : nullptr;
}

BoneClipStateEnumerator* BoneAnimationPlayer::GetEnumerator()
{
    return BoneClipStateEnumerator::New(clipStates);
}

// One engine state per clip record, at the record's frame rate, blend mode, layer and weight;
// the wrap mode stays the engine clip's. Bones outside a mixing clip's mix keep other clips' poses.
void BoneAnimationPlayer::SetUpClipStates()
{
    const int32_t count = clips != nullptr ? clips->get_Length() : 0;
    clipStates = corvane::Array<BoneClipState*>::New(count);
    for (int32_t k = 0; k < count; ++k)
    {
        PlayerClip* record = (*clips)[k];
        if (record == nullptr)
            continue;
        AnimationState* state = HasAnimation() ? animation->GetState(record->name) : nullptr;
        if (state != nullptr)
        {
            state->set_speed(record->frameRate);
            state->set_blendMode(record->blendMode);
            state->set_layer(record->layer);
            state->set_weight(record->weight);
        }
        else
            LogBonePlayerError("clip \"" + RecordName(k)->ToUtf8() + "\" has no animation state; it cannot play");
        record->BuildCurves();
        for (int32_t b = 0; state != nullptr && record->bones != nullptr && b < record->bones->get_Count(); ++b)
        {
            PlayerClipBone* entry = record->bones->get_Item(b);
            const int32_t dataBone = entry->dataBoneIndex;
            if (!record->mixing || !entry->mixing || dataBone < 0 || dataBone >= runtimeIndexOfDataBone->get_Length())
                continue;
            BoneNode* bone = (*bones)[(*runtimeIndexOfDataBone)[dataBone]];
            state->AddMixingTransform(bone->boneTransform, false);
            state->AddMixingTransform(bone->spriteTransform, false);
        }
        if (state != nullptr)
            (*clipStates)[k] = BoneClipState::New(state, record->frameRate);
    }
}

// A player given a rig sets up as it starts, unless its owner already did; one without bones
// only names clips.
void BoneAnimationPlayer::Start()
{
    if (ownTransform == nullptr && bones != nullptr)
        SetUp();
    StartPlayback();
}

void BoneAnimationPlayer::StartPlayback()
{
    if (HasAnimation() && animation->get_playAutomatically())
        Play(0);
}

AnimationClip* BoneAnimationPlayer::get_clip()
{
    return HasAnimation() ? animation->get_clip() : nullptr;
}

void BoneAnimationPlayer::set_clip(AnimationClip* value)
{
    if (HasAnimation())
        animation->set_clip(value);
}

bool BoneAnimationPlayer::get_playAutomatically()
{
    return HasAnimation() ? animation->get_playAutomatically() : playAutomatically;
}

void BoneAnimationPlayer::set_playAutomatically(bool value)
{
    playAutomatically = value;
    if (HasAnimation())
        animation->set_playAutomatically(value);
}

int32_t BoneAnimationPlayer::get_wrapMode()
{
    return HasAnimation() ? animation->get_wrapMode() : 0;
}

void BoneAnimationPlayer::set_wrapMode(int32_t value)
{
    if (HasAnimation())
        animation->set_wrapMode(value);
}

bool BoneAnimationPlayer::get_isPlaying()
{
    return HasAnimation() ? animation->get_isPlaying() : Playing()->get_Count() > 0;
}

bool BoneAnimationPlayer::get_animatePhysics()
{
    return HasAnimation() && animation->get_animatePhysics();
}

void BoneAnimationPlayer::set_animatePhysics(bool value)
{
    if (HasAnimation())
        animation->set_animatePhysics(value);
}

int32_t BoneAnimationPlayer::get_cullingType()
{
    return HasAnimation() ? animation->get_cullingType() : 0;
}

void BoneAnimationPlayer::set_cullingType(int32_t value)
{
    if (HasAnimation())
        animation->set_cullingType(value);
}

KestrumEngine::Bounds BoneAnimationPlayer::get_localBounds()
{
    return HasAnimation() ? animation->get_localBounds() : KestrumEngine::Bounds{};
}

void BoneAnimationPlayer::set_localBounds(KestrumEngine::Bounds value)
{
    if (HasAnimation())
        animation->set_localBounds(value);
}

bool BoneAnimationPlayer::Play()
{
    return Play(PlayMode::StopSameLayer);
}

bool BoneAnimationPlayer::Play(PlayMode mode)
{
    return HasAnimation() && animation->Play(static_cast<int32_t>(mode));
}

bool BoneAnimationPlayer::Play(PlayText* name)
{
    return Play(name, PlayMode::StopSameLayer);
}

// A clip the player does not have plays nothing.
bool BoneAnimationPlayer::Play(PlayText* name, PlayMode mode)
{
    if (HasAnimation())
        return animation->Play(name, static_cast<int32_t>(mode));
    Playing()->Clear();
    if (!HasClip(name))
        return false;
    Playing()->Add(name);
    return true;
}

bool BoneAnimationPlayer::Play(int32_t index)
{
    return Play(index, PlayMode::StopSameLayer);
}

bool BoneAnimationPlayer::Play(int32_t index, PlayMode mode)
{
    PlayText* name = nullptr;
    return ClipNameForIndex(index, name) && Play(name, mode);
}

void BoneAnimationPlayer::Stop()
{
    if (HasAnimation())
        animation->Stop();
    else
        Playing()->Clear();
}

void BoneAnimationPlayer::Stop(PlayText* name)
{
    if (HasAnimation())
        animation->Stop(name);
    else
        Playing()->Remove(name);
}

void BoneAnimationPlayer::Stop(int32_t index)
{
    PlayText* name = nullptr;
    if (ClipNameForIndex(index, name))
        Stop(name);
}

void BoneAnimationPlayer::Rewind()
{
    if (HasAnimation())
        animation->Rewind();
}

void BoneAnimationPlayer::Rewind(PlayText* name)
{
    if (HasAnimation())
        animation->Rewind(name);
}

void BoneAnimationPlayer::Rewind(int32_t index)
{
    PlayText* name = nullptr;
    if (ClipNameForIndex(index, name))
        Rewind(name);
}

void BoneAnimationPlayer::Sample()
{
    if (HasAnimation())
        animation->Sample();
}

bool BoneAnimationPlayer::IsPlaying(PlayText* name)
{
    return HasAnimation() ? animation->IsPlaying(name) : Playing()->Contains(name);
}

bool BoneAnimationPlayer::IsPlaying(int32_t index)
{
    PlayText* name = nullptr;
    return ClipNameForIndex(index, name) && IsPlaying(name);
}

void BoneAnimationPlayer::CrossFade(PlayText* name)
{
    CrossFade(name, kDefaultFadeLength);
}

void BoneAnimationPlayer::CrossFade(PlayText* name, float fadeLength)
{
    CrossFade(name, fadeLength, PlayMode::StopSameLayer);
}

// Without an animation component nothing fades: the clip starts at once.
void BoneAnimationPlayer::CrossFade(PlayText* name, float fadeLength, PlayMode mode)
{
    if (HasAnimation())
        animation->CrossFade(name, fadeLength, static_cast<int32_t>(mode));
    else
        Play(name, mode);
}

void BoneAnimationPlayer::CrossFade(int32_t index)
{
    CrossFade(index, kDefaultFadeLength);
}

void BoneAnimationPlayer::CrossFade(int32_t index, float fadeLength)
{
    CrossFade(index, fadeLength, PlayMode::StopSameLayer);
}

void BoneAnimationPlayer::CrossFade(int32_t index, float fadeLength, PlayMode mode)
{
    PlayText* name = nullptr;
    if (ClipNameForIndex(index, name))
        CrossFade(name, fadeLength, mode);
}

void BoneAnimationPlayer::Blend(PlayText* name)
{
    Blend(name, 1.0f);
}

void BoneAnimationPlayer::Blend(PlayText* name, float targetWeight)
{
    Blend(name, targetWeight, kDefaultFadeLength);
}

void BoneAnimationPlayer::Blend(PlayText* name, float targetWeight, float fadeLength)
{
    if (HasAnimation())
        animation->Blend(name, targetWeight, fadeLength);
}

void BoneAnimationPlayer::Blend(int32_t index)
{
    Blend(index, 1.0f);
}

void BoneAnimationPlayer::Blend(int32_t index, float targetWeight)
{
    Blend(index, targetWeight, kDefaultFadeLength);
}

void BoneAnimationPlayer::Blend(int32_t index, float targetWeight, float fadeLength)
{
    PlayText* name = nullptr;
    if (ClipNameForIndex(index, name))
        Blend(name, targetWeight, fadeLength);
}

// The copy would play at the engine's speed 1, one frame a second: it takes the clip's speed.
AnimationState* BoneAnimationPlayer::AtClipSpeed(AnimationState* queued, PlayText* name)
{
    if (queued == nullptr)
        return nullptr;
    if (AnimationState* own = animation->GetState(name))
        queued->set_speed(own->get_speed());
    return queued;
}

AnimationState* BoneAnimationPlayer::CrossFadeQueued(PlayText* name)
{
    return CrossFadeQueued(name, kDefaultFadeLength);
}

AnimationState* BoneAnimationPlayer::CrossFadeQueued(PlayText* name, float fadeLength)
{
    return CrossFadeQueued(name, fadeLength, QueueMode::CompleteOthers);
}

AnimationState* BoneAnimationPlayer::CrossFadeQueued(PlayText* name, float fadeLength, QueueMode queue)
{
    return CrossFadeQueued(name, fadeLength, queue, PlayMode::StopSameLayer);
}

AnimationState* BoneAnimationPlayer::CrossFadeQueued(PlayText* name, float fadeLength, QueueMode queue, PlayMode mode)
{
    if (!HasAnimation())
        return nullptr;
    return AtClipSpeed(
        animation->CrossFadeQueued(name, fadeLength, static_cast<int32_t>(queue), static_cast<int32_t>(mode)), name);
}

AnimationState* BoneAnimationPlayer::CrossFadeQueued(int32_t index)
{
    return CrossFadeQueued(index, kDefaultFadeLength);
}

AnimationState* BoneAnimationPlayer::CrossFadeQueued(int32_t index, float fadeLength)
{
    return CrossFadeQueued(index, fadeLength, QueueMode::CompleteOthers);
}

AnimationState* BoneAnimationPlayer::CrossFadeQueued(int32_t index, float fadeLength, QueueMode queue)
{
    return CrossFadeQueued(index, fadeLength, queue, PlayMode::StopSameLayer);
}

AnimationState* BoneAnimationPlayer::CrossFadeQueued(int32_t index, float fadeLength, QueueMode queue, PlayMode mode)
{
    PlayText* name = nullptr;
    return ClipNameForIndex(index, name) ? CrossFadeQueued(name, fadeLength, queue, mode) : nullptr;
}

AnimationState* BoneAnimationPlayer::PlayQueued(PlayText* name)
{
    return PlayQueued(name, QueueMode::CompleteOthers);
}

AnimationState* BoneAnimationPlayer::PlayQueued(PlayText* name, QueueMode queue)
{
    return PlayQueued(name, queue, PlayMode::StopSameLayer);
}

AnimationState* BoneAnimationPlayer::PlayQueued(PlayText* name, QueueMode queue, PlayMode mode)
{
    if (!HasAnimation())
        return nullptr;
    return AtClipSpeed(animation->PlayQueued(name, static_cast<int32_t>(queue), static_cast<int32_t>(mode)), name);
}

AnimationState* BoneAnimationPlayer::PlayQueued(int32_t index)
{
    return PlayQueued(GetClipName(index));
}

AnimationState* BoneAnimationPlayer::PlayQueued(int32_t index, QueueMode queue)
{
    return PlayQueued(GetClipName(index), queue);
}

AnimationState* BoneAnimationPlayer::PlayQueued(int32_t index, QueueMode queue, PlayMode mode)
{
    PlayText* name = nullptr;
    return ClipNameForIndex(index, name) ? PlayQueued(name, queue, mode) : nullptr;
}

void BoneAnimationPlayer::SyncLayer(int32_t layer)
{
    if (HasAnimation())
        animation->SyncLayer(layer);
}

void BoneAnimationPlayer::AddClip(AnimationClip* clip, PlayText* name)
{
    AddClip(clip, name, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), false);
}

void BoneAnimationPlayer::AddClip(AnimationClip* clip, PlayText* name, int32_t firstFrame, int32_t lastFrame,
                                  bool addLoopFrame)
{
    if (HasAnimation())
        animation->AddClip(clip, name, firstFrame, lastFrame, addLoopFrame);
}

void BoneAnimationPlayer::RemoveClip(AnimationClip* clip)
{
    if (HasAnimation())
        animation->RemoveClip(clip);
}

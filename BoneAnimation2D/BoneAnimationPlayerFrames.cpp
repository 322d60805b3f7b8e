/*
 * Applies the keys of a clip's frame to the bones and finds which playing clip governs colours.
 * ApplyFrame, by clip and frame, and OnFrameKeyEvent, by event index, both end in
 * ApplyFrameKeyEvent, which needs a finished SetUp and the clip's animation state. There keyOwners
 * settles which layer may change a bone, then each key can notify listeners, alter the bone and
 * set its collider, with at most one submesh rebuild at the end. FindDominantClip separately
 * leaves its result in dominantClip and dominantFrame for the colour code.
 */
#include "BoneAnimation2D/BoneAnimationPlayer.h"
#include "BoneAnimation2D/BoneClipState.h"
#include "BoneAnimation2D/BoneDataErrors.h"
#include "BoneAnimation2D/BoneFrameKey.h"
#include "BoneAnimation2D/BoneListenerDispatch.h"
#include "BoneAnimation2D/BoneNode.h"
#include "BoneAnimation2D/FrameKeyEvent.h"
#include "BoneAnimation2D/UserTriggerEvent.h"
#include "Platform/Corvane/String.h"

#include <cmath>
#include <string>

using KestrumEngine::AnimationState;

namespace
{
constexpr int32_t kPingPongWrap = 4;
constexpr int32_t kClampForeverWrap = 8;

// The frame a state shows by its wrap mode; a clip without length shows its first frame.
float FrameOfState(AnimationState* state)
{
    const float time = state->get_time();
    const float length = state->get_length();
    // Keeps a zero length away from fmod, which would return NaN; written as a negated test, it
    // catches a NaN length too.
    if (!(length > 0.0f))
        return 0.0f;
    if (state->get_wrapMode() == kClampForeverWrap)
        return std::fmin(std::fmax(time, 0.0f), length);
    // Time and length count in frames here. With length 10 and time 13, the remainder is 3; in
    // ping-pong mode the second pass, normalized time 1.3, runs backwards and shows 10 - 3 = 7.
    float frame = std::fmod(time, length);
    if (state->get_wrapMode() == kPingPongWrap &&
        static_cast<int64_t>(std::floor(state->get_normalizedTime())) % 2 != 0)
        frame = length - frame;
    return frame;
}
}

void BoneAnimationPlayer::ApplyFrame(corvane::String* clipName, int32_t frame)
{
    const int32_t index = GetClipIndex(clipName);
    if (index == -1)
    {
        LogBonePlayerError("no clip is named \"" + (clipName != nullptr ? clipName->ToUtf8() : std::string()) +
                           "\"; no frame applied");
        return;
    }
    ApplyFrame(index, frame);
}

// Only the first event matching clip and frame is applied. A frame without an event is normal and
// passes without a message.
void BoneAnimationPlayer::ApplyFrame(int32_t clipIndex, int32_t frame)
{
    if (!IsClipIndexValid(clipIndex))
    {
        LogBonePlayerError("no frame of clip " + std::to_string(clipIndex) + " applied");
        return;
    }
    for (int32_t i = 0; frameKeyEvents != nullptr && i < frameKeyEvents->get_Length(); ++i)
    {
        FrameKeyEvent* candidate = (*frameKeyEvents)[i];
        if (candidate != nullptr && candidate->clipIndex == clipIndex && candidate->frame == frame)
        {
            ApplyFrameKeyEvent(candidate);
            return;
        }
    }
}

void BoneAnimationPlayer::OnFrameKeyEvent(int32_t eventIndex)
{
    // A missing array counts as zero events, so any index is then reported instead of followed.
    const int32_t count = frameKeyEvents != nullptr ? frameKeyEvents->get_Length() : 0;
    if (eventIndex < 0 || eventIndex >= count)
    {
        LogBonePlayerError("an animation event names frame key event " + std::to_string(eventIndex) + " of " +
                           std::to_string(count) + "; nothing applied");
        return;
    }
    ApplyFrameKeyEvent((*frameKeyEvents)[eventIndex]);
}

// Fills the one userTriggerEvent made in SetUp, so its values hold only until the next user
// trigger. The caller has already checked the bone index and the state.
void BoneAnimationPlayer::ApplyUserTrigger(FrameKeyEvent* frameKeyEvent, BoneFrameKey* key, AnimationState* state,
                                           corvane::String* clipName)
{
    BoneNode* bone = (*bones)[key->boneIndex];
    const float speed = state->get_speed();
    const float length = state->get_length();
    const float frame = static_cast<float>(frameKeyEvent->frame);
    userTriggerEvent->player = this;
    userTriggerEvent->boneName = bone->name;
    userTriggerEvent->clipIndex = frameKeyEvent->clipIndex;
    userTriggerEvent->clipName = clipName;
    userTriggerEvent->frame = frameKeyEvent->frame;
    // Frame 12 at speed 24 gives 0.5; a stopped state with speed 0 divides by 1 instead and yields
    // the frame number itself.
    userTriggerEvent->time = frame / (speed != 0.0f ? speed : 1.0f);
    userTriggerEvent->normalizedTime = length > 0.0f ? frame / length : 0.0f;
    userTriggerEvent->boneIndex = key->boneIndex;
    userTriggerEvent->boneTransform = bone->boneTransform;
    userTriggerEvent->spriteTransform = bone->spriteTransform;
    userTriggerEvent->tag = key->userTriggerTag;
    DispatchToListeners(userTriggerListeners, userTriggerEvent);
}

// A clip's keys are the rig's data: a clip without a state or a key naming a bone the rig lacks
// is one error line, and the rest of the event still applies.
void BoneAnimationPlayer::ApplyFrameKeyEvent(FrameKeyEvent* frameKeyEvent)
{
    if (frameKeyEvent == nullptr || !rigReady)
        return;
    corvane::String* clipName = GetClipName(frameKeyEvent->clipIndex);
    // A state that is found also proves that animation exists, which the IsPlaying call in the
    // loop relies on.
    AnimationState* state = HasAnimation() ? animation->GetState(clipName) : nullptr;
    if (state == nullptr)
    {
        LogBonePlayerError("the frame key event of clip " + std::to_string(frameKeyEvent->clipIndex) + " at frame " +
                           std::to_string(frameKeyEvent->frame) + " has no animation state; skipped");
        return;
    }
    const int32_t layer = state->get_layer();
    bool rebuild = false;
    for (int32_t k = 0; frameKeyEvent->keys != nullptr && k < frameKeyEvent->keys->get_Count(); ++k)
    {
        BoneFrameKey* key = frameKeyEvent->keys->get_Item(k);
        if (key == nullptr)
            continue;
        // Has to come before the keyOwners and bones lookups below; ApplyBoneKey's own check would
        // be too late for them.
        if (key->boneIndex < 0 || key->boneIndex >= bones->get_Length())
        {
            LogBonePlayerError("a frame key names bone " + std::to_string(key->boneIndex) + " of " +
                               std::to_string(bones->get_Length()) + "; not applied");
            continue;
        }
        BoneKeyOwner* owner = (*keyOwners)[key->boneIndex];
        // A key from a lower layer is dropped whole, trigger, depth and collider included, while
        // the owner's clip plays. If a layer 2 clip owns an arm, a layer 0 key waits until that
        // clip stops; an equal or higher layer takes over at once.
        if (layer < owner->layer && animation->IsPlaying(owner->clipName))
            continue;
        owner->clipName = clipName;
        owner->layer = layer;
        // Listeners are called before the key is applied, so they still find the bone's earlier
        // visibility, material and depth.
        if (key->HasKind(BoneFrameKey::kUserTrigger))
            ApplyUserTrigger(frameKeyEvent, key, state, clipName);
        const bool changed = ApplyBoneKey(key);
        // Depth is taken even from a key whose material or corners ApplyBoneKey refused, and asks
        // for a rebuild even if the value is the same.
        if (key->HasKind(BoneFrameKey::kDepth))
        {
            (*bones)[key->boneIndex]->depth = key->depth;
            rebuild = true;
        }
        else
            rebuild = rebuild || changed;
        if (key->HasKind(BoneFrameKey::kCollider))
            ApplyColliderKey(key->boneIndex, key->collider);
    }
    // Rebuilding after the loop lets a frame with many keys pay for it once.
    if (rebuild)
        RebuildSubmeshes();
}

// Picks the enabled state on the highest layer; among equal layers the first in clipStates wins,
// so layers 0, 2, 2 select the second state. If none is enabled both results stay at -1, which
// ApplyBoneColor takes as no keyed colour.
void BoneAnimationPlayer::FindDominantClip()
{
    dominantClip = -1;
    dominantFrame = -1.0f;
    int32_t highestLayer = -1;
    // Queued playback runs on clones whose names carry this suffix; removing it lets GetClipIndex
    // find the clip they came from.
    corvane::String* suffix = corvane::String::New(KestrumEngine::Animation::kQueuedCloneSuffix);
    corvane::String* nothing = corvane::String::New("");
    for (int32_t k = 0; clipStates != nullptr && k < clipStates->get_Length(); ++k)
    {
        BoneClipState* clipState = (*clipStates)[k];
        if (clipState == nullptr || !clipState->get_enabled())
            continue;
        corvane::String* name = clipState->get_name()->Replace(suffix, nothing);
        const int32_t index = GetClipIndex(name);
        if (index == -1)
        {
            LogBonePlayerError("a playing state is named \"" + name->ToUtf8() + "\", which no clip is");
            return;
        }
        if (clipState->get_layer() > highestLayer)
        {
            highestLayer = clipState->get_layer();
            dominantClip = index;
            dominantFrame = FrameOfState(clipState->state);
        }
    }
}

/*
 * Stores one bone's keyframes and answers what a property is at a given frame. The keyed-value
 * queries share one backward search, each testing its own key flag, and return the value as keyed,
 * with tangents for the channels, not an interpolated one. The search relies on ascending frame
 * order: AddKeyframe inserts in place, InsertFrames shifts the tail and DeleteFrames sorts again.
 * Editing methods reach the list through Keyframes, which creates it when missing. Colour curves
 * live apart from the keyframes, one set for building and one for previews.
 */
#include "BoneAnimation2D/BoneTrack.h"

#include "BoneAnimation2D/BoneAnimation2DAssembly.h"
#include "BoneAnimation2D/BoneColliderShape.h"
#include "BoneAnimation2D/BoneKeyframe.h"
#include "BoneAnimation2D/CurveKeyList.h"
#include "BoneAnimation2D/TextureAtlas.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Math/AnimationCurve.h"
#include "ScriptAPI/Math/Mathf.h"

#include <string>

namespace
{
// The last keyframe at or before the frame that keys what the test looks at.
template<class Keys>
BoneKeyframe* LastKeyedAtOrBefore(BoneTrack::KeyframeList* keyframes, int32_t frame, Keys keys)
{
    // The value queries pass the field as it is, so a track without a list gives their defaults.
    if (keyframes == nullptr)
        return nullptr;
    // Going backwards makes the first hit the latest one, provided the list is sorted. With
    // keyframes at 0, 10 and 20 and frame 15, 20 is too late, 10 is tested next, and 0 answers if
    // 10 does not key the property.
    for (int32_t i = keyframes->get_Count() - 1; i >= 0; --i)
    {
        BoneKeyframe* keyframe = keyframes->get_Item(i);
        if (keyframe->frame <= frame && keys(keyframe))
            return keyframe;
    }
    return nullptr;
}

// Each channel's value from the legacy record; keyed where it was, or at frame 0.
void TakeLegacyChannel(float& value, float& in, float& out, float& mode, bool& keyed, KeyedChannel legacy,
                       float legacyMode, bool legacyKeyed, int32_t frame)
{
    value = legacy.value;
    in = legacy.inTangent;
    out = legacy.outTangent;
    mode = legacyMode;
    // Frame 0 counts as keyed even where the legacy flag was off, so a later query for this axis
    // finds a value to start from.
    keyed = legacyKeyed || frame == 0;
}
}

BoneTrack* BoneTrack::New(int32_t boneIndex)
{
    auto* track = static_cast<BoneTrack*>(corvane::NewObject(corvane::ClassOf<BoneTrack>()));
    track->boneIndex = boneIndex;
    track->keyframes = KeyframeList::New();
    track->keyframes->Add(BoneKeyframe::New(boneIndex, BoneKeyframe::kKeyEverything));
    return track;
}

// Creates the list on first use, so callers in this class can loop over it without a null check.
BoneTrack::KeyframeList* BoneTrack::Keyframes()
{
    if (keyframes == nullptr)
        keyframes = KeyframeList::New();
    return keyframes;
}

// The copy comes before the frame is set, so the copy's frame-0 rule looks at the source.
BoneKeyframe* BoneTrack::AddKeyframe(int32_t bone, int32_t frame, int32_t copyMode, int32_t kind)
{
    KeyframeList* list = Keyframes();
    // An existing keyframe at this frame is reused, and bone and kind then have no effect.
    BoneKeyframe* keyframe = GetKeyframeAt(frame);
    const bool exists = keyframe != nullptr;
    BoneKeyframe* source = nullptr;
    // For an existing keyframe the search for the previous one starts a frame earlier, or it would
    // find that keyframe itself: for one at 10 it looks at or before 9. With no source, an
    // existing keyframe keeps its content and a new one keeps what its kind gave it.
    if (copyMode == kCopyFirst && list->get_Count() > 0)
        source = list->get_Item(0);
    else if (copyMode == kCopyPrevious)
        source = FindKeyframe(exists ? frame - 1 : frame, kFindAtOrBefore);
    if (!exists)
        keyframe = BoneKeyframe::New(bone, kind);
    if (source != nullptr)
        keyframe->CopyFrom(source);
    keyframe->frame = frame;
    if (exists)
        return keyframe;

    // The new keyframe goes before the first later one, or at the end if there is none: 15 added
    // to 0, 10 and 20 lands at position 2.
    int32_t position = list->get_Count();
    for (int32_t i = 0; i < list->get_Count(); ++i)
    {
        if (list->get_Item(i)->frame > frame)
        {
            position = i;
            break;
        }
    }
    list->Insert(position, keyframe);
    return keyframe;
}

BoneKeyframe* BoneTrack::GetKeyframeAt(int32_t frame)
{
    for (BoneKeyframe* keyframe : *Keyframes())
    {
        if (keyframe->frame == frame)
            return keyframe;
    }
    return nullptr;
}

BoneKeyframe* BoneTrack::FindKeyframe(int32_t frame, int32_t mode)
{
    KeyframeList* list = Keyframes();
    // The forward search falls through to the backward one when it finds nothing. With keyframes
    // at 0 and 10, at-or-after gives 10 for frame 5 and also for frame 12. In this mode null means
    // an empty list; in the other it means nothing lies that early.
    if (mode != kFindAtOrBefore)
    {
        for (BoneKeyframe* keyframe : *list)
        {
            if (keyframe->frame >= frame)
                return keyframe;
        }
    }
    return LastKeyedAtOrBefore(list, frame, [](BoneKeyframe*) { return true; });
}

void BoneTrack::RemoveKeyframeAt(int32_t frame)
{
    // Negative frames are turned away as well; RemoveNegativeFrames deals with those.
    if (frame <= 0)
        return;
    KeyframeList* list = Keyframes();
    for (int32_t i = 0; i < list->get_Count(); ++i)
    {
        if (list->get_Item(i)->frame == frame)
        {
            // Only the first match goes; a second keyframe on the same frame needs another call.
            list->RemoveAt(i);
            return;
        }
    }
}

// Checks each keyframe instead of taking the last in the list, which may key nothing: with keys at
// 0 and 10 and an empty keyframe at 20, the result is 10.
int32_t BoneTrack::GetLastKeyedFrame()
{
    int32_t last = -1;
    for (BoneKeyframe* keyframe : *Keyframes())
    {
        if (keyframe->frame > last && keyframe->HasAnyKey())
            last = keyframe->frame;
    }
    return last;
}

int32_t BoneTrack::GetKeyTypeAt(int32_t frame)
{
    BoneKeyframe* keyframe = LastKeyedAtOrBefore(keyframes, frame, [](BoneKeyframe* k) { return k->keyTypeKeyed; });
    return keyframe != nullptr ? keyframe->keyType : 0;
}

TextureAtlas* BoneTrack::GetAtlasAt(int32_t frame)
{
    BoneKeyframe* keyframe = LastKeyedAtOrBefore(keyframes, frame, [](BoneKeyframe* k) { return k->atlasKeyed; });
    return keyframe != nullptr ? keyframe->atlas : nullptr;
}

// The guid and the atlas have separate key flags, so at one frame they can come from different
// keyframes.
corvane::String* BoneTrack::GetTextureGuidAt(int32_t frame)
{
    BoneKeyframe* keyframe = LastKeyedAtOrBefore(keyframes, frame, [](BoneKeyframe* k) { return k->textureKeyed; });
    return keyframe != nullptr ? keyframe->textureGuid : corvane::String::Empty();
}

KestrumEngine::Vector2 BoneTrack::GetPivotOffsetAt(int32_t frame)
{
    BoneKeyframe* keyframe = LastKeyedAtOrBefore(keyframes, frame, [](BoneKeyframe* k) { return k->pivotKeyed; });
    return keyframe != nullptr ? keyframe->pivotOffset : KestrumEngine::Vector2{0.0f, 0.0f};
}

// Tests the same flag as GetPivotOffsetAt, so the offset and this choice come from one keyframe.
bool BoneTrack::GetUseDefaultPivotAt(int32_t frame)
{
    BoneKeyframe* keyframe = LastKeyedAtOrBefore(keyframes, frame, [](BoneKeyframe* k) { return k->pivotKeyed; });
    return keyframe != nullptr ? keyframe->useDefaultPivot : true;
}

int32_t BoneTrack::GetDepthAt(int32_t frame)
{
    BoneKeyframe* keyframe = LastKeyedAtOrBefore(keyframes, frame, [](BoneKeyframe* k) { return k->depthKeyed; });
    return keyframe != nullptr ? keyframe->depth : 0;
}

// The shape is the keyframe's own object, not a copy, so changing it changes the track.
BoneColliderShape* BoneTrack::GetColliderAt(int32_t frame)
{
    BoneKeyframe* keyframe = LastKeyedAtOrBefore(keyframes, frame, [](BoneKeyframe* k) { return k->colliderKeyed; });
    return keyframe != nullptr ? keyframe->collider : nullptr;
}

// Each axis is searched by itself. With x keyed at 0 and 10 but y only at 0, frame 12 takes x from
// 10 and y from 0. The test reads the position key of the keyframes it visits, so those must have
// one.
KeyedChannel BoneTrack::GetPositionAt(int32_t frame, int32_t axis)
{
    BoneKeyframe* keyframe =
        LastKeyedAtOrBefore(keyframes, frame, [axis](BoneKeyframe* k) { return k->position->IsKeyed(axis); });
    return keyframe != nullptr ? keyframe->position->Channel(axis) : KeyedChannel{};
}

KeyedChannel BoneTrack::GetRotationAt(int32_t frame)
{
    BoneKeyframe* keyframe = LastKeyedAtOrBefore(keyframes, frame, [](BoneKeyframe* k) { return k->rotation->keyed; });
    return keyframe != nullptr ? keyframe->rotation->Channel() : KeyedChannel{};
}

KeyedChannel BoneTrack::GetScaleAt(int32_t frame, int32_t axis)
{
    BoneKeyframe* keyframe =
        LastKeyedAtOrBefore(keyframes, frame, [axis](BoneKeyframe* k) { return k->scale->IsKeyed(axis); });
    return keyframe != nullptr ? keyframe->scale->Channel(axis) : KeyedChannel{};
}

// The 2D scale is a key of its own with its own flags, independent of the one GetScaleAt reads.
KeyedChannel BoneTrack::GetScale2DAt(int32_t frame, int32_t axis)
{
    BoneKeyframe* keyframe =
        LastKeyedAtOrBefore(keyframes, frame, [axis](BoneKeyframe* k) { return k->scale2D->IsKeyed(axis); });
    return keyframe != nullptr ? keyframe->scale2D->Channel(axis) : KeyedChannel{};
}

KeyedColorValue BoneTrack::GetColorAt(int32_t frame)
{
    KeyedColorValue value;
    // One flag covers the whole colour, so unlike position axes, the four channels and the weight
    // come from the same keyframe.
    BoneKeyframe* keyframe = LastKeyedAtOrBefore(keyframes, frame, [](BoneKeyframe* k) { return k->color->keyed; });
    if (keyframe == nullptr)
        return value;
    const ColorKey& key = *keyframe->color;
    value.color = {key.r, key.g, key.b, key.a};
    value.blendWeight = key.blendWeight;
    // In and out alternate, so channel c has its pair at 2c and 2c + 1: red at 0 and 1, the blend
    // weight at 8 and 9.
    const float tangents[10] = {key.rIn,  key.rOut, key.gIn,  key.gOut,          key.bIn,
                                key.bOut, key.aIn,  key.aOut, key.blendWeightIn, key.blendWeightOut};
    for (int32_t i = 0; i < 10; ++i)
        value.tangents[i] = tangents[i];
    return value;
}

EvaluatedBoneColor BoneTrack::EvaluateColor(int32_t frame)
{
    EvaluatedBoneColor result;
    if (!hasColorCurves)
        return result;
    // A longer array passes and its first five curves are used. A shorter or missing one is logged
    // and returns found as false, just as for a track without colour curves.
    if (colorPreviewCurves == nullptr || colorPreviewCurves->get_Length() < kColorCurveCount)
    {
        KestrumEngine::Debug::LogError(corvane::String::New(
            ("Bone track " + std::to_string(boneIndex) + " is marked as coloured but lacks its five curves").c_str()));
        return result;
    }
    float channels[kColorCurveCount] = {};
    for (int32_t i = 0; i < kColorCurveCount; ++i)
    {
        KestrumEngine::AnimationCurve* curve = (*colorPreviewCurves)[i];
        // A null curve counts as 0, so one gap does not stop the preview. Curves can overshoot
        // between their keys, hence the clamp: 1.2 becomes 1 and -0.1 becomes 0.
        const float value = curve != nullptr ? curve->Evaluate(static_cast<float>(frame)) : 0.0f;
        channels[i] = KestrumEngine::Mathf::Saturate(value);
    }
    result.color = {channels[0], channels[1], channels[2], channels[3]};
    result.weight = channels[4];
    result.found = true;
    return result;
}

void BoneTrack::RemoveEmptyKeyframes()
{
    KeyframeList* list = Keyframes();
    // Runs backwards because RemoveAt shifts the later entries down, and those have been checked
    // already. A frame-0 keyframe that keys nothing is removed too.
    for (int32_t i = list->get_Count() - 1; i >= 0; --i)
    {
        if (!list->get_Item(i)->HasAnyKey())
            list->RemoveAt(i);
    }
}

void BoneTrack::Reset()
{
    // Clearing comes first so that AddKeyframe finds nothing at frame 0 and makes a fresh
    // keyframe; an old one would be handed back with its values unchanged.
    ClearKeyframes();
    AddKeyframe(boneIndex, 0, kCopyNothing, BoneKeyframe::kKeyEverything);
}

// Removes the frame-0 keyframe as well, so the value queries give their defaults until a keyframe
// is added.
void BoneTrack::ClearKeyframes()
{
    Keyframes()->Clear();
}

// The index is held by the track and again by each keyframe, so both are changed together.
void BoneTrack::SetBoneIndex(int32_t index)
{
    boneIndex = index;
    for (BoneKeyframe* keyframe : *Keyframes())
        keyframe->boneIndex = index;
}

// Inserting 3 frames at 5 turns keyframes 0, 5 and 9 into 0, 8 and 12. The whole tail moves by the
// same positive count, so the order holds without a sort.
void BoneTrack::InsertFrames(int32_t frame, int32_t count)
{
    for (BoneKeyframe* keyframe : *Keyframes())
    {
        if (keyframe->frame >= frame)
            keyframe->frame += count;
    }
}

// Keyframes inside the deleted range stay, so one moved back can land on a frame a kept one
// holds: the list is then re-sorted stably and the clash reported.
void BoneTrack::DeleteFrames(int32_t frame, int32_t count)
{
    for (BoneKeyframe* keyframe : *Keyframes())
    {
        // Deleting 3 frames at 5 covers 5 to 7. With keyframes at 6 and 8, 6 stays and 8 becomes
        // 5, which leaves the list as 6, 5 until the sort below.
        if (keyframe->frame >= frame + count)
            keyframe->frame -= count;
    }
    SortKeyframesStably();
}

void BoneTrack::SortKeyframesStably()
{
    KeyframeList* list = Keyframes();
    for (int32_t i = 1; i < list->get_Count(); ++i)
    {
        BoneKeyframe* moving = list->get_Item(i);
        int32_t j = i;
        // The strict comparison stops at an equal frame, which is what keeps keyframes sharing a
        // frame in their order.
        for (; j > 0 && list->get_Item(j - 1)->frame > moving->frame; --j)
            list->set_Item(j, list->get_Item(j - 1));
        list->set_Item(j, moving);
    }
    // Equal frames are neighbours once sorted, so comparing each keyframe with the one before it
    // finds every clash.
    for (int32_t i = 1; i < list->get_Count(); ++i)
    {
        if (list->get_Item(i - 1)->frame == list->get_Item(i)->frame)
            KestrumEngine::Debug::LogWarning(
                corvane::String::New(("Bone " + std::to_string(boneIndex) + " has two keyframes at frame " +
                                      std::to_string(list->get_Item(i)->frame) + "; the first is used")
                                         .c_str()));
    }
}

void BoneTrack::RemoveNegativeFrames()
{
    KeyframeList* list = Keyframes();
    // Backwards again, so that a removal does not make the loop skip an entry.
    for (int32_t i = list->get_Count() - 1; i >= 0; --i)
    {
        if (list->get_Item(i)->frame < 0)
            list->RemoveAt(i);
    }
}

// A keyframe of old data without a legacy position has nothing to convert and keeps its own.
void BoneTrack::ConvertLegacyPositions()
{
    for (BoneKeyframe* keyframe : *Keyframes())
    {
        Vector2Key* legacy = keyframe->legacyPosition;
        if (legacy == nullptr)
            continue;
        // The position key is overwritten in place, so a keyframe with a legacy position must also
        // have a current one.
        Vector3Key& position = *keyframe->position;
        const int32_t frame = keyframe->frame;
        TakeLegacyChannel(position.x, position.xIn, position.xOut, position.xMode, position.xKeyed, legacy->Channel(0),
                          legacy->xMode, legacy->xKeyed, frame);
        TakeLegacyChannel(position.y, position.yIn, position.yOut, position.yMode, position.yKeyed, legacy->Channel(1),
                          legacy->yMode, legacy->yKeyed, frame);
        // The legacy key has only x and y. Z takes a default channel and is keyed at frame 0
        // alone, so later keyframes do not key it.
        TakeLegacyChannel(position.z, position.zIn, position.zOut, position.zMode, position.zKeyed, KeyedChannel{},
                          0.0f, false, frame);
    }
}

// Leaves white keyed at frame 0 only, so that key holds for the frames after it. Each keyframe
// gets a new key object, since a shared one could not be keyed at frame 0 and unkeyed elsewhere.
void BoneTrack::ResetColorKeys()
{
    for (BoneKeyframe* keyframe : *Keyframes())
    {
        keyframe->color = ColorKey::New(1.0f, 1.0f, 1.0f, 1.0f);
        keyframe->color->keyed = keyframe->frame == 0;
    }
}

// Works like ResetColorKeys, with a scale of 1 on each axis. The 2D scale keys are left alone.
void BoneTrack::ResetScaleKeys()
{
    for (BoneKeyframe* keyframe : *Keyframes())
    {
        Vector3Key* scale = Vector3Key::New(1.0f, 1.0f, 1.0f);
        scale->xKeyed = scale->yKeyed = scale->zKeyed = keyframe->frame == 0;
        keyframe->scale = scale;
    }
}

void BoneTrack::ClearColliderTags()
{
    for (BoneKeyframe* keyframe : *Keyframes())
    {
        if (keyframe->collider != nullptr)
            keyframe->collider->tag = corvane::String::Empty();
    }
}

corvane::Array<CurveKeyList*>* BoneTrack::GetColorCurves()
{
    // An array of any other length is replaced and its curves are dropped; one of the right length
    // only has its null slots filled. After this, indices 0 to 4 hold a list.
    if (colorCurves == nullptr || colorCurves->get_Length() != kColorCurveCount)
        colorCurves = corvane::Array<CurveKeyList*>::New(kColorCurveCount);
    for (int32_t i = 0; i < kColorCurveCount; ++i)
    {
        if ((*colorCurves)[i] == nullptr)
            (*colorCurves)[i] = CurveKeyList::New();
    }
    return colorCurves;
}

// Empties the points but keeps the five list objects. The preview curves are not touched, so
// EvaluateColor still gives the same result.
void BoneTrack::ResetColorCurves()
{
    for (CurveKeyList* curve : *GetColorCurves())
        curve->points->Clear();
}

// The value queries, EvaluateColor and GetColorCurves are not among the methods listed here, while
// HasKeyframeAt and Enable are, although their bodies are in the header.
CORVANE_DEFINE_CLASS(BoneTrack, BoneAnimation2DAssembly, "", "BoneTrack",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(hasColorCurves, corvane::kFieldPublic),
                     CORVANE_FIELD(colorPreviewCurves, corvane::kFieldPublic),
                     CORVANE_FIELD(boneIndex, corvane::kFieldPublic), CORVANE_FIELD(keyframes, corvane::kFieldPublic),
                     CORVANE_FIELD(mix, corvane::kFieldPublic), CORVANE_FIELD(enabled, corvane::kFieldPublic),
                     CORVANE_FIELD(colorCurves, corvane::kFieldPublic), CORVANE_METHOD(AddKeyframe),
                     CORVANE_METHOD(GetKeyframeAt), CORVANE_METHOD(HasKeyframeAt), CORVANE_METHOD(FindKeyframe),
                     CORVANE_METHOD(RemoveKeyframeAt), CORVANE_METHOD(GetLastKeyedFrame),
                     CORVANE_METHOD(RemoveEmptyKeyframes), CORVANE_METHOD(Reset), CORVANE_METHOD(ClearKeyframes),
                     CORVANE_METHOD(SetBoneIndex), CORVANE_METHOD(InsertFrames), CORVANE_METHOD(DeleteFrames),
                     CORVANE_METHOD(RemoveNegativeFrames), CORVANE_METHOD(ConvertLegacyPositions),
                     CORVANE_METHOD(ResetColorKeys), CORVANE_METHOD(ResetScaleKeys), CORVANE_METHOD(ClearColliderTags),
                     CORVANE_METHOD(ResetColorCurves), CORVANE_METHOD(Enable))

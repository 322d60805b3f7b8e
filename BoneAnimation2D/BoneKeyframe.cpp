/*
 * Creates, resets, copies and queries one keyframe of a bone's track. Values and keyed flags are
 * separate throughout: a property holds a value even when its flag is off, and the flag decides
 * whether that value counts. Init picks the starting flags from the kind, and CopyFrom carries
 * values over while turning flags on for a source at frame 0. Both rely on the key records and the
 * collider that New puts in place.
 */
#include "BoneAnimation2D/BoneKeyframe.h"

#include "BoneAnimation2D/BoneAnimation2DAssembly.h"
#include "BoneAnimation2D/BoneColliderShape.h"
#include "BoneAnimation2D/TextureAtlas.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/Mathf.h"

BoneKeyframe* BoneKeyframe::New(int32_t boneIndex, int32_t kind)
{
    auto* keyframe = static_cast<BoneKeyframe*>(corvane::NewObject(corvane::ClassOf<BoneKeyframe>()));
    keyframe->boneIndex = boneIndex;
    keyframe->userTriggerTag = corvane::String::Empty();
    keyframe->collider = BoneColliderShape::New();
    keyframe->Init(kind);
    return keyframe;
}

// Does not touch boneIndex, frame, the trigger, keyType or legacyPosition, so running it again on
// a used keyframe keeps those.
void BoneKeyframe::Init(int32_t kind)
{
    const bool everything = kind == kKeyEverything;
    // Position and rotation means x, y and the angle; z is keyed only when everything is.
    const bool placement = everything || kind == kKeyPositionAndRotation;

    position = Vector3Key::New(0.0f, 0.0f, 0.0f);
    position->xKeyed = placement;
    position->yKeyed = placement;
    position->zKeyed = everything;
    rotation = FloatKey::New();
    rotation->keyed = placement;
    scale = Vector3Key::New(1.0f, 1.0f, 1.0f);
    scale->xKeyed = everything;
    scale->yKeyed = everything;
    scale->zKeyed = everything;
    scale2D = Vector2Key::New(1.0f, 1.0f);
    scale2D->xKeyed = everything;
    scale2D->yKeyed = everything;
    color = ColorKey::New(1.0f, 1.0f, 1.0f, 1.0f);
    color->keyed = everything;

    keyTypeKeyed = everything;
    atlasKeyed = everything;
    pivotKeyed = everything;
    depthKeyed = everything;
    colliderKeyed = everything;
    // The texture kind sets this flag alone, so the atlas and pivot in effect still come from an
    // earlier keyframe.
    textureKeyed = everything || kind == kKeyTexture;

    atlas = nullptr;
    textureGuid = corvane::String::Empty();
    pivotOffset = {0.0f, 0.0f};
    useDefaultPivot = true;
    depth = 0;
    // Unlike the key records above, an existing collider is kept and reset in place, so references
    // to it stay valid.
    if (collider == nullptr)
        collider = BoneColliderShape::New();
    collider->Reset();
    textureIndex = -1;
}

void BoneKeyframe::CopyFrom(BoneKeyframe* source)
{
    const int32_t sourceFrame = source->frame;
    // With depthKeyed off in the source, a copy from frame 0 has it on and a copy from frame 5 has
    // it off. The key records below receive the source frame for the same rule.
    const bool atFrameZero = sourceFrame == 0;
    boneIndex = source->boneIndex;
    frame = sourceFrame;
    userTriggerKeyed = source->userTriggerKeyed;
    userTriggerTag = source->userTriggerTag;
    keyTypeKeyed = source->keyTypeKeyed || atFrameZero;
    keyType = source->keyType;
    Vector3Key::Copy(position, source->position, sourceFrame);
    FloatKey::Copy(rotation, source->rotation, sourceFrame);
    Vector3Key::Copy(scale, source->scale, sourceFrame);
    Vector2Key::Copy(scale2D, source->scale2D, sourceFrame);
    ColorKey::Copy(color, source->color, sourceFrame);
    atlasKeyed = source->atlasKeyed || atFrameZero;
    atlas = source->atlas;
    textureKeyed = source->textureKeyed || atFrameZero;
    textureGuid = source->textureGuid;
    pivotKeyed = source->pivotKeyed || atFrameZero;
    pivotOffset = source->pivotOffset;
    useDefaultPivot = source->useDefaultPivot;
    depthKeyed = source->depthKeyed || atFrameZero;
    depth = source->depth;
    colliderKeyed = source->colliderKeyed || atFrameZero;
    // Copies into this keyframe's own collider, so the two keyframes do not come to share one
    // shape. The collider must already exist here, as it does after New or Init.
    collider->CopyFrom(source->collider);
    textureIndex = source->textureIndex;
}

// Looks at the flags alone and does not apply the frame-0 rule: a keyframe at frame 0 with every
// flag off gives false. The key records must exist, since they are read once the plain flags are
// found off.
bool BoneKeyframe::HasAnyKey()
{
    return userTriggerKeyed || keyTypeKeyed || atlasKeyed || textureKeyed || pivotKeyed || depthKeyed ||
           colliderKeyed || position->AnyKeyed() || scale->AnyKeyed() || scale2D->xKeyed || scale2D->yKeyed ||
           rotation->keyed || color->keyed;
}

// Out-of-range values are pulled to the nearest limit: 200 is stored as 128 and -3 as 0. Init and
// CopyFrom write the field directly, without this clamp.
void BoneKeyframe::set_depth(int32_t value)
{
    depth = KestrumEngine::Mathf::Clamp(value, kMinDepth, kMaxDepth);
}

#define KEYFRAME_FIELD(name) CORVANE_FIELD(name, corvane::kFieldPublic)

CORVANE_DEFINE_CLASS(BoneKeyframe, BoneAnimation2DAssembly, "", "BoneKeyframe",
                     corvane::kClassPublic | corvane::kClassSerializable, KEYFRAME_FIELD(boneIndex),
                     KEYFRAME_FIELD(frame), KEYFRAME_FIELD(userTriggerKeyed), KEYFRAME_FIELD(userTriggerTag),
                     KEYFRAME_FIELD(keyTypeKeyed), KEYFRAME_FIELD(keyType), KEYFRAME_FIELD(legacyPosition),
                     KEYFRAME_FIELD(position), KEYFRAME_FIELD(rotation), KEYFRAME_FIELD(scale), KEYFRAME_FIELD(scale2D),
                     KEYFRAME_FIELD(color), KEYFRAME_FIELD(atlasKeyed), KEYFRAME_FIELD(atlas),
                     KEYFRAME_FIELD(textureKeyed), KEYFRAME_FIELD(textureGuid), KEYFRAME_FIELD(pivotKeyed),
                     KEYFRAME_FIELD(pivotOffset), KEYFRAME_FIELD(useDefaultPivot), KEYFRAME_FIELD(depthKeyed),
                     KEYFRAME_FIELD(depth), KEYFRAME_FIELD(colliderKeyed), KEYFRAME_FIELD(collider),
                     KEYFRAME_FIELD(textureIndex), CORVANE_METHOD(CopyFrom), CORVANE_METHOD(HasAnyKey),
                     CORVANE_METHOD(get_depth), CORVANE_METHOD(set_depth))

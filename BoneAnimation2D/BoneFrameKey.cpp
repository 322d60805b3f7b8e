/*
 * Builds and edits the key that holds one bone's step changes at one frame. Each setter records
 * its kind in the list and stores the matching values, so a value counts as a change only while
 * its kind is listed. Texture and corner keys both go through SetTexture, which turns an atlas
 * entry and a pivot into the quad's corners and UV rectangle. SaveAuthored and RestoreAuthored
 * keep a second set of the texture fields, so SaveAuthored has to run before a run-time swap for
 * the swap to be undone.
 */
#include "BoneAnimation2D/BoneFrameKey.h"

#include "BoneAnimation2D/BoneAnimation2DAssembly.h"
#include "BoneAnimation2D/BoneColliderShape.h"
#include "BoneAnimation2D/BoneDataErrors.h"
#include "BoneAnimation2D/TextureAtlas.h"
#include "Platform/Corvane/String.h"

BoneFrameKey* BoneFrameKey::New(int32_t boneIndex)
{
    auto* key = static_cast<BoneFrameKey*>(corvane::NewObject(corvane::ClassOf<BoneFrameKey>()));
    key->boneIndex = boneIndex;
    key->userTriggerTag = corvane::String::Empty();
    key->kinds = KindList::New();
    key->corners = corvane::Array<KestrumEngine::Vector3>::New(kCornerCount);
    key->textureGuid = corvane::String::Empty();
    key->authoredTextureGuid = corvane::String::Empty();
    key->collider = BoneColliderShape::New();
    return key;
}

// Starts from a fresh key, so the copy has its own kind list, corner array and collider to fill,
// while the atlases are shared with the source.
BoneFrameKey* BoneFrameKey::New(BoneFrameKey* other)
{
    BoneFrameKey* key = New(other->boneIndex);
    key->userTriggerTag = other->userTriggerTag;
    // Kinds() also gives a source without a list an empty one, so copying can change the source in
    // that respect.
    for (int32_t kind : *other->Kinds())
        key->kinds->Add(kind);
    key->pivot = other->pivot;
    if (other->corners != nullptr)
    {
        // Bounded by both lengths, so a source array that is shorter or longer than four corners
        // is not read or written past its end.
        for (int32_t i = 0; i < kCornerCount && i < other->corners->get_Length(); ++i)
            (*key->corners)[i] = (*other->corners)[i];
    }
    key->uvRect = other->uvRect;
    key->toolValue0 = other->toolValue0;
    key->toolValue1 = other->toolValue1;
    key->toolValue2 = other->toolValue2;
    key->toolValue3 = other->toolValue3;
    key->toolValue4 = other->toolValue4;
    key->toolValue5 = other->toolValue5;
    key->atlas = other->atlas;
    key->textureGuid = other->textureGuid;
    key->materialIndex = other->materialIndex;
    key->depth = other->depth;
    if (other->collider != nullptr)
        key->collider->CopyFrom(other->collider);
    key->authoredAtlas = other->authoredAtlas;
    key->authoredTextureGuid = other->authoredTextureGuid;
    key->authoredMaterialIndex = other->authoredMaterialIndex;
    key->authoredUvRect = other->authoredUvRect;
    key->authoredPivot = other->authoredPivot;
    return key;
}

BoneFrameKey::KindList* BoneFrameKey::Kinds()
{
    if (kinds == nullptr)
        kinds = KindList::New();
    return kinds;
}

void BoneFrameKey::AddKind(int32_t kind)
{
    // Kinds() has created the list if it was null, which is why the next line can use the field
    // directly.
    if (!Kinds()->Contains(kind))
        kinds->Add(kind);
}

void BoneFrameKey::ClearKinds()
{
    Kinds()->Clear();
}

bool BoneFrameKey::HasKind(int32_t kind)
{
    return Kinds()->Contains(kind);
}

void BoneFrameKey::SetUserTrigger(corvane::String* tag)
{
    AddKind(kUserTrigger);
    userTriggerTag = tag;
}

void BoneFrameKey::SetHidden()
{
    // Must come before AddKind, or it would remove kHide as well. Only the list is emptied: values
    // set for earlier kinds stay in their fields.
    ClearKinds();
    AddKind(kHide);
}

void BoneFrameKey::SetMaterial(int32_t index)
{
    AddKind(kMaterial);
    materialIndex = index;
}

void BoneFrameKey::SetDepth(int32_t value)
{
    AddKind(kDepth);
    depth = value;
}

void BoneFrameKey::SetTextureKey(TextureAtlas* textureAtlas, corvane::String* guid, int32_t index, float pivotX,
                                 float pivotY)
{
    AddKind(kTexture);
    // SetTexture leaves materialIndex alone, so it is stored separately here; a corner key does
    // not change it.
    SetTexture(textureAtlas, guid, pivotX, pivotY);
    materialIndex = index;
}

void BoneFrameKey::SetCornerKey(TextureAtlas* textureAtlas, corvane::String* guid, float pivotX, float pivotY)
{
    AddKind(kCorners);
    SetTexture(textureAtlas, guid, pivotX, pivotY);
}

void BoneFrameKey::SetCollider(BoneColliderShape* shape)
{
    AddKind(kCollider);
    // Keeps the caller's shape itself, not a copy, so later edits to that shape also change this
    // key.
    collider = shape;
}

void BoneFrameKey::SetTexture(TextureAtlas* textureAtlas, corvane::String* guid, float pivotX, float pivotY)
{
    atlas = textureAtlas;
    textureGuid = guid;
    // Without an atlas there is no size to work from, so pivot, corners and UV rectangle keep
    // their former values.
    if (textureAtlas == nullptr)
        return;
    pivot = {pivotX, pivotY};
    const int32_t index = textureAtlas->IndexOfGuid(guid);
    // For a GUID the atlas does not hold, the atlas, GUID and pivot have already been taken, but
    // the corners and UV rectangle stay as they were.
    if (index == -1)
        return;
    // The atlas's lists are parallel only when it is well made.
    if (!IsIndexOf(textureAtlas->textureSizes, index, "texture size") ||
        !IsIndexOf(textureAtlas->uvRects, index, "texture UV rectangle"))
        return;
    const KestrumEngine::Vector2 size = textureAtlas->textureSizes->get_Item(index);
    const float halfWidth = size.x * 0.5f;
    const float halfHeight = size.y * 0.5f;
    // The pivot shifts the quad against its own direction, so the pivot point lands on the bone's
    // origin. A 100 by 60 texture with pivot (0.5, 0) gives left -50 - 50 = -100, right 50 - 50 =
    // 0, top 30 and bottom -30: the bone sits at the middle of the right edge.
    const float left = -halfWidth - size.x * pivotX;
    const float right = halfWidth - size.x * pivotX;
    const float top = halfHeight - size.y * pivotY;
    const float bottom = -halfHeight - size.y * pivotY;
    // An array of the right length is overwritten in place, so whoever holds it sees the new
    // corners.
    if (corners == nullptr || corners->get_Length() != kCornerCount)
        corners = corvane::Array<KestrumEngine::Vector3>::New(kCornerCount);
    (*corners)[0] = {left, top, 0.0f};
    (*corners)[1] = {left, bottom, 0.0f};
    (*corners)[2] = {right, bottom, 0.0f};
    (*corners)[3] = {right, top, 0.0f};
    uvRect = textureAtlas->uvRects->get_Item(index);
}

// Corners are not saved, because RestoreAuthored works them out again from the atlas, GUID and
// pivot.
void BoneFrameKey::SaveAuthored()
{
    authoredAtlas = atlas;
    authoredTextureGuid = textureGuid;
    authoredMaterialIndex = materialIndex;
    authoredUvRect = uvRect;
    authoredPivot = pivot;
}

void BoneFrameKey::RestoreAuthored()
{
    atlas = authoredAtlas;
    textureGuid = authoredTextureGuid;
    materialIndex = authoredMaterialIndex;
    // Rectangle and pivot are put back directly because SetTexture writes them only when it gets
    // far enough: the pivot needs an atlas, the rectangle a texture found in it.
    uvRect = authoredUvRect;
    pivot = authoredPivot;
    SetTexture(authoredAtlas, authoredTextureGuid, authoredPivot.x, authoredPivot.y);
}

#define FRAME_KEY_FIELD(name) CORVANE_FIELD(name, corvane::kFieldPublic)

CORVANE_DEFINE_CLASS(BoneFrameKey, BoneAnimation2DAssembly, "", "BoneFrameKey",
                     corvane::kClassPublic | corvane::kClassSerializable, FRAME_KEY_FIELD(userTriggerTag),
                     FRAME_KEY_FIELD(boneIndex), FRAME_KEY_FIELD(kinds), FRAME_KEY_FIELD(pivot),
                     FRAME_KEY_FIELD(corners), FRAME_KEY_FIELD(uvRect), FRAME_KEY_FIELD(toolValue0),
                     FRAME_KEY_FIELD(toolValue1), FRAME_KEY_FIELD(toolValue2), FRAME_KEY_FIELD(toolValue3),
                     FRAME_KEY_FIELD(toolValue4), FRAME_KEY_FIELD(toolValue5), FRAME_KEY_FIELD(atlas),
                     FRAME_KEY_FIELD(textureGuid), FRAME_KEY_FIELD(materialIndex), FRAME_KEY_FIELD(depth),
                     FRAME_KEY_FIELD(collider), FRAME_KEY_FIELD(authoredAtlas), FRAME_KEY_FIELD(authoredTextureGuid),
                     FRAME_KEY_FIELD(authoredMaterialIndex), FRAME_KEY_FIELD(authoredUvRect),
                     FRAME_KEY_FIELD(authoredPivot), CORVANE_METHOD(AddKind), CORVANE_METHOD(ClearKinds),
                     CORVANE_METHOD(SetUserTrigger), CORVANE_METHOD(SetHidden), CORVANE_METHOD(SetMaterial),
                     CORVANE_METHOD(SetDepth), CORVANE_METHOD(SetTextureKey), CORVANE_METHOD(SetCornerKey),
                     CORVANE_METHOD(SetCollider), CORVANE_METHOD(SetTexture), CORVANE_METHOD(SaveAuthored),
                     CORVANE_METHOD(RestoreAuthored))

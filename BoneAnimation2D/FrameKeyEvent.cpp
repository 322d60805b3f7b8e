/*
 * Collects what changes at one frame of a clip, as keys looked up by bone, and lets those keys be
 * rewritten at run time. The Add and SetKey methods find or create the bone's key through
 * GetOrAddKey and pass the change to it. The Add methods for materials and textures also save the
 * authored values; the SetKey methods do not, so RestoreKeyTexture can go back to what was saved.
 * The Add calls therefore belong before any SetKey rewrite of the same key.
 */
#include "BoneAnimation2D/FrameKeyEvent.h"

#include "BoneAnimation2D/BoneAnimation2DAssembly.h"
#include "BoneAnimation2D/BoneFrameKey.h"

namespace
{
// Compares instead of subtracting, since a difference can overflow for numbers far apart, such as
// INT32_MIN and 1. 3 against 7 gives -1, and equal numbers give 0.
int32_t CompareNumbers(int32_t first, int32_t second)
{
    return first > second ? 1 : (first < second ? -1 : 0);
}
}

FrameKeyEvent* FrameKeyEvent::New(int32_t clipIndex, int32_t frame)
{
    auto* event = static_cast<FrameKeyEvent*>(corvane::NewObject(corvane::ClassOf<FrameKeyEvent>()));
    event->clipIndex = clipIndex;
    event->frame = frame;
    event->keys = KeyList::New();
    return event;
}

// Each key is cloned into a new object, and the keys arrive in the other event's order, so no sort
// is needed here.
FrameKeyEvent* FrameKeyEvent::New(FrameKeyEvent* other)
{
    FrameKeyEvent* event = New(other->clipIndex, other->frame);
    if (other->keys != nullptr)
    {
        for (BoneFrameKey* key : *other->keys)
            event->keys->Add(BoneFrameKey::New(key));
    }
    return event;
}

BoneFrameKey* FrameKeyEvent::GetOrAddKey(int32_t boneIndex)
{
    if (keys == nullptr)
        keys = KeyList::New();
    for (int32_t i = keys->get_Count() - 1; i >= 0; --i)
    {
        if (keys->get_Item(i)->boneIndex == boneIndex)
            return keys->get_Item(i);
    }
    // The scan found no key for the bone, so the new one ties with none in the sort. Bones 1 and 6
    // plus a new 4 give 1, 4, 6.
    BoneFrameKey* key = BoneFrameKey::New(boneIndex);
    keys->Add(key);
    keys->Sort([](BoneFrameKey* first, BoneFrameKey* second) { return BoneFrameKeyComparer::Compare(first, second); });
    return key;
}

// Several changes to one bone at this frame land in the same key. The trigger, hide, depth and
// collider calls do without SaveAuthored; the SetKey methods deal with material, texture and
// pivot.
void FrameKeyEvent::AddUserTrigger(int32_t boneIndex, corvane::String* tag)
{
    GetOrAddKey(boneIndex)->SetUserTrigger(tag);
}

void FrameKeyEvent::AddHide(int32_t boneIndex)
{
    GetOrAddKey(boneIndex)->SetHidden();
}

void FrameKeyEvent::AddMaterial(int32_t boneIndex, int32_t materialIndex)
{
    BoneFrameKey* key = GetOrAddKey(boneIndex);
    key->SetMaterial(materialIndex);
    // Has to follow the setter, so that the values saved are the ones just set; saving first would
    // keep the key's earlier state.
    key->SaveAuthored();
}

void FrameKeyEvent::AddDepth(int32_t boneIndex, int32_t depth)
{
    GetOrAddKey(boneIndex)->SetDepth(depth);
}

void FrameKeyEvent::AddTextureKey(int32_t boneIndex, TextureAtlas* atlas, corvane::String* guid, int32_t materialIndex,
                                  float pivotX, float pivotY)
{
    BoneFrameKey* key = GetOrAddKey(boneIndex);
    key->SetTextureKey(atlas, guid, materialIndex, pivotX, pivotY);
    key->SaveAuthored();
}

// Passes no material index, unlike AddTextureKey.
void FrameKeyEvent::AddCornerKey(int32_t boneIndex, TextureAtlas* atlas, corvane::String* guid, float pivotX,
                                 float pivotY)
{
    BoneFrameKey* key = GetOrAddKey(boneIndex);
    key->SetCornerKey(atlas, guid, pivotX, pivotY);
    key->SaveAuthored();
}

void FrameKeyEvent::AddCollider(int32_t boneIndex, BoneColliderShape* collider)
{
    GetOrAddKey(boneIndex)->SetCollider(collider);
}

BoneFrameKey* FrameKeyEvent::FindBoneKey(int32_t boneIndex)
{
    if (keys == nullptr)
        return nullptr;
    for (int32_t i = 0; i < keys->get_Count(); ++i)
        if (keys->get_Item(i)->boneIndex == boneIndex)
            return keys->get_Item(i);
    return nullptr;
}

// Leaves out SaveAuthored, as do the two methods below; saving here would replace the authored
// values that RestoreKeyTexture needs. A bone without a key gets a new one through GetOrAddKey.
void FrameKeyEvent::SetKeyMaterial(int32_t boneIndex, int32_t materialIndex)
{
    GetOrAddKey(boneIndex)->SetMaterial(materialIndex);
}

void FrameKeyEvent::SetKeyTexture(int32_t boneIndex, TextureAtlas* atlas, corvane::String* guid, int32_t materialIndex,
                                  KestrumEngine::Vector2 pivot)
{
    GetOrAddKey(boneIndex)->SetTextureKey(atlas, guid, materialIndex, pivot.x, pivot.y);
}

void FrameKeyEvent::SetKeyPivot(int32_t boneIndex, TextureAtlas* atlas, corvane::String* guid,
                                KestrumEngine::Vector2 pivot)
{
    GetOrAddKey(boneIndex)->SetCornerKey(atlas, guid, pivot.x, pivot.y);
}

void FrameKeyEvent::RestoreKeyTexture(int32_t boneIndex)
{
    // Looks up without creating, so a bone that has no key at this frame gains none.
    if (BoneFrameKey* key = FindBoneKey(boneIndex))
        key->RestoreAuthored();
}

int32_t BoneFrameKeyComparer::Compare(BoneFrameKey* first, BoneFrameKey* second)
{
    return CompareNumbers(first->boneIndex, second->boneIndex);
}

int32_t FrameKeyEventComparer::Compare(FrameKeyEvent* first, FrameKeyEvent* second)
{
    return CompareNumbers(first->frame, second->frame);
}

CORVANE_DEFINE_CLASS(FrameKeyEvent, BoneAnimation2DAssembly, "", "FrameKeyEvent",
                     corvane::kClassPublic | corvane::kClassSerializable,
                     CORVANE_FIELD(clipIndex, corvane::kFieldPublic), CORVANE_FIELD(frame, corvane::kFieldPublic),
                     CORVANE_FIELD(keys, corvane::kFieldPublic), CORVANE_METHOD(GetOrAddKey),
                     CORVANE_METHOD(AddUserTrigger), CORVANE_METHOD(AddHide), CORVANE_METHOD(AddMaterial),
                     CORVANE_METHOD(AddDepth), CORVANE_METHOD(AddTextureKey), CORVANE_METHOD(AddCornerKey),
                     CORVANE_METHOD(AddCollider), CORVANE_METHOD(FindBoneKey), CORVANE_METHOD(SetKeyMaterial),
                     CORVANE_METHOD(SetKeyTexture), CORVANE_METHOD(SetKeyPivot), CORVANE_METHOD(RestoreKeyTexture))
CORVANE_DEFINE_CLASS(BoneFrameKeyComparer, BoneAnimation2DAssembly, "", "BoneFrameKeyComparer",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed, CORVANE_METHOD(Compare))
CORVANE_DEFINE_CLASS(FrameKeyEventComparer, BoneAnimation2DAssembly, "", "FrameKeyEventComparer",
                     corvane::kClassPublic | corvane::kClassAbstract | corvane::kClassSealed, CORVANE_METHOD(Compare))

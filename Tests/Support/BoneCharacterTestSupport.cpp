/*
 * Builds a small texture atlas and a four-bone character with two clips in memory. The atlas comes
 * first, because the character's arm keyframes point to it. Textures, bones and clips are referred
 * to by position, so the order in which they are added is part of the data. The fixture makes both
 * objects anew before a test and destroys them after it.
 */
#include "Tests/Support/BoneCharacterTestSupport.h"

#include "BoneAnimation2D/BoneAnimationData.h"
#include "BoneAnimation2D/BoneColliderShape.h"
#include "BoneAnimation2D/BoneKeyframe.h"
#include "BoneAnimation2D/ClipData.h"
#include "BoneAnimation2D/FrameKeyEvent.h"
#include "BoneAnimation2D/TextureAtlas.h"
#include "Platform/Corvane/String.h"

namespace kestrum::test
{
namespace
{
corvane::String* BoneText(const char* text)
{
    return corvane::String::New(text);
}

struct FixtureTexture
{
    const char* guid;
    const char* name;
    KestrumEngine::Vector2 size;
    KestrumEngine::Vector2 pivot;
    KestrumEngine::Rect uv;
};

// The order of the rows is the texture index: "armUp" is 3, the index the swing keyframe stores.
// Each uv size is the texture's size over 256, so the body's 100 x 50 gives 0.390625 x 0.1953125;
// a changed size needs its uv changed too.
constexpr FixtureTexture kFixtureTextures[] = {
    {"tex-body", "body", {100.0f, 50.0f}, {0.0f, 0.0f}, {0.0f, 0.0f, 0.390625f, 0.1953125f}},
    {"tex-head", "head", {64.0f, 64.0f}, {0.0f, -0.5f}, {0.5f, 0.0f, 0.25f, 0.25f}},
    {"tex-arm", "arm", {20.0f, 80.0f}, {0.0f, 0.5f}, {0.0f, 0.5f, 0.078125f, 0.3125f}},
    {"tex-arm-up", "armUp", {24.0f, 90.0f}, {0.25f, 0.5f}, {0.25f, 0.5f, 0.09375f, 0.3515625f}},
};

// Bone indices, equal to the order in which MakeFixtureCharacter adds the names.
constexpr int32_t kRoot = 0;
constexpr int32_t kBody = 1;
constexpr int32_t kHead = 2;
constexpr int32_t kArm = 3;
}

TextureAtlas* MakeFixtureAtlas()
{
    auto* atlas = KestrumEngine::ScriptableObject::CreateInstance<TextureAtlas>();
    atlas->set_name(BoneText("FixtureAtlas"));
    // The five lists run in parallel: entry i of each describes the same texture.
    for (const FixtureTexture& texture : kFixtureTextures)
    {
        atlas->textureGuids->Add(BoneText(texture.guid));
        atlas->textureNames->Add(BoneText(texture.name));
        atlas->textureSizes->Add(texture.size);
        atlas->defaultPivots->Add(texture.pivot);
        atlas->uvRects->Add(texture.uv);
    }
    atlas->atlasVersion = TextureAtlas::kCurrentVersion;
    return atlas;
}

BoneAnimationData* MakeFixtureCharacter(TextureAtlas* atlas)
{
    auto* data = KestrumEngine::ScriptableObject::CreateInstance<BoneAnimationData>();
    data->set_name(BoneText("FixtureCharacter"));
    data->dataVersion = BoneAnimationData::kCurrentVersion;
    for (const char* name : {"root", "body", "head", "arm"})
        data->bones->Add(BoneData::New(BoneText(name)));
    // The first argument is the parent, -1 for none. Entries are added in bone order, so 0 and 1
    // mean root and body whether read as entry or as bone.
    data->hierarchy->Add(BoneHierarchyEntry::New(-1, kRoot, 0));
    data->hierarchy->Add(BoneHierarchyEntry::New(0, kBody, 1));
    data->hierarchy->Add(BoneHierarchyEntry::New(1, kHead, 2));
    data->hierarchy->Add(BoneHierarchyEntry::New(1, kArm, 2));

    ClipData* idle = ClipData::New(BoneText("idle"));
    ClipData* attack = ClipData::New(BoneText("attack"));
    attack->SetFramesPerSecond(24.0f);
    // The bones must be in place by now, since their count decides the tracks. Idle becomes clip 0
    // and attack clip 1, the number that Attack() and the frame key events use.
    for (ClipData* clip : {idle, attack})
    {
        for (int32_t bone = 0; bone < data->bones->get_Count(); ++bone)
            clip->AddTrack(bone);
        data->clips->Add(clip);
    }
    // No key is added for frame 0 here: the one fetched came with the track.
    BoneKeyframe* firstArm = attack->GetKeyframe(kArm, 0);
    firstArm->atlas = atlas;
    firstArm->textureGuid = BoneText("tex-arm");

    BoneKeyframe* bob = idle->AddKeyframe(kBody, 5, BoneTrack::kCopyNothing, BoneKeyframe::kKeyPositionAndRotation);
    bob->position->y = 4.0f;
    bob->position->yIn = 0.5f;
    bob->rotation->value = 10.0f;

    BoneKeyframe* hide = attack->AddKeyframe(kHead, 3, BoneTrack::kCopyNothing, BoneKeyframe::kKeyNothing);
    hide->keyTypeKeyed = true;
    hide->keyType = 1;
    BoneKeyframe* guard = attack->AddKeyframe(kBody, 4, BoneTrack::kCopyNothing, BoneKeyframe::kKeyNothing);
    guard->colliderKeyed = true;
    guard->collider->shape = BoneColliderShape::kBox;
    guard->collider->size = {30.0f, 40.0f, 1.0f};
    guard->collider->tag = BoneText("guard");
    BoneKeyframe* swing = attack->AddKeyframe(kArm, 6, BoneTrack::kCopyNothing, BoneKeyframe::kKeyTexture);
    swing->atlasKeyed = true;
    swing->atlas = atlas;
    swing->textureGuid = BoneText("tex-arm-up");
    swing->textureIndex = 3;
    swing->pivotKeyed = true;
    swing->pivotOffset = {0.25f, 0.5f};
    swing->useDefaultPivot = false;
    swing->depthKeyed = true;
    swing->set_depth(7);
    BoneKeyframe* hit = attack->AddKeyframe(kRoot, 10, BoneTrack::kCopyNothing, BoneKeyframe::kKeyNothing);
    hit->userTriggerKeyed = true;
    hit->userTriggerTag = BoneText("hit");
    // The flags above were set after the keyframes were added.
    idle->RecalculateLastKeyedFrame();
    attack->RecalculateLastKeyedFrame();

    // These events repeat by hand the attack's keys at frames 3, 6 and 10, so a change on one side
    // needs the same on the other. The leading 1 is the clip's index.
    FrameKeyEvent* hideHead = FrameKeyEvent::New(1, 3);
    hideHead->AddHide(kHead);
    FrameKeyEvent* swingArm = FrameKeyEvent::New(1, 6);
    swingArm->AddTextureKey(kArm, atlas, BoneText("tex-arm-up"), 1, 0.25f, 0.5f);
    swingArm->AddDepth(kArm, 7);
    FrameKeyEvent* hitEvent = FrameKeyEvent::New(1, 10);
    hitEvent->AddUserTrigger(kRoot, BoneText("hit"));
    for (FrameKeyEvent* event : {hideHead, swingArm, hitEvent})
        data->frameKeyEvents->Add(event);
    return data;
}

void BoneCharacterTest::SetUp()
{
    GameFixture::SetUp();
    m_Atlas = MakeFixtureAtlas();
    m_Character = MakeFixtureCharacter(m_Atlas);
}

// The character goes before the atlas its keyframes point to, and both go before the base fixture
// is taken down.
void BoneCharacterTest::TearDown()
{
    KestrumEngine::Object::DestroyImmediate(m_Character);
    KestrumEngine::Object::DestroyImmediate(m_Atlas);
    GameFixture::TearDown();
}

ClipData* BoneCharacterTest::Attack()
{
    return m_Character->clips->get_Item(1);
}
}

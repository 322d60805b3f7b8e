/*
 * Applies hand-made keys to small bone rigs and checks what reaches the bone's flags, the player's
 * vertex and UV arrays and the mesh. KeyOfBoneOne builds a key for bone 1, ApplyBoneKey consumes
 * it and returns whether the submeshes must be rebuilt, and CornerX and UvX read the result back
 * from bone 1's slice of the arrays. The fixture shares m_Player with these readers and with
 * TearDown, so a test assigns it before using them. Tables that build a rig per row destroy it and
 * reset the pointers themselves. Later tests cover rejected keys, rejected rigs, clip lookup and
 * attaching objects.
 */
#include "BoneAnimation2D/BoneAnimationPlayer.h"
#include "BoneAnimation2D/BoneFrameKey.h"
#include "BoneAnimation2D/BoneNode.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Mesh.h"
#include "Tests/Support/BoneRigTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace bone_key_apply_tests
{
using kestrum::test::BoneRigBone;
using KestrumEngine::Vector3;

class BoneKeyApplyTest : public kestrum::test::BoneRigTest
{
protected:
    // The player can be null here when a table test has already cleaned up, and its mesh can be
    // null after a failed set-up, so both are checked. The mesh is reached through the player,
    // hence it goes before the base class teardown.
    void TearDown() override
    {
        if (m_Player != nullptr && m_Player->mesh != nullptr)
            KestrumEngine::Object::DestroyImmediate(m_Player->mesh);
        BoneRigTest::TearDown();
    }
    // A key of bone 1 moving its quad to x 10..12 and its UVs to the top right quarter.
    static BoneFrameKey* KeyOfBoneOne(std::vector<int32_t> kinds)
    {
        // Material, corners and UVs are filled in whatever the kinds are. A row without kMaterial
        // that still finds material 0 therefore shows that the kind, not the presence of a value,
        // decides what is applied.
        BoneFrameKey* key = BoneFrameKey::New(1);
        for (int32_t kind : kinds)
            key->AddKind(kind);
        key->materialIndex = 1;
        // Corners run top left, bottom left, bottom right, top right, so corners 0 and 1 share x
        // 10 and corners 2 and 3 share x 12.
        key->corners = corvane::Array<Vector3>::New(4);
        (*key->corners)[0] = Vector3{10.0f, 2.0f, 0.0f};
        (*key->corners)[1] = Vector3{10.0f, 0.0f, 0.0f};
        (*key->corners)[2] = Vector3{12.0f, 0.0f, 0.0f};
        (*key->corners)[3] = Vector3{12.0f, 2.0f, 0.0f};
        key->uvRect = KestrumEngine::Rect{0.5f, 0.5f, 0.5f, 0.5f};
        return key;
    }
    // Four array entries belong to each bone, so bone 1 owns entries 4 to 7 and corner 3 is entry
    // 7. The rig needs at least two bones.
    float CornerX(int corner) { return (*m_Player->vertices)[4 + corner].x; }
    float UvX(int corner) { return (*m_Player->uvs)[4 + corner].x; }

    BoneAnimationPlayer* m_Player = nullptr;
};

struct KeyRow
{
    const char* what;
    bool shownBefore;
    std::vector<int32_t> kinds;
    // The expected return value of ApplyBoneKey.
    bool rebuild;
    bool shownAfter;
    // Bone 1's first corner x and first UV x after the key (at set-up 1 and 0).
    float cornerX;
    float uvX;
    int materialAfter;
    // Whether appliedKeys holds this very key for bone 1 afterwards, which is what ReapplyBoneKey
    // depends on.
    bool remembered;
};

TEST_F(BoneKeyApplyTest, EachKindChangesItsOwnPartOfTheBone)
{
    const int hide = BoneFrameKey::kHide;
    const int material = BoneFrameKey::kMaterial;
    const int texture = BoneFrameKey::kTexture;
    const int pivot = BoneFrameKey::kCorners;
    // A key without kHide shows the bone, so an empty list of kinds on a hidden bone makes it
    // visible and asks for a rebuild. Hiding wins over a texture in the same key: the quad stays
    // at x 1 and the key is not remembered. A texture moves both corners (1 to 10) and UVs (0 to
    // 0.5), while a pivot moves the corners and leaves the UVs at 0. Neither needs a rebuild,
    // because the set of drawn bones and their materials stay the same.
    const std::vector<KeyRow> rows = {
        {"hidden with a texture", true, {hide, texture}, true, false, 1.0f, 0.0f, 0, false},
        {"hidden when already hidden", false, {hide}, false, false, 1.0f, 0.0f, 0, false},
        {"shown when already shown", true, {}, false, true, 1.0f, 0.0f, 0, false},
        {"shown when hidden", false, {}, true, true, 1.0f, 0.0f, 0, false},
        {"material", true, {material}, true, true, 1.0f, 0.0f, 1, true},
        {"texture", true, {texture}, false, true, 10.0f, 0.5f, 0, true},
        {"pivot in the same texture", true, {pivot}, false, true, 10.0f, 0.0f, 0, true},
    };
    for (const KeyRow& row : rows)
    {
        // Rig entries are material, depth and an optional shown flag. Both bones start on material
        // 0, so a material key has a visible effect.
        m_Player = MakeSetUpRig({{0, 1}, {0, 2, row.shownBefore}});
        BoneFrameKey* key = KeyOfBoneOne(row.kinds);
        EXPECT_EQ(m_Player->ApplyBoneKey(key), row.rebuild) << row.what;
        BoneNode* bone = (*m_Player->bones)[1];
        EXPECT_EQ(bone->keyVisible, row.shownAfter) << row.what;
        EXPECT_EQ(CornerX(0), row.cornerX) << row.what;
        EXPECT_EQ(UvX(0), row.uvX) << row.what;
        EXPECT_EQ(bone->materialIndex, row.materialAfter) << row.what;
        EXPECT_EQ((*m_Player->appliedKeys)[1] == key, row.remembered) << row.what;
        EXPECT_EQ((*m_Player->mesh->get_vertices())[4].x, row.cornerX) << row.what << ": the mesh has the corners";
        // The mesh is destroyed separately from the rig's root. Clearing m_Player afterwards keeps
        // TearDown from reading a destroyed player once the last row is done.
        KestrumEngine::Object::DestroyImmediate(m_Player->mesh);
        KestrumEngine::Object::DestroyImmediate(m_Root);
        m_Root = nullptr;
        m_Player = nullptr;
    }
}

TEST_F(BoneKeyApplyTest, TheSameMaterialAgainStillAsksForARebuild)
{
    // Bone 1 already uses material 1, the one the key names, so the true result comes from the key
    // carrying kMaterial and not from a changed index.
    m_Player = MakeSetUpRig({{0, 1}, {1, 2}});
    EXPECT_TRUE(m_Player->ApplyBoneKey(KeyOfBoneOne({BoneFrameKey::kMaterial})));
    EXPECT_EQ((*m_Player->bones)[1]->materialIndex, 1);
}

TEST_F(BoneKeyApplyTest, AReappliedKeyPutsBackTheKeyedQuad)
{
    m_Player = MakeSetUpRig({{0, 1}, {0, 2}});
    EXPECT_FALSE(m_Player->ReapplyBoneKey(corvane::String::New("b1"))) << "nothing applied yet";
    m_Player->ApplyBoneKey(KeyOfBoneOne({BoneFrameKey::kTexture}));
    // Collapses bone 1's quad to four equal corners behind the key's back. Corner 3 can only
    // return to x 12 if the remembered key is applied again.
    m_Player->SetQuadCorners(1, {}, {}, {}, {});
    m_Player->ReapplyBoneKey(corvane::String::New("b1"));
    EXPECT_EQ(CornerX(3), 12.0f);
    // An unknown bone name gives the same false as a bone with no remembered key.
    EXPECT_FALSE(m_Player->ReapplyBoneKey(corvane::String::New("tail")));
}

TEST_F(BoneKeyApplyTest, AKeyNamingWhatTheRigLacksIsOneErrorAndAppliesNothing)
{
    struct FaultRow
    {
        const char* what;
        std::function<void(BoneFrameKey*)> spoil;
        const char* error;
    };
    // Indices are checked against counts, so with two bones and two materials the value 2 is the
    // first one too large. An array of three corners is refused just like a null one.
    const std::vector<FaultRow> rows = {
        {"bone past the end", [](BoneFrameKey* key) { key->boneIndex = 2; }, "names bone 2 of 2"},
        {"negative bone", [](BoneFrameKey* key) { key->boneIndex = -1; }, "names bone -1 of 2"},
        {"material past the end", [](BoneFrameKey* key) { key->materialIndex = 2; }, "names material 2 of 2"},
        {"no corners", [](BoneFrameKey* key) { key->corners = nullptr; }, "has no four corners"},
        {"three corners", [](BoneFrameKey* key) { key->corners = corvane::Array<Vector3>::New(3); },
         "has no four corners"},
    };
    // Bone 1 starts hidden so that a key applied halfway would show up as a visible bone. One rig
    // serves all rows because a refused key must leave it untouched.
    m_Player = MakeSetUpRig({{0, 1}, {0, 2, false}});
    for (const FaultRow& row : rows)
    {
        BoneFrameKey* key = KeyOfBoneOne({BoneFrameKey::kMaterial, BoneFrameKey::kTexture});
        row.spoil(key);
        // Two rows expect the same corner message, so the test compares the count before and after
        // instead of the total.
        const int before = ErrorsContaining(row.error);
        EXPECT_FALSE(m_Player->ApplyBoneKey(key)) << row.what;
        EXPECT_EQ(ErrorsContaining(row.error) - before, 1) << row.what;
        EXPECT_FALSE((*m_Player->bones)[1]->keyVisible) << row.what << ": not shown either";
        EXPECT_EQ(CornerX(0), 1.0f) << row.what;
        EXPECT_EQ((*m_Player->appliedKeys)[1], nullptr) << row.what;
    }
}

TEST_F(BoneKeyApplyTest, AnInconsistentRigIsOneErrorAndLeavesThePlayerInert)
{
    struct RigRow
    {
        const char* what;
        std::function<void(BoneAnimationPlayer*)> spoil;
        const char* error;
    };
    // Each entry breaks one thing in an otherwise valid two-bone rig. Two bones need eight
    // vertices, so seven is one short. Data bone 0 is in range for bone 1 but belongs to bone 0,
    // which is refused as well.
    const std::vector<RigRow> rows = {
        {"short vertex array",
         [](BoneAnimationPlayer* player) { player->vertices = BoneAnimationPlayer::Vector3Array::New(7); },
         "four entries for each of the 2 bones"},
        {"no colours", [](BoneAnimationPlayer* player) { player->colors = nullptr; },
         "four entries for each of the 2 bones"},
        {"material past the end", [](BoneAnimationPlayer* player) { (*player->bones)[1]->materialIndex = 2; },
         "bone 1 is missing or incomplete"},
        {"data bone past the end", [](BoneAnimationPlayer* player) { (*player->bones)[0]->dataBoneIndex = 2; },
         "bone 0 is missing or incomplete"},
        {"data bone of another bone", [](BoneAnimationPlayer* player) { (*player->bones)[1]->dataBoneIndex = 0; },
         "bone 1 is missing or incomplete"},
        {"bone without its sprite", [](BoneAnimationPlayer* player) { (*player->bones)[0]->spriteTransform = nullptr; },
         "bone 0 is missing or incomplete"},
        {"missing bone", [](BoneAnimationPlayer* player) { (*player->bones)[1] = nullptr; },
         "bone 1 is missing or incomplete"},
        {"no renderer", [](BoneAnimationPlayer* player) { player->skinnedRenderer = nullptr; },
         "no bones, materials or skinned renderer"},
    };
    for (const RigRow& row : rows)
    {
        // MakeRig leaves SetUp to the test, which gives the row a chance to spoil the rig first.
        m_Player = MakeRig({{0, 1}, {0, 2}});
        row.spoil(m_Player);
        const int before = ErrorsContaining("Bone animation player");
        m_Player->SetUp();
        EXPECT_EQ(ErrorsContaining("Bone animation player") - before, 1) << row.what;
        // At least one, not exactly one, because rows with the same message add to the same
        // running count. The line above already proves that this set-up logged a single error.
        EXPECT_GE(ErrorsContaining(row.error), 1) << row.what;
        EXPECT_FALSE(m_Player->IsSetUp()) << row.what;
        EXPECT_EQ(m_Player->mesh, nullptr) << row.what;
        // After a failed set-up the player must tolerate further calls: building and applying
        // return false, and rebuilding the submeshes has to return without a mesh to work on.
        EXPECT_FALSE(m_Player->BuildMesh()) << row.what;
        m_Player->RebuildSubmeshes();
        EXPECT_FALSE(m_Player->ApplyBoneKey(KeyOfBoneOne({BoneFrameKey::kTexture}))) << row.what;
        KestrumEngine::Object::DestroyImmediate(m_Root);
        m_Root = nullptr;
        m_Player = nullptr;
    }
}

TEST_F(BoneKeyApplyTest, ClipIndicesOutsideTheClipsAreNamedWithTheCount)
{
    m_Player = MakeSetUpRig({{0, 1}});
    // The repeated name still takes its own slot, giving indices 0 to 2 and a clip count of 3.
    for (const char* clip : {"idle", "attack", "idle"})
        m_Player->AddClipName(corvane::String::New(clip));
    EXPECT_EQ(m_Player->GetClipIndex(corvane::String::New("idle")), 0) << "a repeated name finds the first";
    EXPECT_EQ(m_Player->GetClipName(1)->ToUtf8(), "attack");
    EXPECT_EQ(m_Player->GetClipName(-1)->ToUtf8(), "");
    EXPECT_EQ(m_Player->GetClipName(3)->ToUtf8(), "");
    // Must come before the validity checks, since IsClipIndexValid does log an error for index 3
    // while GetClipName just returns an empty string.
    EXPECT_EQ(ErrorsContaining("clip index"), 0) << "the name lookup is quiet";
    EXPECT_TRUE(m_Player->IsClipIndexValid(2));
    EXPECT_FALSE(m_Player->IsClipIndexValid(3));
    EXPECT_EQ(ErrorsContaining("clip index 3 is not below the clip count 3"), 1);
}

TEST_F(BoneKeyApplyTest, AnAttachedObjectHangsFromTheBoneAtTheGivenPlace)
{
    m_Player = MakeSetUpRig({{0, 1}, {0, 2}});
    auto* sword = KestrumEngine::GameObject::New(corvane::String::New("Sword"));
    // Position and scale are taken relative to the bone, so they are read back below as local
    // values.
    m_Player->AttachToBone(sword->get_transform(), corvane::String::New("b1"), Vector3{1.0f, 2.0f, 0.0f},
                           KestrumEngine::Quaternion::get_identity(), Vector3{2.0f, 2.0f, 2.0f});
    EXPECT_EQ(sword->get_transform()->get_parent(), m_Player->GetBoneTransform(corvane::String::New("b1")));
    EXPECT_EQ(sword->get_transform()->get_localPosition().y, 2.0f);
    EXPECT_EQ(sword->get_transform()->get_localScale().x, 2.0f);
    // Both calls fail, one for an unknown bone and one for a null transform. The sword must keep
    // its earlier parent, which is checked after the errors.
    m_Player->AttachToBone(sword->get_transform(), corvane::String::New("tail"));
    m_Player->AttachToBone(nullptr, corvane::String::New("b0"));
    EXPECT_EQ(ErrorsContaining("cannot attach: no bone is named \"tail\""), 1);
    EXPECT_EQ(ErrorsContaining("nothing to attach"), 1);
    EXPECT_EQ(sword->get_transform()->get_parent(), m_Player->GetBoneTransform(corvane::String::New("b1")));
    EXPECT_EQ(m_Player->GetDataBoneIndex(corvane::String::New("b1")), 1);
    EXPECT_EQ(m_Player->GetSpriteTransform(corvane::String::New("tail")), nullptr);
}
}

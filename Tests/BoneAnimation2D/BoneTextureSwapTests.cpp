/*
 * Exercises swapping and restoring the texture a bone is keyed with, through a real player whose
 * two clips are built by hand in the fixture. A swap rewrites the matching keys inside the
 * player's frame key events. When the change touches what is on show, it also marks the bone and
 * refreshes the mesh. Tests therefore look at three places: the keys (GuidOf), the mesh's UVs
 * (ArmUvX) and the player's material list. A clip argument of -1 reaches every clip, and each key
 * remembers its authored texture, which is what later swaps and restores work from.
 */
#include "BoneAnimation2D/BoneAnimationPlayer.h"
#include "BoneAnimation2D/BoneFrameKey.h"
#include "BoneAnimation2D/BoneNode.h"
#include "BoneAnimation2D/BoneTextureSwap.h"
#include "BoneAnimation2D/FrameKeyEvent.h"
#include "BoneAnimation2D/TextureAtlas.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Rendering/Material.h"
#include "ScriptAPI/Rendering/Mesh.h"
#include "Tests/Support/BoneCharacterTestSupport.h"
#include "Tests/Support/BoneRigTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace bone_texture_swap_tests
{
using KestrumEngine::Vector2;

corvane::String* Text(const char* text)
{
    return corvane::String::New(text);
}

// Bone 1 ("b1") of a two-bone rig is an arm. Clip 0 "idle" keys it at frame 0 with material 0
// and "tex-arm", and at frame 5 with a pivot within "tex-arm"; clip 1 "attack" keys "tex-arm" at
// frame 0. The fixture atlas is drawn by material A; "OtherAtlas" by a material the rig lacks.
class BoneTextureSwapTest : public kestrum::test::BoneRigTest
{
protected:
    // The player's own SetUp is called last, once the atlases, the events with their keys and the
    // clip names are all in place. New fixture data belongs above that call.
    void SetUp() override
    {
        BoneRigTest::SetUp();
        m_Atlas = kestrum::test::MakeFixtureAtlas();
        m_Atlas->material = m_MaterialA;
        m_Other = kestrum::test::MakeFixtureAtlas();
        m_Other->set_name(Text("OtherAtlas"));
        // Made as a separate object from material A and renamed, so that a submesh drawn with it
        // can be told apart by the name "C".
        m_OtherMaterial = KestrumEngine::Material::New(m_MaterialA);
        m_OtherMaterial->set_name(Text("C"));
        m_Other->material = m_OtherMaterial;
        m_Player = MakeRig({{0, 1}, {0, 2}});
        m_Player->atlases = corvane::Array<TextureAtlas*>::New(2);
        (*m_Player->atlases)[0] = m_Atlas;
        (*m_Player->atlases)[1] = m_Other;
        m_Player->frameKeyEvents = corvane::Array<FrameKeyEvent*>::New(3);
        // The two conditionals give clip and frame: e = 0 makes (0, 0), e = 1 makes (0, 5) and e =
        // 2 makes (1, 0). Tests use these array positions, not frames, as the argument of Event
        // and GuidOf.
        for (int32_t e = 0; e < 3; ++e)
            (*m_Player->frameKeyEvents)[e] = FrameKeyEvent::New(e == 2 ? 1 : 0, e == 1 ? 5 : 0);
        Event(0)->AddMaterial(1, 0);
        Event(0)->AddTextureKey(1, m_Atlas, Text("tex-arm"), 0, 0.0f, 0.5f);
        Event(1)->AddCornerKey(1, m_Atlas, Text("tex-arm"), 0.25f, 0.5f);
        Event(2)->AddMaterial(1, 0);
        Event(2)->AddTextureKey(1, m_Atlas, Text("tex-arm"), 0, 0.0f, 0.5f);
        m_Player->AddClipName(Text("idle"));
        m_Player->AddClipName(Text("attack"));
        m_Player->SetUp();
    }
    // Destroys the player's mesh and the objects created in SetUp before the base fixture takes
    // down its own. Material A comes from the base and is left to it.
    void TearDown() override
    {
        KestrumEngine::Object::DestroyImmediate(m_Player->mesh);
        KestrumEngine::Object::DestroyImmediate(m_Atlas);
        KestrumEngine::Object::DestroyImmediate(m_Other);
        KestrumEngine::Object::DestroyImmediate(m_OtherMaterial);
        BoneRigTest::TearDown();
    }
    FrameKeyEvent* Event(int32_t index) { return (*m_Player->frameKeyEvents)[index]; }
    // Follows the result of FindBoneKey without a null check, so each event asked about must hold
    // a key for bone 1. SetUp gives one to all three.
    std::string GuidOf(int32_t event) { return Event(event)->FindBoneKey(1)->textureGuid->ToUtf8(); }
    // Each bone owns four consecutive vertices, so bone 1 starts at 1 * 4 = 4. The value is 0.0
    // while the arm shows "tex-arm" and 0.25 once it shows "tex-arm-up".
    float ArmUvX() { return (*m_Player->uvs)[4].x; }

    TextureAtlas* m_Atlas = nullptr;
    TextureAtlas* m_Other = nullptr;
    KestrumEngine::Material* m_OtherMaterial = nullptr;
    BoneAnimationPlayer* m_Player = nullptr;
};

TEST_F(BoneTextureSwapTest, ASwapWithinTheAtlasRewritesTextureKeysAndLeavesPivotKeysAtTheSamePivot)
{
    // The pivot passed here equals the one event 1's corner key was given in SetUp, while the
    // texture keys sit at (0, 0.5). That equality is what leaves event 1 alone below. Clip -1
    // makes the swap reach event 2 in the other clip too.
    EXPECT_TRUE(m_Player->SwapKeyedTexture(-1, Text("b1"), m_Atlas, Text("tex-arm"), m_Atlas, Text("tex-arm-up"), false,
                                           Vector2{0.25f, 0.5f}));
    EXPECT_EQ(GuidOf(0), "tex-arm-up");
    EXPECT_EQ(Event(0)->FindBoneKey(1)->uvRect.x, 0.25f) << "the arm-up rectangle";
    EXPECT_EQ(GuidOf(1), "tex-arm") << "a pivot key at the swap's pivot stays";
    EXPECT_EQ(GuidOf(2), "tex-arm-up");
    // Only the current texture moves. The authored one must survive a swap, because both restoring
    // and finding keys for a later swap depend on it.
    EXPECT_EQ(Event(0)->FindBoneKey(1)->authoredTextureGuid->ToUtf8(), "tex-arm");
    EXPECT_FALSE(m_Player->SwapKeyedTexture(-1, Text("b0"), m_Atlas, Text("tex-arm"), m_Atlas, Text("tex-arm-up"), true,
                                            Vector2{}))
        << "a bone never keyed with the texture";
}

TEST_F(BoneTextureSwapTest, RestoringAfterTwoSwapsBringsBackTheAuthoredTexture)
{
    m_Player->SwapKeyedTexture(-1, Text("b1"), m_Atlas, Text("tex-arm"), m_Atlas, Text("tex-arm-up"), true, {});
    // By now the keys show "tex-arm-up", yet the swap still names "tex-arm" as its source.
    // Matching on the current texture would find nothing and return false.
    EXPECT_TRUE(
        m_Player->SwapKeyedTexture(-1, Text("b1"), m_Atlas, Text("tex-arm"), m_Atlas, Text("tex-head"), true, {}))
        << "keys are found by their authored texture";
    EXPECT_EQ(GuidOf(0), "tex-head");
    m_Player->RestoreBoneTexture(-1, Text("b1"));
    for (int32_t e : {0, 1, 2})
        EXPECT_EQ(GuidOf(e), "tex-arm") << e;
    EXPECT_EQ(Event(0)->FindBoneKey(1)->uvRect.x, 0.0f);
}

TEST_F(BoneTextureSwapTest, AnAtlasTheRigDoesNotDrawAddsItsMaterialOnceAndTheBoneDrawsWithIt)
{
    // Puts the arm on the mesh first and builds the submeshes, so that the replacement has
    // something visible to update. The checks after it call neither of these again.
    m_Player->ApplyBoneKey(Event(0)->FindBoneKey(1));
    m_Player->RebuildSubmeshes();
    m_Player->ReplaceBoneTexture(-1, Text("b1"), m_Atlas, Text("tex-arm"), m_Other, Text("tex-arm-up"));
    // The rig starts with two materials, so the added one lands at index 2, and the rewritten key
    // must point there. The length is asserted because the next line indexes element 2.
    ASSERT_EQ(m_Player->materials->get_Length(), 3);
    EXPECT_EQ((*m_Player->materials)[2], m_OtherMaterial);
    EXPECT_EQ(Event(0)->FindBoneKey(1)->materialIndex, 2);
    EXPECT_EQ(SubmeshesOf(m_Player), (std::vector<std::string>{"C 1", "A 0"})) << "shown at once";
    EXPECT_EQ(ArmUvX(), 0.25f);
    // Targets a different texture in one clip only, but the atlas has the same material, so the
    // list must not grow to 4.
    m_Player->ReplaceBoneTexture(1, Text("b1"), m_Atlas, Text("tex-arm"), m_Other, Text("tex-body"));
    EXPECT_EQ(m_Player->materials->get_Length(), 3) << "the added material is reused";
}

TEST_F(BoneTextureSwapTest, ASwapInOneClipShowsOnlyWhileThatClipPlays)
{
    // Loads the mesh from the attack key while idle is the clip that plays, so a wrongly made
    // refresh would show up as 0.25 in ArmUvX.
    m_Player->ApplyBoneKey(Event(2)->FindBoneKey(1));
    m_Player->Play(Text("idle"));
    // This overload takes names for atlases and textures: "arm" resolves to the GUID "tex-arm" and
    // "armUp" to "tex-arm-up".
    m_Player->ReplaceBoneTexture(1, Text("b1"), Text("FixtureAtlas"), Text("arm"), Text("FixtureAtlas"), Text("armUp"));
    EXPECT_EQ(GuidOf(2), "tex-arm-up");
    EXPECT_EQ(GuidOf(0), "tex-arm") << "the other clip is left alone";
    EXPECT_EQ(ArmUvX(), 0.0f) << "attack does not play: nothing refreshed";
    m_Player->Play(Text("attack"));
    // Puts clip 1 back on "tex-arm", so that repeating the same replacement is a real change, this
    // time made while attack plays.
    m_Player->RestoreBoneTexture(1, Text("b1"));
    m_Player->ReplaceBoneTexture(1, Text("b1"), Text("FixtureAtlas"), Text("arm"), Text("FixtureAtlas"), Text("armUp"));
    EXPECT_EQ(ArmUvX(), 0.25f);
    m_Player->RestoreAllBoneTextures(-1);
    EXPECT_TRUE((*m_Player->boneChanged)[1]);
    EXPECT_FALSE((*m_Player->boneChanged)[0]);
    EXPECT_EQ(ArmUvX(), 0.0f) << "restoring every clip shows at once";
}

TEST_F(BoneTextureSwapTest, AClipNamedSwapsInThatClipOnly)
{
    m_Player->ReplaceAllBoneTextures(Text("attack"), Text("FixtureAtlas"), Text("arm"), Text("FixtureAtlas"),
                                     Text("armUp"));
    EXPECT_EQ(GuidOf(2), "tex-arm-up");
    EXPECT_EQ(GuidOf(0), "tex-arm");
    m_Player->RestoreAllBoneTextures(Text("attack"));
    EXPECT_EQ(GuidOf(2), "tex-arm");
    EXPECT_TRUE((*m_Player->boneChanged)[1]);
}

// Bone 0 has no key in any event, so a replacement over all bones finds nothing to change on it
// and its changed flag stays false.
TEST_F(BoneTextureSwapTest, ReplacingOnEveryBoneMarksOnlyTheBonesItChanged)
{
    m_Player->ReplaceAllBoneTextures(-1, Text("FixtureAtlas"), Text("arm"), Text("FixtureAtlas"), Text("armUp"));
    EXPECT_FALSE((*m_Player->boneChanged)[0]);
    EXPECT_TRUE((*m_Player->boneChanged)[1]);
    EXPECT_EQ(GuidOf(2), "tex-arm-up");
}

TEST_F(BoneTextureSwapTest, EveryFailureIsOneErrorLineAndChangesNoKey)
{
    // The error field is a fragment that must turn up in exactly one new error, while lines is the
    // number of player errors the call may log in total.
    struct FailureRow
    {
        const char* what;
        std::function<void()> call;
        const char* error;
        int lines;
    };
    // Names the second atlas as the source. The player lists that atlas, but its material is not
    // among the rig's, so it may be swapped to (its material is then added) but not from.
    BoneTextureSwap* record = BoneTextureSwap::New();
    record->fromAtlas = m_Other;
    record->fromGuid = Text("tex-arm");
    record->toAtlas = m_Atlas;
    record->toGuid = Text("tex-arm-up");
    // Each call is stored and run later in the loop. The lambdas capture by reference, so the
    // record and the player must outlive the table. Clip index 2 is the first bad one, as two
    // clips give valid indices 0 and 1. The unknown texture name is the one row with two lines, of
    // which only one carries the listed text.
    const std::vector<FailureRow> rows = {
        {"unknown bone",
         [&] { m_Player->ReplaceBoneTexture(-1, Text("tail"), m_Atlas, Text("tex-arm"), m_Atlas, Text("tex-head")); },
         "no bone is named \"tail\"", 1},
        {"clip past the end",
         [&] { m_Player->ReplaceBoneTexture(2, Text("b1"), m_Atlas, Text("tex-arm"), m_Atlas, Text("tex-head")); },
         "clip index 2 is not below the clip count 2", 1},
        {"from atlas the rig does not draw", [&] { m_Player->ReplaceBoneTexture(-1, Text("b1"), record); },
         "atlas OtherAtlas is not drawn", 1},
        {"from texture not in its atlas",
         [&] { m_Player->ReplaceBoneTexture(-1, Text("b1"), m_Atlas, Text("tex-leg"), m_Atlas, Text("tex-head")); },
         "texture tex-leg is not in atlas FixtureAtlas", 1},
        {"to texture not in its atlas",
         [&] { m_Player->ReplaceBoneTexture(-1, Text("b1"), m_Atlas, Text("tex-arm"), m_Other, Text("tex-leg")); },
         "texture tex-leg is not in atlas OtherAtlas", 1},
        {"unknown atlas name",
         [&] {
             m_Player->ReplaceBoneTexture(-1, Text("b1"), Text("FixtureAtlas"), Text("arm"), Text("Nowhere"),
                                          Text("armUp"));
         },
         "no atlas named Nowhere", 1},
        {"unknown texture name",
         [&] {
             m_Player->ReplaceBoneTexture(-1, Text("b1"), Text("FixtureAtlas"), Text("leg"), Text("FixtureAtlas"),
                                          Text("armUp"));
         },
         "no texture leg in atlas FixtureAtlas", 2},
        {"restore of an unknown bone", [&] { m_Player->RestoreBoneTexture(0, Text("tail")); },
         "cannot restore a texture: no bone is named \"tail\"", 1},
        {"unknown clip name",
         [&] {
             m_Player->ReplaceBoneTexture(Text("run"), Text("b1"), Text("FixtureAtlas"), Text("arm"),
                                          Text("FixtureAtlas"), Text("armUp"));
         },
         "no clip named run", 1},
    };
    for (const FailureRow& row : rows)
    {
        // Errors pile up across the rows, so each row is judged by the difference between the
        // counts taken before and after its call.
        const int before = ErrorsContaining("Bone animation player");
        const int matching = ErrorsContaining(row.error);
        row.call();
        EXPECT_EQ(ErrorsContaining("Bone animation player") - before, row.lines) << row.what;
        EXPECT_EQ(ErrorsContaining(row.error) - matching, 1) << row.what;
        for (int32_t e : {0, 1, 2})
            EXPECT_EQ(GuidOf(e), "tex-arm") << row.what;
        // This matters most for the row that swaps to OtherAtlas with a texture it lacks: the
        // texture has to be rejected before that atlas's material is added, or the count would be
        // 3.
        EXPECT_EQ(m_Player->materials->get_Length(), 2) << row.what;
    }
}
}

/*
 * Checks the values that new keyframes, tracks, clips, bones and data assets start with, and what
 * a keyframe copy takes over. KeyedFlags pairs each keyed flag with a name, KeyedNames keeps the
 * names that are set, and tests compare that list with an expected one or with kEverything. The
 * comparison is by order as well as by content, so the flag table and kEverything have to be
 * changed together. The trigger flag stays outside the table and is checked on its own.
 */
#include "BoneAnimation2D/BoneAnimationData.h"
#include "BoneAnimation2D/BoneColliderShape.h"
#include "BoneAnimation2D/BoneKeyframe.h"
#include "BoneAnimation2D/BoneTrack.h"
#include "BoneAnimation2D/ClipData.h"
#include "BoneAnimation2D/TextureAtlas.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bone_keyframe_tests
{
// Every keyed flag of a keyframe, by name, in a fixed order.
std::vector<std::pair<std::string, bool>> KeyedFlags(BoneKeyframe* k)
{
    // A flag added here needs its name at the same position in kEverything, or the tests that
    // expect a fully keyed frame fail. userTriggerKeyed is left out because a keyframe of the
    // everything kind does not set it.
    return {{"keyType", k->keyTypeKeyed},
            {"position.x", k->position->xKeyed},
            {"position.y", k->position->yKeyed},
            {"position.z", k->position->zKeyed},
            {"rotation", k->rotation->keyed},
            {"scale.x", k->scale->xKeyed},
            {"scale.y", k->scale->yKeyed},
            {"scale.z", k->scale->zKeyed},
            {"scale2D.x", k->scale2D->xKeyed},
            {"scale2D.y", k->scale2D->yKeyed},
            {"color", k->color->keyed},
            {"atlas", k->atlasKeyed},
            {"texture", k->textureKeyed},
            {"pivot", k->pivotKeyed},
            {"depth", k->depthKeyed},
            {"collider", k->colliderKeyed}};
}

// Turns the flags into a list of names, so a failed comparison prints which keys differ. The
// result is empty when nothing is keyed.
std::vector<std::string> KeyedNames(BoneKeyframe* keyframe)
{
    std::vector<std::string> names;
    for (const auto& [name, keyed] : KeyedFlags(keyframe))
    {
        if (keyed)
            names.push_back(name);
    }
    return names;
}

// Same names and same order as KeyedFlags returns, since vectors are compared element by element.
const std::vector<std::string> kEverything = {
    "keyType",   "position.x", "position.y", "position.z", "rotation", "scale.x", "scale.y", "scale.z",
    "scale2D.x", "scale2D.y",  "color",      "atlas",      "texture",  "pivot",   "depth",   "collider"};

using BoneKeyframeTest = kestrum::test::GameFixture;

TEST_F(BoneKeyframeTest, EachKindStartsWithItsOwnKeyedFlags)
{
    struct Case
    {
        int32_t kind;
        std::vector<std::string> keyed;
    };
    // The position and rotation kind keys x and y but not z, so its list has three names and not
    // four.
    const Case cases[] = {
        {BoneKeyframe::kKeyNothing, {}},
        {BoneKeyframe::kKeyEverything, kEverything},
        {BoneKeyframe::kKeyPositionAndRotation, {"position.x", "position.y", "rotation"}},
        {BoneKeyframe::kKeyTexture, {"texture"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("kind " + std::to_string(c.kind));
        // The first argument is the bone index and the second the kind. The kind changes the keyed
        // flags, while the stored values checked below are the same for each case.
        BoneKeyframe* keyframe = BoneKeyframe::New(2, c.kind);
        EXPECT_EQ(KeyedNames(keyframe), c.keyed);
        EXPECT_FALSE(keyframe->userTriggerKeyed);
        EXPECT_EQ(keyframe->boneIndex, 2);
        EXPECT_EQ(keyframe->frame, 0);
        // Index -1 and an empty GUID are the starting values even for the texture kind: the flag
        // says the texture is keyed before one has been chosen.
        EXPECT_EQ(keyframe->textureIndex, -1);
        EXPECT_TRUE(keyframe->useDefaultPivot);
        EXPECT_EQ(keyframe->textureGuid->ToUtf8(), "");
        EXPECT_EQ(keyframe->scale->x, 1.0f);
        EXPECT_EQ(keyframe->scale2D->y, 1.0f);
        EXPECT_EQ(keyframe->color->blendWeight, 0.0f) << "a default colour leaves the bone untinted";
        EXPECT_EQ(keyframe->color->r, 1.0f);
        EXPECT_TRUE(keyframe->collider->isTrigger);
        EXPECT_TRUE(keyframe->collider->usePlayerLayer);
        // False just for the kind that keys nothing, the one case with an empty list.
        EXPECT_EQ(keyframe->HasAnyKey(), !c.keyed.empty());
    }
}

// A copy keeps the source's flags, except that a source at frame 0 keys everything; the trigger
// flag is copied as it is.
TEST_F(BoneKeyframeTest, CopiesKeepTheSourceFlagsAndKeyEverythingFromFrameZero)
{
    // Frame 0 and frame 5 take the two different paths of the copy: everything keyed, or the
    // source's flags kept.
    for (const int32_t sourceFrame : {0, 5})
    {
        SCOPED_TRACE("source at frame " + std::to_string(sourceFrame));
        BoneKeyframe* source = BoneKeyframe::New(1, BoneKeyframe::kKeyPositionAndRotation);
        source->frame = sourceFrame;
        source->position->y = 3.5f;
        source->position->yMode = 2.0f;
        source->color->blendWeight = 0.25f;
        source->collider->shape = BoneColliderShape::kSphere;
        source->collider->radius = 9.0f;
        source->set_depth(12);
        source->textureGuid = corvane::String::New("tex-head");
        source->textureIndex = 1;
        // Set to a real object so that the null found in the copy shows the field was skipped, not
        // that it was empty in the source.
        source->legacyPosition = Vector2Key::New(7.0f, 8.0f);

        // Starts with another bone index and no keys, so bone 1 and any keyed flag found
        // afterwards must come from CopyFrom.
        BoneKeyframe* copy = BoneKeyframe::New(3, BoneKeyframe::kKeyNothing);
        copy->CopyFrom(source);
        const std::vector<std::string> placement = {"position.x", "position.y", "rotation"};
        // The source keys x, y and rotation in both runs. At frame 0 the copy ends up with all
        // sixteen names, at frame 5 with those three.
        EXPECT_EQ(KeyedNames(copy), sourceFrame == 0 ? kEverything : placement);
        EXPECT_FALSE(copy->userTriggerKeyed);
        EXPECT_EQ(copy->boneIndex, 1);
        EXPECT_EQ(copy->frame, sourceFrame);
        EXPECT_EQ(copy->position->y, 3.5f);
        EXPECT_EQ(copy->position->yMode, 2.0f);
        EXPECT_EQ(copy->color->blendWeight, 0.25f);
        EXPECT_EQ(copy->get_depth(), 12);
        EXPECT_EQ(copy->textureGuid->ToUtf8(), "tex-head");
        EXPECT_EQ(copy->textureIndex, 1);
        EXPECT_EQ(copy->collider->radius, 9.0f);
        // Sharing one collider would let a later edit of the copy change the source too.
        EXPECT_NE(copy->collider, source->collider) << "the collider is copied field by field";
        EXPECT_EQ(copy->legacyPosition, nullptr) << "the legacy position is not copied";
    }
}

TEST_F(BoneKeyframeTest, DepthIsHeldBetweenZeroAnd128)
{
    BoneKeyframe* keyframe = BoneKeyframe::New(0, BoneKeyframe::kKeyEverything);
    // Values outside the range are moved to the nearer limit, -5 to 0 and 200 to 128, and 64
    // passes through unchanged.
    for (const auto& [given, stored] : std::vector<std::pair<int32_t, int32_t>>{{-5, 0}, {200, 128}, {64, 64}})
    {
        keyframe->set_depth(given);
        EXPECT_EQ(keyframe->get_depth(), stored) << given;
    }
}

TEST_F(BoneKeyframeTest, NewRecordsHoldTheirTableDefaults)
{
    // The argument is the bone index, which the track hands on to the keyframe it creates at frame
    // 0. A new track is therefore never without a keyframe.
    BoneTrack* track = BoneTrack::New(4);
    ASSERT_EQ(track->keyframes->get_Count(), 1);
    BoneKeyframe* first = track->keyframes->get_Item(0);
    EXPECT_EQ(first->frame, 0);
    EXPECT_EQ(KeyedNames(first), kEverything) << "a new track's keyframe keys everything";
    EXPECT_EQ(first->boneIndex, 4);
    EXPECT_TRUE(track->enabled);
    EXPECT_FALSE(track->mix);

    ClipData* clip = ClipData::New(corvane::String::New("walk"));
    EXPECT_EQ(clip->framesPerSecond, 5.0f);
    // Frames count from 0, so -1 cannot be mistaken for a keyed frame. The overload without a name
    // must set it as well.
    EXPECT_EQ(clip->lastKeyedFrame, -1);
    EXPECT_EQ(clip->clipSetting, 1);
    EXPECT_EQ(clip->weight, 1.0f);
    EXPECT_EQ(clip->tracks->get_Count(), 0);
    EXPECT_EQ(ClipData::New()->lastKeyedFrame, -1);

    BoneData* bone = BoneData::New();
    EXPECT_TRUE(bone->active);
    EXPECT_EQ(bone->name->ToUtf8(), "");
    // Weight 0 here contrasts with the data asset's base colour below, which starts at weight 1.
    // Both start out white.
    EXPECT_EQ(bone->color->weight, 0.0f);
    EXPECT_EQ(bone->color->color, KestrumEngine::Color::get_white());
    BoneHierarchyEntry* entry = BoneHierarchyEntry::New();
    // Zero would be a valid list position, so -1 marks an entry that does not refer to a bone yet.
    EXPECT_EQ(entry->parentIndex, -1);
    EXPECT_EQ(entry->boneIndex, -1);

    // Scriptable objects are made through CreateInstance and destroyed by hand at the end of the
    // test. The lists are checked for null first because the lines after it call into them.
    auto* data = KestrumEngine::ScriptableObject::CreateInstance<BoneAnimationData>();
    ASSERT_NE(data->bones, nullptr) << "the constructor makes the lists";
    EXPECT_EQ(data->bones->get_Count(), 0);
    EXPECT_EQ(data->frameKeyEvents->get_Count(), 0);
    EXPECT_EQ(data->baseColorWeight, 1.0f);
    EXPECT_EQ(data->baseColor, KestrumEngine::Color::get_white());
    auto* atlas = KestrumEngine::ScriptableObject::CreateInstance<TextureAtlas>();
    ASSERT_NE(atlas->textureGuids, nullptr);
    EXPECT_EQ(atlas->uvRects->get_Count(), 0);
    // An unknown GUID gives -1, here on an atlas whose lists are still empty.
    EXPECT_EQ(atlas->IndexOfGuid(corvane::String::New("tex-none")), -1);
    KestrumEngine::Object::DestroyImmediate(data);
    KestrumEngine::Object::DestroyImmediate(atlas);
}
}

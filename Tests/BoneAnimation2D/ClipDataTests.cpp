/*
 * Checks a clip, which holds one track per bone, passes edits on to those tracks and caches the
 * last keyed frame among them. Most tests edit the fixture's attack clip through positions,
 * keyframe references or whole-clip copies, then compare a track's frames and the cached value.
 * Each edit has to refresh that cache. A position the clip lacks must leave its tracks as they
 * were.
 */
#include "BoneAnimation2D/BoneAnimationData.h"
#include "BoneAnimation2D/BoneColliderShape.h"
#include "BoneAnimation2D/BoneKeyframe.h"
#include "BoneAnimation2D/ClipData.h"
#include "BoneAnimation2D/KeyframeRef.h"
#include "BoneAnimation2D/TextureAtlas.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/BoneCharacterTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace clip_data_tests
{
// Uses the result of GetTrack unchecked, so the position must be one the clip has; a bad one gives
// null.
std::vector<int32_t> TrackFrames(ClipData* clip, int32_t position)
{
    std::vector<int32_t> frames;
    for (BoneKeyframe* keyframe : *clip->GetTrack(position)->keyframes)
        frames.push_back(keyframe->frame);
    return frames;
}

using ClipDataTest = kestrum::test::BoneCharacterTest;

TEST_F(ClipDataTest, FrameRatesBelowOrAtZeroAreStoredAsZero)
{
    ClipData* clip = ClipData::New(corvane::String::New("walk"));
    for (const auto& [given, stored] :
         std::vector<std::pair<float, float>>{{-3.0f, 0.0f}, {0.0f, 0.0f}, {24.0f, 24.0f}})
    {
        clip->SetFramesPerSecond(given);
        EXPECT_EQ(clip->framesPerSecond, stored) << given;
    }
}

TEST_F(ClipDataTest, EditsKeepTheLastKeyedFrameUpToDate)
{
    ClipData* attack = Attack();
    EXPECT_EQ(attack->lastKeyedFrame, 10);
    attack->AddKeyframe(2, 30, BoneTrack::kCopyNothing, BoneKeyframe::kKeyTexture);
    EXPECT_EQ(attack->lastKeyedFrame, 30);
    // Frame 30 lies beyond the deleted frames 20 to 24 and moves back by 5 to 25. The clip's other
    // keyframes end at 10 and do not move, so removing 25 brings the value back to 10.
    attack->DeleteFrames(20, 5);
    EXPECT_EQ(attack->lastKeyedFrame, 25);
    attack->RemoveKeyframe(2, 25);
    EXPECT_EQ(attack->lastKeyedFrame, 10);
    attack->InsertFrames(0, 2);
    EXPECT_EQ(attack->lastKeyedFrame, 12) << "inserting at 0 moves every keyframe";
    attack->ResetTracks();
    // Reset tracks each keep a keyframe at frame 0, hence 0. Without any track there is no keyed
    // frame, hence -1.
    EXPECT_EQ(attack->lastKeyedFrame, 0);
    attack->ClearTracks();
    EXPECT_EQ(attack->lastKeyedFrame, -1);
    EXPECT_EQ(attack->tracks->get_Count(), 0);
}

TEST_F(ClipDataTest, KeyframeReferencesAddAndRemoveOnTheirBonesTracks)
{
    ClipData* attack = Attack();
    auto* refs = ClipData::RefList::New();
    refs->Add(KeyframeRef::FromSelection(m_Character->hierarchy, 3, 8));
    // The hierarchy has no entry 9. The reference is still made, with bone index -1, and the one
    // error about the entry is logged here.
    refs->Add(KeyframeRef::FromSelection(m_Character->hierarchy, 9, 8));
    EXPECT_EQ(refs->get_Item(0)->boneIndex, 3);
    EXPECT_EQ(refs->get_Item(0)->targetFrame, 8);
    EXPECT_EQ(refs->get_Item(1)->boneIndex, -1);
    // Copying the previous keyframe gives frame 8 the texture that was set at frame 6. The
    // reference with bone -1 logs an error and does not stop the others from being handled.
    attack->AddKeyframe(refs, BoneTrack::kCopyPrevious, BoneKeyframe::kKeyNothing);
    EXPECT_EQ(TrackFrames(attack, 3), (std::vector<int32_t>{0, 6, 8}));
    EXPECT_EQ(attack->GetKeyframe(3, 8)->textureGuid->ToUtf8(), "tex-arm-up");
    attack->RemoveKeyframe(refs);
    EXPECT_EQ(TrackFrames(attack, 3), (std::vector<int32_t>{0, 6}));
    EXPECT_EQ(ErrorsContaining("hierarchy entry index 9"), 1);
    EXPECT_EQ(ErrorsContaining("track index -1"), 2) << "the bad reference is skipped each time";
}

// Positions read from data are checked: a bad one is one error and no change.
TEST_F(ClipDataTest, TrackPositionsTheClipLacksChangeNothing)
{
    ClipData* attack = Attack();
    EXPECT_FALSE(attack->IsValidTrackIndex(4));
    EXPECT_EQ(attack->GetTrack(-1), nullptr);
    EXPECT_FALSE(attack->HasKeyframe(7, 0));
    EXPECT_EQ(attack->FindKeyframe(7, 0, BoneTrack::kFindAtOrBefore), nullptr);
    EXPECT_EQ(attack->AddKeyframe(4, 3, BoneTrack::kCopyNothing, BoneKeyframe::kKeyEverything), nullptr);
    attack->RemoveTrack(9);
    attack->DeleteFrames(5, 0, 2);
    EXPECT_EQ(attack->tracks->get_Count(), 4);
    // Counts errors over the whole test so far. The total is lower than the number of calls with a
    // bad position, so some of them answer quietly; making such a query log would break this
    // count.
    EXPECT_EQ(ErrorsContaining("track index"), 3);

    // Closes the gap: the track at position 3 moves to 2. Its bone index and those of its
    // keyframes must follow, as position and bone index have to agree.
    attack->RemoveTrack(2);
    ASSERT_EQ(attack->tracks->get_Count(), 3);
    EXPECT_EQ(attack->GetTrack(2)->boneIndex, 2) << "the tracks are renumbered";
    EXPECT_EQ(attack->GetTrack(2)->keyframes->get_Item(1)->boneIndex, 2);
}

TEST_F(ClipDataTest, CopiesTakeAllKeyframesTheFirstOrTheFinalPose)
{
    ClipData* attack = Attack();
    attack->GetTrack(3)->mix = true;
    attack->layer = 2;
    struct Case
    {
        int32_t mode;
        std::vector<int32_t> armFrames;
        const char* armGuidAtZero;
        int32_t armDepthAtZero;
        int32_t lastKeyedFrame;
    };
    // The arm has keyframes at 0 and 6. A full copy keeps both, the first-keyframe copy keeps
    // frame 0, and the final pose puts the values in effect at the end (armUp's GUID, depth 7) on
    // frame 0. An unknown mode such as 7 still creates the tracks, each with a blank frame 0.
    const Case cases[] = {
        {ClipData::kCopyAllKeyframes, {0, 6}, "tex-arm", 0, 10},
        {ClipData::kCopyFirstKeyframe, {0}, "tex-arm", 0, 0},
        {ClipData::kCopyFinalPose, {0}, "tex-arm-up", 7, 0},
        {7, {0}, "", 0, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        ClipData* copy = ClipData::New(corvane::String::New("copy"));
        // The copy starts with a track of its own, so the count of 4 below shows that CopyFrom
        // replaces existing tracks and does not append to them.
        copy->AddTrack(0);
        copy->CopyFrom(attack, c.mode);
        ASSERT_EQ(copy->tracks->get_Count(), 4);
        EXPECT_EQ(copy->framesPerSecond, 24.0f);
        EXPECT_EQ(copy->layer, 2);
        EXPECT_TRUE(copy->GetTrack(3)->mix);
        EXPECT_EQ(TrackFrames(copy, 3), c.armFrames);
        BoneKeyframe* first = copy->GetKeyframe(3, 0);
        EXPECT_EQ(first->textureGuid->ToUtf8(), c.armGuidAtZero);
        EXPECT_EQ(first->get_depth(), c.armDepthAtZero);
        EXPECT_EQ(copy->lastKeyedFrame, c.lastKeyedFrame);
        EXPECT_NE(copy->GetKeyframe(3, 0), attack->GetKeyframe(3, 0)) << "keyframes are copies";
    }

    ClipData* pose = ClipData::New(corvane::String::New("pose"));
    pose->CopyFrom(attack, ClipData::kCopyFinalPose);
    BoneKeyframe* arm = pose->GetKeyframe(3, 0);
    EXPECT_EQ(arm->pivotOffset.x, 0.25f);
    EXPECT_FALSE(arm->useDefaultPivot);
    EXPECT_EQ(arm->atlas, m_Atlas);
    // The guard collider is first keyed at frame 4, so the pose has to gather each property from
    // wherever it was last keyed, not copy a single keyframe.
    EXPECT_EQ(pose->GetKeyframe(1, 0)->collider->tag->ToUtf8(), "guard");
    EXPECT_EQ(pose->GetKeyframe(2, 0)->keyType, 1);
}

TEST_F(ClipDataTest, BoneColoursAreLeftOutForTracksOutsideTheMix)
{
    ClipData* attack = Attack();
    BoneTrack* arm = attack->GetTrack(3);
    arm->hasColorCurves = true;
    // The array is created but given no curves, as only the found flag matters here.
    arm->colorPreviewCurves = corvane::Array<KestrumEngine::AnimationCurve*>::New(BoneTrack::kColorCurveCount);
    EXPECT_TRUE(attack->GetBoneColor(3, 0).found);
    // Membership of the mix counts only while the clip mixes transforms: the same track with mix
    // off gave a colour before this line and gives none after it.
    attack->mixingTransforms = true;
    EXPECT_FALSE(attack->GetBoneColor(3, 0).found);
    arm->mix = true;
    EXPECT_TRUE(attack->GetBoneColor(3, 0).found);
}
}

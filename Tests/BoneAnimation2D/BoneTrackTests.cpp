/*
 * Checks a single bone's track: a list of keyframes kept in frame order, each keying some of the
 * bone's properties. Lookups step back to the last keyframe that keys the property asked for.
 * Edits insert, delete or move frames and must keep the order. Most tests build a track with
 * TrackAt and compare its whole frame list through FramesOf; the carry-forward test reads the
 * fixture character's tracks instead. Colour has a second path, evaluated from five curves rather
 * than from keyframes.
 */
#include "BoneAnimation2D/BoneAnimationData.h"
#include "BoneAnimation2D/BoneColliderShape.h"
#include "BoneAnimation2D/BoneKeyframe.h"
#include "BoneAnimation2D/BoneTrack.h"
#include "BoneAnimation2D/ClipData.h"
#include "BoneAnimation2D/CurveKeyList.h"
#include "BoneAnimation2D/TextureAtlas.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/AnimationCurve.h"
#include "Tests/Support/BoneCharacterTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bone_track_tests
{
// Lists frames in stored order without sorting them, so one comparison checks both which keyframes
// exist and how they are ordered.
std::vector<int32_t> FramesOf(BoneTrack* track)
{
    std::vector<int32_t> frames;
    for (BoneKeyframe* keyframe : *track->keyframes)
        frames.push_back(keyframe->frame);
    return frames;
}

// A track with keyframes of the kind at the given frames after its frame-0 one.
BoneTrack* TrackAt(std::initializer_list<int32_t> frames, int32_t kind = BoneKeyframe::kKeyEverything)
{
    // A new track already holds a keyframe at frame 0, so TrackAt({}) gives a track with that one
    // alone.
    BoneTrack* track = BoneTrack::New(1);
    for (int32_t frame : frames)
        track->AddKeyframe(1, frame, BoneTrack::kCopyNothing, kind);
    return track;
}

using BoneTrackTest = kestrum::test::BoneCharacterTest;

TEST_F(BoneTrackTest, KeyframesGoInFrameOrderAndAreFoundAtOrAroundAFrame)
{
    // The frames are given out of order on purpose: sorted insertion has to turn 10, 5, 7 into 5,
    // 7, 10 behind frame 0.
    BoneTrack* track = TrackAt({10, 5, 7});
    EXPECT_EQ(FramesOf(track), (std::vector<int32_t>{0, 5, 7, 10}));
    track->RemoveKeyframeAt(7);
    EXPECT_EQ(FramesOf(track), (std::vector<int32_t>{0, 5, 10}));

    struct Case
    {
        int32_t frame;
        int32_t mode;
        int32_t found;
    };
    // With keyframes at 0, 5 and 10, frame 7 finds 10 looking forward and 5 looking back. The two
    // ends differ: looking forward from 12 falls back to the last keyframe, 10, while looking back
    // from -1 finds nothing.
    const Case cases[] = {
        {7, BoneTrack::kFindAtOrAfter, 10}, {12, BoneTrack::kFindAtOrAfter, 10},  {5, BoneTrack::kFindAtOrAfter, 5},
        {7, BoneTrack::kFindAtOrBefore, 5}, {12, BoneTrack::kFindAtOrBefore, 10}, {-1, BoneTrack::kFindAtOrBefore, -99},
        {-1, BoneTrack::kFindAtOrAfter, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("frame " + std::to_string(c.frame) + " mode " + std::to_string(c.mode));
        BoneKeyframe* found = track->FindKeyframe(c.frame, c.mode);
        // -99 stands for a null result, as no keyframe in this track has that frame.
        EXPECT_EQ(found != nullptr ? found->frame : -99, c.found);
    }
    // The exact lookup gives null for frame 7, even though FindKeyframe returns a neighbour for
    // the same frame.
    EXPECT_EQ(track->GetKeyframeAt(7), nullptr);
    EXPECT_TRUE(track->HasKeyframeAt(5));

    track->RemoveKeyframeAt(0);
    EXPECT_EQ(FramesOf(track), (std::vector<int32_t>{0, 5, 10})) << "the frame-0 keyframe stays";
}

TEST_F(BoneTrackTest, AddingAtAnExistingFrameRefillsThatKeyframe)
{
    BoneTrack* track = TrackAt({});
    BoneKeyframe* first = track->keyframes->get_Item(0);
    first->set_depth(3);
    // Copying overrides the requested kind: kKeyNothing is passed, yet the new keyframe ends up
    // keyed like the one it was copied from.
    BoneKeyframe* later = track->AddKeyframe(1, 8, BoneTrack::kCopyFirst, BoneKeyframe::kKeyNothing);
    EXPECT_EQ(later->frame, 8);
    EXPECT_EQ(later->get_depth(), 3);
    EXPECT_TRUE(later->depthKeyed) << "copied from frame 0, so everything is keyed";

    // Makes frame 8 differ from frame 0, so that copying the previous keyframe (9) can be told
    // from copying the first (3).
    later->set_depth(9);
    BoneKeyframe* between = track->AddKeyframe(1, 12, BoneTrack::kCopyPrevious, BoneKeyframe::kKeyNothing);
    EXPECT_EQ(between->get_depth(), 9) << "the keyframe in effect before it";
    // Sets a depth that the refill has to overwrite. Adding at 12 again returns the same object
    // with 9 from frame 8; copying from itself would have kept 11.
    between->set_depth(11);
    EXPECT_EQ(track->AddKeyframe(1, 12, BoneTrack::kCopyPrevious, BoneKeyframe::kKeyNothing), between);
    EXPECT_EQ(between->get_depth(), 9) << "an existing keyframe copies the one before its frame";
    EXPECT_EQ(between->frame, 12);
    EXPECT_EQ(FramesOf(track), (std::vector<int32_t>{0, 8, 12}));
}

TEST_F(BoneTrackTest, EveryPropertyCarriesForwardFromTheLastKeyframeThatKeysIt)
{
    BoneTrack* arm = Attack()->GetTrack(3);
    BoneTrack* body = m_Character->clips->get_Item(0)->GetTrack(1);
    BoneTrack* guard = Attack()->GetTrack(1);
    struct Case
    {
        int32_t frame;
        const char* guid;
        bool atlasIsFixture;
        int32_t depth;
        float pivotX;
        bool defaultPivot;
    };
    // The arm changes at frame 6, so frame 5 still reads the frame-0 values and frame 40 holds the
    // last ones. Frame -1 lies before every keyframe and yields the defaults: an empty GUID, no
    // fixture atlas, depth 0 and the default pivot.
    const Case armCases[] = {
        {-1, "", false, 0, 0.0f, true},
        {0, "tex-arm", true, 0, 0.0f, true},
        {5, "tex-arm", true, 0, 0.0f, true},
        {6, "tex-arm-up", true, 7, 0.25f, false},
        {40, "tex-arm-up", true, 7, 0.25f, false},
    };
    for (const Case& c : armCases)
    {
        SCOPED_TRACE("arm at frame " + std::to_string(c.frame));
        EXPECT_EQ(arm->GetTextureGuidAt(c.frame)->ToUtf8(), c.guid);
        EXPECT_EQ(arm->GetAtlasAt(c.frame) == m_Atlas, c.atlasIsFixture);
        EXPECT_EQ(arm->GetDepthAt(c.frame), c.depth);
        EXPECT_EQ(arm->GetPivotOffsetAt(c.frame).x, c.pivotX);
        EXPECT_EQ(arm->GetUseDefaultPivotAt(c.frame), c.defaultPivot);
    }

    struct PlacementCase
    {
        int32_t frame;
        float y;
        float yIn;
        float rotation;
        float z;
    };
    // These getters step and do not blend. At frame 4 y is still 0, where a straight line to 4 at
    // frame 5 would already give 3.2.
    const PlacementCase bodyCases[] = {
        {0, 0.0f, 0.0f, 0.0f, 0.0f}, {4, 0.0f, 0.0f, 0.0f, 0.0f}, {5, 4.0f, 0.5f, 10.0f, 0.0f}};
    for (const PlacementCase& c : bodyCases)
    {
        SCOPED_TRACE("body at frame " + std::to_string(c.frame));
        // The second argument picks the channel: 1 is y here and 2 is z below. The result carries
        // the tangent along with the value.
        EXPECT_EQ(body->GetPositionAt(c.frame, 1).value, c.y);
        EXPECT_EQ(body->GetPositionAt(c.frame, 1).inTangent, c.yIn);
        EXPECT_EQ(body->GetRotationAt(c.frame).value, c.rotation);
        EXPECT_EQ(body->GetPositionAt(c.frame, 2).value, c.z) << "kind 2 keys no z";
        EXPECT_EQ(body->GetScaleAt(c.frame, 0).value, 1.0f);
        EXPECT_EQ(body->GetColorAt(c.frame).blendWeight, 0.0f);
    }
    // From frame 0 on there is a collider object to read, with shape kNone until the guard one
    // takes over at frame 4. Before frame 0 the result is null, so callers must check for it.
    EXPECT_EQ(guard->GetColliderAt(3)->shape, BoneColliderShape::kNone);
    EXPECT_EQ(guard->GetColliderAt(4)->tag->ToUtf8(), "guard");
    EXPECT_EQ(guard->GetColliderAt(-1), nullptr);
    EXPECT_EQ(body->GetColorAt(-1).color, KestrumEngine::Color::get_white());
    // Scale reads 0 here, not the 1 that keyframes carry, so a caller asking before the first
    // keyframe must not use the value as a scale.
    EXPECT_EQ(body->GetScaleAt(-1, 0).value, 0.0f) << "before any keyframe every channel reads 0";
}

TEST_F(BoneTrackTest, DepthKeyedAtZeroAndTwentyChangesOnlyAtTwenty)
{
    BoneTrack* track = TrackAt({});
    track->keyframes->get_Item(0)->set_depth(3);
    // Added with nothing keyed and then marked for depth by hand, so depth is the one property
    // this keyframe contributes.
    BoneKeyframe* later = track->AddKeyframe(1, 20, BoneTrack::kCopyNothing, BoneKeyframe::kKeyNothing);
    later->depthKeyed = true;
    later->set_depth(7);
    EXPECT_EQ(track->GetDepthAt(19), 3);
    EXPECT_EQ(track->GetDepthAt(20), 7);
    EXPECT_EQ(track->GetDepthAt(300), 7);
}

TEST_F(BoneTrackTest, KeyframesThatKeyNothingDoNotCountAndCanBeRemoved)
{
    BoneTrack* track = BoneTrack::New(0);
    // Clearing drops the frame-0 keyframe as well, which RemoveKeyframeAt will not do. The -1
    // below depends on it: a keyed frame 0 would give 0.
    track->ClearKeyframes();
    track->AddKeyframe(0, 4, BoneTrack::kCopyNothing, BoneKeyframe::kKeyNothing);
    EXPECT_EQ(track->GetLastKeyedFrame(), -1);
    track->RemoveEmptyKeyframes();
    EXPECT_EQ(track->keyframes->get_Count(), 0);

    BoneTrack* keyed = TrackAt({6}, BoneKeyframe::kKeyTexture);
    // Frame 9 is the last keyframe but keys nothing, so the last keyed frame remains 6.
    keyed->AddKeyframe(1, 9, BoneTrack::kCopyNothing, BoneKeyframe::kKeyNothing);
    EXPECT_EQ(keyed->GetLastKeyedFrame(), 6);
    keyed->Reset();
    EXPECT_EQ(FramesOf(keyed), (std::vector<int32_t>{0}));
}

TEST_F(BoneTrackTest, FramesAreInsertedAndDeletedAroundTheKeyframes)
{
    BoneTrack* inserted = TrackAt({12, 20});
    // A keyframe exactly at the insertion frame moves too: 12 becomes 15 and 20 becomes 23, while
    // 0 lies before it and stays.
    inserted->InsertFrames(12, 3);
    EXPECT_EQ(FramesOf(inserted), (std::vector<int32_t>{0, 15, 23}));

    BoneTrack* deleted = TrackAt({12, 20});
    // The deleted range is frames 10 to 14. Frame 20 lies beyond it and moves back by 5 to 15; 12
    // lies inside and is neither moved nor removed.
    deleted->DeleteFrames(10, 5);
    EXPECT_EQ(FramesOf(deleted), (std::vector<int32_t>{0, 12, 15})) << "keyframes inside the range stay";
    EXPECT_EQ(EntriesContaining("two keyframes"), 0);

    deleted->AddKeyframe(1, 40, BoneTrack::kCopyNothing, BoneKeyframe::kKeyNothing)->textureKeyed = true;
    // Nothing is negative yet, so this call must leave 0, 12, 15 and 40 as they are.
    deleted->RemoveNegativeFrames();
    // A negative count shifts keyframes back: 0, 12, 15 and 40 become -20, -8, -5 and 20. The
    // removal that follows leaves only 20.
    deleted->InsertFrames(0, -20);
    deleted->RemoveNegativeFrames();
    EXPECT_EQ(FramesOf(deleted), (std::vector<int32_t>{20}));
}

// A keyframe moved back onto a frame a kept one holds: both stay, in order, with one warning,
// and the lookup of that frame takes the kept one.
TEST_F(BoneTrackTest, DeletingFramesOntoAKeptKeyframeKeepsBothInOrderAndWarns)
{
    BoneTrack* track = TrackAt({12, 14, 16});
    BoneKeyframe* kept = track->GetKeyframeAt(12);
    BoneKeyframe* moved = track->GetKeyframeAt(16);
    // Deletes frames 10 to 13. Frame 12 is inside and stays, 14 moves to 10 and 16 moves to 12,
    // where it meets the kept keyframe.
    track->DeleteFrames(10, 4);
    EXPECT_EQ(FramesOf(track), (std::vector<int32_t>{0, 10, 12, 12}));
    // The kept keyframe has to come before the moved one, since the exact lookup below must return
    // it for the shared frame.
    EXPECT_EQ(track->keyframes->get_Item(2), kept);
    EXPECT_EQ(track->keyframes->get_Item(3), moved);
    EXPECT_EQ(track->GetKeyframeAt(12), kept);
    EXPECT_EQ(EntriesContaining("Bone 1 has two keyframes at frame 12"), 1);

    BoneTrack* crossing = TrackAt({13, 15});
    BoneKeyframe* late = crossing->GetKeyframeAt(15);
    // Frame 15 moves to 11 and so passes 13, which is inside the range and stays. Shifting frames
    // without sorting again would leave 0, 13, 11.
    crossing->DeleteFrames(10, 4);
    EXPECT_EQ(FramesOf(crossing), (std::vector<int32_t>{0, 11, 13})) << "a moved keyframe passing a kept one is sorted";
    EXPECT_EQ(crossing->keyframes->get_Item(1), late);
}

TEST_F(BoneTrackTest, ColourIsEvaluatedFromTheFivePreviewCurvesClamped)
{
    BoneTrack* track = TrackAt({});
    // Without colour curves the result is marked not found, with black and weight 0. This logs
    // nothing, as the single error counted at the end of the test confirms.
    EvaluatedBoneColor none = track->EvaluateColor(3);
    EXPECT_FALSE(none.found);
    EXPECT_EQ(none.color, KestrumEngine::Color::get_black());
    EXPECT_EQ(none.weight, 0.0f);

    // The flag and the array go together: the flag says that curves exist, and the array must then
    // be there to evaluate.
    track->hasColorCurves = true;
    track->colorPreviewCurves = corvane::Array<KestrumEngine::AnimationCurve*>::New(BoneTrack::kColorCurveCount);
    // The first four values are red, green, blue and alpha, the fifth is the blend weight. 1.5 and
    // -0.5 lie outside the range on purpose, to come back as 1 and 0.
    const float values[BoneTrack::kColorCurveCount] = {0.25f, 1.5f, -0.5f, 1.0f, 0.5f};
    for (int32_t i = 0; i < BoneTrack::kColorCurveCount; ++i)
    {
        // Two points of equal value with flat tangents make a constant curve, so the expected
        // colour does not depend on where between them frame 3 falls.
        CurveKeyList* keys = CurveKeyList::New();
        keys->AddPoint(0.0f, values[i], 0.0f, 0.0f);
        keys->AddPoint(10.0f, values[i], 0.0f, 0.0f);
        (*track->colorPreviewCurves)[i] = keys->ToCurve();
    }
    EvaluatedBoneColor color = track->EvaluateColor(3);
    EXPECT_TRUE(color.found);
    EXPECT_EQ(color.color, KestrumEngine::Color(0.25f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(color.weight, 0.5f);

    // The flag stays set while the array is gone. That inconsistent state must give a not-found
    // result and one error instead of a dereference of null.
    track->colorPreviewCurves = nullptr;
    EXPECT_FALSE(track->EvaluateColor(3).found);
    EXPECT_EQ(ErrorsContaining("lacks its five curves"), 1);
}

TEST_F(BoneTrackTest, BulkResetsTouchEveryKeyframeAndKeyOnlyFrameZero)
{
    BoneTrack* track = TrackAt({5});
    BoneKeyframe* later = track->GetKeyframeAt(5);
    // Only frame 5 gets a legacy position; frame 0 has none and must keep its own position through
    // the conversion.
    later->legacyPosition = Vector2Key::New(3.0f, 4.0f);
    later->legacyPosition->yKeyed = false;
    later->legacyPosition->xIn = 0.5f;
    // From here on each value differs from its reset value, so that a reset that skips this
    // keyframe is noticed.
    later->position->z = 9.0f;
    later->color->blendWeight = 0.7f;
    later->scale->y = 2.0f;
    later->collider->tag = corvane::String::New("spike");
    track->ConvertLegacyPositions();
    track->ResetColorKeys();
    track->ResetScaleKeys();
    track->ClearColliderTags();
    track->ResetColorCurves();

    EXPECT_EQ(later->position->x, 3.0f);
    EXPECT_EQ(later->position->xIn, 0.5f);
    EXPECT_TRUE(later->position->xKeyed);
    // The keyed flags are copied per axis, so an unkeyed legacy y stays unkeyed. The legacy key
    // has no z, which is why z ends at 0 and unkeyed instead of keeping 9.
    EXPECT_FALSE(later->position->yKeyed);
    EXPECT_EQ(later->position->z, 0.0f);
    EXPECT_FALSE(later->position->zKeyed);
    EXPECT_EQ(later->color->blendWeight, 0.0f);
    // Resetting clears the value on every keyframe but leaves the property keyed at frame 0 alone,
    // so later keyframes carry the frame-0 value forward.
    EXPECT_FALSE(later->color->keyed);
    EXPECT_EQ(later->scale->y, 1.0f);
    EXPECT_FALSE(later->scale->xKeyed);
    EXPECT_EQ(later->collider->tag->ToUtf8(), "");
    BoneKeyframe* first = track->GetKeyframeAt(0);
    EXPECT_TRUE(first->color->keyed);
    EXPECT_TRUE(first->scale->zKeyed);
    EXPECT_EQ(first->position->x, 0.0f) << "a keyframe without a legacy position keeps its own";
    // Asserted because the lines below dereference the array. Resetting the curves leaves five key
    // lists, each present but empty.
    ASSERT_NE(track->colorCurves, nullptr);
    EXPECT_EQ(track->colorCurves->get_Length(), BoneTrack::kColorCurveCount);
    EXPECT_EQ((*track->colorCurves)[4]->points->get_Count(), 0);

    // The index is held by the track and by each of its keyframes, so renumbering has to reach
    // both.
    track->SetBoneIndex(6);
    EXPECT_EQ(later->boneIndex, 6);
}
}

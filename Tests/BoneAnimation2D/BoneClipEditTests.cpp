/*
 * Edits the clips of a small four-bone character and compares the keyframe frames left in every
 * track. Clips are addressed by position, and tracks either by bone index or by hierarchy index,
 * which the character first translates to a bone; the two differ once a bone has been moved.
 * Besides the edits, the tests cover texture indices and atlas use, which depend on the atlas
 * carried forward from earlier keyframes of a track. Editing calls given an invalid clip index
 * leave the existing clips alone, and the tests count the errors that are logged.
 */
#include "BoneAnimation2D/BoneAnimationData.h"
#include "BoneAnimation2D/BoneKeyframe.h"
#include "BoneAnimation2D/ClipData.h"
#include "BoneAnimation2D/KeyframeRef.h"
#include "BoneAnimation2D/TextureAtlas.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/BoneCharacterTestSupport.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace bone_clip_edit_tests
{
using Frames = std::vector<int32_t>;

corvane::String* ClipText(const char* text)
{
    return corvane::String::New(text);
}

// The keyframe frames of every track of the clip.
std::vector<Frames> ClipFrames(ClipData* clip)
{
    // Row i is the track of bone i, so for the fixture row 3 is the arm whatever its place in the
    // hierarchy.
    std::vector<Frames> tracks;
    for (BoneTrack* track : *clip->tracks)
    {
        Frames frames;
        for (BoneKeyframe* keyframe : *track->keyframes)
            frames.push_back(keyframe->frame);
        tracks.push_back(frames);
    }
    return tracks;
}

// The fixture character: bones root, body, head, arm (head and arm under body); clip 0 "idle",
// clip 1 "attack" with keyframes root 0 10 | body 0 4 | head 0 3 | arm 0 6.
using BoneClipEditTest = kestrum::test::BoneCharacterTest;

TEST_F(BoneClipEditTest, ClipsAreAddedFoundCopiedAndDeletedByPosition)
{
    for (const auto& [index, valid] :
         std::vector<std::pair<int32_t, bool>>{{-2, false}, {-1, false}, {0, true}, {1, true}, {2, false}})
        EXPECT_EQ(m_Character->IsValidClipIndex(index), valid) << index;

    m_Character->AddClip(ClipText("walk"));
    ASSERT_EQ(m_Character->GetClipCount(), 3);
    // A new clip gets one track for each of the four bones, each with a single keyframe at frame
    // 0.
    EXPECT_EQ(ClipFrames(m_Character->clips->get_Item(2)), (std::vector<Frames>(4, {0})));
    // The flag chooses a search that ignores case. HasClip takes no flag and ignores case too, so
    // "Walk" finds "walk".
    EXPECT_EQ(m_Character->FindClipIndex(ClipText("ATTACK"), true), 1);
    EXPECT_EQ(m_Character->FindClipIndex(ClipText("ATTACK"), false), -1);
    EXPECT_TRUE(m_Character->HasClip(ClipText("Walk")));
    EXPECT_FALSE(m_Character->HasClip(ClipText("run")));
    EXPECT_EQ(m_Character->IndexOfClip(Attack()), 1);
    EXPECT_EQ(m_Character->IndexOfClip(nullptr), -1);
    EXPECT_EQ(m_Character->IndexOfClip(ClipData::New(ClipText("attack"))), -1) << "the very clip, not its name";

    m_Character->DuplicateClip(1, ClipData::kCopyAllKeyframes, ClipText("attack again"));
    // A source index that is not valid still appends a clip with the given name, but one without
    // tracks. With the valid copy before it, the three calls take the count from 3 to 6.
    m_Character->DuplicateClip(7, ClipData::kCopyAllKeyframes, ClipText("from nothing"));
    m_Character->DuplicateClip(-2, ClipData::kCopyAllKeyframes, ClipText("from below"));
    ASSERT_EQ(m_Character->GetClipCount(), 6);
    ClipData* copy = m_Character->clips->get_Item(3);
    EXPECT_EQ(copy->name->ToUtf8(), "attack again");
    EXPECT_EQ(copy->framesPerSecond, 24.0f);
    EXPECT_EQ(ClipFrames(copy), (std::vector<Frames>{{0, 10}, {0, 4}, {0, 3}, {0, 6}}));
    // The keyframes are copied, not shared, so editing the copy leaves "attack" as it was.
    EXPECT_NE(copy->tracks->get_Item(0)->keyframes->get_Item(1), Attack()->tracks->get_Item(0)->keyframes->get_Item(1));
    for (int32_t orphan : {4, 5})
    {
        EXPECT_EQ(m_Character->clips->get_Item(orphan)->tracks->get_Count(), 0) << "an invalid source copies nothing";
    }
    EXPECT_EQ(m_Character->clips->get_Item(5)->name->ToUtf8(), "from below");

    // A reset strips each track down to its keyframe at frame 0, and the last keyed frame drops
    // from 10 to 0 with it.
    m_Character->ResetClip(1);
    EXPECT_EQ(ClipFrames(Attack()), (std::vector<Frames>(4, {0})));
    EXPECT_EQ(Attack()->lastKeyedFrame, 0);
    // Later clips move down by one, so "attack" is now at 0 and positions held from before are
    // stale.
    m_Character->DeleteClip(0);
    EXPECT_EQ(m_Character->GetClipCount(), 5);
    EXPECT_EQ(m_Character->clips->get_Item(0)->name->ToUtf8(), "attack");
    m_Character->DeleteClip(-2);
    // Five clips are left, so 5 is the first position past the end.
    m_Character->DeleteClip(5);
    EXPECT_EQ(m_Character->GetClipCount(), 5);
    // Exactly one: the delete reports the index, while the duplicate from -2 above did not.
    EXPECT_EQ(ErrorsContaining("clip index -2"), 1);
    EXPECT_EQ(ErrorsContaining("clip index 5"), 1);
    m_Character->ClearClips();
    EXPECT_EQ(m_Character->GetClipCount(), 0);
}

// With the head moved last under the body, hierarchy index 2 is the arm (bone 3) and 3 the head
// (bone 2): the operations that take a hierarchy index must reach the arm's track through it.
TEST_F(BoneClipEditTest, KeyframeEditsReachTheTrackOfTheHierarchyEntrysBone)
{
    m_Character->MoveBone(2, 1);
    // Everything below relies on this swap, so the test stops here if the move did not produce it.
    ASSERT_EQ(m_Character->GetBoneIndex(2), 3);
    // The arguments are clip 1, hierarchy index 2 and frame 8. Copying takes over the texture GUID
    // although the new keyframe itself is marked as keying nothing.
    BoneKeyframe* added = m_Character->AddKeyframe(1, 2, 8, BoneTrack::kCopyPrevious, BoneKeyframe::kKeyNothing);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->textureGuid->ToUtf8(), "tex-arm-up") << "copied from the arm's keyframe at 6";
    EXPECT_EQ(ClipFrames(Attack()), (std::vector<Frames>{{0, 10}, {0, 4}, {0, 3}, {0, 6, 8}}));
    EXPECT_TRUE(m_Character->HasKeyframe(1, 2, 8));
    EXPECT_FALSE(m_Character->HasKeyframe(1, 3, 8));
    EXPECT_FALSE(m_Character->HasKeyframe(-2, 2, 8));

    int32_t bone = -1;
    EXPECT_EQ(m_Character->GetKeyframe(1, 2, 6, bone)->frame, 6);
    EXPECT_EQ(bone, 3);
    // Clip 5 does not exist, so there is no keyframe, yet hierarchy index 3 is still translated to
    // bone 2.
    EXPECT_EQ(m_Character->GetKeyframe(5, 3, 3, bone), nullptr);
    EXPECT_EQ(bone, 2) << "the bone index is handed out for an invalid clip too";
    // Takes the bone index directly, so 2 means the head here and not the arm.
    EXPECT_EQ(m_Character->GetKeyframeOfBone(1, 2, 3)->boneIndex, 2);
    // The arm has keyframes at 0, 6 and 8. From frame 7 the search gives 6 backwards and 8
    // forwards.
    EXPECT_EQ(m_Character->FindKeyframe(1, 7, 3, BoneTrack::kFindAtOrBefore)->frame, 6);
    EXPECT_EQ(m_Character->FindKeyframe(1, 7, 3, BoneTrack::kFindAtOrAfter)->frame, 8);
    EXPECT_EQ(m_Character->FindKeyframe(1, 9, 3, BoneTrack::kFindAtOrAfter)->frame, 8) << "none after: before";
    EXPECT_EQ(m_Character->FindKeyframe(-2, 7, 3, BoneTrack::kFindAtOrBefore), nullptr);
    EXPECT_EQ(m_Character->GetTrack(1, 3), Attack()->tracks->get_Item(3));
    EXPECT_EQ(m_Character->GetTrack(-2, 3), nullptr);

    // The keyframe at frame 0 can't be removed, so a track always has a pose to start from.
    m_Character->RemoveKeyframe(1, 2, 0);
    EXPECT_EQ(ClipFrames(Attack())[3], (Frames{0, 6, 8})) << "frame 0 stays";
    m_Character->RemoveKeyframe(1, 2, 8);
    EXPECT_EQ(ClipFrames(Attack())[3], (Frames{0, 6}));

    // References name hierarchy entries; the bone they carry is not trusted.
    auto* refs = BoneAnimationData::RefList::New();
    // Both references carry bone 0, the root, which is wrong for their hierarchy entries 2 and 3.
    // Resolving must yield bones 3 and 2 in a new list.
    refs->Add(KeyframeRef::New(0, 2, 12, 40));
    refs->Add(KeyframeRef::New(0, 3, 14, 40));
    BoneAnimationData::RefList* resolved = m_Character->ResolveKeyframeRefs(refs);
    ASSERT_EQ(resolved->get_Count(), 2);
    EXPECT_EQ(resolved->get_Item(0)->boneIndex, 3);
    EXPECT_EQ(resolved->get_Item(1)->boneIndex, 2);
    EXPECT_EQ(resolved->get_Item(1)->targetFrame, 14);
    EXPECT_EQ(refs->get_Item(0)->boneIndex, 0) << "the input is left as it was";
    EXPECT_EQ(m_Character->ResolveKeyframeRefs(nullptr)->get_Count(), 0);
    // Gets the unresolved list. The keyframes still land on the head at 14 and the arm at 12, and
    // the root's track is untouched.
    m_Character->AddKeyframes(1, refs, BoneTrack::kCopyNothing, BoneKeyframe::kKeyEverything);
    EXPECT_EQ(ClipFrames(Attack()), (std::vector<Frames>{{0, 10}, {0, 4}, {0, 3, 14}, {0, 6, 12}}));
    EXPECT_EQ(Attack()->lastKeyedFrame, 14);
    m_Character->RemoveKeyframes(1, refs);
    EXPECT_EQ(ClipFrames(Attack()), (std::vector<Frames>{{0, 10}, {0, 4}, {0, 3}, {0, 6}}));
    // With 14 and 12 gone, the root's keyframe at 10 is the last one again.
    EXPECT_EQ(Attack()->lastKeyedFrame, 10);

    m_Character->AddKeyframe(-2, 2, 8, BoneTrack::kCopyNothing, BoneKeyframe::kKeyEverything);
    m_Character->AddKeyframes(-2, refs, BoneTrack::kCopyNothing, BoneKeyframe::kKeyEverything);
    EXPECT_EQ(ClipFrames(Attack())[3], (Frames{0, 6}));
    // Two errors, one from each edit just above; the lookups with clip -2 earlier in the test
    // logged none.
    EXPECT_EQ(ErrorsContaining("clip index -2"), 2);
}

TEST_F(BoneClipEditTest, FramesAreInsertedAndDeletedInOneTrackOrInAll)
{
    m_Character->AddClip(ClipText("walk"));
    const int32_t walk = 2;
    for (int32_t hierarchyIndex = 0; hierarchyIndex < 4; ++hierarchyIndex)
    {
        // Every track starts as 0, 5, 9, the 0 coming from AddClip.
        for (int32_t frame : {5, 9})
            m_Character->AddKeyframe(walk, hierarchyIndex, frame, BoneTrack::kCopyNothing,
                                     BoneKeyframe::kKeyEverything);
    }
    ClipData* clip = m_Character->clips->get_Item(walk);
    // Three frames go in at 5. A keyframe on the insertion frame moves too, so 5 becomes 8 and 9
    // becomes 12, while 0 stays.
    m_Character->InsertFramesAll(walk, 5, 3);
    EXPECT_EQ(ClipFrames(clip), (std::vector<Frames>(4, {0, 8, 12})));
    EXPECT_EQ(clip->lastKeyedFrame, 12);
    // In one track only: five frames inserted at 10 turn the head's 12 into 17, then removing
    // frames 9 and 10 from the body turns its 12 into 10.
    m_Character->InsertFrames(walk, 2, 10, 5);
    m_Character->DeleteFrames(walk, 1, 9, 2);
    EXPECT_EQ(ClipFrames(clip), (std::vector<Frames>{{0, 8, 12}, {0, 8, 10}, {0, 8, 17}, {0, 8, 12}}));
    EXPECT_EQ(clip->lastKeyedFrame, 17);
    // Keyframes inside the deleted frames 9 and 10 keep theirs.
    m_Character->DeleteFramesAll(walk, 9, 2);
    // The body's keyframe at 10 lies inside the deleted range and stays at 10. Those beyond it
    // move back by two: 12 to 10 and 17 to 15.
    EXPECT_EQ(ClipFrames(clip), (std::vector<Frames>{{0, 8, 10}, {0, 8, 10}, {0, 8, 15}, {0, 8, 10}}));

    m_Character->AddKeyframe(walk, 1, 30, BoneTrack::kCopyNothing, BoneKeyframe::kKeyNothing);
    EXPECT_EQ(clip->lastKeyedFrame, 15) << "a keyframe that keys nothing does not count";
    m_Character->RemoveEmptyKeyframes(walk);
    EXPECT_EQ(ClipFrames(clip)[1], (Frames{0, 8, 10}));

    m_Character->InsertFramesAll(-2, 0, 3);
    // The character has three clips here, so 3 is one past the end. This call and the one before
    // it log an error each and change nothing.
    m_Character->DeleteFramesAll(3, 0, 3);
    EXPECT_EQ(ClipFrames(clip)[0], (Frames{0, 8, 10}));
    EXPECT_EQ(ErrorsContaining("clip index"), 2);
}

// The arm keys the fixture atlas with "tex-arm" at frame 0 and "tex-arm-up" at 6; the other
// tracks never name an atlas.
TEST_F(BoneClipEditTest, TextureIndicesComeFromTheAtlasInEffectAtEachKeyframe)
{
    ClipData* attack = Attack();
    BoneKeyframe* guidOnly = attack->AddKeyframe(3, 8, BoneTrack::kCopyNothing, BoneKeyframe::kKeyNothing);
    // Keyed by hand without an atlas of its own, so the GUID must be looked up in the atlas that
    // an earlier arm keyframe put in effect.
    guidOnly->textureKeyed = true;
    guidOnly->textureGuid = ClipText("tex-head");
    BoneKeyframe* unknown = attack->AddKeyframe(3, 9, BoneTrack::kCopyNothing, BoneKeyframe::kKeyTexture);
    unknown->textureGuid = ClipText("tex-tail");
    for (BoneTrack* track : *attack->tracks)
    {
        // A value none of the expected results has, so a keyframe that the resolve step skipped
        // would show up as 99.
        for (BoneKeyframe* keyframe : *track->keyframes)
            keyframe->textureIndex = 99;
    }
    m_Character->ResolveTextureIndices();
    std::vector<Frames> indices;
    for (BoneTrack* track : *attack->tracks)
    {
        Frames row;
        for (BoneKeyframe* keyframe : *track->keyframes)
            row.push_back(keyframe->textureIndex);
        indices.push_back(row);
    }
    // The arm resolves to tex-arm 2, tex-arm-up 3 and tex-head 1, with -1 for "tex-tail", which
    // the atlas lacks. The other tracks have no atlas in effect, so their keyframes get -1.
    EXPECT_EQ(indices, (std::vector<Frames>{{-1, -1}, {-1, -1}, {-1, -1}, {2, 3, 1, -1}}));
}

TEST_F(BoneClipEditTest, AnAtlasIsInUseWhereSomeKeyframeHasItInEffect)
{
    TextureAtlas* other = kestrum::test::MakeFixtureAtlas();
    EXPECT_TRUE(m_Character->UsesAtlas(m_Atlas));
    EXPECT_FALSE(m_Character->UsesAtlas(other));
    // Null asks whether some keyframe has no atlas in effect.
    EXPECT_TRUE(m_Character->UsesAtlas(nullptr)) << "the body, head and root name no atlas";

    // Every track's first keyframe names the atlas: nothing is left without one.
    for (ClipData* clip : *m_Character->clips)
    {
        // An atlas named at a track's first keyframe stays in effect for the later ones, so
        // setting it there covers the whole track.
        for (BoneTrack* track : *clip->tracks)
            track->keyframes->get_Item(0)->atlas = m_Atlas;
    }
    EXPECT_FALSE(m_Character->UsesAtlas(nullptr));
    // A keyframe that keys the other atlas later puts it in use from there.
    BoneKeyframe* swap = Attack()->AddKeyframe(2, 5, BoneTrack::kCopyNothing, BoneKeyframe::kKeyNothing);
    // The keyframe was added keying nothing, so it is marked as keying the atlas before the atlas
    // is assigned.
    swap->atlasKeyed = true;
    swap->atlas = other;
    EXPECT_TRUE(m_Character->UsesAtlas(other));
    // This atlas was made by the test, so the test destroys it. The swap keyframe still refers to
    // it, so atlas queries belong above this line.
    KestrumEngine::Object::DestroyImmediate(other);
}

TEST_F(BoneClipEditTest, MarkingAChangeStampsTheLocalTime)
{
    EXPECT_FALSE(m_Character->modified);
    m_Character->MarkModified();
    EXPECT_TRUE(m_Character->modified);
    ASSERT_NE(m_Character->lastModified, nullptr);
    // The clock can't be predicted, so only the form is checked: date, space and time with fixed
    // digit counts, as in 2001-02-03 04:05:06.
    EXPECT_TRUE(std::regex_match(m_Character->lastModified->ToUtf8(),
                                 std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}:[0-9]{2}")))
        << m_Character->lastModified->ToUtf8();
}
}

/*
 * Exercises the edits and lookups of an animation asset's bones, where three structures must stay
 * in step: the hierarchy entries in pre-order, the bone list, and one track per bone in every
 * clip. Edits and most lookups take hierarchy indices, which differ from bone indices once bones
 * are moved or inserted. The edit tests build a small asset with marked tracks, change it and
 * compare all three structures, so a track that ends up with the wrong bone is noticed. The lookup
 * and path tests use the fixture character, and the last ones check tree nodes and small records
 * on their own.
 */
#include "BoneAnimation2D/BoneAnimationData.h"
#include "BoneAnimation2D/BoneKeyframe.h"
#include "BoneAnimation2D/BoneTreeNode.h"
#include "BoneAnimation2D/ClipData.h"
#include "BoneAnimation2D/IndexComparers.h"
#include "BoneAnimation2D/KeyframeRef.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/BoneCharacterTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

namespace bone_hierarchy_edit_tests
{
using Triple = std::tuple<int32_t, int32_t, int32_t>;

corvane::String* HierarchyText(const char* text)
{
    return corvane::String::New(text);
}

// (parent, bone, depth) of every hierarchy entry.
std::vector<Triple> HierarchyOf(BoneAnimationData* data)
{
    std::vector<Triple> triples;
    // The parent is the hierarchy index of the parent's entry, not its bone index: with D (bone 3)
    // at entry 1, a child of D has parent 1.
    for (BoneHierarchyEntry* entry : *data->hierarchy)
        triples.emplace_back(entry->parentIndex, entry->boneIndex, entry->depth);
    return triples;
}

std::vector<std::string> BoneNamesOf(BoneAnimationData* data)
{
    std::vector<std::string> names;
    for (BoneData* bone : *data->bones)
        names.push_back(bone->name->ToUtf8());
    return names;
}

// Each clip's tracks, named by the frame of the one marker keyframe each was given (see below),
// -1 for a track without one.
std::vector<std::vector<int32_t>> TrackMarkersOf(BoneAnimationData* data)
{
    std::vector<std::vector<int32_t>> clips;
    for (ClipData* clip : *data->clips)
    {
        std::vector<int32_t> markers;
        for (int32_t i = 0; i < clip->tracks->get_Count(); ++i)
        {
            BoneTrack* track = clip->tracks->get_Item(i);
            // Checked for every track, because tracks are found by position: after a delete or an
            // insert, track i must still belong to bone i.
            EXPECT_EQ(track->boneIndex, i) << "track " << i << " animates bone " << i;
            const int32_t count = track->keyframes->get_Count();
            // The marker has the highest frame, so it is read from the end of the list. A track
            // with one keyframe or none counts as unmarked.
            markers.push_back(count > 1 ? track->keyframes->get_Item(count - 1)->frame : -1);
        }
        clips.push_back(markers);
    }
    return clips;
}

class BoneHierarchyEditTest : public kestrum::test::BoneCharacterTest
{
protected:
    // An asset that has only two clips, no bones yet.
    BoneAnimationData* NewAsset()
    {
        auto* data = KestrumEngine::ScriptableObject::CreateInstance<BoneAnimationData>();
        data->clips->Add(ClipData::New(HierarchyText("walk")));
        data->clips->Add(ClipData::New(HierarchyText("jump")));
        // Kept so that TearDown can destroy every asset a test makes.
        m_Assets.push_back(data);
        return data;
    }
    // Root with B under it, C under B and D under the root; every bone's track in every clip
    // carries a marker keyframe at frame 10 times its bone index, so tracks can be told apart.
    BoneAnimationData* FourBones(std::vector<int32_t>* added = nullptr)
    {
        BoneAnimationData* data = NewAsset();
        // The root must exist first, since the bones below are hung from entry 0.
        data->EnsureRootBone();
        // The parents are hierarchy indices at the time of each call: B becomes entry 1, so C is
        // added under 1, and D under the root comes after both.
        for (const auto& [parent, name] : std::vector<std::pair<int32_t, const char*>>{{0, "B"}, {1, "C"}, {0, "D"}})
        {
            const int32_t index = data->AddBone(parent, HierarchyText(name));
            if (added != nullptr)
                added->push_back(index);
        }
        for (ClipData* clip : *data->clips)
        {
            // Starts at 1, which leaves the root's track unmarked (-1). A marker travels with its
            // track: D keeps 30 even after its bone index changes.
            for (int32_t bone = 1; bone < 4; ++bone)
                clip->AddKeyframe(bone, 10 * bone, BoneTrack::kCopyNothing, BoneKeyframe::kKeyEverything);
        }
        return data;
    }
    void TearDown() override
    {
        // The assets go before the base class tears down.
        for (BoneAnimationData* data : m_Assets)
            KestrumEngine::Object::DestroyImmediate(data);
        BoneCharacterTest::TearDown();
    }

    std::vector<BoneAnimationData*> m_Assets;
};

TEST_F(BoneHierarchyEditTest, AnAssetWithoutBonesGetsOneRootWithATrackInEveryClip)
{
    BoneAnimationData* data = NewAsset();
    data->clips = nullptr;
    data->EnsureRootBone();
    EXPECT_NE(data->clips, nullptr) << "the clip list is made when missing";

    data = NewAsset();
    data->EnsureRootBone();
    // The second call finds a root and must add neither a bone nor a track.
    data->EnsureRootBone();
    EXPECT_EQ(HierarchyOf(data), (std::vector<Triple>{{-1, 0, 0}}));
    EXPECT_EQ(BoneNamesOf(data), (std::vector<std::string>{"root"}));
    EXPECT_EQ(TrackMarkersOf(data), (std::vector<std::vector<int32_t>>{{-1}, {-1}}));

    // Asking for a root outright is refused with an error when one exists, while EnsureRootBone
    // passes over it quietly.
    data->AddRootBone();
    EXPECT_EQ(data->GetBoneCount(), 1) << "an asset has one root";
    EXPECT_EQ(ErrorsContaining("root bone is added only"), 1);
}

TEST_F(BoneHierarchyEditTest, AddedBonesHangFromTheirParentsInPreOrder)
{
    std::vector<int32_t> added;
    BoneAnimationData* data = FourBones(&added);
    EXPECT_EQ(added, (std::vector<int32_t>{1, 2, 3}));
    // Adding in this order makes hierarchy and bone indices equal, which the edit rows below start
    // from.
    EXPECT_EQ(HierarchyOf(data), (std::vector<Triple>{{-1, 0, 0}, {0, 1, 1}, {1, 2, 2}, {0, 3, 1}}));
    // A bone added under B lands inside B's subtree, before D, so its hierarchy index is not its
    // bone index.
    EXPECT_EQ(data->AddBone(1, HierarchyText("E")), 3);
    // E gets the next free bone index, 4, although its entry is 3. D slides to entry 4 but stays
    // bone 3, so no existing track has to move.
    EXPECT_EQ(HierarchyOf(data), (std::vector<Triple>{{-1, 0, 0}, {0, 1, 1}, {1, 2, 2}, {1, 4, 2}, {0, 3, 1}}));
    EXPECT_EQ(TrackMarkersOf(data), (std::vector<std::vector<int32_t>>(2, {-1, 10, 20, 30, -1})));
}

// One edit on a fresh four-bone asset, with everything expected of it afterwards.
struct HierarchyEditRow
{
    const char* what;
    std::function<void(BoneAnimationData*)> edit;
    std::vector<Triple> hierarchy;
    // In bone index order, which only a delete changes here; moves and adoptions reorder the
    // hierarchy alone.
    std::vector<std::string> bones;
    // Each clip's tracks by their markers (bone index times 10 before the edit).
    std::vector<int32_t> tracks;
    const char* error; // a fragment of the one error the edit logs, or null
};

TEST_F(BoneHierarchyEditTest, MovesAdoptionsAndDeletesKeepBonesTracksAndHierarchyInStep)
{
    // The state FourBones builds; a refused edit must leave exactly this behind.
    const std::vector<Triple> unchanged{{-1, 0, 0}, {0, 1, 1}, {1, 2, 2}, {0, 3, 1}};
    const std::vector<std::string> allBones{"root", "B", "C", "D"};
    const std::vector<int32_t> allTracks{-1, 10, 20, 30};
    // Deleting B removes bones 1 and 2, so D goes from bone 3 to bone 1 and its track, marker 30,
    // follows to position 1. Moving B under D renumbers no bone: D becomes entry 1, so B's parent
    // is 1, and C, under B at entry 2, sinks to depth 3. Adopting under C leaves B in place,
    // because moving it would hang C below itself, and only D comes over. The valid indices are 0
    // to 3, so 4 is the first missing entry.
    const std::vector<HierarchyEditRow> rows = {
        {"delete B takes C with it and renumbers D",
         [](BoneAnimationData* d) { d->DeleteBone(1); },
         {{-1, 0, 0}, {0, 1, 1}},
         {"root", "D"},
         {-1, 30},
         nullptr},
        {"delete the leaf C",
         [](BoneAnimationData* d) { d->DeleteBone(2); },
         {{-1, 0, 0}, {0, 1, 1}, {0, 2, 1}},
         {"root", "B", "D"},
         {-1, 10, 30},
         nullptr},
        {"move C under the root, as its last child",
         [](BoneAnimationData* d) { d->MoveBone(2, 0); },
         {{-1, 0, 0}, {0, 1, 1}, {0, 3, 1}, {0, 2, 1}},
         allBones,
         allTracks,
         nullptr},
        {"move B with C under D",
         [](BoneAnimationData* d) { d->MoveBone(1, 3); },
         {{-1, 0, 0}, {0, 3, 1}, {1, 1, 2}, {2, 2, 3}},
         allBones,
         allTracks,
         nullptr},
        {"adopt the root's branches under D",
         [](BoneAnimationData* d) { d->AdoptRootBranches(3); },
         {{-1, 0, 0}, {0, 3, 1}, {1, 1, 2}, {2, 2, 3}},
         allBones,
         allTracks,
         nullptr},
        {"adopt under C: B holds C and stays",
         [](BoneAnimationData* d) { d->AdoptRootBranches(2); },
         {{-1, 0, 0}, {0, 1, 1}, {1, 2, 2}, {2, 3, 3}},
         allBones,
         allTracks,
         nullptr},
        {"adopt under the root only rebuilds", [](BoneAnimationData* d) { d->AdoptRootBranches(0); }, unchanged,
         allBones, allTracks, nullptr},
        {"B under its own child C is refused", [](BoneAnimationData* d) { d->MoveBone(1, 2); }, unchanged, allBones,
         allTracks, "cannot move under 2"},
        {"B under itself is refused", [](BoneAnimationData* d) { d->MoveBone(1, 1); }, unchanged, allBones, allTracks,
         "cannot move under 1"},
        {"the root under B is refused", [](BoneAnimationData* d) { d->MoveBone(0, 1); }, unchanged, allBones, allTracks,
         "cannot move under 1"},
        {"deleting the root is refused", [](BoneAnimationData* d) { d->DeleteBone(0); }, unchanged, allBones, allTracks,
         "root bone cannot be deleted"},
        {"a move under a missing entry", [](BoneAnimationData* d) { d->MoveBone(1, 9); }, unchanged, allBones,
         allTracks, "hierarchy entry index 9"},
        {"a missing bone is not deleted", [](BoneAnimationData* d) { d->DeleteBone(-1); }, unchanged, allBones,
         allTracks, "hierarchy entry index -1"},
        {"a missing adopter", [](BoneAnimationData* d) { d->AdoptRootBranches(4); }, unchanged, allBones, allTracks,
         "hierarchy entry index 4"},
        {"no bone under a missing parent",
         [](BoneAnimationData* d) { EXPECT_EQ(d->AddBone(7, HierarchyText("X")), -1); }, unchanged, allBones, allTracks,
         "hierarchy entry index 7"},
    };
    for (const HierarchyEditRow& row : rows)
    {
        SCOPED_TRACE(row.what);
        BoneAnimationData* data = FourBones();
        // Logged errors add up over the rows, so each row compares against the count before its
        // edit. Two rows expect "cannot move under 1", and an absolute count would fail on the
        // second.
        const int errorsBefore = ErrorsContaining("Bone animation data");
        // Rows that expect no error have a null fragment, which must not be searched for.
        const int namedBefore = row.error != nullptr ? ErrorsContaining(row.error) : 0;
        row.edit(data);
        EXPECT_EQ(HierarchyOf(data), row.hierarchy);
        EXPECT_EQ(BoneNamesOf(data), row.bones);
        // Both clips carry the same markers, so an edit that updates only one of them fails here.
        EXPECT_EQ(TrackMarkersOf(data), (std::vector<std::vector<int32_t>>(2, row.tracks)));
        // Exactly one error for a refused edit and none for an accepted one; the fragment check
        // below makes sure it is the right one.
        EXPECT_EQ(ErrorsContaining("Bone animation data") - errorsBefore, row.error != nullptr ? 1 : 0);
        if (row.error != nullptr)
        {
            EXPECT_EQ(ErrorsContaining(row.error) - namedBefore, 1);
        }
    }
}

TEST_F(BoneHierarchyEditTest, ResettingLeavesTheRootAloneInEveryClip)
{
    BoneAnimationData* data = FourBones();
    data->ResetBones();
    EXPECT_EQ(HierarchyOf(data), (std::vector<Triple>{{-1, 0, 0}}));
    EXPECT_EQ(BoneNamesOf(data), (std::vector<std::string>{"root"}));
    // The root's track has no marker, so -1 in both clips shows that no track of the removed bones
    // was left.
    EXPECT_EQ(TrackMarkersOf(data), (std::vector<std::vector<int32_t>>(2, {-1})));
    // Unlike deleting the root by hand, resetting raises no complaint.
    EXPECT_EQ(ErrorsContaining("Bone animation data"), 0);
}

// The fixture character: root, body under it, head and arm under body; the arm renamed "Arm".
TEST_F(BoneHierarchyEditTest, LookupsFindBonesByNameAndIndexAndAnswerMissesWithMinusOneOrNull)
{
    m_Character->bones->get_Item(3)->name = HierarchyText("Arm");
    // The second argument asks for case to be ignored; with false, "arm" no longer matches "Arm".
    EXPECT_EQ(m_Character->FindBoneIndex(HierarchyText("arm"), true), 3);
    EXPECT_EQ(m_Character->FindBoneIndex(HierarchyText("arm"), false), -1);
    EXPECT_EQ(m_Character->FindBoneIndex(nullptr, true), -1);
    EXPECT_TRUE(m_Character->HasBone(HierarchyText("ARM")));
    EXPECT_FALSE(m_Character->HasBone(HierarchyText("tail")));
    // This lookup takes no such choice and respects case, while HasBone above ignores it.
    EXPECT_EQ(m_Character->GetHierarchyIndexByName(HierarchyText("arm")), -1);
    EXPECT_EQ(m_Character->GetHierarchyIndexByName(HierarchyText("Arm")), 3);

    // Moving the head last makes hierarchy index 2 the arm's.
    m_Character->MoveBone(2, 1);
    // The order is now root, body, arm, head: entry 2 holds bone 3 and entry 3 holds bone 2. Every
    // check here would fail if one kind of index were used for the other.
    EXPECT_EQ(m_Character->GetBoneIndex(2), 3);
    EXPECT_EQ(m_Character->GetBone(2)->name->ToUtf8(), "Arm");
    EXPECT_EQ(m_Character->GetHierarchyIndexOfBone(2), 3);
    EXPECT_EQ(m_Character->GetTreeNode(3)->boneIndex, 2);
    // The nearest values outside 0 to 3 on either side, out of range for entries and bones alike.
    for (int32_t bad : {-1, 4})
    {
        SCOPED_TRACE(bad);
        EXPECT_EQ(m_Character->GetBoneIndex(bad), -1);
        EXPECT_EQ(m_Character->GetBone(bad), nullptr);
        EXPECT_EQ(m_Character->GetHierarchyIndexOfBone(bad), -1);
        EXPECT_EQ(m_Character->GetTreeNode(bad), nullptr);
        EXPECT_FALSE(m_Character->IsValidHierarchyIndex(bad));
        EXPECT_FALSE(m_Character->IsValidBoneIndex(bad));
        EXPECT_FALSE(m_Character->IsInSubtree(1, bad));
    }
    EXPECT_TRUE(m_Character->IsInSubtree(1, 2)) << "the arm hangs from the body";
    // An entry counts as part of its own subtree, which is also why a bone cannot be moved under
    // itself.
    EXPECT_TRUE(m_Character->IsInSubtree(1, 1));
    EXPECT_FALSE(m_Character->IsInSubtree(2, 1));
    // Edits log an error for a bad index, but lookups answer with -1, null or false and stay
    // silent.
    EXPECT_EQ(ErrorsContaining("Bone animation data"), 0) << "lookups log nothing";
}

TEST_F(BoneHierarchyEditTest, LabelsCutNamesOfEighteenCharactersOrMore)
{
    // A name of 17 characters is kept whole. From 18 on, the first 14 are kept and three dots
    // added, so a shortened name is again 17 long.
    const std::vector<std::pair<const char*, const char*>> rows = {
        {"", "Bone "},
        {"arm", "Bone arm"},
        {"seventeen_letters", "Bone seventeen_letters"},
        {"eighteen__letters_", "Bone eighteen__lett..."},
        {"twenty_letters_long_", "Bone twenty_letters..."},
    };
    for (const auto& [name, label] : rows)
    {
        BoneData* bone = BoneData::New(HierarchyText(name));
        EXPECT_EQ(bone->GetLabel()->ToUtf8(), label) << name;
    }
}

TEST_F(BoneHierarchyEditTest, BonePathsRunFromTheRootAndNameTheImageAfterTheNearestNamedBone)
{
    // A nameless bone under the head.
    const int32_t nameless = m_Character->AddBone(2, corvane::String::Empty());
    // Built after the bone was added, so that the lists include it.
    m_Character->BuildBonePaths();
    std::vector<std::string> paths;
    std::vector<std::string> images;
    // Both lists follow the hierarchy order, which is why the nameless bone, added last, comes
    // before the arm.
    for (int32_t i = 0; i < m_Character->bonePaths->get_Count(); ++i)
    {
        paths.push_back(m_Character->bonePaths->get_Item(i)->ToUtf8());
        images.push_back(m_Character->boneImagePaths->get_Item(i)->ToUtf8());
    }
    // The nameless bone adds no segment, so it repeats the path of the head above it.
    EXPECT_EQ(paths,
              (std::vector<std::string>{"root", "root/body", "root/body/head", "root/body/head", "root/body/arm"}));
    // An image is named after the last segment of its path, so the nameless bone shares the head's
    // image path.
    EXPECT_EQ(images, (std::vector<std::string>{"root/rootImage", "root/body/bodyImage", "root/body/head/headImage",
                                                "root/body/head/headImage", "root/body/arm/armImage"}));
    corvane::String* path = nullptr;
    corvane::String* image = nullptr;
    // AddBone returned a hierarchy index, 3 here, which this call takes as it is; bone 3 would be
    // the arm.
    m_Character->GetBonePaths(nameless, path, image);
    EXPECT_EQ(image->ToUtf8(), "root/body/head/headImage");
    // Both variables still refer to earlier results, so the call has to overwrite them with empty
    // text when there is no such bone.
    m_Character->GetBonePaths(9, path, image);
    EXPECT_EQ(path->ToUtf8(), "");
    EXPECT_EQ(image->ToUtf8(), "") << "no bone, no image";
}

TEST_F(BoneHierarchyEditTest, TreeNodesRenumberDepthsAsTheyMove)
{
    BoneTreeNode* root = BoneTreeNode::New(nullptr, 0, 0);
    BoneTreeNode* body = root->AddChild(1);
    BoneTreeNode* head = body->AddChild(2);
    BoneTreeNode* tail = root->AddChild(3);
    EXPECT_EQ(root->CountNodes(), 4);
    EXPECT_EQ(root->FindNode(2), head);
    EXPECT_EQ(root->FindNode(-1), nullptr);
    // Children are fetched by position, not by bone index: position 1 is the tail, which is bone
    // 3.
    EXPECT_EQ(root->GetChild(1), tail);
    EXPECT_EQ(root->GetChild(2), nullptr);
    EXPECT_TRUE(head->IsLeaf());

    // Attaching moves a node that already has a parent: the body leaves the root and takes the
    // head along.
    EXPECT_TRUE(tail->Attach(body));
    EXPECT_EQ(body->parent, tail);
    // The head was at depth 2 and is now below root, tail and body, so the whole moved branch has
    // to be renumbered, not just its top node.
    EXPECT_EQ(head->depth, 3);
    EXPECT_EQ(root->children->get_Count(), 1);
    // The tail is now an ancestor of the head, so accepting it would close a loop and cut both off
    // from the root. The refusal leaves the tail's parent as it was.
    EXPECT_FALSE(head->Attach(tail)) << "a node never hangs below its own subtree";
    EXPECT_EQ(tail->parent, root);

    body->Detach();
    EXPECT_EQ(body->parent, nullptr);
    // A detached node becomes the top of its own tree at depth 0, which puts the head at 1.
    EXPECT_EQ(head->depth, 1);
    // Only the root and the tail remain, since the body took its branch away.
    EXPECT_EQ(root->CountNodes(), 2);
    root->Clear();
    EXPECT_EQ(root->CountNodes(), 1);
}
}

namespace bone_hierarchy_edit_tests
{
TEST_F(BoneHierarchyEditTest, RecordSettersCopyWhatTheySayAndComparersOrderBothWays)
{
    BoneHierarchyEntry* entry = BoneHierarchyEntry::New(0, 1, 1);
    // Changes the place in the tree only; the bone index stays 1.
    entry->SetParentAndDepth(2, 3);
    EXPECT_EQ(Triple(entry->parentIndex, entry->boneIndex, entry->depth), Triple(2, 1, 3));
    BoneHierarchyEntry* copy = BoneHierarchyEntry::New();
    copy->CopyFrom(entry);
    EXPECT_EQ(Triple(copy->parentIndex, copy->boneIndex, copy->depth), Triple(2, 1, 3));

    KeyframeRef* ref = KeyframeRef::New(1, 2, 3, 9);
    // Sets bone, hierarchy index and frame, whereas CopyFrom below also carries the target frame
    // over.
    ref->Set(4, 5, 6);
    EXPECT_EQ(std::vector<int32_t>({ref->boneIndex, ref->hierarchyIndex, ref->frame, ref->targetFrame}),
              std::vector<int32_t>({4, 5, 6, 9}))
        << "the target frame stays";
    KeyframeRef* refCopy = KeyframeRef::New(0, 0, 0, 0);
    refCopy->CopyFrom(ref);
    EXPECT_EQ(refCopy->targetFrame, 9);

    auto* indices = System::Collections::Generic::List<int32_t>::New();
    for (int32_t index : {3, 1, 2})
        indices->Add(index);
    // The comparer puts the larger index first. Working through indices from the highest down
    // keeps the lower ones valid while entries are being removed.
    indices->Sort([](int32_t x, int32_t y) { return DescendingIndexComparer::Compare(x, y); });
    EXPECT_EQ(std::vector<int32_t>({indices->get_Item(0), indices->get_Item(1), indices->get_Item(2)}),
              std::vector<int32_t>({3, 2, 1}));
    // Equal indices must compare as 0, as a sort needs a consistent order.
    EXPECT_EQ(AscendingIndexComparer::Compare(1, 1), 0);
    EXPECT_EQ(AscendingIndexComparer::Compare(1, 2), -1);
}
}

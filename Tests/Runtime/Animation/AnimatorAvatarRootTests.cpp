// Where an animator binds its skeleton, and how skinned meshes map their bones onto it.

#include "Runtime/Animation/AnimationModule.h"
#include "Runtime/Animation/AnimatorAvatarRoot.h"
#include "Runtime/CoreServices/Hashing/Crc32.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Tests/Support/Animation/SkeletonBuilder.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace animator_avatar_root_tests
{
using kestrum::test::NewGameObject;
using kestrum::test::TransformOf;

// Hashes the characters without the terminating zero. The skeleton's ids and the bone identifiers
// looked up in it both come from here, so equal paths give equal numbers.
uint32_t PathHash(const char* path)
{
    return Crc32Finish(Crc32Update(Crc32Init(), path, std::strlen(path)));
}

// A skeleton whose nodes are the paths below its root: node 0 the root, then each path with its
// parent's index.
AnimationBlob<halvorn::Skeleton> SkeletonOf(const std::vector<std::pair<const char*, int32_t>>& nodes)
{
    SkeletonSource source;
    // The root has parent -1 and id 0 and takes index 0, so the first listed path becomes node 1.
    // Parent indices count the root: in {{"Hips", 0}, {"Hips/Spine", 1}} the spine is node 2 and
    // hangs below Hips, node 1.
    source.nodes.push_back({-1, -1});
    source.ids.push_back(0);
    for (const auto& [path, parent] : nodes)
    {
        source.nodes.push_back({parent, -1});
        source.ids.push_back(PathHash(path));
    }
    return BuildSkeleton(source);
}

// Builds the transform hierarchies that the skeletons are matched against. Just the root goes into
// m_Roots; the transforms below it are reached through their parents.
class AnimatorAvatarRootTest : public kestrum::test::SceneGraphTest
{
protected:
    // A hierarchy from "a/b/c" style paths below a new root.
    Transform& Hierarchy(const char* rootName, const std::vector<std::string>& paths)
    {
        Kestrum::GameObject* root = NewGameObject(rootName);
        m_Roots.push_back(root);
        for (const std::string& path : paths)
        {
            Transform* parent = &TransformOf(*root);
            size_t start = 0;
            // Walks the path one name at a time. For "a/b" the first pass takes "a" and sets start
            // to 2, the second takes "b" and sets start to 4, past the size of 3, which ends the
            // loop.
            while (start <= path.size())
            {
                // After the last slash find returns npos, and the minimum turns that into the end
                // of the path.
                const size_t end = std::min(path.find('/', start), path.size());
                const std::string name = path.substr(start, end - start);
                Transform* found = nullptr;
                // An existing child of that name is reused, so "Rig/Hips/Spine/Head" and
                // "Rig/Hips/Leg" share one Rig and one Hips. Without this the second path would
                // build a separate branch, and the match counts would change.
                for (size_t i = 0; i < parent->GetChildrenCount(); ++i)
                    if (name == parent->GetChild(i)->GetName())
                        found = parent->GetChild(i);
                if (found == nullptr)
                {
                    Kestrum::GameObject* child = NewGameObject(name.c_str());
                    TransformOf(*child).SetParent(parent);
                    found = &TransformOf(*child);
                }
                parent = found;
                start = end + 1;
            }
        }
        return TransformOf(*root);
    }
};

TEST_F(AnimatorAvatarRootTest, NodesMatchByTheirPathsBelowTheCandidate)
{
    const AnimationBlob<halvorn::Skeleton> skeleton =
        SkeletonOf({{"Hips", 0}, {"Hips/Spine", 1}, {"Hips/Leg", 1}, {"Hips/Spine/Head", 2}});
    // Children are created in the order the paths first name them, so Rig is child 0 and Prop is
    // child 1.
    Transform& animated = Hierarchy("Animated", {"Rig/Hips/Spine/Head", "Rig/Hips/Leg", "Prop/Hips"});
    Transform& rig = *animated.GetChild(0);
    Transform& prop = *animated.GetChild(1);
    // Rig scores 4 with Hips, Spine, Leg and Head. Prop scores 1 for its bare Hips, and the
    // animated root scores 0 because its children are called Rig and Prop. FindAvatarRoot
    // therefore settles on Rig.
    EXPECT_EQ(CountSkeletonMatches(rig, skeleton.Get(), true), 4);
    EXPECT_EQ(CountSkeletonMatches(prop, skeleton.Get(), true), 1) << "a childless match ends its branch";
    EXPECT_EQ(CountSkeletonMatches(animated, skeleton.Get(), true), 0);
    EXPECT_EQ(&FindAvatarRoot(animated, &skeleton.Get(), true), &rig);

    // Without the hierarchy only the candidate's children are compared, by their names.
    const AnimationBlob<halvorn::Skeleton> names = SkeletonOf({{"Hips", 0}, {"Leg", 0}});
    EXPECT_EQ(CountSkeletonMatches(*rig.GetChild(0), names.Get(), false), 1) << "Spine no, Leg yes";
    EXPECT_EQ(CountSkeletonMatches(rig, names.Get(), false), 1);
}

TEST_F(AnimatorAvatarRootTest, TheFirstOfTwoEqualCandidatesWinsAndNothingMatchedKeepsTheAnimator)
{
    const AnimationBlob<halvorn::Skeleton> skeleton = SkeletonOf({{"Hips", 0}, {"Hips/Spine", 1}});
    Transform& animated = Hierarchy("Animated", {"First/Hips/Spine", "Second/Hips/Spine"});
    // Both children score 2, for Hips and Hips/Spine. A later candidate has to beat the best count
    // to replace it, so the order of the children decides a tie.
    EXPECT_EQ(&FindAvatarRoot(animated, &skeleton.Get(), true), animated.GetChild(0));

    Transform& unrelated = Hierarchy("Unrelated", {"Arm/Hand"});
    EXPECT_EQ(&FindAvatarRoot(unrelated, &skeleton.Get(), true), &unrelated);
    EXPECT_EQ(&FindAvatarRoot(unrelated, nullptr, true), &unrelated) << "no skeleton: the animator's own transform";
}

TEST_F(AnimatorAvatarRootTest, MatchedTransformsWithoutChildrenAreNotSearched)
{
    // Every node below Hips is looked for under a transform that has no children at all.
    const AnimationBlob<halvorn::Skeleton> skeleton =
        SkeletonOf({{"Hips", 0}, {"Hips/Spine", 1}, {"Hips/Spine/Chest", 2}, {"Hips/Leg", 1}});
    Transform& animated = Hierarchy("Animated", {"Hips"});
    EXPECT_EQ(CountSkeletonMatches(animated, skeleton.Get(), true), 1);
}

TEST_F(AnimatorAvatarRootTest, BoneIdentifiersMapToTheFirstNodeUntilOneIsMissing)
{
    const AnimationBlob<halvorn::Skeleton> skeleton = SkeletonOf({{"Hips", 0}, {"Hips/Spine", 1}, {"Hips/Leg", 1}});
    // The identifiers are out of skeleton order, and 0 is the root's id, so the expected nodes are
    // 3, 1 and 0.
    const uint32_t found[] = {PathHash("Hips/Leg"), PathHash("Hips"), 0};
    // 7 is neither a node of this skeleton, which has nodes 0 to 3, nor the -1 for a missing bone.
    // A slot that still holds 7 was not written, which shows for slot 3 that the count of 3 is
    // respected.
    int16_t indices[5] = {7, 7, 7, 7, 7};
    EXPECT_TRUE(FindSkeletonNodeIndices(skeleton.Get(), found, 3, indices));
    EXPECT_EQ(indices[0], 3);
    EXPECT_EQ(indices[1], 1);
    EXPECT_EQ(indices[2], 0);
    EXPECT_EQ(indices[3], 7);

    // Hips/Leg stands after the missing Hips/Tail although the skeleton has it, so its untouched
    // slot shows that the lookup ended at the gap and did not skip over it. After a false result
    // the array is only partly filled.
    const uint32_t oneMissing[] = {PathHash("Hips"), PathHash("Hips/Spine"), PathHash("Hips/Tail"),
                                   PathHash("Hips/Leg"), 0};
    int16_t partial[5] = {7, 7, 7, 7, 7};
    EXPECT_FALSE(FindSkeletonNodeIndices(skeleton.Get(), oneMissing, 5, partial));
    EXPECT_EQ(partial[0], 1);
    EXPECT_EQ(partial[1], 2);
    EXPECT_EQ(partial[2], -1) << "the missing identifier";
    EXPECT_EQ(partial[3], 7) << "the lookup stops there";
    EXPECT_EQ(partial[4], 7);
    // The same identifiers with a count of 0 succeed, since there is no bone left that could be
    // missing.
    EXPECT_TRUE(FindSkeletonNodeIndices(skeleton.Get(), oneMissing, 0, partial)) << "zero bones";
}
}

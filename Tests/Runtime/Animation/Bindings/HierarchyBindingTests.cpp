// A clip set bound to an object's hierarchy: path ids, channel matching, bound values, constant
// trimming, defaults, targets destroyed while bound, humanoid skeletons and the optimised variant.

#include "Runtime/Animation/Bindings/AnimatedValueWriteBack.h"
#include "Runtime/Animation/Bindings/AnimationBindingRegistry.h"
#include "Runtime/Animation/Bindings/ClipSetBindings.h"
#include "Runtime/Animation/Bindings/HierarchyBindings.h"
#include "Runtime/Animation/Core/AvatarConstant.h"
#include "Runtime/Animation/Core/ClipSet.h"
#include "Runtime/Animation/Core/ControllerConstant.h"
#include "Runtime/Animation/Core/HumanConstant.h"
#include "Runtime/Animation/Core/Skeleton.h"
#include "Runtime/Animation/Core/ValueArray.h"
#include "Runtime/Animation/Core/ValueArrayBinding.h"
#include "Runtime/ObjectModel/GameObjects/AddComponent.h"
#include "Runtime/ObjectModel/GameObjects/RectTransform.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Rendering/Lighting/Light.h"
#include "Runtime/Rendering/Mesh/Mesh.h"
#include "Runtime/Rendering/SkinnedMeshRenderer.h"
#include "Tests/Runtime/Animation/Bindings/BoundClipFixture.h"
#include "Tests/Runtime/Animation/Legacy/LegacyAnimationFixture.h"
#include "Tests/Support/Animation/SkeletonBuilder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace hierarchy_binding_tests
{
using namespace bound_clip_fixture;
using kestrum::test::TransformOf;

// Binds a merged clip set to a small scene hierarchy and checks which objects the slots reach,
// which defaults are read, which constants are dropped and what happens when targets are
// destroyed. Names become path ids through PathID, both in the clips and in the avatar, and that
// shared id is what joins curves, transforms and skeleton nodes. The fixture builds the scene,
// HeroClipSet builds the set, and the tests bind it with or without SmallAvatar. Bindings are
// destroyed inside the test; the clip set stays in m_ClipSet until TearDown.
uint32_t PathID(const char* path)
{
    return AnimationNameHash(path);
}

// An avatar of four nodes: the root, "Hips" and "Hips/Spine" (the human's skeleton) and "Prop",
// whose skeleton pose holds Prop at (0, 2, 0). The name array is the skeleton's ids.
class SmallAvatar
{
public:
    SmallAvatar()
    {
        // The first number of each pair is the parent's index, giving node 0 the root, 1 Hips, 2
        // Spine below Hips, and 3 Prop below the root. The tests refer to nodes by these numbers.
        m_Skeleton = BuildSkeleton(
            {{{-1, -1}, {0, -1}, {1, -1}, {0, -1}}, {0, PathID("Hips"), PathID("Hips/Spine"), PathID("Prop")}, {}});
        // The human's skeleton numbers its nodes separately, Hips 0 and Spine 1, but they carry
        // the same path ids as avatar nodes 1 and 2. Prop is left out, which makes it the node
        // that generic curves may still drive.
        m_HumanSkeleton = BuildSkeleton({{{-1, -1}, {0, -1}}, {PathID("Hips"), PathID("Hips/Spine")}, {}});
        m_Human = std::make_unique<halvorn::HumanConstant>();
        m_Human->m_Skeleton = &m_HumanSkeleton.Get();
        m_Pose = halvorn::CreateSkeletonPose(m_Skeleton.Get(), m_Allocator);
        // Index 3 is Prop. The value equals the constant that the clips hold for it, so constant
        // trimming can be checked against the pose.
        m_Pose->m_X[3].t = {0.0f, 2.0f, 0.0f, 0.0f};
        halvorn::xform identity;
        identity.t = {0, 0, 0, 0};
        identity.q = {0, 0, 0, 1};
        identity.s = {1, 1, 1, 1};
        m_Avatar = halvorn::CreateAvatarConstant(&m_Skeleton.Get(), m_Pose, m_Pose, m_Human.get(), nullptr, -1,
                                                 identity, m_Allocator);
        m_Avatar->m_SkeletonNameIDCount = m_Skeleton.Get().m_Count;
        // The ids are borrowed from the skeleton blob and not copied, so the blob has to outlive
        // the avatar.
        m_Avatar->m_SkeletonNameIDArray = m_Skeleton.Get().m_ID.Get();
    }
    ~SmallAvatar()
    {
        // This body runs before the members are destroyed, so the skeleton blobs and the human
        // constant that the avatar refers to still exist while it is taken down.
        halvorn::DestroyAvatarConstant(m_Avatar, m_Allocator);
        halvorn::DestroySkeletonPose(m_Pose, m_Allocator);
    }
    SmallAvatar(const SmallAvatar&) = delete;
    SmallAvatar& operator=(const SmallAvatar&) = delete;

    const halvorn::AvatarConstant* Get() const { return m_Avatar; }

private:
    halvorn::memory::HalvornAllocator m_Allocator{MemoryLabel::Animation};
    AnimationBlob<halvorn::Skeleton> m_Skeleton;
    AnimationBlob<halvorn::Skeleton> m_HumanSkeleton;
    std::unique_ptr<halvorn::HumanConstant> m_Human;
    halvorn::SkeletonPose* m_Pose = nullptr;
    halvorn::AvatarConstant* m_Avatar = nullptr;
};

// Hero: Hips (Spine below), two siblings named Body (Arm below the first), Prop and Lamp (a light).
class HierarchyBindingTest : public legacy_animation_fixture::LegacyAnimationTest
{
protected:
    void SetUp() override
    {
        LegacyAnimationTest::SetUp();
        m_Hero = &NewRoot("Hero");
        m_Hips = &NewChild(*m_Hero, "Hips");
        m_Spine = &NewChild(*m_Hips, "Spine");
        m_Body = &NewChild(*m_Hero, "Body");
        m_Arm = &NewChild(*m_Body, "Arm");
        // Created after the first Body, so it is the later sibling of that name and the one a path
        // lookup should pass over.
        m_SecondBody = &NewChild(*m_Hero, "Body");
        m_Prop = &NewChild(*m_Hero, "Prop");
        m_Lamp = &NewChild(*m_Hero, "Lamp");
        m_Light = kestrum::test::AddNewComponent<Light>(*m_Lamp);
        // This value and Body's position below are read back as defaults later, so they must be in
        // place before a test binds.
        m_Light->SetBounceIntensity(0.25f);
        TransformOf(*m_Body).SetLocalPosition(Vector3f(4, 5, 6));
    }
    void TearDown() override
    {
        // The pointer is still null in a test that made no set, which the function accepts.
        DestroyClipSetBindings(m_ClipSet, m_Allocator);
        LegacyAnimationTest::TearDown();
    }

    // The root and the first Body move, the Spine turns; Prop holds (0, 2, 0) and Arm a unit
    // scale; the lamp's bounce and active state, an animator parameter and a float on a missing
    // path are animated.
    const ClipSetBindings& HeroClipSet(const halvorn::ValueArrayConstant* controllerValues = nullptr)
    {
        ClipDescription description;
        // The fourteen dense curves are the root's position 0 to 2, Body's position 3 to 5, the
        // Spine's rotation 6 to 9, and then one each for the bounce, the active state, Speed and
        // the float on Ghost. Prop's position follows as constants 14 to 16 and Arm's scale as 17
        // to 19. The count must match the bindings, or the later ones would read the wrong curves.
        description.denseCurves = 14;
        description.constants = {0, 2, 0, 1, 1, 1};
        GenericBinding bounce = PropertyBinding(Light::kClassID, PathID("Lamp"), "m_BounceIntensity");
        description.bindings = {TransformBinding(0, kPositionChannel),
                                TransformBinding(PathID("Body"), kPositionChannel),
                                TransformBinding(PathID("Hips/Spine"), kRotationChannel),
                                bounce,
                                PropertyBinding(1, PathID("Lamp"), "m_IsActive"),
                                PropertyBinding(AnimationBindingRegistry::kAnimatorClassID, 0, "Speed"),
                                PropertyBinding(Light::kClassID, PathID("Ghost"), "m_BounceIntensity"),
                                TransformBinding(PathID("Prop"), kPositionChannel),
                                TransformBinding(PathID("Body/Arm"), kScaleChannel)};
        AnimationClip* clips[] = {&m_BoundClips.New("Hero", description)};
        // The fixture keeps one set and TearDown destroys the one stored here, so a test should
        // call this once and reuse the reference.
        m_ClipSet = CreateClipSetBindings(clips, 1, 1, controllerValues, m_Allocator);
        EXPECT_NE(m_ClipSet, nullptr);
        return *m_ClipSet;
    }
    Transform& Root() { return TransformOf(*m_Hero); }
    // The float slot of the binding with that class and path.
    int FloatSlot(uint16_t classID, uint32_t path) const
    {
        // Both keys are needed: the light class occurs on Lamp and on Ghost, and Lamp has a light
        // float as well as an active state. The result is used directly as an index, so the pair
        // must be in the set.
        for (uint64_t i = 0; i < m_ClipSet->m_GenericCount; ++i)
            if (m_ClipSet->m_GenericBindings[i].classID == classID && m_ClipSet->m_GenericBindings[i].path == path)
                return int(i);
        return -1;
    }

    Kestrum::GameObject *m_Hero = nullptr, *m_Hips = nullptr, *m_Spine = nullptr, *m_Body = nullptr, *m_Arm = nullptr,
                        *m_SecondBody = nullptr, *m_Prop = nullptr, *m_Lamp = nullptr;
    Light* m_Light = nullptr;
    BoundClips m_BoundClips;
    ClipSetBindings* m_ClipSet = nullptr;
    halvorn::memory::HalvornAllocator m_Allocator{MemoryLabel::Animation};
};

TEST_F(HierarchyBindingTest, PathIdsAreTheCrcOfTheSlashJoinedNamesInDepthFirstOrder)
{
    dynamic_array<TransformPathEntry> paths;
    // The null avatar leaves the paths without skeleton nodes, hence the -1 node indices below.
    CollectTransformPaths(Root(), paths, nullptr, true);
    const struct
    {
        Kestrum::GameObject* object;
        // The root has id 0 and its name is not part of the paths below it. The two Body siblings
        // share one id, and Arm stands between them because a child is visited before its parent's
        // next sibling.
        uint32_t id;
    } expected[] = {{m_Hero, 0},
                    {m_Hips, PathID("Hips")},
                    {m_Spine, PathID("Hips/Spine")},
                    {m_Body, PathID("Body")},
                    {m_Arm, PathID("Body/Arm")},
                    {m_SecondBody, PathID("Body")},
                    {m_Prop, PathID("Prop")},
                    {m_Lamp, PathID("Lamp")}};
    ASSERT_EQ(paths.size(), std::size(expected));
    for (size_t i = 0; i < paths.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(paths[i].transform, &TransformOf(*expected[i].object));
        EXPECT_EQ(paths[i].pathID, expected[i].id);
        EXPECT_EQ(paths[i].nodeIndex, -1) << "no avatar";
    }
}

TEST_F(HierarchyBindingTest, ChannelsAndPropertiesBindToTheFirstTransformOfTheirPath)
{
    const ClipSetBindings& clipSet = HeroClipSet();
    HierarchyBindings* bindings = BindHierarchy(clipSet, Root(), nullptr, nullptr, false, m_Allocator);
    ASSERT_NE(bindings, nullptr);
    // Positions of the root, the first Body and Prop, the Spine's rotation, Arm's scale.
    const struct
    {
        // Kinds 1, 2 and 3 are position, rotation and scale here. The animated slots come first,
        // by channel and then path, and the root's id 0 sorts ahead of Body's whatever its hash.
        // The constant Prop position and Arm scale follow, which is why a position appears again
        // after the rotation.
        int32_t kind;
        Kestrum::GameObject* target;
    } expected[] = {{1, m_Hero}, {1, m_Body}, {2, m_Spine}, {1, m_Prop}, {3, m_Arm}};
    ASSERT_EQ(bindings->m_TransformCount, std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(bindings->m_TransformBindings[i].kind, expected[i].kind);
        EXPECT_EQ(bindings->m_TransformBindings[i].targetObject, &TransformOf(*expected[i].target));
    }
    EXPECT_EQ(bindings->m_RootPositionIndex, 0);
    // The clip moves the root but neither turns nor scales it, so these two have no slot and hold
    // -1.
    EXPECT_EQ(bindings->m_RootRotationIndex, -1);
    EXPECT_EQ(bindings->m_RootScaleIndex, -1);
    EXPECT_EQ(bindings->m_ChangeMask, 11) << "position, rotation and scale";
    EXPECT_FALSE(bindings->m_CompareBeforeWrite);
    EXPECT_FALSE(bindings->m_ConstantChannelsSkipped);

    // Lamp's two floats reach different targets: the bounce goes to the Light component, while the
    // active state has a kind of its own. Kind 0 marks a slot that writes nothing to the scene.
    const BoundCurve& bounce = bindings->m_FloatBindings[FloatSlot(Light::kClassID, PathID("Lamp"))];
    EXPECT_EQ(bounce.kind, 5);
    EXPECT_EQ(bounce.targetObject, m_Light);
    const BoundCurve& active = bindings->m_FloatBindings[FloatSlot(1, PathID("Lamp"))];
    EXPECT_EQ(active.kind, 7);
    EXPECT_EQ(bindings->m_FloatBindings[FloatSlot(AnimationBindingRegistry::kAnimatorClassID, 0)].kind, 0)
        << "animator parameters are the animator's own";
    EXPECT_EQ(bindings->m_FloatBindings[FloatSlot(Light::kClassID, PathID("Ghost"))].kind, 0) << "no such path";

    // The defaults are the scene's values as bound.
    const halvorn::ValueArray& defaults = *bindings->m_ValueLayout->m_DefaultValues;
    // Position slot 1 is the first Body, which SetUp placed at (4, 5, 6). The unused fourth
    // component is filled with 0 for a position and 1 for a scale.
    EXPECT_EQ(defaults.m_PositionValues[1].y, 5.0f);
    EXPECT_EQ(defaults.m_PositionValues[1].w, 0.0f);
    EXPECT_EQ(defaults.m_ScaleValues[0].w, 1.0f);
    EXPECT_EQ(defaults.m_FloatValues[FloatSlot(Light::kClassID, PathID("Lamp"))], 0.25f);
    EXPECT_EQ(defaults.m_FloatValues[FloatSlot(1, PathID("Lamp"))], 1.0f);
    DestroyHierarchyBindings(bindings, m_Allocator);
    DestroyHierarchyBindings(nullptr, m_Allocator);
}

TEST_F(HierarchyBindingTest, ARectTransformAmongTheTargetsMakesTheWritesCompareFirst)
{
    ASSERT_NE(AddComponent(*m_Prop, UI::RectTransform::kClassID, nullptr, nullptr), nullptr);
    // The transform is looked up again after the component is added. It must still hang below the
    // root, or the path Prop would lead nowhere and the test would not cover a bound target.
    ASSERT_EQ(TransformOf(*m_Prop).GetParent(), &Root());
    HierarchyBindings* bindings = BindHierarchy(HeroClipSet(), Root(), nullptr, nullptr, false, m_Allocator);
    ASSERT_NE(bindings, nullptr);
    EXPECT_TRUE(bindings->m_CompareBeforeWrite);
    DestroyHierarchyBindings(bindings, m_Allocator);
}

TEST_F(HierarchyBindingTest, TrimmingDropsTheTrailingConstantsTheObjectAlreadyHolds)
{
    const ClipSetBindings& clipSet = HeroClipSet();
    // The three animated slots are never candidates for trimming, so the kept counts below cannot
    // go under 3.
    ASSERT_EQ(clipSet.m_AnimatedTransformCount, 3u);
    const struct
    {
        const char* what;
        Vector3f prop, armScale;
        // Trimming works back from the last slot and stops at the first constant that differs.
        // With Prop moved, Arm's slot 4 is dropped and Prop's slot 3 is kept, leaving 4. With Arm
        // scaled nothing is dropped, although Prop already holds its value, leaving 5. The skipped
        // flag is set in the rows where both constants go.
        uint64_t kept;
        bool skipped;
    } cases[] = {
        {"both held", Vector3f(0, 2, 0), Vector3f(1, 1, 1), 3, true},
        {"within the tolerance", Vector3f(0, 2.000005f, 0), Vector3f(1, 1, 1), 3, true},
        {"Prop moved: kept up to it", Vector3f(0, 3, 0), Vector3f(1, 1, 1), 4, false},
        {"Arm scaled: all kept", Vector3f(0, 2, 0), Vector3f(2, 1, 1), 5, false},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.what);
        // The same clip set is bound again in each round; the scene values are what changes, so
        // they are set before the bind that compares them.
        TransformOf(*m_Prop).SetLocalPosition(test.prop);
        TransformOf(*m_Arm).SetLocalScale(test.armScale);
        HierarchyBindings* bindings = BindHierarchy(clipSet, Root(), nullptr, nullptr, true, m_Allocator);
        ASSERT_NE(bindings, nullptr);
        EXPECT_EQ(bindings->m_TransformCount, test.kept);
        EXPECT_EQ(bindings->m_ConstantChannelsSkipped, test.skipped);
        // The set describes nine values, four floats and five transforms. Keeping 3, 4 or 5
        // transforms leaves 7, 8 or 9, so the layout has to shrink together with the bindings.
        EXPECT_EQ(bindings->m_ValueLayout->m_Values->m_Count, clipSet.m_ClipSet->m_Values->m_Count - 5 + test.kept);
        DestroyHierarchyBindings(bindings, m_Allocator);
    }
}

TEST_F(HierarchyBindingTest, ADestroyedTargetIsUnboundAndTheNextWriteSkipsIt)
{
    HierarchyBindings* bindings = BindHierarchy(HeroClipSet(), Root(), nullptr, nullptr, false, m_Allocator);
    ASSERT_NE(bindings, nullptr);
    const int bounce = FloatSlot(Light::kClassID, PathID("Lamp"));
    // Destroying the object clears the slots that pointed into it at once, without a call on the
    // bindings. Both of Lamp's floats are affected, the one on the component and the one on the
    // object itself.
    kestrum::test::DestroyHierarchy(m_Lamp);
    const BoundCurve& cleared = bindings->m_FloatBindings[bounce];
    EXPECT_EQ(cleared.kind, 0);
    EXPECT_EQ(cleared.targetObject, nullptr);
    EXPECT_EQ(cleared.targetPtr, nullptr);
    EXPECT_EQ(bindings->m_FloatBindings[FloatSlot(1, PathID("Lamp"))].kind, 0);
    kestrum::test::DestroyHierarchy(m_Prop);
    // Slot 3 is Prop's position and slot 1 the first Body's. A cleared slot stays in the array, so
    // the numbers of the others do not move.
    EXPECT_EQ(bindings->m_TransformBindings[3].targetObject, nullptr);
    EXPECT_EQ(bindings->m_TransformBindings[1].targetObject, &TransformOf(*m_Body)) << "the rest keep working";

    // The default array serves as the values to write. Body's slot is the one changed; the others
    // still hold what was read from the scene when it was bound.
    halvorn::ValueArray& values = *bindings->m_ValueLayout->m_DefaultValues;
    values.m_PositionValues[1] = {7, 8, 9, 0};
    WriteFloatBindings(*bindings, values);
    WriteTransformBindings(*bindings, values, nullptr);
    EXPECT_EQ(TransformOf(*m_Body).GetLocalPosition(), Vector3f(7, 8, 9));
    DestroyHierarchyBindings(bindings, m_Allocator);
}

TEST_F(HierarchyBindingTest, TargetsDestroyedAfterTheBindingsReachNoFreedMemory)
{
    // Under the address sanitizer a watch left behind would write into the freed arrays here.
    SmallAvatar avatar;
    HierarchyBindings* bindings = BindHierarchy(HeroClipSet(), Root(), avatar.Get(), nullptr, false, m_Allocator);
    SkeletonTransformBindings* skeleton = BindSkeletonTransforms(Root(), avatar.Get(), m_Allocator);
    ASSERT_NE(bindings, nullptr);
    ASSERT_NE(skeleton, nullptr);
    // The bindings go first and their targets afterwards, the reverse of the test above.
    // Destroying the bindings must also end their watch on the targets, which cover both kinds of
    // binding here: Lamp and Body for the curves, Hips and Spine for the skeleton.
    DestroyHierarchyBindings(bindings, m_Allocator);
    DestroySkeletonTransformBindings(skeleton, m_Allocator);
    kestrum::test::DestroyHierarchy(m_Lamp);
    kestrum::test::DestroyHierarchy(m_Body);
    kestrum::test::DestroyHierarchy(m_Hips);
    // Of the root's five children, Lamp, the first Body and Hips are gone, which leaves the second
    // Body and Prop.
    EXPECT_EQ(TransformOf(*m_Hero).GetChildrenCount(), 2u);
}

TEST_F(HierarchyBindingTest, AnimatorParameterCurvesStartFromTheControllersDefaults)
{
    halvorn::ValueConstant parameters[] = {{AnimationNameHash("Speed"), 0, halvorn::kFloatValueType, 0}};
    halvorn::ValueArrayConstant values{};
    values.m_Count = 1;
    values.m_ValueArray = parameters;
    halvorn::ValueArray* defaults = halvorn::CreateValueArray(values, m_Allocator);
    // Speed is the first float parameter, so its default is entry 0. A parameter curve has no
    // scene target to read a starting value from, so 0.75 can be seen to come from the controller.
    defaults->m_FloatValues[0] = 0.75f;
    halvorn::ControllerConstant controller{};
    controller.m_Values = &values;
    controller.m_DefaultValues = defaults;

    // The parameter description goes to the clip set and the controller to the binding. The first
    // lets the set link Speed to its float slot, the second supplies the default for it.
    HierarchyBindings* bindings = BindHierarchy(HeroClipSet(&values), Root(), nullptr, &controller, false, m_Allocator);
    ASSERT_NE(bindings, nullptr);
    EXPECT_EQ(bindings->m_ValueLayout->m_DefaultValues
                  ->m_FloatValues[FloatSlot(AnimationBindingRegistry::kAnimatorClassID, 0)],
              0.75f);
    DestroyHierarchyBindings(bindings, m_Allocator);
    // Freed after the bindings, because the controller that was given to them refers to this
    // array.
    halvorn::DestroyValueArray(defaults, m_Allocator);
}

TEST_F(HierarchyBindingTest, AHumanoidsSkeletonTransformsAreLeftToTheHumanPose)
{
    SmallAvatar avatar;
    // Set before binding, because the default pose is taken from the scene: the y of 1 turns up at
    // node 1 below.
    TransformOf(*m_Hips).SetLocalPosition(Vector3f(0, 1, 0));
    SkeletonTransformBindings* skeleton = BindSkeletonTransforms(Root(), avatar.Get(), m_Allocator);
    ASSERT_NE(skeleton, nullptr);
    ASSERT_EQ(skeleton->m_NodeCount, 4u);
    EXPECT_EQ(skeleton->m_Flags, 3);
    EXPECT_EQ(skeleton->m_RootInstanceID, m_Hero->GetInstanceID());
    EXPECT_EQ(skeleton->m_NodeTransforms[0], &Root()) << "an ancestor of the human's first node";
    EXPECT_EQ(skeleton->m_NodeTransforms[1], &TransformOf(*m_Hips));
    EXPECT_EQ(skeleton->m_NodeTransforms[2], &TransformOf(*m_Spine));
    EXPECT_EQ(skeleton->m_NodeTransforms[3], nullptr) << "not the human's";
    EXPECT_EQ(skeleton->m_DefaultPose->m_X[1].t.y, 1.0f);

    HierarchyBindings* bindings = BindHierarchy(HeroClipSet(), Root(), avatar.Get(), nullptr, false, m_Allocator);
    ASSERT_NE(bindings, nullptr);
    // The clip does animate the Spine, but its slot is left without a target so that it cannot
    // compete with the human pose. Prop is an avatar node outside the human's skeleton and stays
    // bound.
    EXPECT_EQ(bindings->m_TransformBindings[2].targetObject, nullptr) << "the Spine is a human node";
    EXPECT_EQ(bindings->m_TransformBindings[3].targetObject, &TransformOf(*m_Prop));
    // Node triples: the root's and Prop's positions (indices 0 and 2).
    const halvorn::SkeletonValueBinding* nodes = bindings->m_ValueLayout->m_NodeValues;
    ASSERT_NE(nodes, nullptr);
    // The indices count positions alone: the root is 0, Body 1 and Prop 2. Body is not an avatar
    // node, so no node refers to index 1. The Spine's rotation has a slot, yet its node is marked
    // unbound because the human pose supplies it.
    EXPECT_EQ(nodes[0].m_PositionIndex, 0u);
    EXPECT_EQ(nodes[3].m_PositionIndex, 2u);
    EXPECT_EQ(nodes[2].m_QuaternionIndex, halvorn::kUnboundValueIndex);

    // A destroyed skeleton transform is forgotten.
    kestrum::test::DestroyHierarchy(m_Hips);
    EXPECT_EQ(skeleton->m_NodeTransforms[1], nullptr);
    EXPECT_EQ(skeleton->m_NodeTransforms[2], nullptr);
    DestroyHierarchyBindings(bindings, m_Allocator);
    DestroySkeletonTransformBindings(skeleton, m_Allocator);
}

TEST_F(HierarchyBindingTest, AnOptimisedHierarchyExposesTheChildrenThatStandForNodes)
{
    SmallAvatar avatar;
    // Prop carries a skinned mesh without root bone; Skin one whose root bone is the Hips; Loose
    // has neither a node nor a skin.
    Mesh* boneless =
        static_cast<Mesh*>(ClassRegistry::Produce(Mesh::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    Mesh* rooted =
        static_cast<Mesh*>(ClassRegistry::Produce(Mesh::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    // Links the mesh to avatar node 1 by path id; the other mesh keeps no such link, so its
    // renderer has to fall back on its own node.
    rooted->SetRootBoneNameHash(PathID("Hips"));
    kestrum::test::AddNewComponent<SkinnedMeshRenderer>(*m_Prop)->SetMesh(boneless);
    Kestrum::GameObject& skin = NewChild(*m_Hero, "Skin");
    kestrum::test::AddNewComponent<SkinnedMeshRenderer>(skin)->SetMesh(rooted);
    NewChild(*m_Hero, "Loose");

    SkeletonTransformBindings* exposed = BindExposedTransforms(Root(), avatar.Get(), m_Allocator);
    ASSERT_NE(exposed, nullptr);
    const struct
    {
        Kestrum::GameObject* object;
        // Hips and Prop stand for nodes 1 and 3 and skin with the same ones. Skin has no node,
        // hence -1, but takes skinning node 1 from its mesh's root bone. The Spine is node 2 and
        // still absent, since it is not a direct child of the root; Body, Lamp and Loose have
        // neither a node nor a skin.
        int32_t node, skinningNode;
    } expected[] = {{m_Hips, 1, 1}, {m_Prop, 3, 3}, {&skin, -1, 1}};
    ASSERT_EQ(exposed->m_ExposedCount, std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(exposed->m_ExposedTransforms[i].transform, &TransformOf(*expected[i].object));
        EXPECT_EQ(exposed->m_ExposedTransforms[i].nodeIndex, expected[i].node);
        EXPECT_EQ(exposed->m_ExposedTransforms[i].skinningNodeIndex, expected[i].skinningNode);
    }

    // A scale on the root reaches Prop, not the human's Hips; Prop already holds its constant.
    ClipDescription description;
    // The root's scale takes dense curves 0 to 2, and Prop's constant position takes 3 to 5.
    description.denseCurves = 3;
    description.constants = {0, 2, 0};
    description.bindings = {TransformBinding(0, kScaleChannel), TransformBinding(PathID("Prop"), kPositionChannel)};
    AnimationClip* clips[] = {&m_BoundClips.New("Scaled", description)};
    // Stored in the fixture's member so that TearDown destroys it, after the bindings made from it
    // are gone.
    m_ClipSet = CreateClipSetBindingsForClips(clips, 1, m_Allocator);
    HierarchyBindings* bindings =
        BindOptimizedHierarchy(*m_ClipSet, Root(), avatar.Get(), nullptr, *exposed, true, m_Allocator);
    ASSERT_NE(bindings, nullptr);
    // No transform is written through a slot here. The root's scale is reached through node 0 of
    // the value layout, checked below, and Prop's constant has been trimmed.
    EXPECT_EQ(bindings->m_TransformCount, 0u);
    EXPECT_EQ(bindings->m_ChangeMask, 0);
    EXPECT_FALSE(bindings->m_CompareBeforeWrite);
    EXPECT_TRUE(bindings->m_ConstantChannelsSkipped) << "the skeleton pose holds Prop at (0, 2, 0)";
    ASSERT_EQ(bindings->m_ExposedCount, 3u);
    // The flags run parallel to the exposed list: Hips, Prop, Skin. Prop is below the scaled root
    // and outside the human's skeleton, so it alone is marked as receiving scale.
    EXPECT_FALSE(bindings->m_ExposedScaleFlags[0]);
    EXPECT_TRUE(bindings->m_ExposedScaleFlags[1]);
    EXPECT_FALSE(bindings->m_ExposedScaleFlags[2]) << "no node of its own";
    EXPECT_EQ(bindings->m_ValueLayout->m_NodeValues[0].m_ScaleIndex, 0u);
    EXPECT_EQ(bindings->m_ValueLayout->m_DefaultValues->m_ScaleValues[0].x, 1.0f);
    DestroyHierarchyBindings(bindings, m_Allocator);
    DestroySkeletonTransformBindings(exposed, m_Allocator);
    kestrum::test::DestroyHierarchy(&skin);
    // The meshes are separate objects, not part of the hierarchy, so destroying Skin does not
    // remove them and the test deletes them itself.
    DeleteObjectImmediately(boneless);
    DeleteObjectImmediately(rooted);
}
}

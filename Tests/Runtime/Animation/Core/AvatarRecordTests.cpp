// The avatar constant and the per-instance records made from it: what each gets, their defaults,
// the flattened memory, the order records are freed in, and the checks of an avatar from a file.

#include "Runtime/Animation/Core/AvatarRecords.h"
#include "Runtime/Serialization/Transfer/BlobWriter.h"
#include "Runtime/Serialization/TypeTrees/FieldRenameRegistry.h"
#include "Tests/Support/Animation/AnimationExpect.h"
#include "Tests/Support/Animation/HumanoidBuilder.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <vector>

using namespace halvorn;

namespace
{
// Serves from the engine's allocator and remembers what is freed, in order.
class FreeOrderAllocator final : public memory::Allocator
{
public:
    void* Allocate(uint64_t size, uint64_t alignment) override { return m_Inner.Allocate(size, alignment); }
    void Deallocate(void* pointer) override
    {
        // Null is not recorded, so freeing null leaves the list as it was. The list holds bare
        // addresses, which are compared and never followed.
        if (pointer != nullptr)
            freed.push_back(pointer);
        m_Inner.Deallocate(pointer);
    }
    std::vector<void*> freed;

private:
    memory::HalvornAllocator m_Inner{MemoryLabel::Animation};
};

// A skeleton of count nodes in a chain, with its pose.
struct GenericSkeleton
{
    // Node i gets parent i - 1, so node 0 has -1 and is the root; a count of 0 gives a skeleton
    // without nodes. The pose is not destroyed by hand in these tests but left to the allocator.
    explicit GenericSkeleton(uint32_t count) : allocator(memory::kConstantBlobBlockSize)
    {
        SkeletonSource source;
        for (uint32_t i = 0; i < count; ++i)
            source.nodes.push_back({static_cast<int32_t>(i) - 1, -1});
        skeleton = BuildSkeleton(source);
        pose = CreateSkeletonPose(skeleton.Get(), allocator);
    }
    // Declared first, so it is ready before the pose is made from it and goes away last.
    memory::ChainedAllocator allocator;
    AnimationBlob<Skeleton> skeleton;
    SkeletonPose* pose;
};
}

TEST(AvatarRecords, OutputsGetPosesMotionAndHumanPosesByWhatTheAvatarHas)
{
    HumanoidFixture humanoid;
    GenericSkeleton chain(3);
    GenericSkeleton empty(0);
    memory::HalvornAllocator allocator(MemoryLabel::Animation);
    AvatarConstant* generic = CreateAvatarConstant(&chain.skeleton.Get(), chain.pose, chain.pose, nullptr, nullptr, -1,
                                                   kIdentityXform, allocator);
    // Bone 2 is the last node of the chain. Its row asks for no motion, which shows that a root
    // motion bone is enough to get a motion output.
    AvatarConstant* rooted = CreateAvatarConstant(&chain.skeleton.Get(), chain.pose, chain.pose, nullptr, nullptr, 2,
                                                  kIdentityXform, allocator);
    // A human on a skeleton without nodes tells apart what depends on the human and what depends
    // on nodes: motion and human poses are made, and neither skeleton pose is.
    AvatarConstant* hollow = CreateAvatarConstant(&empty.skeleton.Get(), empty.pose, empty.pose, &humanoid.Human(),
                                                  nullptr, -1, kIdentityXform, allocator);
    struct Case
    {
        const char* name;
        const AvatarConstant* avatar;
        bool transforms, motion;
        // The rows follow these rules: a transform pose needs a human and nodes, a matrix pose
        // needs nodes and transforms turned off, a motion output comes from a human, a root motion
        // bone or the motion flag, and human poses come from a human alone. A generic avatar with
        // transforms thus gets neither skeleton pose.
        bool pose, matrices, motionOutput, humanPoses;
    };
    const Case cases[] = {
        {"humanoid, transforms", &humanoid.Avatar(), true, false, true, false, true, true},
        {"humanoid, matrices", &humanoid.Avatar(), false, false, false, true, true, true},
        {"generic, no motion", generic, true, false, false, false, false, false},
        {"generic, motion", generic, true, true, false, false, true, false},
        {"generic, matrices", generic, false, false, false, true, false, false},
        {"generic with a root motion bone", rooted, true, false, false, false, true, false},
        {"empty skeleton, transforms", hollow, true, false, false, false, true, true},
        {"empty skeleton, matrices", hollow, false, true, false, false, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        AvatarOutput* output = CreateAvatarOutput(*c.avatar, c.transforms, c.motion, allocator);
        ASSERT_NE(output, nullptr);
        EXPECT_EQ(output->m_SkeletonPoseOutput != nullptr, c.pose);
        EXPECT_EQ(output->m_SkeletonMatrixPoseOutput != nullptr, c.matrices);
        EXPECT_EQ(output->m_MotionOutput != nullptr, c.motionOutput);
        EXPECT_EQ(output->m_HumanPoseOutput != nullptr, c.humanPoses);
        EXPECT_EQ(output->m_HumanPoseBaseOutput != nullptr, c.humanPoses);
        EXPECT_EQ(output->m_Values, nullptr);
        if (output->m_MotionOutput != nullptr)
        {
            ExpectNearXform(output->m_MotionOutput->m_MotionX, kIdentityXform, 0.0f);
            EXPECT_EQ(output->m_MotionOutput->m_DeltaTime, 0.0f);
            EXPECT_EQ(output->m_MotionOutput->m_GravityWeight, 0.0f);
        }
        if (output->m_HumanPoseOutput != nullptr)
            ExpectNearXform(output->m_HumanPoseOutput->m_RootX, kIdentityXform, 0.0f);
        DestroyAvatarOutput(output, allocator);
    }
    // Several rows share a constant, so these are freed after the loop and not with each output.
    DestroyAvatarConstant(generic, allocator);
    DestroyAvatarConstant(rooted, allocator);
    DestroyAvatarConstant(hollow, allocator);
}

TEST(AvatarRecords, AnOutputIsFreedPosesFirstThenMotionThenHumanPosesThenItself)
{
    HumanoidFixture humanoid;
    FreeOrderAllocator allocator;
    AvatarOutput* output = CreateAvatarOutput(humanoid.Avatar(), true, true, allocator);
    ASSERT_NE(output, nullptr);
    // The addresses are collected before the destroy, as the records cannot be read afterwards.
    // The pose and its transform array are separate blocks, and the array goes first because the
    // pose holds the pointer to it.
    const std::vector<void*> expected = {output->m_SkeletonPoseOutput->m_X.Get(),
                                         output->m_SkeletonPoseOutput,
                                         output->m_MotionOutput,
                                         output->m_HumanPoseOutput,
                                         output->m_HumanPoseBaseOutput,
                                         output};
    DestroyAvatarOutput(output, allocator);
    EXPECT_EQ(allocator.freed, expected);
    // Destroying null must free nothing, so the count stays at six.
    DestroyAvatarOutput(nullptr, allocator);
    EXPECT_EQ(allocator.freed.size(), expected.size());
}

TEST(AvatarRecords, InputMemoryAndWorkspaceStartFromTheirDefaults)
{
    HumanoidFixture humanoid;
    memory::HalvornAllocator allocator(MemoryLabel::Animation);
    AvatarInput* input = CreateAvatarInput(allocator);
    EXPECT_EQ(input->m_DeltaTime, 0.0f);
    EXPECT_EQ(input->m_TargetIndex, -1);
    EXPECT_EQ(input->m_TargetTime, 1.0f);
    EXPECT_EQ(input->m_FeetPivotFactor, 1.0f);
    EXPECT_FALSE(input->m_StabilizeFeet || input->m_LeaveOutSecondPose || input->m_NoVelocityFromDeltas ||
                 input->m_FeetIK);
    AvatarMemory* memory = CreateAvatarMemory(humanoid.Avatar(), allocator);
    ExpectNearXform(memory->m_AvatarX, kIdentityXform, 0.0f);
    ExpectNearXform(memory->m_LeftFootX, kIdentityXform, 0.0f);
    ExpectNearXform(memory->m_RightFootX, kIdentityXform, 0.0f);
    ExpectNear4(memory->m_Pivot, {0, 0, 0, 0}, 0.0f);
    // Halfway between the feet, the neutral weight until ComputeAvatarX has foot movement to go
    // by.
    EXPECT_EQ(memory->m_PivotWeight, 0.5f);
    // Starts true so that the first frame skips the pivot correction and the foot speed limit,
    // which would otherwise compare with the identity feet and zero pivot checked above.
    EXPECT_TRUE(memory->m_FirstEval);
    EXPECT_FALSE(memory->m_SkeletonPoseOutputReady);

    AvatarWorkspace* workspace = CreateAvatarWorkspace(humanoid.Avatar(), allocator);
    ASSERT_NE(workspace->m_BodySkeletonPoseWs, nullptr);
    EXPECT_EQ(workspace->m_BodySkeletonPoseWsB->m_Count, humanoid.NodeCount());
    ExpectNearXform(workspace->m_AvatarX, kIdentityXform, 0.0f);
    EXPECT_FALSE(workspace->m_IKHints || workspace->m_WriteBack || workspace->m_OutputPending);

    // A constant made from nothing, with neither skeleton nor human. Its workspace has no body
    // poses, and destroying that workspace must cope with the three null pointers.
    AvatarConstant* generic =
        CreateAvatarConstant(nullptr, nullptr, nullptr, nullptr, nullptr, -1, kIdentityXform, allocator);
    AvatarWorkspace* bare = CreateAvatarWorkspace(*generic, allocator);
    EXPECT_EQ(bare->m_BodySkeletonPoseWs, nullptr);
    EXPECT_EQ(bare->m_BodySkeletonPoseWsA, nullptr);
    EXPECT_EQ(bare->m_BodySkeletonPoseWsB, nullptr);

    DestroyAvatarWorkspace(bare, allocator);
    DestroyAvatarConstant(generic, allocator);
    DestroyAvatarWorkspace(workspace, allocator);
    DestroyAvatarMemory(memory, allocator);
    DestroyAvatarInput(input, allocator);
}

TEST(AvatarRecords, AFlattenedMemoryIsThePlainRecordAndWorksAtAnyAddress)
{
    HumanoidFixture humanoid;
    memory::HalvornAllocator allocator(MemoryLabel::Animation);
    AvatarMemory* memory = CreateAvatarMemory(humanoid.Avatar(), allocator);
    // Each field is given something other than its default, so one that was not written or read
    // back would show up as a mismatch.
    memory->m_AvatarX = MakeXform({1, 2, 3, 0}, AxisAngle(0, 1, 0, 0.5f));
    memory->m_LeftFootX.t = {-0.1f, 0.0f, 0.2f, 0.0f};
    memory->m_RightFootX.q = AxisAngle(1, 0, 0, 0.25f);
    memory->m_Pivot = {0.5f, 0.0f, 0.25f, 0.0f};
    memory->m_PivotWeight = 0.75f;
    memory->m_FirstEval = false;
    memory->m_SkeletonPoseOutputReady = true;

    dynamic_array<uint8_t> bytes(MemoryLabel::TempAlloc);
    BlobWriter writer(bytes, 0, BlobWriter::kRunningPlatform);
    FlattenAvatarMemory(writer, *memory);
    // The bytes must reach past this flag, but they may stop short of sizeof, as the padding
    // behind the flag need not be written.
    ASSERT_GE(bytes.size(), offsetof(AvatarMemory, m_SkeletonPoseOutputReady) + 1);
    ASSERT_LE(bytes.size(), sizeof(AvatarMemory));
    // Two places, so the copy cannot lean on the original's address.
    for (int place = 0; place < 2; ++place)
    {
        // The local pointer named memory does not hide the namespace here, because a name before
        // :: is looked up among namespaces and types, not variables.
        AvatarMemory* copy = memory::CopyFlattenedBlob<AvatarMemory>(bytes, allocator);
        ExpectNearXform(copy->m_AvatarX, memory->m_AvatarX, 0.0f);
        ExpectNearXform(copy->m_LeftFootX, memory->m_LeftFootX, 0.0f);
        ExpectNearXform(copy->m_RightFootX, memory->m_RightFootX, 0.0f);
        ExpectNear4(copy->m_Pivot, memory->m_Pivot, 0.0f);
        EXPECT_EQ(copy->m_PivotWeight, 0.75f);
        EXPECT_FALSE(copy->m_FirstEval);
        EXPECT_TRUE(copy->m_SkeletonPoseOutputReady);
        // The copy is one block with no separate parts to free, so a single Deallocate ends it.
        allocator.Deallocate(copy);
    }
    DestroyAvatarMemory(memory, allocator);
}

TEST(AvatarRecords, ConstantsMapTheHumanOrTheRootMotionSkeletonAndDropABadRootBone)
{
    HumanoidFixture humanoid;
    for (uint32_t i = 0; i < humanoid.NodeCount(); ++i)
    {
        // The fixture's human and avatar number their nodes alike, so the maps in both directions
        // are the identity.
        EXPECT_EQ(humanoid.Avatar().m_HumanSkeletonIndexArray[i], static_cast<int32_t>(i));
        EXPECT_EQ(humanoid.Avatar().m_HumanSkeletonReverseIndexArray[i], static_cast<int32_t>(i));
    }
    EXPECT_EQ(humanoid.Avatar().m_RootMotionSkeletonIndexCount, 0u);

    GenericSkeleton chain(4);
    SkeletonSource tail;
    tail.nodes = {{-1, -1}, {0, -1}};
    // The chain was built without IDs, and these match the ones its nodes 2 and 3 get by default.
    // The map goes by ID, so root motion node 0 becomes avatar node 2 and node 1 becomes node 3.
    tail.ids = {1002, 1003};
    AnimationBlob<Skeleton> rootMotion = BuildSkeleton(tail);
    memory::HalvornAllocator allocator(MemoryLabel::Animation);
    AvatarConstant* rooted = CreateAvatarConstant(&chain.skeleton.Get(), chain.pose, chain.pose, nullptr,
                                                  &rootMotion.Get(), 3, kIdentityXform, allocator);
    ASSERT_EQ(rooted->m_RootMotionSkeletonIndexCount, 2u);
    EXPECT_EQ(rooted->m_RootMotionSkeletonIndexArray[0], 2);
    EXPECT_EQ(rooted->m_RootMotionSkeletonIndexArray[1], 3);
    EXPECT_EQ(rooted->m_RootMotionBoneIndex, 3);

    kestrum::test::LogRecorder log;
    // With four nodes the valid bones are 0 to 3, so 4 is the first one outside.
    AvatarConstant* outside = CreateAvatarConstant(&chain.skeleton.Get(), chain.pose, chain.pose, nullptr,
                                                   &rootMotion.Get(), 4, kIdentityXform, allocator);
    EXPECT_EQ(outside->m_RootMotionBoneIndex, -1);
    // Losing the bone loses the map too, although the root motion skeleton was passed in as
    // before.
    EXPECT_EQ(outside->m_RootMotionSkeletonIndexCount, 0u);
    EXPECT_EQ(log.Count("root motion bone 4"), 1);
    DestroyAvatarConstant(outside, allocator);
    DestroyAvatarConstant(rooted, allocator);

    // The two older skeleton field names stay registered once, however often they are registered.
    RegisterAvatarConstantRenames();
    RegisterAvatarConstantRenames();
    EXPECT_EQ(GetFieldRenameRegistry().Find("AvatarConstant", "m_AvatarSkeleton")->count("m_Skeleton"), 1u);
    EXPECT_EQ(GetFieldRenameRegistry().Find("AvatarConstant", "m_AvatarSkeletonPose")->size(), 1u);
}

// Avatars from a file: what cannot be read is refused, a human that cannot be evaluated leaves a
// generic avatar, a root bone outside the skeleton is dropped; each is logged.
TEST(AvatarRecords, ValidationRefusesOrDowngradesBrokenAvatarsAndLogsWhy)
{
    struct Case
    {
        const char* name;
        std::function<void(HumanoidFixture&)> breakIt;
        // False means the avatar is refused altogether; the row's human and rootBone are then not
        // checked.
        bool readable;
        bool human;
        int32_t rootBone;
        // Text that must turn up in exactly one message. Null means that nothing at all may be
        // logged.
        const char* logged;
    };
    // A bone index of -1 marks an absent bone, which is reported here for the required left foot
    // and hips, while -2 and 500 name no node at all. Such rows cost the avatar its human but
    // leave it readable. A parent outside the skeleton or a pose of another size makes it
    // unreadable, since walking the nodes depends on both.
    const Case cases[] = {
        {"sound", [](HumanoidFixture&) {}, true, true, -1, nullptr},
        {"missing left foot", [](HumanoidFixture& h) { h.Human().m_HumanBoneIndex[kLeftFoot] = -1; }, true, false, -1,
         "lacks the required bone LeftFoot"},
        {"missing hips", [](HumanoidFixture& h) { h.Human().m_HumanBoneIndex[kHips] = -1; }, true, false, -1,
         "lacks the required bone Hips"},
        {"bone past the nodes", [](HumanoidFixture& h) { h.Human().m_HumanBoneIndex[kJaw] = 500; }, true, false, -1,
         "Human bone Jaw is node 500"},
        {"bone below -1", [](HumanoidFixture& h) { h.Human().m_HumanBoneIndex[kChest] = -2; }, true, false, -1,
         "Human bone Chest is node -2"},
        {"finger past the nodes", [](HumanoidFixture& h) { h.Human().m_RightHand->m_HandBoneIndex[7] = 99; }, true,
         false, -1, "right hand bone 7 is node 99"},
        {"hand without bones", [](HumanoidFixture& h) { h.Human().m_LeftHand = nullptr; }, true, false, -1,
         "left hand without its bones"},
        {"human map past the nodes", [](HumanoidFixture& h) { h.Avatar().m_HumanSkeletonIndexArray[3] = 70; }, true,
         false, -1, "human skeleton map entry 3"},
        {"root bone out of range", [](HumanoidFixture& h) { h.Avatar().m_RootMotionBoneIndex = 55; }, true, true, -1,
         "root motion bone 55"},
        {"root bone in range", [](HumanoidFixture& h) { h.Avatar().m_RootMotionBoneIndex = 1; }, true, true, 1,
         nullptr},
        {"bad parent", [](HumanoidFixture& h) { h.MutableSkeleton().m_Node[4].m_ParentId = 9; }, false, true, -1,
         "has parent 9"},
        {"pose of the wrong size", [](HumanoidFixture& h) { h.Avatar().m_AvatarSkeletonPose->m_Count = 3; }, false,
         true, -1, "skeleton pose has 3 entries"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each row damages the avatar in its own way, and validation edits it as well, so rows
        // cannot share a fixture.
        HumanoidFixture humanoid;
        c.breakIt(humanoid);
        // Started after the damage is done, so it holds what validation and the checks log.
        kestrum::test::LogRecorder log;
        EXPECT_EQ(ValidateAvatarConstant(humanoid.Avatar()), c.readable);
        if (c.readable)
        {
            // The log is read after this call, so asking for the human must not report the same
            // problem a second time.
            EXPECT_EQ(GetUsableHuman(humanoid.Avatar()) != nullptr, c.human);
            // Validation corrects the constant in place: 55 has become -1, while 1, which is in
            // range, is kept.
            EXPECT_EQ(humanoid.Avatar().m_RootMotionBoneIndex, c.rootBone);
        }
        if (c.logged != nullptr)
        {
            EXPECT_EQ(log.Count(c.logged), 1) << testing::PrintToString(log.Messages());
        }
        else
            EXPECT_TRUE(log.Entries().empty()) << testing::PrintToString(log.Messages());
    }
}

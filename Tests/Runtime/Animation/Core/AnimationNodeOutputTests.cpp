// What the playables of an animation graph evaluate into, and the values of an avatar's output:
// what each gets, what runs out of memory, and what a copy carries.

#include "Runtime/Animation/Core/AnimationNodeOutput.h"
#include "Runtime/Animation/Core/AvatarRecords.h"
#include "Runtime/Animation/Core/HumanPose.h"
#include "Runtime/Animation/Core/ValueArray.h"
#include "Tests/Support/Animation/HumanoidBuilder.h"
#include "Tests/Support/Animation/ValueArrayFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

namespace animation_node_output_tests
{
using namespace halvorn;

// Serves from the heap until its budget of allocations is spent, and counts what is live.
class NodeOutputBudgetAllocator final : public memory::Allocator
{
public:
    // The budget counts calls and not bytes: with 2, the first two requests are served and every
    // later one gets null.
    explicit NodeOutputBudgetAllocator(int budget) : m_Budget(budget) {}
    void* Allocate(uint64_t size, uint64_t alignment) override
    {
        if (m_Budget-- <= 0)
            return nullptr;
        // aligned_alloc wants a size that is a multiple of the alignment, so the size is rounded
        // up to 16, for example 20 to 32. This covers alignments up to 16. Alignments below 8 are
        // raised to 8.
        void* block = std::aligned_alloc(alignment < 8 ? 8 : alignment, (size + 15) & ~uint64_t(15));
        m_Live.insert(block);
        return block;
    }
    void Deallocate(void* pointer) override
    {
        // Only a pointer found in the live set is freed, and it leaves the set at the same time.
        // LiveCount therefore drops just for blocks that this allocator handed out.
        if (pointer != nullptr && m_Live.erase(pointer) == 1)
            std::free(pointer);
    }
    size_t LiveCount() const { return m_Live.size(); }

private:
    int m_Budget;
    std::set<void*> m_Live;
};

TEST(AnimationNodeOutputs, EachGetsMotionAndPosesByWhatTheAvatarNeeds)
{
    ValueArrayFixture values({kFloatValueType, kFloatValueType, kIntValueType, kQuaternionValueType});
    // The first three columns are the inputs and the last three say which parts must exist. Motion
    // comes with root motion or a human avatar, the pose with a human one only, and the second
    // pose also needs leaveOutSecondPose to be false. Without a human that flag changes nothing,
    // as the last case shows.
    const struct
    {
        bool rootMotion, human, leaveOutSecondPose;
        bool motion, pose, secondPose;
    } cases[] = {
        {false, false, false, false, false, false}, {true, false, false, true, false, false},
        {false, true, false, true, true, true},     {true, true, true, true, true, false},
        {false, false, true, false, false, false},
    };
    memory::HalvornAllocator allocator(MemoryLabel::Animation);
    for (const auto& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.rootMotion << test.human << test.leaveOutSecondPose);
        AnimationNodeOutput* output = CreateAnimationNodeOutput(values.Description(), test.rootMotion, test.human,
                                                                test.leaveOutSecondPose, allocator);
        ASSERT_NE(output, nullptr);
        EXPECT_EQ(output->m_Values->m_FloatCount, 2u);
        // A fresh quaternion value is the identity and not all zeros, while the mask starts with
        // nothing selected.
        EXPECT_EQ(output->m_Values->m_QuaternionValues[0].w, 1.0f);
        EXPECT_EQ(output->m_ValueMask->m_IntCount, 1u);
        EXPECT_FALSE(output->m_ValueMask->m_FloatValues[1]);
        EXPECT_EQ(output->m_MotionOutput != nullptr, test.motion);
        EXPECT_EQ(output->m_HumanPose != nullptr, test.pose);
        EXPECT_EQ(output->m_HumanPoseBase != nullptr, test.secondPose);
        if (test.pose)
        {
            EXPECT_EQ(output->m_HumanPose->m_RootX.q.w, 1.0f) << "a neutral pose";
        }
        DestroyAnimationNodeOutput(output, allocator);
    }
    DestroyAnimationNodeOutput(nullptr, allocator);
}

TEST(AnimationNodeOutputs, AnAllocatorFailingAtAnyStepGivesNullAndKeepsNothing)
{
    ValueArrayFixture values({kFloatValueType, kIntValueType});
    int served = 0;
    // With a budget of n, the allocation after the n-th fails. Raising n by one each round makes
    // each step of the creation fail once, until a round has enough and succeeds.
    for (int budget = 0;; ++budget)
    {
        SCOPED_TRACE(budget);
        NodeOutputBudgetAllocator allocator(budget);
        AnimationNodeOutput* output = CreateAnimationNodeOutput(values.Description(), true, true, false, allocator);
        if (output != nullptr)
        {
            served = budget;
            DestroyAnimationNodeOutput(output, allocator);
            EXPECT_EQ(allocator.LiveCount(), 0u);
            break;
        }
        // A failed creation has to give back the parts it already had, because the caller gets
        // null and has nothing to destroy.
        EXPECT_EQ(allocator.LiveCount(), 0u);
        // Ends the test if creation never succeeds, as the loop has no bound of its own.
        ASSERT_LT(budget, 64);
    }
    EXPECT_GT(served, 4) << "values, mask, motion and two poses each take memory";
}

TEST(AnimationNodeOutputs, ACopyCarriesValuesMaskMotionAndTheMaskedPoses)
{
    ValueArrayFixture values({kFloatValueType, kIntValueType});
    memory::HalvornAllocator allocator(MemoryLabel::Animation);
    AnimationNodeOutput* source = CreateAnimationNodeOutput(values.Description(), true, true, false, allocator);
    AnimationNodeOutput* full = CreateAnimationNodeOutput(values.Description(), true, true, false, allocator);
    // This target has no second pose, which is how the copy is tested against a target with fewer
    // parts than its source.
    AnimationNodeOutput* withoutSecond = CreateAnimationNodeOutput(values.Description(), true, true, true, allocator);
    source->m_Values->m_FloatValues[0] = 2.5f;
    source->m_Values->m_IntValues[0] = 7;
    source->m_ValueMask->m_IntValues[0] = true;
    source->m_MotionOutput->m_DeltaTime = 0.25f;
    source->m_MotionOutput->m_Velocity = float4{1, 2, 3, 0};
    source->m_HumanPose->m_DoFArray[0] = 0.5f;   // mask bit 1: selected
    source->m_HumanPose->m_DoFArray[40] = 0.75f; // mask bit 41: left out
    source->m_HumanPoseBase->m_DoFArray[0] = -0.5f;
    // Selects the first muscle and nothing else, so one of the two muscle values set above should
    // reach the target.
    const HumanPoseMask firstMuscleOnly{1u << kMaskFirstMuscleBit, 0, 0};

    CopyAnimationNodeOutput(*source, *full, true, true, firstMuscleOnly);
    EXPECT_EQ(full->m_Values->m_FloatValues[0], 2.5f);
    EXPECT_EQ(full->m_Values->m_IntValues[0], 7);
    EXPECT_TRUE(full->m_ValueMask->m_IntValues[0]);
    // The mask is copied entry by entry from the source: the integer was marked there and the
    // float was not.
    EXPECT_FALSE(full->m_ValueMask->m_FloatValues[0]);
    EXPECT_EQ(full->m_MotionOutput->m_Velocity.y, 2.0f);
    EXPECT_EQ(full->m_HumanPose->m_DoFArray[0], 0.5f);
    EXPECT_EQ(full->m_HumanPose->m_DoFArray[40], 0.0f) << "a part the mask leaves out";
    EXPECT_EQ(full->m_HumanPoseBase->m_DoFArray[0], -0.5f);

    CopyAnimationNodeOutput(*source, *withoutSecond, true, true, FullHumanPoseMask());
    EXPECT_EQ(withoutSecond->m_HumanPose->m_DoFArray[40], 0.75f);
    // The source has a second pose and the target does not. The copy skips it and creates nothing
    // in the target.
    EXPECT_EQ(withoutSecond->m_HumanPoseBase, nullptr);

    // Not human: the poses stay as they are.
    full->m_HumanPose->m_DoFArray[0] = 0.0f;
    // The source still holds 0.5 for this muscle, so a pose copied by mistake would overwrite the
    // zero just set.
    CopyAnimationNodeOutput(*source, *full, true, false, FullHumanPoseMask());
    EXPECT_EQ(full->m_HumanPose->m_DoFArray[0], 0.0f);
    for (AnimationNodeOutput* output : {source, full, withoutSecond})
        DestroyAnimationNodeOutput(output, allocator);
}

TEST(AvatarOutputValues, ABindShapesValuesAndMaskAndMotionAndAClearFreesThem)
{
    HumanoidFixture humanoid;
    ValueArrayFixture values({kFloatValueType, kFloatValueType, kFloatValueType});
    // The budget is far beyond what the test needs. The allocator serves here as a counter of live
    // blocks.
    NodeOutputBudgetAllocator allocator(1000);
    AvatarOutput* output = CreateAvatarOutput(humanoid.Avatar(), true, false, allocator);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(output->m_Values, nullptr);
    // Counts a new output before any bind, including the motion output it was created with. The
    // count after the last clear is compared with this one.
    const size_t bare = allocator.LiveCount();

    // Going from motion to none and back shows that a bind does not keep a motion output from the
    // one before.
    const struct
    {
        bool motionWanted;
    } binds[] = {{true}, {false}, {true}};
    for (const auto& bind : binds)
    {
        SCOPED_TRACE(bind.motionWanted);
        ClearAvatarOutputValues(*output, allocator);
        ValueArrayMask* mask = SetAvatarOutputValues(*output, bind.motionWanted, values.Description(), allocator);
        ASSERT_NE(mask, nullptr);
        EXPECT_EQ(mask, output->m_ValueMask);
        EXPECT_EQ(output->m_Values->m_FloatCount, 3u);
        EXPECT_EQ(mask->m_FloatCount, 3u);
        EXPECT_EQ(output->m_MotionOutput != nullptr, bind.motionWanted);
    }
    // A second bind without a clear in between frees what it replaces.
    SetAvatarOutputValues(*output, true, values.Description(), allocator);
    ClearAvatarOutputValues(*output, allocator);
    EXPECT_EQ(output->m_Values, nullptr);
    EXPECT_EQ(output->m_ValueMask, nullptr);
    EXPECT_EQ(output->m_MotionOutput, nullptr);
    EXPECT_LT(allocator.LiveCount(), bare) << "the avatar's own motion output went with the clear";
    // Binds once more, so that destroying the output has values, a mask and a motion output to
    // free.
    SetAvatarOutputValues(*output, true, values.Description(), allocator);
    DestroyAvatarOutput(output, allocator);
    EXPECT_EQ(allocator.LiveCount(), 0u) << "the output frees its values and mask too";
}

TEST(AvatarOutputValues, ABindThatRunsOutOfMemoryLeavesTheThreeNull)
{
    ValueArrayFixture values({kFloatValueType, kIntValueType});
    // Small budgets cover failures at successive steps, and a budget that is large enough takes
    // the success branch. The test does not fix how many allocations a bind needs.
    for (int budget = 0; budget < 6; ++budget)
    {
        SCOPED_TRACE(budget);
        NodeOutputBudgetAllocator allocator(budget);
        // A zeroed record on the stack owns nothing, so what the allocator counts comes from the
        // bind alone.
        AvatarOutput output{};
        ValueArrayMask* mask = SetAvatarOutputValues(output, true, values.Description(), allocator);
        if (mask != nullptr)
        {
            // The bind succeeded, so its blocks are given back before this round's allocator goes
            // out of scope.
            ClearAvatarOutputValues(output, allocator);
            continue;
        }
        EXPECT_EQ(output.m_Values, nullptr);
        EXPECT_EQ(output.m_ValueMask, nullptr);
        EXPECT_EQ(output.m_MotionOutput, nullptr);
        // The parts obtained before the failing step are freed as well, and the three pointers are
        // null, so a later clear finds nothing to free twice.
        EXPECT_EQ(allocator.LiveCount(), 0u);
    }
}
}

// What every animation playable shares: never prepared on a worker, rebinding only after changes
// made outside the graph's own rebuilding, the recursive walks, and the frame around the root's
// evaluation (defaults for what nothing wrote, velocities per second).

#include "Runtime/Animation/Core/AnimationNodeOutput.h"
#include "Runtime/Animation/Core/AvatarRecords.h"
#include "Runtime/Animation/Core/MuscleClip.h"
#include "Runtime/Animation/Core/ValueArray.h"
#include "Runtime/Animation/Playables/AnimationLayerMixerPlayable.h"
#include "Runtime/Animation/Playables/AnimationMixerPlayable.h"
#include "Tests/Support/Animation/FixedValuesPlayable.h"
#include "Tests/Support/Animation/PlayableValueSet.h"

#include <gtest/gtest.h>

#include <cmath>

namespace animation_playable_tests
{
// Remembers in which order its playables were given memory.
class AllocationOrderLeaf final : public AnimationPlayable
{
public:
    AllocationOrderLeaf(std::vector<AllocationOrderLeaf*>& order) : m_Order(order) {}
    void AllocateMemory(const AnimatorBindingInfo& bindings) override
    {
        // The leaf is logged before the base class does its part, and the base call has to stay so
        // that the leaf goes through the ordinary allocation too.
        m_Order.push_back(this);
        AnimationPlayable::AllocateMemory(bindings);
    }
    void Evaluate(const AnimatorBindingInfo&, const AnimationEvaluationInput&, halvorn::AnimationNodeOutput&) override
    {
    }

private:
    // The list belongs to the test and is shared by its leaves, so it must outlive them; the test
    // declares it before creating any playable.
    std::vector<AllocationOrderLeaf*>& m_Order;
};

// Keeps no list of what it makes, so each test destroys its own tree, along with anything it has
// disconnected from that tree.
class AnimationPlayableTest : public testing::Test
{
protected:
    template<class T, class... Arguments>
    T* Make(Arguments&&... arguments)
    {
        return AnimationPlayable::Create<T>(allocator, std::forward<Arguments>(arguments)...);
    }
    halvorn::memory::HalvornAllocator allocator{MemoryLabel::Animation};
};

TEST_F(AnimationPlayableTest, AreNeverJobSafeAndRebindOnlyAfterChangesOutsideTheGraphsOwnRebuilding)
{
    AnimationMixerPlayable* root = Make<AnimationMixerPlayable>();
    FixedValuesPlayable* first = Make<FixedValuesPlayable>();
    FixedValuesPlayable* second = Make<FixedValuesPlayable>();
    EXPECT_FALSE(root->IsJobSafe());
    EXPECT_FALSE(first->IsJobSafe());
    EXPECT_FALSE(root->NeedsRebind());

    ASSERT_TRUE(AnimationPlayable::ConnectAnimation(first, root, 0, -1));
    EXPECT_FALSE(root->NeedsRebind()) << "the graph's own connections";

    // Connect on the base class marks the target's bindings dirty, while ConnectAnimation above
    // did not. Code that rebuilds its own tree must use the latter, or each rebuild would ask for
    // a rebind.
    ASSERT_TRUE(Playable::Connect(second, root, 0, -1));
    EXPECT_TRUE(root->NeedsRebind()) << "a connection made from outside";
    PlayableValueSet values(1, 0, 0);
    // Preparing for the evaluation is what clears the mark; asking NeedsRebind leaves it as it is.
    root->BeforeEvaluate(values.Bindings(), nullptr);
    EXPECT_FALSE(root->NeedsRebind());

    // An input's own change reaches the root.
    FixedValuesPlayable* leaf = Make<FixedValuesPlayable>();
    ASSERT_TRUE(Playable::Connect(leaf, second, 0, -1));
    // The mark stays on the playable that was changed. AreBindingsDirty answers for one playable
    // alone, NeedsRebind also for what hangs below it, which is how the root learns of a change
    // two levels down.
    EXPECT_TRUE(second->AreBindingsDirty());
    EXPECT_FALSE(root->AreBindingsDirty());
    EXPECT_TRUE(root->NeedsRebind());
    // Taking the leaf off with the animation call leaves second unmarked as well, so the walk from
    // the root finds nothing dirty any more.
    AnimationPlayable::DisconnectAnimation(second, 0);
    EXPECT_FALSE(root->NeedsRebind());
    // The leaf is no longer part of the root's tree, so the recursive destruction on the next line
    // would not free it.
    leaf->Destroy(allocator);
    root->DestroyRecursive(allocator);
}

TEST_F(AnimationPlayableTest, MemoryIsGivenDepthFirstInPortOrderAndTakenBackWithTheHandles)
{
    std::vector<AllocationOrderLeaf*> order;
    AnimationMixerPlayable* root = Make<AnimationMixerPlayable>();
    AnimationMixerPlayable* branch = Make<AnimationMixerPlayable>();
    AllocationOrderLeaf* a = Make<AllocationOrderLeaf>(order);
    AllocationOrderLeaf* b = Make<AllocationOrderLeaf>(order);
    AllocationOrderLeaf* c = Make<AllocationOrderLeaf>(order);
    AnimationPlayable::ConnectAnimation(branch, root, 0, -1);
    // Connecting c to the root before a and b join the branch sets the order of connecting (c, a,
    // b) apart from the order of the walk. The expected a, b, c follows from the ports alone: the
    // branch on port 0 is finished before port 1.
    AnimationPlayable::ConnectAnimation(c, root, 0, -1);
    AnimationPlayable::ConnectAnimation(a, branch, 0, -1);
    AnimationPlayable::ConnectAnimation(b, branch, 0, -1);
    PlayableValueSet values(1, 0, 0);

    AnimationPlayable::AllocateMemoryRecursive(root, values.Bindings());
    EXPECT_EQ(order, (std::vector<AllocationOrderLeaf*>{a, b, c}));
    EXPECT_TRUE(root->IsMemoryReady());
    EXPECT_TRUE(branch->IsMemoryReady());
    AnimationPlayable::ReleaseRecursive(root);
    // The element type is spelled out because the list mixes mixer and leaf pointers, from which
    // no common type could be deduced.
    for (AnimationPlayable* playable : std::initializer_list<AnimationPlayable*>{root, branch, a, b, c})
        EXPECT_FALSE(playable->IsMemoryReady());
    root->DestroyRecursive(allocator);
}

TEST_F(AnimationPlayableTest, DestroyingASubtreeLeavesNoPointerToItInItsConsumer)
{
    AnimationMixerPlayable* root = Make<AnimationMixerPlayable>();
    AnimationMixerPlayable* branch = Make<AnimationMixerPlayable>();
    AnimationPlayable::ConnectAnimation(branch, root, 0, -1);
    AnimationPlayable::ConnectAnimation(Make<FixedValuesPlayable>(), branch, 0, -1);
    // The branch is destroyed while still connected, and takes the unnamed leaf with it. The root
    // keeps the port but must see null in it, and its own destruction afterwards has to cope with
    // the empty port.
    branch->DestroyRecursive(allocator);
    ASSERT_EQ(root->GetInputCount(), 1u);
    EXPECT_EQ(root->GetInput(0), nullptr);
    EXPECT_EQ(root->GetAnimationInput(0), nullptr);
    root->DestroyRecursive(allocator);
}

TEST_F(AnimationPlayableTest, TheEndOfAnEvaluationGivesUnwrittenValuesTheirDefaultsAndVelocitiesPerSecond)
{
    // The tree writes a velocity of 2 over the frame. With a step of 0.5 that is 2 / 0.5 = 4 per
    // second; a step of 0 gives 0 instead of a division by zero; with linear velocity blending the
    // value is taken as it is and stays 2.
    const struct
    {
        float deltaTime;
        bool linearVelocityBlending;
        float velocityX;
    } cases[] = {{0.5f, false, 4.0f}, {0.0f, false, 0.0f}, {0.5f, true, 2.0f}};
    for (const auto& test : cases)
    {
        SCOPED_TRACE(testing::Message() << test.deltaTime << " linear " << test.linearVelocityBlending);
        PlayableValueSet values(2, 1, 0);
        values.Defaults().m_FloatValues[0] = 7.0f;
        values.Defaults().m_FloatValues[1] = 8.0f;
        values.Defaults().m_IntValues[0] = 9;
        values.Bindings().rootMotion = true;
        halvorn::AnimationNodeOutput& output = values.NewOutput();
        halvorn::AvatarInput avatar{};
        avatar.m_DeltaTime = test.deltaTime;
        avatar.m_NoVelocityFromDeltas = test.linearVelocityBlending;
        AnimationEvaluationInput input;
        input.avatarInput = &avatar;

        // Leftovers from an earlier frame, which BeginEvaluation has to remove: a flag still set
        // would make float 1 pass for written, and it would miss its default at the end.
        output.m_ValueMask->m_FloatValues[1] = true;
        output.m_MotionOutput->m_Velocity = halvorn::float4{9, 9, 9, 0};
        AnimationPlayable::BeginEvaluation(values.Bindings(), input, output);
        EXPECT_FALSE(output.m_ValueMask->m_FloatValues[1]);
        EXPECT_EQ(output.m_MotionOutput->m_Velocity.x, 0.0f) << "the root motion starts reset";

        // The tree wrote float 0 only.
        output.m_Values->m_FloatValues[0] = 1.5f;
        // The flag must accompany the value, since EndEvaluation tells by the mask alone what was
        // written.
        output.m_ValueMask->m_FloatValues[0] = true;
        output.m_MotionOutput->m_Velocity = halvorn::float4{2, 0, 0, 0};
        output.m_MotionOutput->m_AngularVelocity = halvorn::float4{0, 1, 0, 0};
        AnimationPlayable::EndEvaluation(values.Bindings(), avatar, output);
        EXPECT_EQ(output.m_Values->m_FloatValues[0], 1.5f);
        EXPECT_EQ(output.m_Values->m_FloatValues[1], 8.0f);
        EXPECT_EQ(output.m_Values->m_IntValues[0], 9);
        // EndEvaluation turns the meaning of the mask round: before it, a set flag marks a value
        // the tree wrote, after it, a value filled from the defaults. Code that reads the mask has
        // to know on which side of the call it runs.
        EXPECT_FALSE(output.m_ValueMask->m_FloatValues[0]) << "the mask marks the values that took defaults";
        EXPECT_TRUE(output.m_ValueMask->m_FloatValues[1]);
        EXPECT_EQ(output.m_MotionOutput->m_DeltaTime, test.deltaTime);
        EXPECT_EQ(output.m_MotionOutput->m_Velocity.x, test.velocityX);
        // The angular velocity written is 1, half of the linear 2, and both are scaled alike, so
        // half the expected linear velocity holds in each row: 2, 0 and 1.
        EXPECT_EQ(output.m_MotionOutput->m_AngularVelocity.y, test.velocityX / 2.0f);
        EXPECT_FALSE(std::isnan(output.m_MotionOutput->m_Velocity.x));
    }
}
}

// Mixers blend their inputs by weight, layer mixers lay their inputs over each other, and pose
// playables hold a captured result: tables of fixed inputs against the values and masks they give.

#include "Runtime/Animation/Core/AnimationNodeOutput.h"
#include "Runtime/Animation/Core/HumanPose.h"
#include "Runtime/Animation/Core/MuscleClip.h"
#include "Runtime/Animation/Core/ValueArray.h"
#include "Runtime/Animation/Playables/AnimationLayerMixerPlayable.h"
#include "Runtime/Animation/Playables/AnimationMixerPlayable.h"
#include "Runtime/Animation/Playables/AnimationPosePlayable.h"
#include "Tests/Support/Animation/FixedValuesPlayable.h"
#include "Tests/Support/Animation/HumanoidBuilder.h"
#include "Tests/Support/Animation/PlayableValueSet.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace animation_mixer_playable_tests
{
using Floats = std::vector<std::optional<float>>;
using Ints = std::vector<std::optional<int32_t>>;

// One input to connect: its weight and the values its leaf writes. A std::nullopt, or an entry
// missing at the end of a list, stands for a value the input does not write, so {3.0f} writes
// float 0 and leaves float 1 alone.
struct MixerInputCase
{
    float weight;
    Floats floats;
    Ints ints;
};

// Holds what a mixer test needs to evaluate a tree by hand. Tests ask MakeRoot for the playable
// under test and hang leaves on it with AddInput; the destructor then frees whole trees from their
// roots.
class AnimationMixingTest : public testing::Test
{
protected:
    AnimationMixingTest() : values(2, 1, 0)
    {
        // The defaults differ from every value the tests feed in, so a default that reaches a
        // result can be told from an input's value.
        values.Defaults().m_FloatValues[0] = 10.0f;
        values.Defaults().m_FloatValues[1] = 20.0f;
        values.Defaults().m_IntValues[0] = -1;
    }
    ~AnimationMixingTest() override
    {
        // The destructor body runs before the members go, so the allocator still exists. Leaves
        // must not be entered in roots as well: the recursive destruction from their root already
        // frees them.
        for (AnimationPlayable* root : roots)
            root->DestroyRecursive(allocator);
    }

    template<class T>
    T* MakeRoot()
    {
        T* root = AnimationPlayable::Create<T>(allocator);
        roots.push_back(root);
        return root;
    }
    // Connects a new leaf to the target, which takes over its lifetime through the recursive
    // destruction. The returned pointer is for setting a pose or reading what the leaf was called
    // with.
    FixedValuesPlayable* AddInput(AnimationPlayable* target, const MixerInputCase& input)
    {
        FixedValuesPlayable* leaf = AnimationPlayable::Create<FixedValuesPlayable>(allocator);
        leaf->floats = input.floats;
        leaf->ints = input.ints;
        AnimationPlayable::ConnectAnimation(leaf, target, 0, -1);
        // The weight goes to the last port, so this has to follow the connection. Set earlier, the
        // index would name the previous input, or -1 on a playable without inputs.
        Playable::SetInputWeight(target, static_cast<int>(target->GetInputCount() - 1), input.weight);
        return leaf;
    }

    halvorn::memory::HalvornAllocator allocator{MemoryLabel::Animation};
    PlayableValueSet values;
    std::vector<AnimationPlayable*> roots;
};

TEST_F(AnimationMixingTest, AMixerWeighsItsInputsAndFillsWhatTheyLeaveWithTheDefaults)
{
    // Weights that add up to less than 1 leave the rest to the default. One input at half gives
    // 0.5 * 2 + 0.5 * 10 = 6 for float 0 and 0.5 * 4 + 0.5 * 20 = 12 for float 1. Ints are not
    // blended: the heaviest writer's value is taken whole.
    const struct
    {
        const char* name;
        std::vector<MixerInputCase> inputs;
        // An empty expectation means that no active input wrote the value, so its mask flag must
        // be off; the value itself is then not looked at.
        std::optional<float> float0, float1;
        std::optional<int32_t> int0;
    } cases[] = {
        {"all weights 0", {{0.0f, {1.0f, 2.0f}, {5}}, {0.0f, {3.0f}, {}}}, {}, {}, {}},
        {"one input at half", {{0.5f, {2.0f, 4.0f}, {}}}, 6.0f, 12.0f, {}},
        {"two quarters", {{0.25f, {2.0f}, {}}, {0.25f, {6.0f}, {}}}, 0.25f * 2 + 0.25f * 6 + 0.5f * 10, {}, {}},
        {"an int takes the heavier input's", {{0.3f, {}, {5}}, {0.7f, {}, {8}}}, {}, {}, 8},
        {"an int tie keeps the earlier input", {{0.5f, {}, {5}}, {0.5f, {}, {8}}}, {}, {}, 5},
        {"a value only the first writes", {{0.5f, {2.0f}, {}}, {0.5f, {std::nullopt, 4.0f}, {}}}, 6.0f, 12.0f, {}},
        {"a full weight", {{1.0f, {3.0f}, {4}}}, 3.0f, {}, 4},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        AnimationMixerPlayable* mixer = MakeRoot<AnimationMixerPlayable>();
        for (const MixerInputCase& input : test.inputs)
            AddInput(mixer, input);
        halvorn::AnimationNodeOutput& output = values.NewOutput();
        // A plain mixer is evaluated without AllocateMemoryRecursive, whereas the layer mixer
        // tests call that first to get the per-layer outputs.
        mixer->Evaluate(values.Bindings(), AnimationEvaluationInput{}, output);
        const halvorn::ValueArrayMask& mask = *output.m_ValueMask;
        EXPECT_EQ(mask.m_FloatValues[0], test.float0.has_value());
        EXPECT_EQ(mask.m_FloatValues[1], test.float1.has_value());
        EXPECT_EQ(mask.m_IntValues[0], test.int0.has_value());
        if (test.float0)
        {
            EXPECT_FLOAT_EQ(output.m_Values->m_FloatValues[0], *test.float0);
        }
        if (test.float1)
        {
            EXPECT_FLOAT_EQ(output.m_Values->m_FloatValues[1], *test.float1);
        }
        if (test.int0)
        {
            EXPECT_EQ(output.m_Values->m_IntValues[0], *test.int0);
        }
    }
}

TEST_F(AnimationMixingTest, AFullWeightInputIsEvaluatedStraightIntoTheCallersOutput)
{
    AnimationMixerPlayable* mixer = MakeRoot<AnimationMixerPlayable>();
    // The silent input takes port 0, so the mixer has to look past an input of weight 0 to find
    // the one with full weight.
    FixedValuesPlayable* silent = AddInput(mixer, {0.0f, {1.0f}, {}});
    FixedValuesPlayable* full = AddInput(mixer, {1.0f, {2.0f}, {}});
    halvorn::AnimationNodeOutput& output = values.NewOutput();
    mixer->Evaluate(values.Bindings(), AnimationEvaluationInput{}, output);
    // Comparing addresses rather than values shows that the leaf wrote into the caller's output
    // itself, with no buffer in between and no copy.
    EXPECT_EQ(full->lastOutput, &output);
    EXPECT_EQ(silent->evaluations, 0) << "inputs of weight 0 are not evaluated";
}

TEST_F(AnimationMixingTest, AMixerWithoutActiveInputsLeavesNeutralMotionAndPoses)
{
    // Both flags are set before NewOutput is called, because the test goes on to use the motion
    // output and both human poses of the output it returns.
    values.Bindings().rootMotion = true;
    values.Bindings().humanoid = true;
    AnimationMixerPlayable* mixer = MakeRoot<AnimationMixerPlayable>();
    AddInput(mixer, {0.0f, {1.0f}, {}});
    halvorn::AnimationNodeOutput& output = values.NewOutput();
    // The output is made dirty on purpose. A mixer that returned early without touching it would
    // leave the velocity of 1, the 0.5 in both poses and the set mask flag, and each check below
    // would fail.
    output.m_MotionOutput->m_Velocity = halvorn::float4{1, 1, 1, 0};
    output.m_HumanPose->m_DoFArray[3] = 0.5f;
    output.m_HumanPoseBase->m_DoFArray[3] = 0.5f;
    output.m_ValueMask->m_FloatValues[0] = true;
    mixer->Evaluate(values.Bindings(), AnimationEvaluationInput{}, output);
    EXPECT_FALSE(output.m_ValueMask->m_FloatValues[0]);
    EXPECT_EQ(output.m_MotionOutput->m_Velocity.x, 0.0f);
    EXPECT_EQ(output.m_HumanPose->m_DoFArray[3], 0.0f);
    EXPECT_EQ(output.m_HumanPoseBase->m_DoFArray[3], 0.0f);
}

TEST_F(AnimationMixingTest, LayersReplaceOrAddOverTheLayersBelowByTheirWeights)
{
    // Layer 0 always gives float 1 and int 2, and the row describes layer 1 with float 5 and int
    // 8. Override at half gives 1 + 0.5 * (5 - 1) = 3, additive at half gives 1 + 0.5 * 5 = 3.5.
    // The int changes only above half: at 0.5 it stays 2, at 0.6 it becomes 8.
    const struct
    {
        const char* name;
        bool additive;
        float weight;
        float float0;
        int32_t int0;
    } cases[] = {
        {"override at 1 replaces", false, 1.0f, 5.0f, 8},
        {"override at half blends", false, 0.5f, 3.0f, 2},
        {"additive at half adds half", true, 0.5f, 1.0f + 0.5f * 5.0f, 2},
        {"a layer of weight 0 is left out", false, 0.0f, 1.0f, 2},
        {"an int switches above half", false, 0.6f, 1.0f + 0.6f * 4.0f, 8},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        AnimationLayerMixerPlayable* layers = MakeRoot<AnimationLayerMixerPlayable>();
        AddInput(layers, {1.0f, {1.0f}, {2}});
        AddInput(layers, {test.weight, {5.0f}, {8}});
        // An assertion that stops the test, because the next lines dereference layer 1.
        ASSERT_EQ(layers->GetLayerCount(), 2u);
        EXPECT_FALSE(layers->GetLayer(1)->additive) << "layers start zeroed";
        layers->GetLayer(1)->additive = test.additive;
        // Memory comes after the last connection, since the layer mixer gets one output for each
        // input it has at that moment.
        AnimationPlayable::AllocateMemoryRecursive(layers, values.Bindings());
        halvorn::AnimationNodeOutput& output = values.NewOutput();
        layers->Evaluate(values.Bindings(), AnimationEvaluationInput{}, output);
        EXPECT_FLOAT_EQ(output.m_Values->m_FloatValues[0], test.float0);
        EXPECT_EQ(output.m_Values->m_IntValues[0], test.int0);
        EXPECT_TRUE(output.m_ValueMask->m_FloatValues[0]);
        // Unlike a value blended with its default, a value that no layer wrote stays unmasked,
        // which leaves it to the end of the evaluation to fill in.
        EXPECT_FALSE(output.m_ValueMask->m_FloatValues[1]) << "no layer wrote it";
        // A layer of weight 0 is left out, so nothing is expected of its stored output. For the
        // others the stored value is the unweighted 5, whatever the layer's weight or mode.
        if (test.weight > 0.0f)
        {
            EXPECT_EQ(layers->GetLayerOutput(1)->m_Values->m_FloatValues[0], 5.0f) << "each layer keeps its result";
        }
    }
}

TEST_F(AnimationMixingTest, LaterLayersSeeLayerZerosResultAsTheirBaseAndAValueMaskLimitsALayer)
{
    AnimationLayerMixerPlayable* layers = MakeRoot<AnimationLayerMixerPlayable>();
    AddInput(layers, {1.0f, {1.0f, 2.0f}, {}});
    FixedValuesPlayable* upper = AddInput(layers, {1.0f, {5.0f, 6.0f}, {}});
    // The layer only borrows this mask. Flag 1 is the one switched on, and the test relies on the
    // new mask having flag 0 off: otherwise layer 1 would replace float 0 with 5.
    halvorn::ValueArrayMask* onlyFloat1 = halvorn::CreateValueArrayMask(*values.Bindings().valueDescription, allocator);
    onlyFloat1->m_FloatValues[1] = true;
    layers->GetLayer(1)->valueMask = onlyFloat1;
    AnimationPlayable::AllocateMemoryRecursive(layers, values.Bindings());
    halvorn::AnimationNodeOutput& output = values.NewOutput();
    layers->Evaluate(values.Bindings(), AnimationEvaluationInput{}, output);
    EXPECT_EQ(output.m_Values->m_FloatValues[0], 1.0f) << "the mask keeps layer 1 off float 0";
    EXPECT_EQ(output.m_Values->m_FloatValues[1], 6.0f);
    // The upper input is handed the very array in which layer 0 keeps its result, not a copy, so
    // layer 0 must have been evaluated and stored before any later layer runs.
    EXPECT_EQ(upper->lastInput.baseValues, layers->GetLayerOutput(0)->m_Values);
    // The mask may go only after the last evaluation that reads it through the layer.
    halvorn::DestroyValueArrayMask(onlyFloat1, allocator);
}

TEST_F(AnimationMixingTest, ALayerMixerWithOneInputIgnoresItsWeightAndKeepsTheResult)
{
    AnimationLayerMixerPlayable* layers = MakeRoot<AnimationLayerMixerPlayable>();
    // The low weight would show if it were used: blended with the default, float 0 would come out
    // as 0.2 * 4 + 0.8 * 10 = 8.8 instead of 4.
    FixedValuesPlayable* only = AddInput(layers, {0.2f, {4.0f}, {3}});
    AnimationPlayable::AllocateMemoryRecursive(layers, values.Bindings());
    EXPECT_EQ(layers->GetLayerOutput(0)->m_Values->m_FloatValues[1], 20.0f) << "layer outputs start at the defaults";
    halvorn::AnimationNodeOutput& output = values.NewOutput();
    layers->Evaluate(values.Bindings(), AnimationEvaluationInput{}, output);
    // The single input writes straight into the caller's output, so the layer's own output,
    // checked below, can hold the 4 and its mask flag only if the mixer copies the result there
    // afterwards.
    EXPECT_EQ(only->lastOutput, &output);
    EXPECT_EQ(output.m_Values->m_FloatValues[0], 4.0f);
    EXPECT_EQ(output.m_Values->m_IntValues[0], 3);
    EXPECT_EQ(layers->GetLayerOutput(0)->m_Values->m_FloatValues[0], 4.0f);
    EXPECT_TRUE(layers->GetLayerOutput(0)->m_ValueMask->m_FloatValues[0]);
}

TEST_F(AnimationMixingTest, ALayerMixerReleasesItsLayerOutputsWithItsHandle)
{
    AnimationLayerMixerPlayable* layers = MakeRoot<AnimationLayerMixerPlayable>();
    AddInput(layers, {1.0f, {1.0f}, {}});
    AddInput(layers, {1.0f, {1.0f}, {}});
    AnimationPlayable::AllocateMemoryRecursive(layers, values.Bindings());
    ASSERT_NE(layers->GetLayerOutput(1), nullptr);
    // Releasing the handle gives back the memory but leaves the connections, so the next
    // allocation covers the two old inputs as well as the new one, and index 2 becomes valid.
    layers->ReleaseScriptHandle();
    EXPECT_FALSE(layers->IsMemoryReady());
    EXPECT_EQ(layers->GetLayerOutput(0), nullptr);
    // A new input after a release: one output per input again.
    AddInput(layers, {1.0f, {1.0f}, {}});
    AnimationPlayable::AllocateMemoryRecursive(layers, values.Bindings());
    EXPECT_NE(layers->GetLayerOutput(2), nullptr);
}

TEST_F(AnimationMixingTest, APosePlayableCapturesOnceUnderTheFullHumanMaskAndPlaysItBack)
{
    values.Bindings().humanoid = true;
    AnimationPosePlayable* pose = MakeRoot<AnimationPosePlayable>();
    // A request only marks the playable. The copy is made by the next BeforeEvaluate, from the
    // output passed as its second argument, and that clears the request.
    pose->RequestCapture();
    AnimationPlayable::AllocateMemoryRecursive(pose, values.Bindings());

    halvorn::AnimationNodeOutput& layer = values.NewOutput();
    layer.m_Values->m_FloatValues[0] = 4.0f;
    layer.m_ValueMask->m_FloatValues[0] = true;
    layer.m_HumanPose->m_DoFArray[30] = 0.5f;
    layer.m_HumanPose->m_GoalArray[2].m_X.t = halvorn::float4{1, 2, 3, 0};
    pose->BeforeEvaluate(values.Bindings(), &layer);
    EXPECT_FALSE(pose->IsCaptureRequested());
    const halvorn::AnimationNodeOutput& stored = *pose->GetStoredOutput();
    EXPECT_EQ(stored.m_HumanPose->m_DoFArray[30], 0.5f);
    EXPECT_EQ(stored.m_HumanPose->m_GoalArray[2].m_X.t.y, 2.0f);
    const halvorn::HumanPoseMask full = halvorn::FullHumanPoseMask();
    // Two full words and the two lowest bits of the third make 32 + 32 + 2 = 66 flags; the unused
    // bits of the last word stay 0.
    EXPECT_EQ(full.word0, 0xFFFFFFFFu);
    EXPECT_EQ(full.word1, 0xFFFFFFFFu);
    EXPECT_EQ(full.word2, 3u);

    // Later results are not captured; the stored one plays back.
    layer.m_Values->m_FloatValues[0] = 9.0f;
    pose->BeforeEvaluate(values.Bindings(), &layer);
    halvorn::AnimationNodeOutput& output = values.NewOutput();
    // Playback returns the captured mask along with the values: float 0 comes back as 4, not the
    // later 9, and float 1 stays unmasked because it was not written at the capture.
    pose->Evaluate(values.Bindings(), AnimationEvaluationInput{}, output);
    EXPECT_EQ(output.m_Values->m_FloatValues[0], 4.0f);
    EXPECT_TRUE(output.m_ValueMask->m_FloatValues[0]);
    EXPECT_FALSE(output.m_ValueMask->m_FloatValues[1]);
    EXPECT_EQ(output.m_HumanPose->m_DoFArray[30], 0.5f);
}

TEST_F(AnimationMixingTest, AHumanLayerWritesAHandOnlyWhereTheAvatarHasIt)
{
    HumanoidFixture humanoid;
    humanoid.Human().m_HasLeftHand = false;
    values.Bindings().humanoid = true;
    values.Bindings().avatar = &humanoid.Avatar();
    AnimationLayerMixerPlayable* layers = MakeRoot<AnimationLayerMixerPlayable>();
    FixedValuesPlayable* base = AddInput(layers, {1.0f, {}, {}});
    FixedValuesPlayable* upper = AddInput(layers, {1.0f, {}, {}});
    halvorn::HumanPose neutral;
    halvorn::InitHumanPose(neutral);
    base->pose = neutral;
    // Starting from the neutral pose keeps the two layers equal except in the three values set
    // next, so each check below can be traced to one of them.
    halvorn::HumanPose raised = neutral;
    raised.m_DoFArray[5] = 0.25f;
    raised.m_LeftHandPose.m_DoFArray[0] = 0.5f;
    raised.m_RightHandPose.m_DoFArray[0] = 0.5f;
    upper->pose = raised;
    AnimationPlayable::AllocateMemoryRecursive(layers, values.Bindings());
    halvorn::AnimationNodeOutput& output = values.NewOutput();
    layers->Evaluate(values.Bindings(), AnimationEvaluationInput{}, output);
    // The body value and the right hand prove that the upper layer was applied and that hands are
    // written at all. Only then does the 0 in the left hand show that the avatar's flag held it
    // back.
    EXPECT_EQ(output.m_HumanPose->m_DoFArray[5], 0.25f);
    EXPECT_EQ(output.m_HumanPose->m_RightHandPose.m_DoFArray[0], 0.5f);
    EXPECT_EQ(output.m_HumanPose->m_LeftHandPose.m_DoFArray[0], 0.0f) << "the avatar has no left hand";
}

TEST_F(AnimationMixingTest, ALayerAddedAfterTheInputsWereClearedStartsZeroed)
{
    AnimationLayerMixerPlayable* layers = MakeRoot<AnimationLayerMixerPlayable>();
    FixedValuesPlayable* first = AddInput(layers, {1.0f, {1.0f}, {}});
    layers->GetLayer(0)->additive = true;
    Playable::ClearInputs(layers);
    // Clearing the inputs only disconnects the leaf. The root's recursive destruction no longer
    // reaches it, so it has to be destroyed by hand.
    first->Destroy(allocator);
    AddInput(layers, {1.0f, {1.0f}, {}});
    ASSERT_EQ(layers->GetInputCount(), 1u);
    // The new input takes port 0 again, where the old layer was marked additive. Its settings must
    // not carry over to an input that has nothing to do with them.
    EXPECT_FALSE(layers->GetLayer(0)->additive);
}
}

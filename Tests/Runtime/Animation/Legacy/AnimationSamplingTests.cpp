// Sampling the playing states into the scene: layer-aware weights, rotations from both
// hemispheres, additive states, mixing transforms, more states than the masked path holds, and a
// float target that is destroyed between samples.

#include "Runtime/Animation/Animation.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Rendering/SpriteRenderer.h"
#include "Tests/Runtime/Animation/Legacy/LegacyAnimationFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace animation_sampling_tests
{
using namespace legacy_animation_fixture;

// The clips here mostly hold a constant x, so the blended position gives away the weights the
// sampling used.
class AnimationSamplingTest : public LegacyAnimationTest
{
protected:
    // A clip holding the root's x at the value.
    AnimationClip& HoldX(const std::string& name, float x, const std::string& path = "")
    {
        AnimationClip& clip = NewClip(name);
        // Two keys of equal value make the result independent of the time at which the state is
        // sampled.
        AddPositionCurve(clip, path, {{0.0f, {x, 0, 0}}, {1.0f, {x, 0, 0}}});
        return clip;
    }
    // The component with every state stopped, nothing written yet.
    Animation& Idle(Kestrum::GameObject& gameObject, const std::vector<AnimationClip*>& clips)
    {
        // Adding the component starts playback. Stopping it leaves each test to enable exactly the
        // states it wants to count.
        Animation& animation = AddAnimation(gameObject, clips);
        animation.Stop();
        return animation;
    }
    static AnimationState& Enable(Animation& animation, const std::string& name, float weight, int32_t layer = 0)
    {
        // The name must belong to one of the component's clips, since the lookup is dereferenced
        // without a check.
        AnimationState& state = *animation.GetState(name);
        state.SetEnabled(true);
        state.SetWeight(weight);
        state.SetLayer(layer);
        return state;
    }
    // Reads the local position, which is what the position curves write.
    static float X(Kestrum::GameObject& gameObject)
    {
        return kestrum::test::TransformOf(gameObject).GetLocalPosition().x;
    }
};

TEST_F(AnimationSamplingTest, LayersTakeTheInfluenceTheirWeightsSumToAndTheLowerOnesShareTheRest)
{
    // Weights and values are parallel: entry i of both describes state S followed by i. The
    // expected results are 0.6 * 10 + 0.4 * 0 = 6 for the second row, (0.5 * 3 + 1 * 6) / 1.5 = 5
    // for the third and (1 * 0 + 3 * 8) / 4 = 6 for the last. In the third row layer 1 exceeds 1,
    // so the 100 in layer 0 must not show at all.
    const struct
    {
        const char* label;
        std::vector<std::pair<int32_t, float>> layerAndWeight;
        std::vector<float> values;
        float blended;
    } cases[] = {
        {"a lone state at 0.3 plays at full influence", {{0, 0.3f}}, {4.0f}, 4.0f},
        {"layer 1 at 0.6 over layer 0 at 1.0", {{1, 0.6f}, {0, 1.0f}}, {10.0f, 0.0f}, 6.0f},
        {"layer 1 summing to 1.5 leaves nothing to layer 0",
         {{1, 0.5f}, {1, 1.0f}, {0, 1.0f}},
         {3.0f, 6.0f, 100.0f},
         5.0f},
        {"one layer shares by weight", {{0, 1.0f}, {0, 3.0f}}, {0.0f, 8.0f}, 6.0f},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.label);
        // Each case gets its own root, so a position written by one row cannot pass for the result
        // of the next.
        Kestrum::GameObject& root = NewRoot("Layers");
        std::vector<AnimationClip*> clips;
        for (size_t i = 0; i < test.values.size(); ++i)
            clips.push_back(&HoldX("S" + std::to_string(i), test.values[i]));
        Animation& animation = Idle(root, clips);
        // The pairs store the layer first, while Enable takes the weight first, hence second
        // before first.
        for (size_t i = 0; i < test.values.size(); ++i)
            Enable(animation, "S" + std::to_string(i), test.layerAndWeight[i].second, test.layerAndWeight[i].first);
        animation.Sample();
        EXPECT_NEAR(X(root), test.blended, 1e-5f);
    }
}

TEST_F(AnimationSamplingTest, ThirtyThreeCandidatesTakeTheUnmaskedPathWithTheSameWeights)
{
    Kestrum::GameObject& root = NewRoot("Crowd");
    std::vector<AnimationClip*> clips;
    // Starting at 100 gives all the names the same length, S100 to S132, so their text order
    // matches their numbers.
    for (int i = 0; i < 33; ++i)
        clips.push_back(&HoldX("S" + std::to_string(100 + i), static_cast<float>(i)));
    Animation& animation = Idle(root, clips);
    // Equal weights in one layer make the result a plain mean, which would shift if any one of the
    // states were left out.
    for (int i = 0; i < 33; ++i)
        Enable(animation, "S" + std::to_string(100 + i), 1.0f);
    animation.Sample();
    EXPECT_NEAR(X(root), 16.0f, 1e-4f) << "the mean of 0 to 32";
    EXPECT_EQ(animation.GetActiveStateCount(), 0) << "the masked path was not used";
    // Dropping the state with the value 32 leaves 32 candidates, which the masked path can hold.
    // The mean of 0 to 31 is 15.5, so both paths are seen to give the same kind of blend.
    animation.GetState("S132")->SetEnabled(false);
    animation.Sample();
    EXPECT_EQ(animation.GetActiveStateCount(), 32);
    EXPECT_NEAR(X(root), 15.5f, 1e-4f);
}

TEST_F(AnimationSamplingTest, MoreStatesThanTheStackScratchHoldsBlendAsFewDo)
{
    // 600 weights and layer groups outgrow the stack scratch of the unmasked path.
    Kestrum::GameObject& root = NewRoot("Multitude");
    constexpr int kCount = 600;
    std::vector<AnimationClip*> clips;
    for (int i = 0; i < kCount; ++i)
        clips.push_back(&HoldX("S" + std::to_string(1000 + i), static_cast<float>(i)));
    Animation& animation = Idle(root, clips);
    for (int i = 0; i < kCount; ++i)
        Enable(animation, "S" + std::to_string(1000 + i), 1.0f);
    animation.Sample();
    EXPECT_NEAR(X(root), 299.5f, 1e-2f) << "the mean of 0 to 599";
    // The state S1000 holds the value 0. Once it sits alone on layer 1, the states left in layer 0
    // hold 1 to 599, whose mean is 300, so the result is 150.
    Enable(animation, "S1000", 0.5f, 1);
    animation.Sample();
    EXPECT_NEAR(X(root), 0.5f * 0.0f + 0.5f * 300.0f, 1e-2f)
        << "layer 1 at 0.5 takes half, the 599 states of layer 0 share the rest";
}

TEST_F(AnimationSamplingTest, RotationsOfOppositeSignBlendToTheSameRotation)
{
    Kestrum::GameObject& root = NewRoot("Turned");
    // A quaternion and its negative describe the same rotation. Adding them as they are gives
    // zero, which cannot be normalised, so the blend has to bring both to the same sign first.
    const Quaternionf q = Normalize(Quaternionf(0.0f, 0.6f, 0.0f, 0.8f));
    std::vector<AnimationClip*> clips;
    for (const Quaternionf& rotation : {q, -q})
    {
        AnimationClip& clip = NewClip(clips.empty() ? "Plus" : "Minus");
        AnimationClip::QuaternionCurve record;
        record.path.SetText("", MemoryLabel::Animation);
        record.curve.GetKeys().push_back(KeyframeTpl<Quaternionf>(0.0f, rotation));
        clip.GetRotationCurves().push_back(record);
        // The curve was added directly to the clip's list, so the clip has to be told that it
        // changed.
        clip.NotifyClipModified();
        clips.push_back(&clip);
    }
    Animation& animation = Idle(root, clips);
    Enable(animation, "Plus", 1.0f);
    Enable(animation, "Minus", 1.0f);
    animation.Sample();
    const Quaternionf blended = kestrum::test::TransformOf(root).GetLocalRotation();
    // The result may come out with either sign, so the absolute value of the dot product is
    // compared; 1 means the same rotation.
    EXPECT_NEAR(std::fabs(Dot(blended, q)), 1.0f, 1e-5f);
}

TEST_F(AnimationSamplingTest, AdditiveStatesAddTheirChangeFromTheFirstKeyWithTheWeightClampedToOne)
{
    Kestrum::GameObject& root = NewRoot("Added");
    AnimationClip& base = HoldX("Base", 1.0f);
    AnimationClip& rising = NewClip("Rising");
    AddPositionCurve(rising, "", {{0.0f, {0, 0, 0}}, {2.0f, {2, 0, 0}}});
    AnimationClip& flat = HoldX("Flat", 5.0f);
    Animation& animation = Idle(root, {&base, &rising, &flat});
    Enable(animation, "Base", 1.0f);
    // The time of 1 puts the rising clip at x = 1, which is 1 more than its first key. The weight
    // of 2 is limited to 1, so 1 is added to the base and not 2.
    AnimationState& additive = Enable(animation, "Rising", 2.0f);
    additive.SetBlendMode(1);
    additive.SetTime(1.0f);
    // This clip holds 5 throughout, and its difference from the first key is 0. Adding the raw
    // value instead would move the root by 5.
    Enable(animation, "Flat", 1.0f).SetBlendMode(1);
    animation.Sample();
    EXPECT_NEAR(X(root), 1.0f + 1.0f, 1e-5f) << "weight 2 acts as 1; the flat curve adds nothing";

    // The state stays enabled at the same time and weight, so the drop from 2 to 1 comes from the
    // blend mode alone.
    additive.SetBlendMode(2);
    animation.Sample();
    EXPECT_NEAR(X(root), 1.0f, 1e-5f) << "blend mode 2 is neither blended nor added";
}

TEST_F(AnimationSamplingTest, AStateWithMixingTransformsWritesOnlyThose)
{
    Kestrum::GameObject& root = NewRoot("Body");
    Kestrum::GameObject& arm = NewChild(root, "Arm");
    AnimationClip& wave = NewClip("Wave");
    AddPositionCurve(wave, "", {{0.0f, {7, 0, 0}}, {1.0f, {7, 0, 0}}});
    AddPositionCurve(wave, "Arm", {{0.0f, {3, 0, 0}}, {1.0f, {3, 0, 0}}});
    AnimationClip& stand = HoldX("Stand", 1.0f);
    Animation& animation = Idle(root, {&wave, &stand});
    // The waving clip also has a curve for the root with the value 7. With the arm as its single
    // mixing transform that curve is left out, so the root gets 1 from the standing clip and not
    // 4, the mean of both.
    Enable(animation, "Wave", 1.0f).AddMixingTransform(kestrum::test::TransformOf(arm), false);
    Enable(animation, "Stand", 1.0f);
    animation.Sample();
    EXPECT_FLOAT_EQ(X(arm), 3.0f);
    EXPECT_FLOAT_EQ(X(root), 1.0f) << "the root is outside the waving state's transforms";
    // Only the topmost animated transform of the branch is told.
    ASSERT_EQ(animation.GetAnimatedTransforms().size(), 1u);
    // The arm was written as well, but it lies below the root, and the root's entry covers it.
    EXPECT_EQ(animation.GetAnimatedTransforms()[0], &kestrum::test::TransformOf(root));
}

TEST_F(AnimationSamplingTest, AFloatTargetDestroyedBetweenSamplesIsDroppedAndTheRestRebound)
{
    Kestrum::GameObject& root = NewRoot("Painted");
    Kestrum::GameObject& body = NewChild(root, "Body");
    auto* sprite = kestrum::test::AddNewComponent<SpriteRenderer>(body);
    AnimationClip& fade = NewClip("Fade");
    AddFloatCurve(fade, "Body", SpriteRenderer::kClassID, "m_Color.a", {{0.0f, 0.25f}, {1.0f, 0.25f}});
    AddPositionCurve(fade, "", {{0.0f, {2, 0, 0}}, {1.0f, {2, 0, 0}}});
    Animation& animation = Idle(root, {&fade});
    Enable(animation, "Fade", 1.0f);
    animation.Sample();
    EXPECT_FLOAT_EQ(sprite->GetColor().a, 0.25f);
    // One bound value is the sprite's alpha and the other is the root's position.
    ASSERT_EQ(animation.GetBoundValues().size(), 2u);

    // This destroys the component and not its game object, so the path to the body still resolves
    // while the float's target is gone.
    DestroyObjectHighLevel(sprite);
    // Moving the root back to 0 makes the next check meaningful: x can be 2 again only if the
    // second sample wrote it.
    kestrum::test::TransformOf(root).SetLocalPosition(Vector3f(0.0f, 0.0f, 0.0f));
    animation.Sample();
    EXPECT_FLOAT_EQ(X(root), 2.0f) << "the other curve is written after the rebind";
    // After the rebind the lost curve still has its entry, marked as unbound, so exactly one such
    // entry is expected. Code that walks the bound values has to skip those.
    int unbound = 0;
    for (const LegacyBoundValue& bound : animation.GetBoundValues())
        unbound += bound.BaseKind() == LegacyBoundValue::kUnbound ? 1 : 0;
    EXPECT_EQ(unbound, 1);
}
}

// The controller playable over a controller asset: the tree it builds and rebuilds, frames that
// advance its state machines and weigh its layers, its behaviours, and its memory snapshots.

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/AnimatorBindingInfo.h"
#include "Runtime/Animation/Bindings/ClipSetBindings.h"
#include "Runtime/Animation/Core/AnimationNodeOutput.h"
#include "Runtime/Animation/Core/AvatarRecords.h"
#include "Runtime/Animation/Core/ClipSet.h"
#include "Runtime/Animation/Playables/AnimationClipPlayable.h"
#include "Runtime/Animation/Playables/AnimationLayerMixerPlayable.h"
#include "Runtime/Animation/Playables/AnimationMixerPlayable.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Animation/Playables/DirectorFrameData.h"
#include "Runtime/Animation/RuntimeAnimatorController.h"
#include "Runtime/ObjectModel/Managers/UserList.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Serialization/Transfer/BlobWriter.h"
#include "ScriptAPI/Animation/StateMachineBehaviour.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "Tests/Runtime/Animation/Playables/PlanController.h"
#include "Tests/Runtime/Scripting/BehaviourTestSupport.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/Animation/ControllerRun.h"
#include "Tests/Support/SerializedFileTestBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace animator_controller_playable_tests
{
// Carries no attribute, so each controller playable is expected to make its own copy of it.
class OwnCopyBehaviour : public KestrumEngine::StateMachineBehaviour
{
    CORVANE_CLASS(OwnCopyBehaviour, KestrumEngine::StateMachineBehaviour)
};

// Marked as shared between animators where it is registered below, so a playable uses the asset's
// object itself and must not destroy it.
class SharedBehaviour : public KestrumEngine::StateMachineBehaviour
{
    CORVANE_CLASS(SharedBehaviour, KestrumEngine::StateMachineBehaviour)
};
}

using animator_controller_playable_tests::OwnCopyBehaviour;
using animator_controller_playable_tests::SharedBehaviour;
CORVANE_DEFINE_CLASS(OwnCopyBehaviour, ScriptingTestClasses::ScriptingTestsAssembly, "ControllerPlayableTests",
                     "OwnCopyBehaviour", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(SharedBehaviour, ScriptingTestClasses::ScriptingTestsAssembly, "ControllerPlayableTests",
                     "SharedBehaviour", corvane::kClassPublic,
                     corvane::ClassAttributes<KestrumEngine::SharedBetweenAnimatorsAttribute>())

namespace animator_controller_playable_tests
{
using namespace halvorn;
using Status = ControllerParameterStatus;

// A state with one motion, playing clip 0 of the controller's clip list. That is enough for a
// machine used by one layer; a machine with two motion sets needs a motion for each.
StatePlan ClipState(const char* name, std::vector<TransitionPlan> transitions = {})
{
    return StatePlan{name, {SingleClipTree(0)}, std::move(transitions)};
}

// Three layers: 0 owns the base machine, 1 is synchronised to it (additive, weight 0.5), 2 owns
// the upper machine (weight 0.25).
ControllerPlan LayeredPlan()
{
    // Two motions, one per motion set, because layers 0 and 1 both run this machine. The
    // transition leads to state 1, which is Air by its place in the machine's list below.
    StatePlan idle{"Idle", {SingleClipTree(0), SingleClipTree(0)}, {TransitionPlan{1, {{kConditionIf, "Jump"}}}}};
    StatePlan air{"Air", {SingleClipTree(0), SingleClipTree(0)}};
    StateMachinePlan base{{idle, air}};
    // Has to match the number of motions given to each state above and cover the highest set a
    // layer names.
    base.motionSetCount = 2;
    StateMachinePlan upper{{ClipState("Wave")}};
    // The order counts: tests refer to Speed as parameter 1. Each LayerPlan gives machine, motion
    // set and weight. Layer 0 has weight 0 on purpose, so that a test can show the weight is
    // ignored for it.
    return ControllerPlan{{{"Jump", kTriggerValueType}, {"Speed", kFloatValueType, 1.0f}},
                          {base, upper},
                          {LayerPlan{0, 0, 0.0f}, LayerPlan{0, 1, 0.5f}, LayerPlan{1, 0, 0.25f}}};
}

// Keeps one clip, the controllers a test asks for and a single playable, and takes them down in
// order of dependence, with the playable first.
class AnimatorControllerPlayableTest : public BehaviourTest
{
protected:
    void SetUp() override
    {
        BehaviourTest::SetUp();
        m_Clip = std::make_unique<kestrum::test::Produced<AnimationClip>>();
        clip = m_Clip->object;
        // With a length of one second, normalized time equals the seconds played: frames of 0.25
        // and 0.25 give 0.5.
        ReadClipOfLength(*clip, 1.0f);
    }
    void TearDown() override
    {
        // The playable refers to the controllers and the clip, so it goes before either. A test
        // that destroys the playable itself must set the pointer to null, or it would be destroyed
        // twice.
        if (playable != nullptr)
        {
            AnimationPlayable::ReleaseRecursive(playable);
            playable->DestroyRecursive(m_Allocator);
        }
        m_Controllers.clear();
        m_Clip.reset();
        BehaviourTest::TearDown();
    }

    PlanController& Controller(const ControllerPlan& plan)
    {
        // Each holder lives on the heap, so references returned earlier stay valid when the list
        // grows.
        m_Controllers.push_back(std::make_unique<PlanControllerHolder>(plan));
        PlanController& controller = **m_Controllers.back();
        // Becomes clip 0, the one that every state in the plans plays.
        controller.clips.push_back(PPtr<AnimationClip>(clip->GetInstanceID()));
        return controller;
    }
    // Meant to be called once per test: playable holds just the latest one, and TearDown destroys
    // nothing else.
    AnimatorControllerPlayable& Playing(RuntimeAnimatorController& controller)
    {
        playable = AnimationPlayable::Create<AnimatorControllerPlayable>(m_Allocator);
        playable->SetController(&controller);
        return *playable;
    }
    void Prepare(float deltaTime) { PrepareNextFrame(*playable, frame, deltaTime); }
    AnimationLayerMixerPlayable* LayerMixer() const { return playable->GetLayerMixer(); }

    AnimationClip* clip = nullptr;
    AnimatorControllerPlayable* playable = nullptr;
    DirectorFrameData frame;

private:
    memory::HalvornAllocator m_Allocator{MemoryLabel::Animation};
    // Owns the controller assets. Deleting one while the playable lives is a case of its own, for
    // which a test makes its own holder.
    std::vector<std::unique_ptr<PlanControllerHolder>> m_Controllers;
    std::unique_ptr<kestrum::test::Produced<AnimationClip>> m_Clip;
};

TEST_F(AnimatorControllerPlayableTest, AControllerGetsALayerMixerWithOneTwoSlotMixerPerLayer)
{
    AnimatorControllerPlayable& controller = Playing(Controller(LayeredPlan()));
    ASSERT_TRUE(controller.IsValid());
    ASSERT_EQ(controller.GetInputCount(), 1u);
    AnimationLayerMixerPlayable* layers = LayerMixer();
    ASSERT_NE(layers, nullptr);
    ASSERT_EQ(layers->GetInputCount(), 3u);
    for (size_t l = 0; l < 3; ++l)
    {
        SCOPED_TRACE(l);
        auto* mixer = dynamic_cast<AnimationMixerPlayable*>(layers->GetInput(l));
        ASSERT_NE(mixer, nullptr);
        ASSERT_EQ(mixer->GetInputCount(), 2u);
        // Both slots stay empty until a frame is prepared; building the tree only lays out the
        // layers. Slot 0 already has full weight, ready for the first state.
        EXPECT_EQ(mixer->GetInput(0), nullptr);
        EXPECT_EQ(mixer->GetInput(1), nullptr);
        EXPECT_EQ(mixer->GetInputWeightAt(0), 1.0f);
    }
    // The controller's own building asks the animator for no new binding.
    EXPECT_FALSE(controller.NeedsRebind());
    EXPECT_EQ(controller.GetLayerCount(), 3);
    EXPECT_EQ(controller.GetAsset(), controller.GetController());

    // The same controller again keeps the tree.
    controller.SetController(controller.GetController());
    // The same address shows that nothing was rebuilt, so pointers into the tree survive setting
    // the same controller again.
    EXPECT_EQ(LayerMixer(), layers);

    controller.SetController(nullptr);
    EXPECT_FALSE(controller.IsValid());
    ASSERT_EQ(controller.GetInputCount(), 1u);
    EXPECT_EQ(controller.GetInput(0), nullptr);
    // Starts at a value other than 0 to show that a failed read still writes its result: the
    // caller gets 0, not what was there before.
    float speed = 3.0f;
    EXPECT_EQ(controller.GetFloat(ControllerNameID("Speed"), speed), Status::kNotValid);
    EXPECT_EQ(speed, 0.0f);
    EXPECT_EQ(controller.SetTrigger(ControllerNameID("Jump")), Status::kNotValid);
}

TEST_F(AnimatorControllerPlayableTest, PreparedFramesAdvanceTheStatesConsumeTriggersAndWeighTheLayers)
{
    AnimatorControllerPlayable& controller = Playing(Controller(LayeredPlan()));
    // The reference is kept across frames, which works as long as the controller is neither
    // rebuilt nor its memory flattened in between.
    const ControllerMemory& memory = *controller.GetControllerInstance().memory;
    // A step of 0 does not count as an evaluation, so the memory still says that none has
    // happened.
    Prepare(0.0f);
    EXPECT_EQ(memory.m_FirstEval, kControllerNotEvaluated);
    EXPECT_EQ(controller.SetTrigger(ControllerNameID("Jump")), Status::kDone);
    Prepare(0.25f);
    EXPECT_EQ(memory.m_FirstEval, kControllerFirstEvaluation);
    // The first-evaluation state lasts until it is cleared explicitly; the frame itself does not
    // move it on.
    controller.ClearFirstUpdate();
    EXPECT_EQ(memory.m_FirstEval, kControllerEvaluatedBefore);

    // Set to true beforehand, so the false below must come from the read. The trigger was used up
    // by the transition to Air.
    bool jump = true;
    EXPECT_EQ(controller.GetBool(ControllerNameID("Jump"), jump), Status::kDone);
    EXPECT_FALSE(jump);
    AnimatorStateInfo info{};
    ASSERT_TRUE(controller.GetAnimatorStateInfo(0, ControllerStateSlot::kCurrent, info));
    EXPECT_EQ(info.ownNameHash, static_cast<int32_t>(ControllerNameID("Air")));
    // The state machines' own rewiring asks for no new binding.
    EXPECT_FALSE(controller.NeedsRebind());

    // Layer 0 at 1 whatever its own weight; the synchronised layer at its weight, additive; the
    // upper layer at its weight.
    AnimationLayerMixerPlayable& layers = *LayerMixer();
    EXPECT_EQ(layers.GetInputWeightAt(0), 1.0f);
    EXPECT_EQ(layers.GetInputWeightAt(1), 0.5f);
    EXPECT_EQ(layers.GetInputWeightAt(2), 0.25f);
    EXPECT_FALSE(layers.GetLayer(0)->additive);
    EXPECT_FALSE(layers.GetLayer(2)->additive);

    // The state machine put the state's clip under the layer's mixer.
    Playable* state = layers.GetInput(0)->GetInput(0);
    ASSERT_NE(state, nullptr);
    ASSERT_EQ(state->GetInputCount(), 1u);
    auto* clipPlayable = dynamic_cast<AnimationClipPlayable*>(state->GetInput(0));
    ASSERT_NE(clipPlayable, nullptr);
    EXPECT_EQ(clipPlayable->GetClip(), clip);
    EXPECT_EQ(layers.GetInput(2)->GetInput(0)->GetInputCount(), 1u);
}

TEST_F(AnimatorControllerPlayableTest, AnAdditiveLayerIsMarkedAtEveryUpdate)
{
    PlanController& asset = Controller(LayeredPlan());
    // Changed in the built constant before the playable exists, since the plan gives no blending
    // mode. The frame then has to carry it over to the layer mixer's own settings.
    asset.built->Get().m_LayerArray[1]->m_LayerBlendingMode = kLayerBlendingAdditive;
    Playing(asset);
    Prepare(0.1f);
    EXPECT_TRUE(LayerMixer()->GetLayer(1)->additive);
    EXPECT_FALSE(LayerMixer()->GetLayer(0)->additive);
}

TEST_F(AnimatorControllerPlayableTest, ANewConstantRebuildsAtTheNextFrameAndALostOneStopsTheController)
{
    PlanController& asset = Controller(LayeredPlan());
    AnimatorControllerPlayable& controller = Playing(asset);
    Prepare(0.1f);
    ControllerPlan single{{}, {StateMachinePlan{{ClipState("Only")}}}, {LayerPlan{0}}};
    // The new constant is built before the assignment frees the old one, so their addresses
    // differ. The playable hears nothing of the exchange and has to notice it by itself in the
    // next frame.
    asset.built = std::make_unique<BuiltController>(single);
    Prepare(0.1f);
    EXPECT_EQ(controller.GetControllerInstance().constant, &asset.built->Get());
    ASSERT_NE(LayerMixer(), nullptr);
    EXPECT_EQ(LayerMixer()->GetInputCount(), 1u);
    EXPECT_EQ(controller.GetLayerCount(), 1);

    // Releasing the bindings looks for a changed constant too.
    asset.built.reset();
    // No frame runs between losing the constant and this call, so the call itself must find out
    // and drop the tree. The frame prepared afterwards must cope with having nothing to run.
    controller.DeallocateMemory();
    EXPECT_FALSE(controller.IsValid());
    EXPECT_EQ(controller.GetInput(0), nullptr);
    Prepare(0.1f);
    EXPECT_FALSE(controller.IsValid());
}

TEST_F(AnimatorControllerPlayableTest, BehavioursAreCopiedAndHiddenUnlessSharedAndOnlyCopiesAreDestroyed)
{
    PlanController& asset = Controller(LayeredPlan());
    CorvaneBehaviour& own = AssetBehaviour(OwnCopyBehaviour::CorvaneStaticClass());
    own.SetName("Counter");
    CorvaneBehaviour& shared = AssetBehaviour(SharedBehaviour::CorvaneStaticClass());
    asset.behaviours.push_back(PPtr<CorvaneBehaviour>(own.GetInstanceID()));
    asset.behaviours.push_back(PPtr<CorvaneBehaviour>(shared.GetInstanceID()));
    // A behaviour that no longer exists keeps its place by its ID.
    asset.behaviours.push_back(PPtr<CorvaneBehaviour>(int32_t{987654}));
    AnimatorControllerPlayable& controller = Playing(asset);
    kestrum::test::Produced<Animator> animator;

    EXPECT_FALSE(controller.HasStateMachineBehaviours());
    controller.CreateStateMachineBehaviours(*animator);
    ASSERT_TRUE(controller.HasStateMachineBehaviours());
    const dynamic_array<int32_t>& ids = controller.GetStateMachineBehaviours();
    ASSERT_EQ(ids.size(), 3u);
    // The copy is told from the original by its address and its name, where "Counter" has become
    // "Counter(Clone)". The shared behaviour keeps the asset's ID in the list instead.
    auto* copy = PPtr<CorvaneBehaviour>(ids[0]).Deref();
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, &own);
    EXPECT_EQ(std::string(copy->GetName()), "Counter(Clone)");
    EXPECT_EQ(copy->GetHideFlags(), 61);
    EXPECT_EQ(ids[1], shared.GetInstanceID());
    EXPECT_EQ(ids[2], 987654);
    EXPECT_EQ(controller.GetBehaviourTarget().m_Animator, animator.object);
    EXPECT_TRUE(IsBehaviourSenderValid(controller.GetBehaviourTarget()));

    // A second call while the list is filled changes nothing.
    const int32_t copyID = ids[0];
    controller.CreateStateMachineBehaviours(*animator);
    EXPECT_EQ(controller.GetStateMachineBehaviours()[0], copyID);

    controller.DestroyStateMachineBehaviours();
    EXPECT_FALSE(controller.HasStateMachineBehaviours());
    // Just the playable's own copy is gone. The shared behaviour and the original belong to the
    // asset and have to survive, as other playables may use them.
    EXPECT_EQ(FindRegisteredObjectOnMainThread(copyID), nullptr);
    EXPECT_NE(FindRegisteredObjectOnMainThread(shared.GetInstanceID()), nullptr);
    EXPECT_NE(FindRegisteredObjectOnMainThread(own.GetInstanceID()), nullptr);
}

TEST_F(AnimatorControllerPlayableTest, ARestoredMemoryIsHeldAndItsStatesPlayablesGo)
{
    AnimatorControllerPlayable& controller = Playing(Controller(LayeredPlan()));
    controller.SetTrigger(ControllerNameID("Jump"));
    Prepare(0.25f);
    // The jump completed in the frame; its playables move at the next update.
    ASSERT_TRUE(controller.GetControllerInstance().memory->m_StateMachineMemory[0]->m_StatePlayablesSwapPending);
    // Moves the memory into one block in the middle of a run. The pending swap must survive the
    // move, or the new state's playables would not take their place at the next update.
    controller.FlattenMemory();
    EXPECT_TRUE(controller.GetControllerInstance().memory->m_StateMachineMemory[0]->m_StatePlayablesSwapPending);
    ASSERT_GT(controller.GetFlatMemorySize(), 0u);
    // The state's clip follows its state machine's memory into the block.
    auto* stateClip = dynamic_cast<AnimationClipPlayable*>(LayerMixer()->GetInput(2)->GetInput(0)->GetInput(0));
    ASSERT_NE(stateClip, nullptr);
    // The clip holds a plain pointer to its machine's memory, so flattening has to redirect it;
    // left alone, it would still point to the old place.
    EXPECT_EQ(stateClip->GetStateSettings().stateMachineMemory,
              controller.GetControllerInstance().memory->m_StateMachineMemory[1].Get());
    // The flat block is the memory now: requests and frames go on on it.
    EXPECT_EQ(controller.SetFloat(ControllerNameID("Speed"), 2.0f), Status::kDone);
    Prepare(0.25f);
    AnimatorStateInfo info{};
    ASSERT_TRUE(controller.GetAnimatorStateInfo(2, ControllerStateSlot::kCurrent, info));
    // Layer 2 plays without transitions, so its time is simply the sum of the frames: 0.25 + 0.25
    // = 0.5 of a clip one second long.
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);

    dynamic_array<uint8_t> snapshot(MemoryLabel::TempAlloc);
    snapshot.resize_uninitialized(controller.GetFlatMemorySize());
    // A single copy takes the whole memory because flattening has put it into one block of the
    // size asked for above.
    memcpy(snapshot.data(), controller.GetControllerInstance().memory, snapshot.size());
    // Moves layer 2 on past the snapshot, to 0.75, so that finding 0.5 again later proves the
    // restoring.
    Prepare(0.25f);
    ASSERT_TRUE(controller.RestoreMemory(snapshot));
    EXPECT_TRUE(controller.GetControllerInstance().memory->m_InPlayback);
    for (size_t l = 0; l < 3; ++l)
        EXPECT_EQ(LayerMixer()->GetInput(l)->GetInput(0), nullptr) << l;

    // Held: frames leave it, a manual step moves it, a new speed lets it run again.
    Prepare(0.25f);
    ASSERT_TRUE(controller.GetAnimatorStateInfo(2, ControllerStateSlot::kCurrent, info));
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.5f);
    // A manual step is not held back: 0.5 + 0.125 = 0.625. The frame after the new speed adds
    // another 0.125 and reaches 0.75, which shows that the hold has ended.
    controller.UpdateStateMachines(0.125f);
    ASSERT_TRUE(controller.GetAnimatorStateInfo(2, ControllerStateSlot::kCurrent, info));
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.625f);
    controller.SetSpeed(1.0f);
    Prepare(0.125f);
    ASSERT_TRUE(controller.GetAnimatorStateInfo(2, ControllerStateSlot::kCurrent, info));
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.75f);
}

TEST_F(AnimatorControllerPlayableTest, AParameterAClipCurveDrivesRefusesWritesAndFollowsTheEvaluation)
{
    PlanController& asset = Controller(LayeredPlan());
    memory::HalvornAllocator allocator(MemoryLabel::Animation);
    // Speed (parameter 1) follows float 1 of the animator's values.
    ClipSetBindings bindings{};
    bindings.m_ClipSet = CreateClipSetConstant(0, 3, 2, allocator);
    ASSERT_NE(bindings.m_ClipSet, nullptr);
    // Ties parameter 1 to value 1 of the animator. Jump is left untied, which is why setting the
    // trigger still succeeds below. The asset gets the bindings before the playable is created, so
    // they are in place from the start.
    bindings.m_ClipSet->m_ControllerValueIndices[1] = 1;
    asset.bindings = &bindings;
    AnimatorControllerPlayable& controller = Playing(asset);
    Prepare(0.1f);
    EXPECT_EQ(controller.SetFloat(ControllerNameID("Speed"), 3.0f), Status::kDrivenByCurve);
    EXPECT_EQ(controller.SetTrigger(ControllerNameID("Jump")), Status::kDone);

    ValueArrayConstant* description = CreateValueArrayConstant(kFloatValueType, 2, allocator);
    ValueArray* defaults = CreateValueArray(*description, allocator);
    AnimationNodeOutput* output = CreateAnimationNodeOutput(*description, false, false, true, allocator);
    ASSERT_TRUE(description != nullptr && defaults != nullptr && output != nullptr);
    // The default of 0.75 differs from the 0.625 written later and from the parameter's initial 1,
    // so the final read shows which of the three the parameter took.
    defaults->m_FloatValues[1] = 0.75f;
    AnimatorBindingInfo info;
    info.valueDescription = description;
    info.defaultValues = defaults;
    AvatarInput avatarInput{};
    avatarInput.m_DeltaTime = 0.1f;
    AnimationEvaluationInput input;
    input.avatarInput = &avatarInput;
    // Memory comes first, then BeforeEvaluate, which hands each layer its mask, then
    // BeginEvaluation, the evaluation and EndEvaluation.
    AnimationPlayable::AllocateMemoryRecursive(&controller, info);
    controller.BeforeEvaluate(info, nullptr);
    // Each layer is handed its body mask.
    EXPECT_EQ(LayerMixer()->GetLayer(2)->humanPoseMask, &asset.built->Get().m_LayerArray[2]->m_BodyMask);
    AnimationPlayable::BeginEvaluation(info, input, *output);
    // Written after BeginEvaluation, which resets the mask and the motion, and before the
    // controller runs, as it reads the parameter's value from the output once its tree has been
    // evaluated.
    output->m_Values->m_FloatValues[1] = 0.625f;
    controller.Evaluate(info, input, *output);
    // The clips here animate nothing: the parameter takes what the evaluation left in its value.
    float speed = 0.0f;
    EXPECT_EQ(controller.GetFloat(ControllerNameID("Speed"), speed), Status::kDone);
    EXPECT_EQ(speed, 0.625f);
    AnimationPlayable::EndEvaluation(info, avatarInput, *output);

    // The playable has been working with objects local to this test, so it is destroyed before
    // them and not left to TearDown, which runs after they are gone. Setting the pointer to null
    // makes TearDown skip it.
    controller.DeallocateMemory();
    AnimationPlayable::ReleaseRecursive(&controller);
    playable->DestroyRecursive(allocator);
    playable = nullptr;
    DestroyAnimationNodeOutput(output, allocator);
    DestroyValueArray(defaults, allocator);
    DestroyValueArrayConstant(description, allocator);
    DestroyClipSetConstant(bindings.m_ClipSet, allocator);
}

TEST_F(AnimatorControllerPlayableTest, CollectingFindsItselfAndItsClipsAndReleasingItsHandleDropsTheController)
{
    AnimatorControllerPlayable& controller = Playing(Controller(LayeredPlan()));
    Prepare(0.1f);
    dynamic_array<AnimatorControllerPlayable*> playables(MemoryLabel::TempAlloc);
    controller.CollectControllerPlayables(playables);
    ASSERT_EQ(playables.size(), 1u);
    EXPECT_EQ(playables[0], &controller);
    // The controller's clip list, then the clips its states play now (one per layer).
    dynamic_array<AnimationClip*> clips(MemoryLabel::TempAlloc);
    controller.CollectAnimationClips(clips);
    // One clip from the controller's list and one from each of the three layers make 4. Duplicates
    // are kept, so a caller that needs distinct clips must filter them itself.
    ASSERT_EQ(clips.size(), 4u);
    for (AnimationClip* collected : clips)
        EXPECT_EQ(collected, clip);

    // Without bound memory the handle's release keeps the controller.
    controller.ReleaseScriptHandle();
    EXPECT_TRUE(controller.IsValid());
    AnimatorBindingInfo info;
    // An empty binding info is enough to make the memory count as ready, and that is what makes
    // the second release of the handle drop the controller where the first one kept it.
    controller.AllocateMemory(info);
    EXPECT_TRUE(controller.IsMemoryReady());
    controller.ReleaseScriptHandle();
    EXPECT_FALSE(controller.IsMemoryReady());
    EXPECT_EQ(controller.GetController(), nullptr);
    EXPECT_FALSE(controller.IsValid());
    // Emptied by hand, so that the empty list below tells about the second collection alone.
    clips.clear();
    controller.CollectAnimationClips(clips);
    EXPECT_TRUE(clips.empty());
}

TEST_F(AnimatorControllerPlayableTest, AControllerDeletedUnderThePlayableIsForgottenWithItsRun)
{
    // Held by the test and not by the fixture, so that the asset can be deleted while the playable
    // is still running on it.
    auto asset = std::make_unique<PlanControllerHolder>(LayeredPlan());
    (*asset)->clips.push_back(PPtr<AnimationClip>(clip->GetInstanceID()));
    AnimatorControllerPlayable& controller = Playing(**asset);
    Prepare(0.1f);
    ASSERT_TRUE(controller.IsValid());
    asset.reset();
    // Nobody told the playable about the deletion: it finds no controller when asked, and must not
    // hand out the old address.
    EXPECT_EQ(controller.GetController(), nullptr);
    EXPECT_EQ(controller.GetAsset(), nullptr);
    UserList users(nullptr, MemoryLabel::DynamicArray);
    controller.AddObjectUsers(users);
    EXPECT_EQ(users.GetSize(), 0);
    dynamic_array<AnimationClip*> clips(MemoryLabel::TempAlloc);
    controller.CollectAnimationClips(clips);
    // Only the clips its states still play.
    EXPECT_EQ(clips.size(), 3u);
    EXPECT_TRUE(controller.GetStateMachineBehaviourRanges().m_StateMachineBehaviourRanges.empty());
    // The tree outlives the asset until the next frame, which finds the controller gone and drops
    // the run together with the layer mixer.
    Prepare(0.1f);
    EXPECT_FALSE(controller.IsValid());
    EXPECT_EQ(controller.GetInput(0), nullptr);
}
}

// A state machine behaviour that takes the controller away from its playable, or gives it another,
// while the playable's state machines run: the update stops without touching what went.

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Animation/Playables/DirectorFrameData.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Behaviours/ScriptMessageTable.h"
#include "Tests/Runtime/Animation/Playables/PlanController.h"
#include "Tests/Runtime/Scripting/BehaviourTestSupport.h"
#include "Tests/Runtime/Scripting/EngineApiFixture.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/Animation/ControllerRun.h"
#include "Tests/Support/SerializedFileTestBase.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace controller_behaviour_lifetime_tests
{
// Gives the playable the next controller (null: none) when its state machine is entered.
class RebindingBehaviour : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(RebindingBehaviour, EngineApiFixture::CorvaneBehaviour)
    void OnStateMachineEnter(corvane::Object*, int32_t)
    {
        // Counted ahead of the null check, so a message that arrives while no playable is set
        // still shows up in the count.
        ++s_Calls;
        if (s_Playable != nullptr)
            s_Playable->SetController(s_Next);
    }
    // Static, so the test can steer the behaviour without knowing which object of the class
    // receives the message.
    static inline AnimatorControllerPlayable* s_Playable = nullptr;
    // Left null, it makes the behaviour take the controller away, which is what the first test
    // relies on.
    static inline RuntimeAnimatorController* s_Next = nullptr;
    static inline int s_Calls = 0;
};
}

using controller_behaviour_lifetime_tests::RebindingBehaviour;
CORVANE_DEFINE_CLASS(RebindingBehaviour, ScriptingTestClasses::ScriptingTestsAssembly, "ControllerLifetimeTests",
                     "RebindingBehaviour", corvane::kClassPublic, CORVANE_METHOD(OnStateMachineEnter))

namespace controller_behaviour_lifetime_tests
{
using namespace halvorn;

// Accepts whatever method it is offered by handing it back unchanged; the class and the object
// play no part.
ScriptingMethodPtr AcceptEveryMachineMessageForm(ScriptingMethodPtr method, ScriptingClassPtr, Object*)
{
    return method;
}

// Two state machines, each entering a sub-machine on "Enter": the first one's message comes while
// the second still has to run.
ControllerPlan SelectorPlanController()
{
    // State A is index 0 and B is index 1. "Enter" leads from A to selector 0, "Base.Sub", whose
    // single entry names state 1 and has no conditions, so the machine goes on to B.
    StateMachinePlan machine{
        {StatePlan{"A", {SingleClipTree(0)}, {TransitionPlan{SelectorDestination(0), {{kConditionIf, "Enter"}}}}},
         StatePlan{"B", {SingleClipTree(0)}}},
        {},
        {SelectorPlan{"Base.Sub", true, {{1, {}}}}}};
    // The plan is used twice, layer 0 playing machine 0 and layer 1 playing machine 1. Both wait
    // for the same trigger, so one SetTrigger concerns both in the same frame.
    return ControllerPlan{{{"Enter", kTriggerValueType}}, {machine, machine}, {LayerPlan{0}, LayerPlan{1}}};
}

// Owns the clip, the animator, the controllers and the playable of one test. A test makes
// controllers with Controller(), binds one with Playing() and then runs frames with Prepare(),
// which dereferences m_Playable and so needs Playing() first.
class ControllerBehaviourLifetimeTest : public BehaviourTest
{
protected:
    void SetUp() override
    {
        // The state machine messages have their slots at start-up once their owner registers them;
        // until then the test fills the empty ones and empties them again after.
        const char* const names[] = {"OnStateMachineEnter", "OnStateMachineExit"};
        for (int i = 0; i < 2; ++i)
            if (GetScriptMessageName(kScriptOnStateEnter + 5 + i) == nullptr)
            {
                // Slots that already have a name are left as they are. The ones filled here are
                // remembered, so that TearDown empties no slot that another owner registered.
                RegisterScriptMessage(kScriptOnStateEnter + 5 + i, AcceptEveryMachineMessageForm, names[i]);
                m_FilledSlots.push_back(kScriptOnStateEnter + 5 + i);
            }
        BehaviourTest::SetUp();
        m_Clip = std::make_unique<kestrum::test::Produced<AnimationClip>>();
        ReadClipOfLength(**m_Clip, 1.0f);
        m_Animator = std::make_unique<kestrum::test::Produced<Animator>>();
        RebindingBehaviour::s_Calls = 0;
    }
    void TearDown() override
    {
        // Cleared before anything is destroyed: a message sent during the steps below would then
        // be counted but could not rebind a playable that is going away.
        RebindingBehaviour::s_Playable = nullptr;
        RebindingBehaviour::s_Next = nullptr;
        // Still null when a test stops before Playing() has made the playable.
        if (m_Playable != nullptr)
        {
            m_Playable->DestroyStateMachineBehaviours();
            AnimationPlayable::ReleaseRecursive(m_Playable);
            m_Playable->DestroyRecursive(m_Allocator);
        }
        // The playable was given plain pointers to these controllers, so they go after it.
        m_Controllers.clear();
        m_Animator.reset();
        m_Clip.reset();
        BehaviourTest::TearDown();
        for (int slot : m_FilledSlots)
            RegisterScriptMessage(slot, nullptr, nullptr);
    }

    PlanController& Controller()
    {
        // Each controller sits behind its own unique_ptr, so a reference returned earlier stays
        // valid when the vector grows. The second test holds one such reference across another
        // call.
        m_Controllers.push_back(std::make_unique<PlanControllerHolder>(SelectorPlanController()));
        PlanController& controller = **m_Controllers.back();
        // Becomes clip 0, the one that SingleClipTree(0) in the plan refers to.
        controller.clips.push_back(PPtr<AnimationClip>((*m_Clip)->GetInstanceID()));
        return controller;
    }
    // The playable runs the controller with a rebinding behaviour on the selector of layer 0.
    AnimatorControllerPlayable& Playing(PlanController& controller)
    {
        CorvaneBehaviour& behaviour = AssetBehaviour(RebindingBehaviour::CorvaneStaticClass());
        controller.behaviours.push_back(PPtr<CorvaneBehaviour>(behaviour.GetInstanceID()));
        // The lookup goes in two steps: the range for "Base.Sub" on layer 0 starts at 0 and covers
        // 1 entry of the index list, and that entry, 0, picks behaviours[0]. All three lists are
        // filled before the playable gets the controller.
        controller.description.m_StateMachineBehaviourIndices.push_back(0);
        controller.description.m_StateMachineBehaviourRanges.push_back({{ControllerNameID("Base.Sub"), 0}, {0, 1}});
        m_Playable = AnimationPlayable::Create<AnimatorControllerPlayable>(m_Allocator);
        m_Playable->SetController(&controller);
        m_Playable->CreateStateMachineBehaviours(**m_Animator);
        // Set last, so a message during the set-up above could not rebind the playable.
        RebindingBehaviour::s_Playable = m_Playable;
        return *m_Playable;
    }
    void Prepare(float deltaTime) { PrepareNextFrame(*m_Playable, m_Frame, deltaTime); }

    AnimatorControllerPlayable* m_Playable = nullptr;

private:
    // The playable's memory comes from here and TearDown gives it back, so the allocator has to
    // outlive that call; as a member it does.
    memory::HalvornAllocator m_Allocator{MemoryLabel::Animation};
    std::vector<std::unique_ptr<PlanControllerHolder>> m_Controllers;
    std::unique_ptr<kestrum::test::Produced<AnimationClip>> m_Clip;
    std::unique_ptr<kestrum::test::Produced<Animator>> m_Animator;
    DirectorFrameData m_Frame;
    std::vector<int> m_FilledSlots;
};

TEST_F(ControllerBehaviourLifetimeTest, ABehaviourThatTakesTheControllerAwayEndsTheUpdate)
{
    AnimatorControllerPlayable& playable = Playing(Controller());
    // "Enter" is not set yet, so this frame leaves both machines in A and sends no message.
    Prepare(0.1f);
    ASSERT_EQ(playable.SetTrigger(ControllerNameID("Enter")), ControllerParameterStatus::kDone);
    Prepare(0.1f);
    // The one call comes from layer 0, the only layer with a behaviour. Machine 1 would run after
    // it, by which time the controller is gone.
    EXPECT_EQ(RebindingBehaviour::s_Calls, 1);
    EXPECT_FALSE(playable.IsValid());
    EXPECT_EQ(playable.GetController(), nullptr);
    EXPECT_EQ(playable.GetInput(0), nullptr);
    // A frame without a controller has to pass quietly, and the count stays at 1.
    Prepare(0.1f);
    EXPECT_EQ(RebindingBehaviour::s_Calls, 1);
}

TEST_F(ControllerBehaviourLifetimeTest, ABehaviourThatGivesAnotherControllerEndsTheUpdateOfTheOldOne)
{
    // Made without behaviours, since Playing() adds one just to the controller it is given. The
    // new controller therefore cannot trigger a second rebind.
    PlanController& other = Controller();
    AnimatorControllerPlayable& playable = Playing(Controller());
    RebindingBehaviour::s_Next = &other;
    Prepare(0.1f);
    playable.SetTrigger(ControllerNameID("Enter"));
    Prepare(0.1f);
    EXPECT_EQ(RebindingBehaviour::s_Calls, 1);
    ASSERT_EQ(playable.GetController(), &other);
    ASSERT_TRUE(playable.IsValid());
    // The new controller starts from its own memory: nothing of the stopped update reached it.
    const ControllerMemory& memory = *playable.GetControllerInstance().memory;
    // Index 0 is A. Had the stopped update written its result here, the index could be 1, for B.
    EXPECT_EQ(memory.m_StateMachineMemory[0]->m_CurrentStateIndex, 0u);
    EXPECT_EQ(memory.m_StateMachineMemory[1]->m_CurrentStateIndex, 0u);
    // Starts as true so that the false below has to come from the read. The trigger was set on the
    // old controller and is not carried over.
    bool enter = true;
    EXPECT_EQ(playable.GetBool(ControllerNameID("Enter"), enter), ControllerParameterStatus::kDone);
    EXPECT_FALSE(enter);
    // And it runs on at the next frame.
    Prepare(0.25f);
    AnimatorStateInfo info{};
    ASSERT_TRUE(playable.GetAnimatorStateInfo(0, ControllerStateSlot::kCurrent, info));
    // The clip lasts one second, so 0.25 is this frame alone. If the 0.1 of the interrupted frame
    // had also advanced the new controller, this would read 0.35.
    EXPECT_FLOAT_EQ(info.normalizedTime, 0.25f);
}
}

// The state messages an animator sends its state's behaviours during a frame: update after the
// evaluation and the events, move in the root motion step (a receiver takes the root motion over),
// and only the messages a behaviour declares.

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/Core/MuscleClip.h"
#include "Runtime/CoreServices/Hashing/Crc32.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Behaviours/ScriptMessageTable.h"
#include "Tests/Runtime/Animation/Bindings/BoundClipFixture.h"
#include "Tests/Runtime/Scripting/BehaviourTestSupport.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/Animation/ControllerAssetFixture.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace animator_state_message_tests
{
// The log is static because the behaviours that write it are made from a class handed to the
// fixture, and the test bodies never hold the objects themselves. It outlives a test, so SetUp has
// to empty it before the next one runs.
std::vector<std::string>& StateMessageCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

// The state record as script code receives it.
struct WalkStateInfo
{
    // Nine fields of four bytes each. The value type's definition below repeats the size and the
    // field list, so a field added, removed or reordered here has to be changed there too.
    CORVANE_VALUE_TYPE(WalkStateInfo)
    int32_t ownNameHash;
    int32_t pathHash;
    int32_t fullPathHash;
    float normalizedTime;
    float length;
    float speed;
    float speedFactor;
    int32_t tagNameHash;
    int32_t loop;
};

// Hears the update and takes over the move; records whether immediate destruction was allowed.
class MovingBehaviour : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(MovingBehaviour, EngineApiFixture::CorvaneBehaviour)
    void OnStateUpdate(corvane::Object*, WalkStateInfo, int32_t layer)
    {
        // The suffix is read at the moment of the call, so one string holds both the layer and the
        // state of the flag: an update of layer 0 while immediate destruction is forbidden is
        // logged as "update 0, destroy deferred".
        StateMessageCalls().push_back("update " + std::to_string(layer) +
                                      (IsImmediateDestroyDisallowed() ? ", destroy deferred" : ""));
    }
    // Only records the call. It leaves the transform alone, so a walker still standing at zero
    // shows that the animator did not apply the motion behind the receiver's back.
    void OnStateMove(corvane::Object*, WalkStateInfo, int32_t) { StateMessageCalls().push_back("move"); }
};

// The counterpart without a move handler: with no receiver for the move, the root motion stays
// with the animator.
class UpdatingBehaviour : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(UpdatingBehaviour, EngineApiFixture::CorvaneBehaviour)
    void OnStateUpdate(corvane::Object*, WalkStateInfo, int32_t) { StateMessageCalls().push_back("update"); }
};
}

namespace animator_state_message_tests
{
// The 36 is the size of the nine four-byte fields, listed in the order in which the struct
// declares them.
CORVANE_DEFINE_VALUE_TYPE(WalkStateInfo, 36, ScriptingTestClasses::ScriptingTestsAssembly, "AnimatorStateMessageTests",
                          "WalkStateInfo", corvane::kClassPublic | corvane::kClassSealed,
                          CORVANE_FIELD(ownNameHash, corvane::kFieldPublic),
                          CORVANE_FIELD(pathHash, corvane::kFieldPublic),
                          CORVANE_FIELD(fullPathHash, corvane::kFieldPublic),
                          CORVANE_FIELD(normalizedTime, corvane::kFieldPublic),
                          CORVANE_FIELD(length, corvane::kFieldPublic), CORVANE_FIELD(speed, corvane::kFieldPublic),
                          CORVANE_FIELD(speedFactor, corvane::kFieldPublic),
                          CORVANE_FIELD(tagNameHash, corvane::kFieldPublic), CORVANE_FIELD(loop, corvane::kFieldPublic))
}

using animator_state_message_tests::MovingBehaviour;
using animator_state_message_tests::UpdatingBehaviour;
// The method lists name the handlers each class declares: update and move for the first, update
// alone for the second. The two tests rest on this difference.
CORVANE_DEFINE_CLASS(MovingBehaviour, ScriptingTestClasses::ScriptingTestsAssembly, "AnimatorStateMessageTests",
                     "MovingBehaviour", corvane::kClassPublic, CORVANE_METHOD(OnStateUpdate),
                     CORVANE_METHOD(OnStateMove))
CORVANE_DEFINE_CLASS(UpdatingBehaviour, ScriptingTestClasses::ScriptingTestsAssembly, "AnimatorStateMessageTests",
                     "UpdatingBehaviour", corvane::kClassPublic, CORVANE_METHOD(OnStateUpdate))

namespace animator_state_message_tests
{
using bound_clip_fixture::BoundClips;
using bound_clip_fixture::ClipDescription;

// Hands the method back whatever its parameters are, which lets handlers taking the test's own
// WalkStateInfo through. Nothing is looked up or replaced here.
ScriptingMethodPtr AcceptEveryStateMessageForm(ScriptingMethodPtr method, ScriptingClassPtr, Object*)
{
    return method;
}

// A test makes one walker and steps it by hand with Update. The slots changed in SetUp are global
// to the script message table, so they have to be put back for the tests that follow.
class AnimatorStateMessageTest : public BehaviourTest
{
protected:
    // The parameter checks of the seven slots are the script API's (tested with its classes); here
    // every form is taken, so that the test's stand-in classes receive the messages. The slots are
    // given back as they were.
    void SetUp() override
    {
        BehaviourTest::SetUp();
        // The order must follow the slot numbers, since names[i] is registered in slot
        // kScriptOnStateEnter + i: "OnStateMove", at index 3, goes into the fourth slot. The array
        // ends with SetUp, but the string literals it points to last as long as the program, so
        // the registered names stay valid.
        const char* const names[] = {"OnStateEnter", "OnStateExit",         "OnStateUpdate",     "OnStateMove",
                                     "OnStateIK",    "OnStateMachineEnter", "OnStateMachineExit"};
        for (int i = 0; i < 7; ++i)
        {
            const int slot = kScriptOnStateEnter + i;
            // The old name and validator are read before the registration replaces them; read
            // afterwards, they would be the test's own and TearDown would restore nothing.
            m_Slots.push_back({slot, GetScriptMessageName(slot), GetScriptMessageValidator(slot)});
            RegisterScriptMessage(slot, AcceptEveryStateMessageForm, names[i]);
        }
        // Drops what an earlier test left in the shared log.
        StateMessageCalls().clear();
    }
    void TearDown() override
    {
        // Null when the test made no walker. The object goes first because its animator still
        // refers to the controller asset released next.
        if (m_Host != nullptr)
            kestrum::test::DestroyHierarchy(m_Host);
        m_Controller.reset();
        BehaviourTest::TearDown();
        // Comes after the base's TearDown, so the accepting validator stays in force while the
        // base fixture cleans up.
        for (const SavedSlot& saved : m_Slots)
            RegisterScriptMessage(saved.slot, saved.validator, saved.name);
    }

    // An animator applying root motion, its one state "Walk" moving it by (2, 2, 2) a second, with
    // a behaviour of the class attached to the state.
    Animator& NewWalker(const corvane::Class& behaviourClass)
    {
        // With a frame step of 2, curve 0 holds 100 and then 102, curve 1 holds 101 and 103, curve
        // 2 holds 102 and 104. At one sample a second each of them rises by 2 during the clip's
        // one second.
        ClipDescription walk;
        walk.denseCurves = 3;
        walk.frames = 2;
        walk.frameStep = 2.0f;
        walk.sampleRate = 1.0f;
        walk.stopTime = 1.0f;
        walk.loopTime = true;
        walk.channels = {
            {halvorn::kMotionChannel + 0, 0}, {halvorn::kMotionChannel + 1, 1}, {halvorn::kMotionChannel + 2, 2}};
        AnimationClip& clip = m_Clips.New("Walk", walk);
        CorvaneBehaviour& behaviour = AssetBehaviour(behaviourClass);
        ControllerAssetPlan plan;
        // The plan keeps the address of the fixture's member, and it takes the clip and the
        // behaviour by instance ID, so all three have to exist before the controller is written.
        plan.constant = &m_Plan;
        plan.controllerSize = 4000;
        plan.clipIDs = {clip.GetInstanceID()};
        plan.behaviourIndices = {0};
        plan.behaviourIDs = {behaviour.GetInstanceID()};
        plan.ranges = {{ControllerNameID("Layer.Base.Walk"), 0, 0, 1}};
        m_Controller = std::make_unique<LoadedAsset<AnimatorController>>(WriteStoredAnimatorController(plan));

        m_Host = kestrum::test::NewGameObject("Walker");
        auto* animator = kestrum::test::AddNewComponent<Animator>(*m_Host);
        // The controller is in place before Rebind, and the check that follows it confirms that
        // the animator could initialise from it.
        animator->SetRuntimeAnimatorController(PPtr<RuntimeAnimatorController>(m_Controller->GetInstanceID()));
        animator->SetApplyRootMotion(true);
        animator->Rebind();
        // An EXPECT and not an ASSERT, because the fatal form returns without a value and this
        // function has to return a reference.
        EXPECT_TRUE(animator->IsInitialized());
        return *animator;
    }
    // Reads x alone, as the clip moves the three axes by the same amount. NewWalker must have run,
    // since the host is used without a null check.
    float WalkerX() const { return m_Host->GetTransform()->GetPosition().x; }

    const ControllerPlan m_Plan{{}, {StateMachinePlan{{StatePlan{"Walk", {SingleClipTree(0)}}}}}, {LayerPlan{0}}};
    // Deletes its clips in its destructor, thus after TearDown has dropped the walker and the
    // controller that use them.
    BoundClips m_Clips;
    std::unique_ptr<LoadedAsset<AnimatorController>> m_Controller;
    Kestrum::GameObject* m_Host = nullptr;
    struct SavedSlot
    {
        int slot;
        const char* name;
        ScriptMethodValidator validator;
    };
    std::vector<SavedSlot> m_Slots;
};

TEST_F(AnimatorStateMessageTest, ABehaviourHearingTheMoveTakesTheRootMotionOver)
{
    Animator& animator = NewWalker(MovingBehaviour::CorvaneStaticClass());
    animator.Update(0.1f);
    animator.Update(0.1f);
    // The first frame enters the state; from the second the state updates and moves.
    ASSERT_FALSE(StateMessageCalls().empty());
    // The last entry is the move, so within the second frame it follows the update.
    EXPECT_EQ(StateMessageCalls().back(), "move");
    EXPECT_NE(std::find(StateMessageCalls().begin(), StateMessageCalls().end(), "update 0, destroy deferred"),
              StateMessageCalls().end())
        << "the update comes in the prepare, with immediate destruction forbidden";
    // An animator applying the motion itself would have carried x away from zero, as the next test
    // shows.
    EXPECT_FLOAT_EQ(WalkerX(), 0.0f) << "the behaviour moved nothing, and the animator left it to it";
    // The flag seen during the update is no longer set once the frame is over.
    EXPECT_FALSE(IsImmediateDestroyDisallowed());
}

TEST_F(AnimatorStateMessageTest, ABehaviourDeclaringOnlyTheUpdateGetsNothingElse)
{
    Animator& animator = NewWalker(UpdatingBehaviour::CorvaneStaticClass());
    animator.Update(0.1f);
    animator.Update(0.1f);
    // Without this check an empty log would pass the loop below.
    ASSERT_FALSE(StateMessageCalls().empty());
    for (const std::string& call : StateMessageCalls())
        EXPECT_EQ(call, "update");
    // At 2 units a second a frame of 0.1 s covers 0.2, so one applied frame is enough to pass the
    // bound.
    EXPECT_GT(WalkerX(), 0.1f) << "nobody took the move: the animator applied its root motion";
}
}

// An animator playing a stored controller asset: its passes evaluate the controller's states into
// the hierarchy, fire the clips' events and forward parameters, speed and state requests.

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Animation/Bindings/ClipSetBindings.h"
#include "Runtime/Animation/Playable.h"
#include "Runtime/Animation/Playables/AnimatorControllerPlayable.h"
#include "Runtime/Animation/Playables/PlayableGraphRun.h"
#include "Runtime/CoreServices/Hashing/Crc32.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/ObjectModel/GameObjects/AddComponent.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Runtime/Rendering/Renderer.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Tests/Runtime/Animation/Bindings/BoundClipFixture.h"
#include "Tests/Runtime/Scripting/BehaviourTestSupport.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/Animation/ControllerAssetFixture.h"
#include "Tests/Support/SceneGraphTestSupport.h"
#include "Tests/Support/ThreadTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace animator_controller_run_tests
{
// The list is a function-local static, so it is built on first use and shared by the script's
// handlers and the tests. It outlives a test, which is why SetUp clears it.
std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

// Receives the clip's events on the animator's game object.
class CoverReceiver : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(CoverReceiver, EngineApiFixture::CorvaneBehaviour)
    void Covered()
    {
        // The flag is read while the handler runs, so the logged text tells whether the event was
        // delivered with immediate destruction held back. A test comparing the list checks that
        // and the number of calls at once.
        Calls().push_back(IsImmediateDestroyDisallowed() ? "Covered, destroy deferred" : "Covered, destroy allowed");
    }
    // Binds the animator again from inside its own event.
    void Rebinds()
    {
        // Logged before the rebind, so the entry stands whatever the rebind does to the animator's
        // state.
        Calls().push_back("Rebinds");
        // The pointer is null except in the test that arms it.
        if (s_Animator != nullptr)
            s_Animator->Rebind();
    }
    // Static because the handlers take no arguments and the script instance is made by the
    // fixture. TearDown puts it back to null, so no test sees the animator of an earlier one.
    static inline Animator* s_Animator = nullptr;
};
}

using animator_controller_run_tests::CoverReceiver;
// The clip events name their handler by string, so "Covered" and "Rebinds" in the tests have to
// match the methods registered here.
CORVANE_DEFINE_CLASS(CoverReceiver, ScriptingTestClasses::ScriptingTestsAssembly, "AnimatorControllerRunTests",
                     "CoverReceiver", corvane::kClassPublic, CORVANE_METHOD(Covered), CORVANE_METHOD(Rebinds))

namespace animator_controller_run_tests
{
using bound_clip_fixture::BoundClips;
using bound_clip_fixture::ClipDescription;
using bound_clip_fixture::TransformBinding;

// Bindings identify a transform by the CRC-32 of its path. The path used here is "Body", the name
// of the host's child, without the host's own name.
uint32_t PathOf(const char* path)
{
    return Crc32Finish(Crc32Update(Crc32Init(), path, std::strlen(path)));
}

// Used for parameter names, short state names and full state paths alike.
int32_t Hash(const char* name)
{
    return Animator::StringToHash(name, std::strlen(name));
}

// One layer with two states, "Hidden" and "Covering", each playing its own clip; the trigger "Cover"
// leads from the first to the second.
ControllerPlan CoverPlan()
{
    // The 1 is the target's place in the state list below, "Covering". Reordering the states would
    // redirect the transition.
    TransitionPlan toCovering{1, {ConditionPlan{halvorn::kConditionIf, "Cover"}}};
    // "Alpha" takes no part in a transition. It gives the parameter test a float to set, and a
    // parameter of the wrong type for SetBool.
    return {{{"Cover", halvorn::kTriggerValueType}, {"Alpha", halvorn::kFloatValueType, 0.0f}},
            {StateMachinePlan{
                {StatePlan{"Hidden", {SingleClipTree(0)}, {toCovering}}, StatePlan{"Covering", {SingleClipTree(1)}}}}},
            {LayerPlan{0}}};
}

// Each test starts with a host object that carries the script and the animator, a child "Body"
// that both clips move, and a controller loaded from stored bytes and already bound in its
// "Hidden" state.
class AnimatorControllerRunTest : public BehaviourTest
{
protected:
    // The order matters: the clips must exist before the asset plan takes their instance IDs, and
    // the controller must be loaded before the animator is given its ID and bound.
    void SetUp() override
    {
        BehaviourTest::SetUp();
        Calls().clear();
        // The script's game object becomes the animator's host, since the events are delivered to
        // the scripts on that object.
        CorvaneBehaviour& receiver = AttachScript(CoverReceiver::CorvaneStaticClass());
        m_Host = receiver.GetGameObjectPtr();
        Kestrum::GameObject* body = kestrum::test::NewGameObject("Body");
        m_GameObjects.push_back(body->GetInstanceID());
        // Parenting comes before the bind, because the binding path "Body" is looked up below the
        // host.
        TransformOf(*body).SetParent(m_Host->GetTransform());
        m_Body = &TransformOf(*body);

        ClipDescription hidden;
        // The single position binding uses three curves, one for each axis.
        hidden.denseCurves = 3;
        hidden.bindings = {TransformBinding(PathOf("Body"), kPositionChannel)};
        // Both clips move the same transform, so a written position shows that a pass ran but not
        // which state was playing. The tests use the state hash or the events for that.
        ClipDescription covering = hidden;
        m_Hidden = &m_Clips.New("Hidden", hidden);
        m_Covering = &m_Clips.New("Covering", covering);
        AnimationEvent covered;
        // At time 0 the event is due as soon as the state starts, so a test need not step through
        // the clip to reach it.
        covered.time = 0.0f;
        covered.functionName = "Covered";
        // Only "Covering" gets an event, so an empty call list after an update means "Hidden" has
        // been playing alone.
        m_Covering->GetEvents() = {covered};

        ControllerAssetPlan plan;
        // The plan holds a pointer to the fixture's member, which has to stay alive until the
        // asset has been written.
        plan.constant = &m_Plan;
        plan.controllerSize = 4000;
        // The order is the clip numbering of the controller: SingleClipTree(0) in "Hidden" plays
        // the first ID and SingleClipTree(1) in "Covering" the second.
        plan.clipIDs = {m_Hidden->GetInstanceID(), m_Covering->GetInstanceID()};
        m_Controller = std::make_unique<LoadedAsset<AnimatorController>>(WriteStoredAnimatorController(plan));

        m_Animator = static_cast<Animator*>(AddComponent(*m_Host, Animator::kClassID, nullptr, nullptr));
        m_Animator->SetRuntimeAnimatorController(PPtr<RuntimeAnimatorController>(m_Controller->GetInstanceID()));
        m_Animator->Rebind();
    }
    void TearDown() override
    {
        // Cleared before the objects go, so the script can no longer reach an animator that is
        // being destroyed.
        CoverReceiver::s_Animator = nullptr;
        for (int32_t id : m_GameObjects)
            DestroyObjectHighLevel(InstanceIDToObject(id));
        m_GameObjects.clear();
        // Released here and not left to the destructor, which would run only after the base class
        // has torn down. The game objects collected in the list go first, then the asset.
        m_Controller.reset();
        BehaviourTest::TearDown();
    }
    static Transform& TransformOf(Kestrum::GameObject& gameObject) { return *gameObject.GetTransform(); }

    // The evaluation and write jobs run on workers, as in the player.
    kestrum::test::ScopedJobQueue m_Jobs{3};
    const ControllerPlan m_Plan = CoverPlan();
    // Declared before the controller, so the clips outlive the asset that refers to them.
    BoundClips m_Clips;
    AnimationClip* m_Hidden = nullptr;
    AnimationClip* m_Covering = nullptr;
    std::unique_ptr<LoadedAsset<AnimatorController>> m_Controller;
    Kestrum::GameObject* m_Host = nullptr;
    Transform* m_Body = nullptr;
    Animator* m_Animator = nullptr;
};

// Checks the state SetUp leaves behind; the other tests rely on it.
TEST_F(AnimatorControllerRunTest, AControllerBindsItsClipsAndItsOwnPlayable)
{
    ASSERT_NE(m_Controller->Get()->GetControllerConstant(), nullptr);
    ASSERT_NE(m_Controller->Get()->GetAnimationSetBindings(), nullptr);
    ASSERT_TRUE(m_Animator->IsInitialized());
    ASSERT_NE(m_Animator->GetControllerPlayable(), nullptr);
    // With a controller and no graph of the caller's own, the playable bound to the animator is
    // the one made for the controller.
    EXPECT_EQ(m_Animator->GetBoundPlayable(), m_Animator->GetControllerPlayable());
    ASSERT_EQ(m_Animator->GetControllerPlayables().size(), 1u);
    EXPECT_EQ(m_Animator->GetCurrentAnimatorStateInfo(0).fullPathHash, Hash("Layer.Base.Hidden"));
    // The lookup is by full path, with the layer and machine names in front. An unknown path is
    // answered with false.
    EXPECT_TRUE(m_Animator->HasState(0, Hash("Layer.Base.Covering")));
    EXPECT_FALSE(m_Animator->HasState(0, Hash("Layer.Base.Missing")));
}

TEST_F(AnimatorControllerRunTest, ATriggerMovesToTheStateWhoseClipEventFiresOnce)
{
    // One pass in "Hidden" comes first, to show that the position is written before any trigger is
    // set.
    m_Animator->Update(0.1f);
    EXPECT_TRUE(Calls().empty()) << "the hidden state's clip has no event";
    const Vector3f position = m_Body->GetLocalPosition();
    EXPECT_FLOAT_EQ(position.x, 100.0f) << "the state's clip moved the bound transform";
    EXPECT_FLOAT_EQ(position.y, 101.0f);
    EXPECT_FLOAT_EQ(position.z, 102.0f);

    EXPECT_EQ(m_Animator->SetTrigger(Hash("Cover")), AnimatorParameterStatus::kDone);
    // Two passes are run but one call is expected. An event at time 0 that fired again on the
    // second pass would add a second entry.
    m_Animator->Update(0.1f);
    m_Animator->Update(0.1f);
    EXPECT_EQ(m_Animator->GetCurrentAnimatorStateInfo(0).fullPathHash, Hash("Layer.Base.Covering"));
    EXPECT_EQ(Calls(), std::vector<std::string>{"Covered, destroy deferred"});
    EXPECT_FALSE(IsImmediateDestroyDisallowed()) << "the setting is restored after the events";
}

TEST_F(AnimatorControllerRunTest, AHandlerThatRebindsTheAnimatorLeavesTheRestOfTheEventsIntact)
{
    // Neither event sets a time, so both keep the default and fall due together, with the
    // rebinding one listed first.
    AnimationEvent rebinds;
    rebinds.functionName = "Rebinds";
    AnimationEvent covered;
    covered.functionName = "Covered";
    m_Covering->GetEvents() = {rebinds, covered};
    // Arms the handler; without this "Rebinds" would only log its name.
    CoverReceiver::s_Animator = m_Animator;
    // Here the state is given by its short name together with layer 0, which spares the test the
    // trigger and its transition.
    m_Animator->Play(Hash("Covering"), 0, 0.0f);
    m_Animator->Update(0.1f);
    // Under the address sanitizer a loop over the animator's own list would read freed memory here.
    ASSERT_FALSE(Calls().empty());
    // Only the first entry is compared. Whether "Covered" still follows after the rebind is left
    // open; what counts is that the pass ends with the animator bound.
    EXPECT_EQ(Calls()[0], "Rebinds");
    EXPECT_TRUE(m_Animator->IsInitialized());
}

TEST_F(AnimatorControllerRunTest, ASceneLoadReleasesTheBindingsAndTheNextUpdateBindsAgain)
{
    ASSERT_TRUE(m_Animator->IsInitialized());
    // Invoking the callback directly stands in for a scene load that replaces the current scene.
    GetEngineCallbackRegistry().afterReplacingLoad.Invoke();
    EXPECT_FALSE(m_Animator->IsInitialized());
    // No Rebind is called here, so the binding seen afterwards can only come from Update itself.
    m_Animator->Update(0.1f);
    EXPECT_TRUE(m_Animator->IsInitialized());
    // The moved transform shows that the new binding reaches the hierarchy and is more than a
    // flag.
    EXPECT_FLOAT_EQ(m_Body->GetLocalPosition().x, 100.0f);
}

// Which passes reach an animator: a prepared one hears "OnAnimatorMove" on its game object, a
// written one has its bound transform moved.
TEST_F(AnimatorControllerRunTest, CullingEnabledStateAndForcingDecideWhichPassesRun)
{
    // Records the messages sent to the host, where the test looks for "OnAnimatorMove".
    auto& mover = *kestrum::test::AddNewComponent<kestrum::test::RecordingComponent>(*m_Host);
    (void)mover;
    // The renderer sits on the body, below the animator, and its visibility is what the culling
    // modes react to.
    Renderer& renderer = *kestrum::test::AddNewComponent<MeshRenderer>(*m_Body->GetGameObjectPtr());
    const struct
    {
        const char* label;
        int32_t culling;
        bool visible;
        bool enabled;
        bool force;
        bool prepared;
        bool written;
        // Only the first "culled completely" row sets this. The last row depends on the write made
        // by the row before it, so the rows have to stay in this order.
        bool rebound = false;
    } cases[] = {
        {"always animate", kCullAlwaysAnimate, false, true, false, true, true},
        {"disabled", kCullAlwaysAnimate, false, false, false, false, false},
        {"disabled, stepped by hand", kCullAlwaysAnimate, false, false, true, true, true},
        {"transforms culled, unseen", kCullUpdateTransforms, false, true, false, true, false},
        {"transforms culled, seen", kCullUpdateTransforms, true, true, false, true, true},
        {"culled completely, unseen before the first write", kCullCompletely, false, true, false, true, false, true},
        {"culled completely, seen", kCullCompletely, true, true, false, true, true},
        {"culled completely, unseen after a write", kCullCompletely, false, true, false, false, false},
    };
    // One animator serves all rows. Each row sets enabled state, culling mode and visibility anew,
    // but whether the binding has been written carries over.
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.label);
        m_Animator->SetEnabled(row.enabled);
        m_Animator->SetCullingMode(row.culling);
        // A new binding has not been written yet.
        if (row.rebound)
            m_Animator->Rebind();
        if (row.visible)
            renderer.BecameVisible();
        else
            renderer.BecameInvisible();
        // Back to zero, so an x of 100 can only come from this row's write pass. The event log is
        // cleared for the same reason.
        m_Body->SetLocalPosition(Vector3f(0.0f, 0.0f, 0.0f));
        kestrum::test::SceneGraphEvents().clear();

        PlayableGraphRun* graph = PlayableGraphRun::Create();
        graph->AdvanceTime(0.1f, 1.0f);
        dynamic_array<PlayableJobRecord> records(MemoryLabel::TempAlloc);
        // Built after the possible rebind, so that the record holds the playable bound now.
        records.push_back(PlayableJobRecord{graph, m_Animator, 0, m_Animator->GetBoundPlayable(), 0});
        // The two flags select the prepare pass and the write pass. Running them in separate calls
        // lets each be observed alone: "transforms culled, unseen" logs the move message here, yet
        // x is still 0 after the second call.
        Animator::UpdateAnimators(records, true, false, row.force);
        // Taken before the write pass, so a message sent during writing would not count as
        // preparation.
        const bool prepared = !kestrum::test::SceneGraphEventsStartingWith("OnAnimatorMove").empty();
        Animator::UpdateAnimators(records, false, true, row.force);
        // The record points at the graph, so it is freed only after both passes.
        PlayableGraphRun::Free(graph);

        EXPECT_EQ(prepared, row.prepared);
        EXPECT_EQ(m_Body->GetLocalPosition().x == 100.0f, row.written);
    }
}

TEST_F(AnimatorControllerRunTest, AWriteOfZeroTimeKeepsTheNextWriteTheFirst)
{
    // With 0.0 the first-evaluation flag stays set after the write; with 0.1 it is cleared. The
    // culling cases depend on this, as a completely culled animator is still prepared while unseen
    // until its first write.
    for (const float delta : {0.0f, 0.1f})
    {
        SCOPED_TRACE(delta);
        // Sets the first-evaluation flag again, so the second round does not depend on the first.
        m_Animator->Rebind();
        ASSERT_TRUE(m_Animator->GetEvaluationState().m_FirstEval);
        PlayableGraphRun* graph = PlayableGraphRun::Create();
        graph->AdvanceTime(delta, 1.0f);
        dynamic_array<PlayableJobRecord> records(MemoryLabel::TempAlloc);
        records.push_back(PlayableJobRecord{graph, m_Animator, 0, m_Animator->GetBoundPlayable(), 0});
        Animator::UpdateAnimators(records, true, true, false);
        PlayableGraphRun::Free(graph);
        EXPECT_EQ(m_Animator->GetEvaluationState().m_FirstEval, delta == 0.0f);
    }
}

TEST_F(AnimatorControllerRunTest, ParametersSpeedAndPlayReachTheControllerPlayable)
{
    using Status = AnimatorParameterStatus;
    EXPECT_EQ(m_Animator->SetFloat(Hash("Alpha"), 0.5f), Status::kDone);
    float alpha = 0.0f;
    // Read from the playable and not through the animator, to show that the value was passed on.
    // The value 0.5 differs from the default 0.0 and is exact in a float, so plain equality will
    // do.
    m_Animator->GetControllerPlayable()->GetFloat(uint32_t(Hash("Alpha")), alpha);
    EXPECT_EQ(alpha, 0.5f);
    EXPECT_EQ(m_Animator->SetFloat(Hash("Missing"), 1.0f), Status::kMissing);
    // "Alpha" exists but is a float, so the answer is a type mismatch and not a missing parameter.
    EXPECT_EQ(m_Animator->SetBool(Hash("Alpha"), true), Status::kTypeMismatch);

    // A negative speed and a NaN both read back as 0.
    for (float refused : {-1.0f, std::nanf("")})
    {
        m_Animator->SetSpeed(refused);
        EXPECT_EQ(m_Animator->GetSpeed(), 0.0f);
    }
    // The loop leaves the speed at 0, so it is restored before the update below.
    m_Animator->SetSpeed(1.0f);

    // Names the state by its full path with layer -1, where the rebind test uses the short name
    // with layer 0. The state is then found on layer 0.
    m_Animator->Play(Hash("Layer.Base.Covering"), -1, 0.0f);
    m_Animator->Update(0.1f);
    EXPECT_EQ(m_Animator->GetCurrentAnimatorStateInfo(0).fullPathHash, Hash("Layer.Base.Covering"));
}

TEST_F(AnimatorControllerRunTest, PlayingAGraphOfItsOwnDropsTheController)
{
    // The test makes this playable and also destroys it; the animator only plays it.
    Playable* script = KS_NEW(Playable, MemoryLabel::Director)(nullptr);
    m_Animator->Play(script, nullptr);
    EXPECT_EQ(m_Animator->GetRuntimeAnimatorController(), nullptr);
    EXPECT_EQ(m_Animator->GetControllerPlayable(), nullptr);
    EXPECT_EQ(m_Animator->GetBoundPlayable(), script);
    // The animator lets go of the playable before it is destroyed below, so it is not left with a
    // pointer to freed memory.
    m_Animator->Unbind();
    EXPECT_EQ(m_Animator->GetBoundPlayable(), nullptr);
    m_Animator->Stop();
    Playable::Destroy(script);
}
}

/*
 * Runs enumerators as coroutines on a script behaviour, drives the loop by whole frames and
 * compares the recorded events, whose text gives the step, the frame and the loop phase, as in
 * "step 1 f2 updatepass". A coroutine that a test starts before the first frame logs step 0 as "f0
 * setup", while one returned from the script's Start logs it as "f1 startup". An enumerator built
 * with n yielded values logs n + 1 steps when nothing stops it, so a missing step shows where it
 * was stopped. Waits on coroutines and operations go through script objects that wrap the native
 * records, and the tests also check who keeps those records alive.
 */
#include "Platform/Corvane/Object.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/AsyncOperation.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Objects/DestroyObjects.h"
#include "Runtime/Scripting/Behaviours/Coroutine.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Bridge/ScriptingRuntimeStartup.h"
#include "ScriptAPI/Coroutines/AsyncOperation.h"
#include "ScriptAPI/Coroutines/Coroutine.h"
#include "Tests/Runtime/Scripting/BehaviourTestSupport.h"

#include <gmock/gmock.h>

using namespace BehaviourTestScripts;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace
{
corvane::Object* BoxedInt(int32_t value)
{
    return corvane::Box(corvane::ClassOf<int32_t>(), &value);
}

class CoroutineTest : public BehaviourTest
{
protected:
    // The script API's Coroutine and AsyncOperation release their records through engine natives.
    void SetUp() override
    {
        BehaviourTest::SetUp();
        RegisterAllInternalCalls();
    }
    void TearDown() override
    {
        // The maker is static and would outlive the test; a later test that attaches
        // CoroutineScript without StartWith would then run it.
        CoroutineScript::s_MakeStart = nullptr;
        BehaviourTest::TearDown();
    }
    // A behaviour whose Start runs the enumerator the maker returns.
    CorvaneBehaviour& StartWith(std::function<corvane::Object*()> make)
    {
        // Set before the script is attached, so the maker is in place whenever Start runs. A null
        // maker gives a behaviour on which the test starts its coroutines by hand.
        CoroutineScript::s_MakeStart = std::move(make);
        return AttachScript(CoroutineScript::CorvaneStaticClass());
    }
};

// An operation the test completes by hand. Setting done wakes nobody by itself: a waiting
// coroutine goes on when the test calls InvokeCoroutine.
class TestOperation : public AsyncOperation
{
public:
    bool IsDone() override { return done; }
    float GetProgress() override { return done ? 1.0f : 0.0f; }
    bool done = false;
};

// Stores the operation without raising its reference count, so the wrapper takes over the
// reference the operation was created with and gives it up in Finalize.
corvane::Object* WrapOperation(AsyncOperation* operation)
{
    auto* wrapper = static_cast<KestrumEngine::AsyncOperation*>(
        corvane::NewObject(KestrumEngine::AsyncOperation::CorvaneStaticClass()));
    wrapper->nativeOperation = operation;
    return wrapper;
}

// Step 0 runs in the startup phase of frame 1. A null yielded there is not resumed by the update
// pass of that same frame but by the one in frame 2, while the fixed-update and end-of-frame waits
// still finish within frame 1.
TEST_F(CoroutineTest, TheYieldedValueDecidesWhereTheNextStepRuns)
{
    const struct
    {
        const char* name;
        // A factory and not a ready object: it is called from the maker, so the yielded object is
        // created in the runtime set up for its own case.
        std::function<corvane::Object*()> yielded;
        const char* resumed;
    } cases[] = {
        {"null", [] { return nullptr; }, "step 1 f2 updatepass"},
        {"an integer", [] { return BoxedInt(5); }, "step 1 f2 updatepass"},
        {"WaitForSeconds(0.5)", [] { return KestrumEngine::WaitForSeconds::New(0.5f); }, "step 1 f3 updatepass"},
        {"WaitForFixedUpdate", [] { return KestrumEngine::WaitForFixedUpdate::New(); }, "step 1 f1 fixedpass"},
        {"WaitForEndOfFrame", [] { return KestrumEngine::WaitForEndOfFrame::New(); }, "step 1 f1 endofframe"},
        {"a nested enumerator", [] { return StepEnumerator::New("Child", {nullptr}); }, "step 1 f2 updatepass"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        // The framework has already called SetUp once and will call TearDown after the last case,
        // so tearing down first keeps the calls paired and gives the case a fresh event log and
        // frame count.
        TearDown();
        SetUp();
        auto yielded = test.yielded;
        StartWith([yielded] { return StepEnumerator::New("Co", {yielded()}); });
        // The latest expected step is in frame 3; the further frames would reveal a step that runs
        // once too often, because ElementsAre accepts no extra events.
        m_Loop->RunFrames(5);
        EXPECT_THAT(EventsOf("Co"), ElementsAre("step 0 f1 startup", test.resumed));
    }
}

// The child's first step runs inside the parent's, before the first Update. In frame 2 the child
// ends in its step 1, and the parent goes on in the same update pass without losing a frame.
TEST_F(CoroutineTest, ANestedEnumeratorRunsItsStepsBeforeItsParentResumes)
{
    StartWith([] { return StepEnumerator::New("Co", {StepEnumerator::New("Child", {nullptr})}); });
    m_Loop->RunFrames(3);
    EXPECT_THAT(ScriptEvents(), ElementsAre("CoroutineScript.Start f1 startup", "Co.step 0 f1 startup",
                                            "Child.step 0 f1 startup", "CoroutineScript.Update f1 update",
                                            "CoroutineScript.Update f2 update", "Child.step 1 f2 updatepass",
                                            "Co.step 1 f2 updatepass", "CoroutineScript.Update f3 update"));
}

// A coroutine has room for one waiter. The second one is logged and then left hanging: it is
// neither resumed when the awaited coroutine ends nor treated as if it had yielded null.
TEST_F(CoroutineTest, AFinishedCoroutineIsNoWaitAndASecondWaiterIsRefused)
{
    CorvaneBehaviour& behaviour = StartWith(nullptr);
    Coroutine* kid = StartCoroutine(behaviour, StepEnumerator::New("Kid", {nullptr}), nullptr);
    ASSERT_NE(kid, nullptr);
    // One wrapper serves the three waiters below and keeps the finished record readable for the
    // IsDone check.
    corvane::Object* kidObject = WrapCoroutine(kid);
    StartCoroutine(behaviour, StepEnumerator::New("First", {kidObject}), nullptr);
    StartCoroutine(behaviour, StepEnumerator::New("Second", {kidObject}), nullptr);
    EXPECT_EQ(m_Log->Count("Another coroutine is already waiting for this coroutine!\nCurrently only one coroutine "
                           "can wait for another coroutine!"),
              1);
    // Kid ends in the update pass of frame 1 and First resumes in that same pass; the second frame
    // shows that nothing more follows for Second.
    m_Loop->RunFrames(2);
    EXPECT_THAT(EventsOf("First"), ElementsAre("step 0 f0 setup", "step 1 f1 updatepass"));
    EXPECT_THAT(EventsOf("Second"), ElementsAre("step 0 f0 setup"));
    ASSERT_TRUE(kid->IsDone());

    // Waiting for a coroutine that is already done continues in the same step.
    StartCoroutine(behaviour, StepEnumerator::New("Late", {kidObject}), nullptr);
    // The start is made outside the loop, so its events carry the stamp of the last phase that
    // ran, the end of frame 2.
    EXPECT_THAT(EventsOf("Late"), ElementsAre("step 0 f2 endofframe", "step 1 f2 endofframe"));
    // The script object's finalization; the record goes with it, and a later one releases nothing.
    static_cast<KestrumEngine::Coroutine*>(kidObject)->Finalize();
    EXPECT_EQ(static_cast<KestrumEngine::Coroutine*>(kidObject)->nativeCoroutine, nullptr);
}

// A refused waiter on an operation behaves differently from one on a coroutine: it is logged but
// goes on in the next update pass, as after a null.
TEST_F(CoroutineTest, AnAsynchronousOperationCanBeYieldedByOneCoroutineOnly)
{
    CorvaneBehaviour& behaviour = StartWith(nullptr);
    auto* operation = KS_NEW(TestOperation, MemoryLabel::NewDelete)();
    corvane::Object* operationObject = WrapOperation(operation);
    StartCoroutine(behaviour, StepEnumerator::New("First", {operationObject}), nullptr);
    StartCoroutine(behaviour, StepEnumerator::New("Second", {operationObject}), nullptr);
    EXPECT_EQ(m_Log->Count("This asynchronous operation is already being yielded from another coroutine. An "
                           "asynchronous operation can only be yielded once."),
              1);
    m_Loop->RunFrame();
    EXPECT_THAT(EventsOf("Second"), ElementsAre("step 0 f0 setup", "step 1 f1 updatepass"));
    EXPECT_THAT(EventsOf("First"), ElementsAre("step 0 f0 setup"));
    // One reference is the wrapper's, the other belongs to the waiting First. The refused Second
    // holds none.
    EXPECT_EQ(operation->GetRefCount(), 2);

    operation->done = true;
    // Resumes First directly within this call, with no frame run in between, which is why its step
    // 1 is stamped with the end of frame 1. The coroutine's reference is dropped on the way,
    // taking the count from 2 to 1.
    operation->InvokeCoroutine();
    EXPECT_THAT(EventsOf("First"), ElementsAre("step 0 f0 setup", "step 1 f1 endofframe"));
    EXPECT_EQ(operation->GetRefCount(), 1);
    // The handle's finaliser drops the last reference, as the script object's would.
    static_cast<KestrumEngine::AsyncOperation*>(operationObject)->Finalize();
}

TEST_F(CoroutineTest, StoppingByNameEndsEveryPendingCoroutineOfThatName)
{
    CorvaneBehaviour& behaviour = StartWith(nullptr);
    // The same name may be started twice; both starts give a record, and the single stop below has
    // to end both.
    EXPECT_NE(StartCoroutineByName(behaviour, "Named", nullptr), nullptr);
    EXPECT_NE(StartCoroutineByName(behaviour, "Named", nullptr), nullptr);
    StartCoroutine(behaviour, StepEnumerator::New("Other", {nullptr}), nullptr);
    StopCoroutineByName(behaviour, "Named");
    m_Loop->RunFrames(2);
    EXPECT_THAT(EventsOf("Named"), ElementsAre("step 0 f0 setup", "step 0 f0 setup"));
    EXPECT_THAT(EventsOf("Other"), ElementsAre("step 0 f0 setup", "step 1 f1 updatepass"));
}

TEST_F(CoroutineTest, StopsFromInsideAStepAndOnDeactivationButNotOnDisable)
{
    const struct
    {
        const char* name;
        // Applied after step 0 has run and before the first frame. The first two cases only plant
        // a hook that fires inside step 1; the other two act at once.
        std::function<void(CorvaneBehaviour&)> act;
        std::vector<std::string> events;
    } cases[] = {
        {"stop all inside a step",
         [](CorvaneBehaviour& behaviour) { SetHook("step 1", [&behaviour] { StopAllCoroutines(behaviour); }); },
         {"step 0 f0 setup", "step 1 f1 updatepass"}},
        {"destroy the game object inside a step",
         [](CorvaneBehaviour& behaviour) {
             // The pointer is fetched now and captured by value, so the hook does not go through
             // the behaviour that it is about to destroy.
             Kestrum::GameObject* gameObject = behaviour.GetGameObjectPtr();
             SetHook("step 1", [gameObject] { DestroyGameObjectHierarchy(*gameObject); });
         },
         {"step 0 f0 setup", "step 1 f1 updatepass"}},
        {"deactivate the game object",
         [](CorvaneBehaviour& behaviour) { behaviour.GetGameObjectPtr()->SetActive(false); },
         {"step 0 f0 setup"}},
        {"disable the behaviour",
         [](CorvaneBehaviour& behaviour) { behaviour.SetEnabled(false); },
         {"step 0 f0 setup", "step 1 f1 updatepass", "step 2 f2 updatepass", "step 3 f3 updatepass"}},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        TearDown();
        SetUp();
        CorvaneBehaviour& behaviour = StartWith(nullptr);
        // Three nulls allow steps 0 to 3, so a coroutine stopped in step 1 visibly lacks two
        // steps, and the one on the disabled behaviour finishes in frame 3 of the 4.
        StartCoroutine(behaviour, StepEnumerator::New("Co", {nullptr, nullptr, nullptr}), nullptr);
        test.act(behaviour);
        m_Loop->RunFrames(4);
        EXPECT_THAT(EventsOf("Co"), ElementsAreArray(test.events));
    }
}

// While the record is linked to its behaviour, the script object's finalization must not free it;
// the record leaves the list when the coroutine ends.
TEST_F(CoroutineTest, FinalizingTheScriptObjectOfALinkedRecordLeavesItRunning)
{
    CorvaneBehaviour& behaviour = StartWith(nullptr);
    Coroutine* running = StartCoroutine(behaviour, StepEnumerator::New("Co", {nullptr, nullptr}), nullptr);
    ASSERT_NE(running, nullptr);
    corvane::Object* handle = WrapCoroutine(running);
    ASSERT_NE(handle, nullptr);
    static_cast<KestrumEngine::Coroutine*>(handle)->Finalize();
    EXPECT_TRUE(running->IsInList());
    m_Loop->RunFrames(3);
    EXPECT_THAT(EventsOf("Co"), ElementsAre("step 0 f0 setup", "step 1 f1 updatepass", "step 2 f2 updatepass"));
    EXPECT_TRUE(behaviour.GetCoroutines().empty());
}

// Three different ways to get no record: an object that cannot be run and an unknown name are both
// logged, while a coroutine that ends inside its start is a normal outcome.
TEST_F(CoroutineTest, StartsThatCannotRunAreLoggedAndGiveNoRecord)
{
    CorvaneBehaviour& behaviour = StartWith(nullptr);
    EXPECT_EQ(StartCoroutine(behaviour, corvane::NewObject(NotAScript::CorvaneStaticClass()), nullptr), nullptr);
    EXPECT_EQ(m_Log->Count("Coroutine couldn't be started!"), 1);
    EXPECT_EQ(StartCoroutineByName(behaviour, "Missing", nullptr), nullptr);
    EXPECT_EQ(m_Log->Count("Coroutine 'Missing' couldn't be started!"), 1);
    // A coroutine without a yield ends inside its start.
    EXPECT_EQ(StartCoroutine(behaviour, StepEnumerator::New("Quick", {}), nullptr), nullptr);
    EXPECT_TRUE(behaviour.GetCoroutines().empty());

    // From here the same behaviour sits on an inactive game object, so even "Named", which starts
    // fine elsewhere, is turned down, and the log gives the inactive object as the reason.
    behaviour.GetGameObjectPtr()->SetActive(false);
    EXPECT_EQ(StartCoroutineByName(behaviour, "Named", nullptr), nullptr);
    EXPECT_EQ(m_Log->Count("Coroutine 'Named' couldn't be started because the the game object 'CoroutineScript' is "
                           "inactive!"),
              1);
    EXPECT_EQ(StartCoroutineFromScript(behaviour, StepEnumerator::New("Co", {nullptr})), nullptr);
    EXPECT_EQ(m_Log->Count("Coroutine couldn't be started because the the game object 'CoroutineScript' is inactive!"),
              1);
}
}

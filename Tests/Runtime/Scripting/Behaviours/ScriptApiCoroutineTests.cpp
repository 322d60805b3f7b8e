#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/Collector.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/AsyncOperation.h"
#include "Runtime/Scripting/Behaviours/Coroutine.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Bridge/ScriptingRuntimeStartup.h"
#include "ScriptAPI/Coroutines/AsyncOperation.h"
#include "ScriptAPI/Coroutines/Coroutine.h"
#include "ScriptAPI/Coroutines/SetupCoroutine.h"
#include "Tests/Runtime/Scripting/BehaviourTestSupport.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/CorvaneTestSupport.h"

#include <gmock/gmock.h>

#include <functional>

using namespace BehaviourTestScripts;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

namespace ScriptApiCoroutineScripts
{
// A yield instruction's subclass: the engine treats it as any other value.
class LongerWait : public KestrumEngine::WaitForSeconds
{
    CORVANE_CLASS(LongerWait, KestrumEngine::WaitForSeconds)
};
}

CORVANE_DEFINE_CLASS(ScriptApiCoroutineScripts::LongerWait, ScriptingTestClasses::ScriptingTestsAssembly,
                     "BehaviourTests", "LongerWait", corvane::kClassPublic)

namespace
{
// "<class>: <message>" of the script exception the call raises, "" when it raises none.
template<class Call>
std::string RaisedMessage(Call call)
{
    try
    {
        call();
    }
    catch (const corvane::ScriptThrow& thrown)
    {
        corvane::String* message = thrown.GetException()->get_Message();
        return std::string(thrown.GetException()->GetClass().GetName()) + ": " +
               (message != nullptr ? message->ToUtf8() : "");
    }
    return "";
}

corvane::String* ScriptString(const char* text)
{
    return corvane::String::New(text);
}

// The script API's coroutine operations over real behaviours, stepped by the fake player loop.
class ScriptApiCoroutineTest : public BehaviourTest
{
protected:
    void SetUp() override
    {
        BehaviourTest::SetUp();
        RegisterAllInternalCalls();
    }
    // The handles the test kept are finalized as the collector would, so their records go.
    void TearDown() override
    {
        for (KestrumEngine::Coroutine* handle : m_Handles)
            handle->Finalize();
        m_Handles.clear();
        BehaviourTest::TearDown();
    }
    KestrumEngine::Coroutine* Start(KestrumEngine::CorvaneBehaviour& behaviour, corvane::Object* routine)
    {
        return Keep(behaviour.StartCoroutine(routine));
    }
    KestrumEngine::Coroutine* Keep(KestrumEngine::Coroutine* handle)
    {
        if (handle != nullptr)
            m_Handles.push_back(handle);
        return handle;
    }
    // The script twin of a new CoroutineScript behaviour.
    KestrumEngine::CorvaneBehaviour& Behaviour()
    {
        m_Behaviour = &AttachScript(CoroutineScript::CorvaneStaticClass());
        return *static_cast<KestrumEngine::CorvaneBehaviour*>(m_Behaviour->GetInstance());
    }

    CorvaneBehaviour* m_Behaviour = nullptr;
    corvane::RootedVector<KestrumEngine::Coroutine*> m_Handles;
};

class ScriptApiTestOperation : public AsyncOperation
{
public:
    bool IsDone() override { return done; }
    float GetProgress() override { return done ? 1.0f : 0.0f; }
    bool done = false;
};

TEST_F(ScriptApiCoroutineTest, ACoroutineThatNeverYieldsRunsInsideStartAndGivesNull)
{
    KestrumEngine::CorvaneBehaviour& behaviour = Behaviour();
    EXPECT_EQ(Start(behaviour, StepEnumerator::New("Done", {})), nullptr);
    EXPECT_THAT(EventsOf("Done"), ElementsAre("step 0 f0 setup"));

    KestrumEngine::Coroutine* running = Start(behaviour, StepEnumerator::New("Running", {nullptr}));
    ASSERT_NE(running, nullptr);
    EXPECT_NE(running->nativeCoroutine, nullptr);
}

TEST_F(ScriptApiCoroutineTest, TheYieldedValueDecidesTheFrameOfTheNextStep)
{
    const struct
    {
        const char* name;
        std::function<corvane::Object*()> yielded;
        std::vector<std::string> steps;
    } cases[] = {
        {"null twice", [] { return nullptr; }, {"step 0 f0 setup", "step 1 f1 updatepass", "step 2 f2 updatepass"}},
        {"WaitForSeconds(0)",
         [] { return KestrumEngine::WaitForSeconds::New(0.0f); },
         {"step 0 f0 setup", "step 1 f1 updatepass", "step 2 f2 updatepass"}},
        {"WaitForSeconds(0.3) on 0.25 s frames",
         [] { return KestrumEngine::WaitForSeconds::New(0.3f); },
         {"step 0 f0 setup", "step 1 f2 updatepass", "step 2 f4 updatepass"}},
        {"a subclass of WaitForSeconds(0.3)",
         [] {
             auto* wait = static_cast<ScriptApiCoroutineScripts::LongerWait*>(
                 corvane::NewObject(ScriptApiCoroutineScripts::LongerWait::CorvaneStaticClass()));
             wait->seconds = 0.3f;
             return wait;
         },
         {"step 0 f0 setup", "step 1 f1 updatepass", "step 2 f2 updatepass"}},
        {"WaitForEndOfFrame",
         [] { return KestrumEngine::WaitForEndOfFrame::New(); },
         {"step 0 f0 setup", "step 1 f1 endofframe", "step 2 f2 endofframe"}},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        TearDown();
        SetUp();
        KestrumEngine::CorvaneBehaviour& behaviour = Behaviour();
        Start(behaviour, StepEnumerator::New("Co", {test.yielded(), test.yielded()}));
        m_Loop->RunFrames(5);
        EXPECT_THAT(EventsOf("Co"), ElementsAreArray(test.steps));
    }
}

TEST_F(ScriptApiCoroutineTest, YieldingAFinishedCoroutineContinuesInTheSameStep)
{
    KestrumEngine::CorvaneBehaviour& behaviour = Behaviour();
    KestrumEngine::Coroutine* kid = Start(behaviour, StepEnumerator::New("Kid", {nullptr}));
    ASSERT_NE(kid, nullptr);
    m_Loop->RunFrame();
    Start(behaviour, StepEnumerator::New("Late", {kid}));
    EXPECT_THAT(EventsOf("Late"), ElementsAre("step 0 f1 endofframe", "step 1 f1 endofframe"));
}

TEST_F(ScriptApiCoroutineTest, TwoWaitersOnOneCoroutineResumeOnlyTheFirst)
{
    KestrumEngine::CorvaneBehaviour& behaviour = Behaviour();
    KestrumEngine::Coroutine* kid = Start(behaviour, StepEnumerator::New("Kid", {nullptr}));
    Start(behaviour, StepEnumerator::New("First", {kid}));
    Start(behaviour, StepEnumerator::New("Second", {kid}));
    m_Loop->RunFrames(3);
    EXPECT_THAT(EventsOf("First"), ElementsAre("step 0 f0 setup", "step 1 f1 updatepass"));
    EXPECT_THAT(EventsOf("Second"), ElementsAre("step 0 f0 setup"));
}

TEST_F(ScriptApiCoroutineTest, OneOperationYieldedTwiceReportsTheSecondAndResumesItNextFrame)
{
    KestrumEngine::CorvaneBehaviour& behaviour = Behaviour();
    auto* operation = KS_NEW(ScriptApiTestOperation, MemoryLabel::NewDelete)();
    auto* handle = static_cast<KestrumEngine::AsyncOperation*>(
        corvane::NewObject(KestrumEngine::AsyncOperation::CorvaneStaticClass()));
    handle->nativeOperation = operation;
    EXPECT_FALSE(handle->get_isDone());

    Start(behaviour, StepEnumerator::New("First", {handle}));
    Start(behaviour, StepEnumerator::New("Second", {handle}));
    EXPECT_EQ(m_Log->Count("This asynchronous operation is already being yielded from another coroutine."), 1);
    m_Loop->RunFrame();
    EXPECT_THAT(EventsOf("Second"), ElementsAre("step 0 f0 setup", "step 1 f1 updatepass"));
    EXPECT_THAT(EventsOf("First"), ElementsAre("step 0 f0 setup"));

    operation->done = true;
    operation->InvokeCoroutine();
    EXPECT_THAT(EventsOf("First"), ElementsAre("step 0 f0 setup", "step 1 f1 endofframe"));
    EXPECT_TRUE(handle->get_isDone());
    // The handle's finaliser drops the script's reference, once.
    handle->Finalize();
    EXPECT_EQ(handle->nativeOperation, nullptr);
    handle->Finalize();
}

TEST_F(ScriptApiCoroutineTest, StopCoroutineByNameStopsEveryCoroutineWaitingUnderThatName)
{
    KestrumEngine::CorvaneBehaviour& behaviour = Behaviour();
    EXPECT_NE(Keep(behaviour.StartCoroutine(ScriptString("Named"))), nullptr);
    EXPECT_NE(Keep(behaviour.StartCoroutine(ScriptString("Named"), nullptr)), nullptr);
    ASSERT_EQ(m_Behaviour->GetCoroutines().size(), 2u);

    behaviour.StopCoroutine(ScriptString("Named"));
    // Both pending resumptions went, and with them the coroutines.
    EXPECT_EQ(m_Behaviour->GetCoroutines().size(), 0u);
    m_Loop->RunFrames(2);
    EXPECT_THAT(EventsOf("Named"), ElementsAre("step 0 f0 setup", "step 0 f0 setup"));
}

TEST_F(ScriptApiCoroutineTest, TheStopFormsForwardToTheirEngineCalls)
{
    KestrumEngine::CorvaneBehaviour& behaviour = Behaviour();
    corvane::Object* byEnumerator = StepEnumerator::New("ByEnumerator", {nullptr});
    Start(behaviour, byEnumerator);
    KestrumEngine::Coroutine* byHandle = Start(behaviour, StepEnumerator::New("ByHandle", {nullptr}));
    Start(behaviour, StepEnumerator::New("Rest", {nullptr}));
    behaviour.StopCoroutine(byEnumerator);
    behaviour.StopCoroutine(byHandle);
    EXPECT_EQ(m_Behaviour->GetCoroutines().size(), 1u);
    behaviour.StopAllCoroutines();
    EXPECT_EQ(m_Behaviour->GetCoroutines().size(), 0u);
    m_Loop->RunFrame();
    for (const char* label : {"ByEnumerator", "ByHandle", "Rest"})
        EXPECT_THAT(EventsOf(label), ElementsAre("step 0 f0 setup")) << label;
}

TEST_F(ScriptApiCoroutineTest, InvokeMoveNextStoresOneByteAndRefusesAZeroAddressWithoutStepping)
{
    auto* enumerator = StepEnumerator::New("Steps", {nullptr});
    EXPECT_THAT(RaisedMessage([&] { KestrumEngine::SetupCoroutine::InvokeMoveNext(enumerator, nullptr); }),
                ::testing::StartsWith("ArgumentException"));
    EXPECT_EQ(enumerator->m_Index, 0);
    EXPECT_TRUE(EventsOf("Steps").empty());

    uint8_t result[2] = {0xAA, 0xAA};
    KestrumEngine::SetupCoroutine::InvokeMoveNext(enumerator, result);
    EXPECT_EQ(result[0], 1);
    EXPECT_EQ(result[1], 0xAA);
    KestrumEngine::SetupCoroutine::InvokeMoveNext(enumerator, result);
    EXPECT_EQ(result[0], 0);
    EXPECT_EQ(RaisedMessage([&] { KestrumEngine::SetupCoroutine::InvokeMoveNext(nullptr, result); }),
              "NullReferenceException: Object reference not set to an instance of an object");
}

TEST_F(ScriptApiCoroutineTest, InvokeMemberCallsAnyInstanceMethodWithTheValueOrWithoutArguments)
{
    KestrumEngine::CorvaneBehaviour& behaviour = Behaviour();
    // A null value calls the parameterless method; its result comes back.
    corvane::Object* result = KestrumEngine::SetupCoroutine::InvokeMember(&behaviour, ScriptString("Named"), nullptr);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(&result->GetClass(), &StepEnumerator::CorvaneStaticClass());
    EXPECT_THAT(EventsOf("CoroutineScript"), ElementsAre("Named f0 setup"));
    // A value is the one argument: no Named takes one.
    EXPECT_THAT(RaisedMessage([&] {
                    KestrumEngine::SetupCoroutine::InvokeMember(&behaviour, ScriptString("Named"), ScriptString("x"));
                }),
                ::testing::StartsWith("MissingMethodException"));
    EXPECT_THAT(
        RaisedMessage([&] { KestrumEngine::SetupCoroutine::InvokeMember(nullptr, ScriptString("Named"), nullptr); }),
        ::testing::StartsWith("NullReferenceException"));
}

TEST_F(ScriptApiCoroutineTest, TheHandleFinaliserReleasesAFinishedRecord)
{
    KestrumEngine::CorvaneBehaviour& behaviour = Behaviour();
    KestrumEngine::Coroutine* handle = Start(behaviour, StepEnumerator::New("Co", {nullptr}));
    ASSERT_NE(handle, nullptr);
    auto* record = static_cast<::Coroutine*>(handle->nativeCoroutine);
    EXPECT_TRUE(record->IsReferencedByScript());
    m_Loop->RunFrame();
    ASSERT_TRUE(record->IsDone());
    // TearDown finalizes the handle: the record is freed then, or the sanitizer reports a leak.
}

// Makes a handle on the operation and drops it, in a frame of its own so no reference stays behind.
[[gnu::noinline]] void DropHandleOn(AsyncOperation* operation)
{
    auto* handle = static_cast<KestrumEngine::AsyncOperation*>(
        corvane::NewObject(KestrumEngine::AsyncOperation::CorvaneStaticClass()));
    operation->Retain();
    handle->nativeOperation = operation;
}

TEST_F(ScriptApiCoroutineTest, ADroppedHandleIsReleasedByTheFrameOnTheMainThread)
{
    auto* operation = KS_NEW(ScriptApiTestOperation, MemoryLabel::NewDelete)();
    DropHandleOn(operation);
    ASSERT_EQ(operation->GetRefCount(), 2);
    kestrum::test::ClearStaleStack();
    for (int attempt = 0; attempt < 5 && operation->GetRefCount() == 2; ++attempt)
    {
        corvane::Collect();
        // The collection only queues the finaliser; the frame runs it here.
        RunScriptFinalizersForFrame();
    }
    EXPECT_EQ(operation->GetRefCount(), 1);
    operation->Release();
}

corvane::Enumerator ScriptApiWaitForever()
{
    for (;;)
        co_yield nullptr;
}

// A parent that waits on a child it started itself, as a scene's sequence waits on a screen: the
// handle of the child stays in the parent's frame.
corvane::Enumerator ScriptApiWaitOnOwnChild(KestrumEngine::CorvaneBehaviour* behaviour)
{
    co_yield behaviour->StartCoroutine(ScriptApiWaitForever());
}

// In a frame of its own, so no copy of the handle stays behind on the test's stack.
[[gnu::noinline]] void StartWaitOnOwnChild(KestrumEngine::CorvaneBehaviour& behaviour)
{
    behaviour.StartCoroutine(ScriptApiWaitOnOwnChild(&behaviour));
}

// Runs the call in frames of its own, which end before the caller collects.
[[gnu::noinline]] void ScriptApiCallInOwnFrame(const std::function<void()>& call)
{
    call();
}

TEST_F(ScriptApiCoroutineTest, NoRecordOfAStoppedParentOrItsChildOutlivesTheHeapsSettling)
{
    const int32_t before = GetLiveCoroutineCount();
    int32_t running = 0;
    int32_t stopped = 0;
    ScriptApiCallInOwnFrame([&] {
        KestrumEngine::CorvaneBehaviour& behaviour = Behaviour();
        StartWaitOnOwnChild(behaviour);
        m_Loop->RunFrames(2);
        running = GetLiveCoroutineCount();
        // Both handles were dropped, so both records wait for their handle's finalizer once the
        // behaviour goes; the child's handle stays marked while the parent's frame waits to be
        // finalized, so only a later collection than the one that finds the parent's can queue it.
        DestroyGameObjectOf(*m_Behaviour);
        m_Behaviour = nullptr;
        stopped = GetLiveCoroutineCount();
    });
    EXPECT_EQ(running, before + 2);
    EXPECT_EQ(stopped, before + 2);
    kestrum::test::ClearStaleStack();
    EXPECT_GE(CollectScriptHeapUntilSettled(), 1);
    // What the collections left (a handle they did not find unreachable) goes now, and the
    // handles' finalizers, should they run later, release nothing twice.
    FreeCoroutinesAwaitingHandles();
    EXPECT_EQ(GetLiveCoroutineCount(), before);
    for (int collection = 0; collection < 3; ++collection)
        CollectScriptHeap();
    EXPECT_EQ(GetLiveCoroutineCount(), before);
}
}

/*
 * Checks when a script's coroutine takes its next step. StartWith stores a maker in
 * CoroutineScript's static s_MakeStart and attaches the script; the enumerator built by the maker
 * then logs each step with its frame and loop phase. The tests run a few frames and compare the
 * log with the expected order.
 */
#include "BehaviourTestSupport.h"
#include "Platform/Corvane/Object.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Threads/AsyncOperation.h"
#include "Runtime/ObjectModel/DestroyObjects.h"
#include "Runtime/ObjectModel/GameObject.h"
#include "Runtime/Scripting/Coroutine.h"
#include "Runtime/Scripting/CorvaneBehaviour.h"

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
    void TearDown() override
    {
        // The maker is static, so it would outlive the test and feed the next script's Start if it
        // were not cleared.
        CoroutineScript::s_MakeStart = nullptr;
        BehaviourTest::TearDown();
    }
    // A behaviour whose Start runs the enumerator the maker returns.
    CorvaneBehaviour& StartWith(std::function<corvane::Object*()> make)
    {
        CoroutineScript::s_MakeStart = std::move(make);
        return AttachScript(CoroutineScript::CorvaneStaticClass());
    }
};

class TestOperation : public AsyncOperation
{
public:
    bool IsDone() override { return done; }
    float GetProgress() override { return done ? 1.0f : 0.0f; }
    bool done = false;
};

corvane::Object* WrapOperation(AsyncOperation* operation)
{
    auto* wrapper = static_cast<EngineApiFixture::AsyncOperation*>(
        corvane::NewObject(EngineApiFixture::AsyncOperation::CorvaneStaticClass()));
    wrapper->m_Ptr = operation;
    return wrapper;
}

TEST_F(CoroutineTest, TheYieldedValueDecidesWhereTheNextStepRuns)
{
    // The table holds functions, not objects, so each yielded object is made in its own case's
    // fresh world.
    const struct
    {
        const char* name;
        std::function<corvane::Object*()> yielded;
        const char* resumed;
    } cases[] = {
        {"null", [] { return nullptr; }, "step 1 f2 updatepass"},
        {"an integer", [] { return BoxedInt(5); }, "step 1 f2 updatepass"},
        {"WaitForSeconds(0.5)", [] { return EngineApiFixture::WaitForSeconds::New(0.5f); }, "step 1 f3 updatepass"},
        {"WaitForFixedUpdate",
         [] { return corvane::NewObject(EngineApiFixture::WaitForFixedUpdate::CorvaneStaticClass()); },
         "step 1 f1 fixedpass"},
        {"WaitForEndOfFrame",
         [] { return corvane::NewObject(EngineApiFixture::WaitForEndOfFrame::CorvaneStaticClass()); },
         "step 1 f1 endofframe"},
        {"a nested enumerator", [] { return StepEnumerator::New("Child", {nullptr}); }, "step 1 f2 updatepass"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        // The framework has already called SetUp once, so tearing down first keeps the calls
        // paired, and its own final TearDown matches the last SetUp.
        TearDown();
        SetUp();
        auto yielded = test.yielded;
        // One yielded item gives two steps: step 0 runs up to the yield, step 1 after it.
        StartWith([yielded] { return StepEnumerator::New("Co", {yielded()}); });
        m_Loop->RunFrames(5);
        EXPECT_THAT(EventsOf("Co"), ElementsAre("step 0 f1 startup", test.resumed));
    }
}

TEST_F(CoroutineTest, ANestedEnumeratorRunsItsStepsBeforeItsParentResumes)
{
    StartWith([] { return StepEnumerator::New("Co", {StepEnumerator::New("Child", {nullptr})}); });
    m_Loop->RunFrames(3);
    // The child's null yield holds both back until frame 2. Once the child ends, its parent
    // resumes in the same pass, after that frame's Update.
    EXPECT_THAT(ScriptEvents(),
                ElementsAre("CoroutineScript.Start f1 startup", "Co.step 0 f1 startup", "Child.step 0 f1 startup",
                            "CoroutineScript.Update f1 update", "CoroutineScript.Update f2 update",
                            "Child.step 1 f2 updatepass", "Co.step 1 f2 updatepass", "CoroutineScript.Update f3 update"));
}
}

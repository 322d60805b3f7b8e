#include "Platform/Corvane/IteratorBlock.h"
#include "Runtime/Scripting/Behaviours/Coroutine.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Bridge/ScriptFrameStatistics.h"
#include "Runtime/Scripting/Bridge/ScriptingRuntimeStartup.h"
#include "Tests/Runtime/Scripting/BehaviourTestSupport.h"

namespace BehaviourTestScripts
{
// A game behaviour in its steady state: every frame method runs, none allocates.
class SteadyScript : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(SteadyScript, EngineApiFixture::CorvaneBehaviour)
    void FixedUpdate() { ++m_Calls; }
    void Update() { ++m_Calls; }
    void LateUpdate() { ++m_Calls; }
    int32_t m_Calls = 0;
    int32_t m_Steps = 0;
};
}

using namespace BehaviourTestScripts;

CORVANE_DEFINE_CLASS(BehaviourTestScripts::SteadyScript, ScriptingTestClasses::ScriptingTestsAssembly, "BehaviourTests",
                     "SteadyScript", corvane::kClassPublic, CORVANE_METHOD(FixedUpdate), CORVANE_METHOD(Update),
                     CORVANE_METHOD(LateUpdate), CORVANE_FIELD(m_Calls, corvane::kFieldPublic))

namespace
{
// A coroutine that waits a frame at every step, for good.
corvane::Enumerator WaitEveryFrame(SteadyScript* owner)
{
    for (;;)
    {
        ++owner->m_Steps;
        co_yield nullptr;
    }
}

// One frame of the loop with its finalizer step, which closes the frame's statistics.
void RunFrameAndEnd(kestrum::test::FakePlayerLoop& loop)
{
    loop.RunFrame();
    RunScriptFinalizersForFrame();
}

TEST_F(BehaviourTest, SteadyFramesOfUpdatingBehavioursAndWaitingCoroutinesMakeNoScriptAllocations)
{
    constexpr int kBehaviours = 20;
    std::vector<SteadyScript*> scripts;
    for (int i = 0; i < kBehaviours; ++i)
    {
        CorvaneBehaviour& behaviour = AttachScript(SteadyScript::CorvaneStaticClass());
        auto* script = static_cast<SteadyScript*>(behaviour.GetInstance());
        ASSERT_NE(script, nullptr);
        scripts.push_back(script);
        if (i % 4 == 0)
            StartCoroutine(behaviour, WaitEveryFrame(script), nullptr);
    }
    // The first frames start the behaviours.
    for (int frame = 0; frame < 3; ++frame)
        RunFrameAndEnd(*m_Loop);

    const int32_t callsBefore = scripts[0]->m_Calls;
    const int32_t stepsBefore = scripts[0]->m_Steps;
    for (int frame = 0; frame < 10; ++frame)
    {
        SCOPED_TRACE(frame);
        RunFrameAndEnd(*m_Loop);
        EXPECT_EQ(GetScriptAllocationsInLastFrame(), 0u);
    }
    // The frames did run the scripts' code.
    EXPECT_GE(scripts[0]->m_Calls - callsBefore, 10 * 2);
    EXPECT_EQ(scripts[0]->m_Steps - stepsBefore, 10);

    // A frame that makes one string shows it.
    m_Loop->RunFrame();
    corvane::String::New("made this frame");
    RunScriptFinalizersForFrame();
    EXPECT_EQ(GetScriptAllocationsInLastFrame(), 1u);
}
}

// Which methods of a state machine behaviour serve the seven state messages: those the behaviour
// declares itself, with either parameter list of the message, never the engine base class's empty
// ones, and none whose parameters are of other types.

#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/String.h"
#include "Runtime/Animation/Animator.h"
#include "Runtime/Scripting/Behaviours/ScriptMessageTable.h"
#include "Runtime/Scripting/Scripts/CorvaneScriptCache.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Animation/StateMachineBehaviour.h"
#include "Tests/Support/EngineScriptApiTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <string>

namespace state_machine_behaviour_message_tests
{
CORVANE_ASSEMBLY(BehaviourMessageTestsAssembly, "ScriptAPIBehaviourMessageTests.dll")

using ScriptAnimator = KestrumEngine::Animator;
using KestrumEngine::AnimatorStateInfo;
using KestrumEngine::StateMachineBehaviour;
using ControllerPlayable = KestrumEngine::Experimental::Director::AnimatorControllerPlayable;

// Declares only the update message.
class UpdatesOnly : public StateMachineBehaviour
{
    CORVANE_CLASS(UpdatesOnly, StateMachineBehaviour)
    void OnStateUpdate(ScriptAnimator*, AnimatorStateInfo, int32_t) override {}
};

// The enter message with the controller playable, the machine messages in their short form.
class LongEnterShortMachine : public StateMachineBehaviour
{
    CORVANE_CLASS(LongEnterShortMachine, StateMachineBehaviour)
    void OnStateEnter(ScriptAnimator*, AnimatorStateInfo, int32_t, ControllerPlayable*) override {}
    void OnStateMachineEnter(ScriptAnimator*, int32_t) override {}
};

// Methods named as the messages whose parameters are of other types, and one without parameters.
class WrongParameters : public StateMachineBehaviour
{
    CORVANE_CLASS(WrongParameters, StateMachineBehaviour)
    // Script names "OnStateEnter", "OnStateMachineExit" and "OnStateIK".
    void EnterWithText(ScriptAnimator*, AnimatorStateInfo, corvane::String*) {}
    void MachineExitOfText(corvane::String*, int32_t) {}
    void IKWithoutParameters() {}
};
}

namespace smbm = state_machine_behaviour_message_tests;
CORVANE_DEFINE_CLASS(smbm::UpdatesOnly, smbm::BehaviourMessageTestsAssembly, "Tests", "UpdatesOnly",
                     corvane::kClassPublic, CORVANE_METHOD(OnStateUpdate))
CORVANE_DEFINE_CLASS(smbm::LongEnterShortMachine, smbm::BehaviourMessageTestsAssembly, "Tests", "LongEnterShortMachine",
                     corvane::kClassPublic, CORVANE_METHOD(OnStateEnter), CORVANE_METHOD(OnStateMachineEnter))
CORVANE_DEFINE_CLASS(smbm::WrongParameters, smbm::BehaviourMessageTestsAssembly, "Tests", "WrongParameters",
                     corvane::kClassPublic, CORVANE_METHOD_NAMED("OnStateEnter", &Self::EnterWithText),
                     CORVANE_METHOD_NAMED("OnStateMachineExit", &Self::MachineExitOfText),
                     CORVANE_METHOD_NAMED("OnStateIK", &Self::IKWithoutParameters))

namespace state_machine_behaviour_message_tests
{
class StateMachineBehaviourMessageTest : public kestrum::test::EngineScriptApiTest
{
protected:
    // The animator class fills the slots at start-up; a test program without it fills them here.
    void SetUp() override
    {
        EngineScriptApiTest::SetUp();
        m_Registered = GetScriptMessageName(kScriptOnStateEnter) == nullptr;
        if (m_Registered)
            ::Animator::RegisterBehaviourMessages();
    }
    void TearDown() override
    {
        if (m_Registered)
            ::Animator::UnregisterBehaviourMessages();
        EngineScriptApiTest::TearDown();
    }
    bool m_Registered = false;

    // The message slots 21 (enter) to 27 (machine exit) the class's methods fill, as a string of
    // 1 (served) and 0.
    static std::string ServedMessages(const corvane::Class& klass)
    {
        // Held while read, so that the script manager's map keeps it and frees it with the rest.
        CorvaneScriptCache* cache = CorvaneScriptCache::GetOrBuild(&klass);
        EXPECT_NE(cache, nullptr);
        if (cache == nullptr)
            return std::string();
        cache->Retain();
        std::string served;
        for (int slot = kScriptOnStateEnter; slot <= kScriptOnStateMachineExit; ++slot)
            served += cache->HasMethod(slot) ? '1' : '0';
        cache->Release();
        return served;
    }
};

TEST_F(StateMachineBehaviourMessageTest, TheSevenMessagesHaveTheirSlots)
{
    const char* const names[] = {"OnStateEnter", "OnStateExit",         "OnStateUpdate",     "OnStateMove",
                                 "OnStateIK",    "OnStateMachineEnter", "OnStateMachineExit"};
    for (int i = 0; i < 7; ++i)
    {
        ASSERT_NE(GetScriptMessageName(kScriptOnStateEnter + i), nullptr) << i;
        EXPECT_STREQ(GetScriptMessageName(kScriptOnStateEnter + i), names[i]);
    }
}

TEST_F(StateMachineBehaviourMessageTest, ABehaviourReceivesOnlyTheMessagesItDeclaresWithTheirParameters)
{
    kestrum::test::LogRecorder log;
    const struct
    {
        const corvane::Class& klass;
        // Enter, exit, update, move, IK, machine enter, machine exit.
        const char* served;
    } cases[] = {
        {corvane::ClassOf<StateMachineBehaviour>(), "0000000"},
        {corvane::ClassOf<UpdatesOnly>(), "0010000"},
        {corvane::ClassOf<LongEnterShortMachine>(), "1000010"},
        // A string where the layer goes, or where the animator goes, is refused; a method of another
        // parameter count is taken as found.
        {corvane::ClassOf<WrongParameters>(), "0000100"},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.klass.GetName());
        EXPECT_EQ(ServedMessages(row.klass), row.served);
    }
    EXPECT_GE(log.Count("WrongParameters"), 1) << "the refused methods are reported";
}
}

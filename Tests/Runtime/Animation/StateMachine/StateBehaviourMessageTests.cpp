// State messages reaching the behaviours attached to a state: which behaviours, in which form,
// and what a throwing or a controller-disabling behaviour does to the rest.

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Runtime/Animation/StateMachine/BehaviourMessages.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Behaviours/ScriptMessageTable.h"
#include "Tests/Runtime/Scripting/BehaviourTestSupport.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace state_behaviour_message_tests
{
std::vector<std::string>& StateBehaviourCalls()
{
    static std::vector<std::string> calls;
    return calls;
}

// The state record as script code receives it.
struct StateInfoStandIn
{
    CORVANE_VALUE_TYPE(StateInfoStandIn)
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

// Writes fullPathHash, the third field of the record, so a record whose layout did not match would
// show up as a wrong number instead of 4242.
std::string DescribeStateCall(const char* who, const StateInfoStandIn& info, int32_t layer)
{
    return std::string(who) + " state " + std::to_string(info.fullPathHash) + " layer " + std::to_string(layer);
}

// Its state callbacks use the form without the playable. It is the one class here that handles a
// state machine message.
class ThreeParameterBehaviour : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(ThreeParameterBehaviour, EngineApiFixture::CorvaneBehaviour)
    void OnStateEnter(corvane::Object*, StateInfoStandIn info, int32_t layer)
    {
        StateBehaviourCalls().push_back(DescribeStateCall("three", info, layer));
    }
    void OnStateExit(corvane::Object*, StateInfoStandIn info, int32_t layer)
    {
        StateBehaviourCalls().push_back(DescribeStateCall("three exit", info, layer));
    }
    // Has three parameters like OnStateEnter, but with another meaning: the second is the bare
    // hash instead of a state record, and the third is the playable instead of the layer.
    void OnStateMachineEnter(corvane::Object*, int32_t hash, corvane::Object* playable)
    {
        StateBehaviourCalls().push_back("machine " + std::to_string(hash) +
                                        (playable != nullptr ? " with playable" : ""));
    }
};

// Takes the playable as a fourth parameter and reports whether it arrived. It handles nothing but
// OnStateEnter, so in a range it stays quiet for other messages.
class FourParameterBehaviour : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(FourParameterBehaviour, EngineApiFixture::CorvaneBehaviour)
    void OnStateEnter(corvane::Object*, StateInfoStandIn info, int32_t layer, corvane::Object* playable)
    {
        StateBehaviourCalls().push_back(DescribeStateCall("four", info, layer) +
                                        (playable != nullptr ? " with playable" : " without playable"));
    }
};

class ThrowingBehaviour : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(ThrowingBehaviour, EngineApiFixture::CorvaneBehaviour)
    void OnStateEnter(corvane::Object*, StateInfoStandIn, int32_t)
    {
        // Written before the raise, so that the list shows the behaviour was reached.
        StateBehaviourCalls().push_back("throws");
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException",
                                "behaviour failed");
    }
};

// Takes the controller away from its playable when the state exits.
class DisablingBehaviour : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(DisablingBehaviour, EngineApiFixture::CorvaneBehaviour)
    void OnStateExit(corvane::Object*, StateInfoStandIn, int32_t)
    {
        StateBehaviourCalls().push_back("disables");
        // Without a flag to clear, the behaviour only writes its line.
        if (s_ControllerBound != nullptr)
            *s_ControllerBound = false;
    }
    // Static because the tests attach this behaviour by its class and have no instance to give the
    // pointer to. It points at the fixture's sender.bound, so it must not outlive that test.
    static inline bool* s_ControllerBound = nullptr;
};

using ScriptingTestClasses::ScriptingTestsAssembly;
// 36 is nine fields of four bytes with no padding. The order and types have to follow the record
// the engine passes, or the values would land in the wrong fields.
CORVANE_DEFINE_VALUE_TYPE(StateInfoStandIn, 36, ScriptingTestsAssembly, "StateBehaviourMessageTests", "StateInfo",
                          corvane::kClassPublic | corvane::kClassSealed,
                          CORVANE_FIELD(ownNameHash, corvane::kFieldPublic),
                          CORVANE_FIELD(pathHash, corvane::kFieldPublic),
                          CORVANE_FIELD(fullPathHash, corvane::kFieldPublic),
                          CORVANE_FIELD(normalizedTime, corvane::kFieldPublic),
                          CORVANE_FIELD(length, corvane::kFieldPublic), CORVANE_FIELD(speed, corvane::kFieldPublic),
                          CORVANE_FIELD(speedFactor, corvane::kFieldPublic),
                          CORVANE_FIELD(tagNameHash, corvane::kFieldPublic), CORVANE_FIELD(loop, corvane::kFieldPublic))
}

using state_behaviour_message_tests::DisablingBehaviour;
using state_behaviour_message_tests::FourParameterBehaviour;
using state_behaviour_message_tests::ThreeParameterBehaviour;
using state_behaviour_message_tests::ThrowingBehaviour;
CORVANE_DEFINE_CLASS(ThreeParameterBehaviour, ScriptingTestClasses::ScriptingTestsAssembly,
                     "StateBehaviourMessageTests", "ThreeParameterBehaviour", corvane::kClassPublic,
                     CORVANE_METHOD(OnStateEnter), CORVANE_METHOD(OnStateExit), CORVANE_METHOD(OnStateMachineEnter))
CORVANE_DEFINE_CLASS(FourParameterBehaviour, ScriptingTestClasses::ScriptingTestsAssembly, "StateBehaviourMessageTests",
                     "FourParameterBehaviour", corvane::kClassPublic, CORVANE_METHOD(OnStateEnter))
CORVANE_DEFINE_CLASS(ThrowingBehaviour, ScriptingTestClasses::ScriptingTestsAssembly, "StateBehaviourMessageTests",
                     "ThrowingBehaviour", corvane::kClassPublic, CORVANE_METHOD(OnStateEnter))
CORVANE_DEFINE_CLASS(DisablingBehaviour, ScriptingTestClasses::ScriptingTestsAssembly, "StateBehaviourMessageTests",
                     "DisablingBehaviour", corvane::kClassPublic, CORVANE_METHOD(OnStateExit))

namespace state_behaviour_message_tests
{
// The controller playable's side: its behaviour list and description, and whether a controller
// is bound.
class BehaviourSenderDouble final : public IStateMachineBehaviourSender
{
public:
    // Follows the flag a behaviour may clear during a send, after which the rest of the range is
    // not called.
    bool IsValid() const override { return bound; }
    bool HasBehaviours() const override { return !behaviours.empty(); }
    const dynamic_array<int32_t>& GetBehaviours() const override { return behaviours; }
    const StateMachineBehaviourVectorDescription& GetBehaviourDescription() const override { return description; }

    bool bound = true;
    // Instance ids of the attached behaviours; the indices in the description are positions in
    // this array.
    dynamic_array<int32_t> behaviours;
    StateMachineBehaviourVectorDescription description;
};

// Giving the method back unchanged accepts it, whatever its parameters or class.
ScriptingMethodPtr AcceptEveryStateBehaviourForm(ScriptingMethodPtr method, ScriptingClassPtr, Object*)
{
    return method;
}

// Small enough to stay positive in the int32_t fields, so it is written as 4242 on the script side
// as well.
constexpr uint32_t kStateHash = 4242;

class StateBehaviourMessageTest : public BehaviourTest
{
protected:
    // The seven message names fill their slots at start-up with checks against the engine's script
    // classes, which this test's stand-ins are not: the test accepts every form while it runs and
    // puts the registered slots back after.
    void SetUp() override
    {
        // The order matters: name i goes to slot kScriptOnStateEnter + i, so "OnStateIK", at index
        // 4, fills the fifth slot.
        const char* const names[] = {"OnStateEnter", "OnStateExit",         "OnStateUpdate",     "OnStateMove",
                                     "OnStateIK",    "OnStateMachineEnter", "OnStateMachineExit"};
        for (int i = 0; i < 7; ++i)
        {
            const int slot = kScriptOnStateEnter + i;
            // The old name and validator must be read before the registration below replaces them.
            m_RegisteredSlots.push_back({slot, GetScriptMessageName(slot), GetScriptMessageValidator(slot)});
            RegisterScriptMessage(slot, AcceptEveryStateBehaviourForm, names[i]);
        }
        // Runs after the slots are swapped, and TearDown restores them only after the base class
        // has finished, so the whole of BehaviourTest's work sees the accepting validators.
        BehaviourTest::SetUp();
        StateBehaviourCalls().clear();
        InitBehaviourMessageTarget(target, &sender);
        // Any object will do: the behaviours only check that the playable is not null. A string is
        // a simple one to make.
        target.m_ControllerPlayable = corvane::String::New("controller playable");
    }
    void TearDown() override
    {
        // The flag belongs to this test's sender, which goes away with the fixture.
        DisablingBehaviour::s_ControllerBound = nullptr;
        BehaviourTest::TearDown();
        for (const RegisteredSlot& registered : m_RegisteredSlots)
            RegisterScriptMessage(registered.slot, registered.validator, registered.name);
    }

    // The behaviours on the key, in order, after those already listed.
    void Attach(StateKey key, std::initializer_list<const corvane::Class*> classes)
    {
        // The range starts where the index list ends now. With three behaviours attached for layer
        // 0 and one for layer 1, the ranges are start 0, count 3 and start 3, count 1, the last
        // index naming behaviours[3].
        const uint32_t start = static_cast<uint32_t>(sender.description.m_StateMachineBehaviourIndices.size());
        for (const corvane::Class* klass : classes)
        {
            // Pushed before the behaviour itself, so the size is the position the next push fills.
            // In the other order each index would be one too high.
            sender.description.m_StateMachineBehaviourIndices.push_back(
                static_cast<uint32_t>(sender.behaviours.size()));
            sender.behaviours.push_back(AttachScript(*klass).GetInstanceID());
        }
        // Each call adds a range of its own, so all behaviours of one key belong in one call.
        sender.description.m_StateMachineBehaviourRanges.push_back(
            {key, {start, static_cast<uint32_t>(classes.size())}});
    }
    // All other fields are zero, so fullPathHash is the only hash by which the state can match a
    // key.
    static AnimatorStateInfo State(uint32_t fullPathHash)
    {
        AnimatorStateInfo info{};
        info.fullPathHash = static_cast<int32_t>(fullPathHash);
        return info;
    }

    BehaviourSenderDouble sender;
    BehaviourMessageTarget target;
    // What SetUp found in a slot, which is all that TearDown needs to register it again.
    struct RegisteredSlot
    {
        int slot;
        const char* name;
        ScriptMethodValidator validator;
    };
    std::vector<RegisteredSlot> m_RegisteredSlots;
};

TEST_F(StateBehaviourMessageTest, EachLayerReachesItsOwnBehavioursInEitherFormPastAThrowingOne)
{
    // The throwing behaviour comes first, so that the lines of the two behind it show the send
    // went on.
    Attach({kStateHash, 0}, {&ThrowingBehaviour::CorvaneStaticClass(), &FourParameterBehaviour::CorvaneStaticClass(),
                             &ThreeParameterBehaviour::CorvaneStaticClass()});
    // Same state hash on another layer: the layer is part of the key, and this behaviour must not
    // answer for layer 0.
    Attach({kStateHash, 1}, {&ThreeParameterBehaviour::CorvaneStaticClass()});
    kestrum::test::LogEntryRecorder log;
    // The result is true although the first behaviour threw, as the others took the message.
    EXPECT_TRUE(SendStateMessage(target, State(kStateHash), 0, kOnStateEnter));
    EXPECT_EQ(StateBehaviourCalls(), (std::vector<std::string>{"throws", "four state 4242 layer 0 with playable",
                                                               "three state 4242 layer 0"}));
    EXPECT_GE(log.Count(), 1);

    StateBehaviourCalls().clear();
    EXPECT_TRUE(SendStateMessage(target, State(kStateHash), 1, kOnStateEnter));
    EXPECT_EQ(StateBehaviourCalls(), std::vector<std::string>{"three state 4242 layer 1"});

    // A state nobody listens to, and a message none of them handles.
    StateBehaviourCalls().clear();
    // No range has the hash 7, while the next call finds the range of three but no OnStateIK in
    // any of its classes. Both give false.
    EXPECT_FALSE(SendStateMessage(target, State(7), 0, kOnStateEnter));
    EXPECT_FALSE(SendStateMessage(target, State(kStateHash), 0, kOnStateIK));
    EXPECT_TRUE(StateBehaviourCalls().empty());
}

TEST_F(StateBehaviourMessageTest, ABehaviourThatTakesTheControllerAwayStopsTheRest)
{
    Attach({kStateHash, 0},
           {&DisablingBehaviour::CorvaneStaticClass(), &ThreeParameterBehaviour::CorvaneStaticClass()});
    // Lets the behaviour clear the sender's flag from inside its own callback, in the middle of
    // the send.
    DisablingBehaviour::s_ControllerBound = &sender.bound;
    // Still true, since one behaviour got the message before the controller was gone.
    EXPECT_TRUE(SendStateMessage(target, State(kStateHash), 0, kOnStateExit));
    // Without the check between behaviours, a "three exit" line would follow.
    EXPECT_EQ(StateBehaviourCalls(), std::vector<std::string>{"disables"});
    EXPECT_FALSE(IsBehaviourSenderValid(target));
}

TEST_F(StateBehaviourMessageTest, StateMachineMessagesAndUnknownIds)
{
    Attach({kStateHash, 0},
           {&ThreeParameterBehaviour::CorvaneStaticClass(), &FourParameterBehaviour::CorvaneStaticClass()});
    // Three parameters is the playable form of a state machine message.
    EXPECT_TRUE(SendStateMachineMessage(target, kStateHash, 0, kOnStateMachineEnter));
    // FourParameterBehaviour is in the range too, but has no OnStateMachineEnter, so there is a
    // single line. The number is the hash passed to the send.
    EXPECT_EQ(StateBehaviourCalls(), std::vector<std::string>{"machine 4242 with playable"});

    // Made after the first send, so that it counts only the entries of the unknown id. With two
    // behaviours on the key, the one send below leaves two entries and gives false.
    kestrum::test::LogEntryRecorder log;
    EXPECT_FALSE(SendStateMessage(target, State(kStateHash), 0, 3));
    // Once per behaviour of the range.
    ASSERT_EQ(log.Count(), 2);
    EXPECT_EQ(log.Entries()[0].message, "Unknow Message ID: 3");
}
}

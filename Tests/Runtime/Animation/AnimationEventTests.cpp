// Animation events: which events a play-head move fires, and how one event reaches the script
// behaviours of the animated game object.

#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationEventDispatch.h"
#include "Runtime/Animation/AnimationScriptClasses.h"
#include "Runtime/Animation/AnimatorStateInfo.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/Scripting/Behaviours/CorvaneBehaviour.h"
#include "Runtime/Scripting/Bridge/ScriptingMethodLookup.h"
#include "Runtime/Scripting/Scripts/CorvaneScript.h"
#include "Tests/Runtime/Scripting/BehaviourTestSupport.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/SerializedFileTestBase.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

using ::testing::ElementsAre;

namespace animation_event_tests
{
// Drives animation events from a clip or a single dispatch down to script handlers. The handlers
// of two test behaviours append a line to one shared list, and the tests compare that list with
// the calls they expect. SendEventsInRange picks the events that a move passes, and
// DispatchAnimationEvent delivers one event to the behaviours on a game object, choosing the
// argument from the signature of the handler. Because the list is static, the fixture empties it
// before each test, and tests that run several cases empty it again in between.
enum class Mood : int32_t
{
    Calm,
    Angry,
};

// Handlers are called through the scripting layer and hold no pointer to the running test, so they
// report to this function-level static.
std::vector<std::string>& Calls()
{
    static std::vector<std::string> calls;
    return calls;
}

void Called(const std::string& call)
{
    Calls().push_back(call);
}

// Stands in for the engine assembly's event record: the same fields after the header.
class EventRecordStandIn : public corvane::Object
{
    CORVANE_CLASS(EventRecordStandIn, corvane::Object)
public:
    float time;
    corvane::String* functionName;
    corvane::String* stringParameter;
    corvane::Object* objectReferenceParameter;
    float floatParameter;
    int32_t intParameter;
    int32_t messageOptions;
    // Comes through as 0 when the event is sent without an animator state and as 2 when a state
    // and clip are given.
    int32_t source;
    corvane::Object* sendingState;
    ::AnimatorStateInfo sourceStateInfo;
    ::AnimatorClipInfo sourceClipInfo;
};

// Handlers of every parameter kind events can call, and some that misbehave.
class EventReceiver : public EngineApiFixture::CorvaneBehaviour
{
    CORVANE_CLASS(EventReceiver, EngineApiFixture::CorvaneBehaviour)
    void Step() { Called("Step"); }
    // std::to_string prints a float with six decimals, so 0.5 is expected as "At 0.500000".
    void At(float value) { Called("At " + std::to_string(value)); }
    void TakesInt(int32_t value) { Called("int " + std::to_string(value)); }
    void TakesString(corvane::String* value) { Called("string " + (value != nullptr ? value->ToUtf8() : "null")); }
    // The number is printed without a check against the named values: the test sends 7, which is
    // neither Calm nor Angry, and expects it to arrive unchanged.
    void TakesMood(Mood mood) { Called("mood " + std::to_string(static_cast<int32_t>(mood))); }
    void TakesGameObject(EngineApiFixture::GameObject* gameObject)
    {
        Called(gameObject != nullptr ? "game object" : "game object null");
    }
    void TakesTwo(int32_t, int32_t) { Called("two"); }
    // Both strings are read without a null check, so an event sent here needs its function name
    // and its data set.
    void TakesRecord(EventRecordStandIn* record)
    {
        Called(record->functionName->ToUtf8() + " " + record->stringParameter->ToUtf8() + " at " +
               std::to_string(record->time) + " int " + std::to_string(record->intParameter) + " options " +
               std::to_string(record->messageOptions) + " source " + std::to_string(record->source) + " state " +
               std::to_string(record->sourceStateInfo.fullPathHash) + " clip " +
               std::to_string(record->sourceClipInfo.clipInstanceID) +
               (record->objectReferenceParameter != nullptr ? " with object" : ""));
    }
    void Throws()
    {
        // The call is recorded before the exception is raised, so a test can tell a handler that
        // threw from one that was never called.
        Called("throws");
        corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException",
                                "handler failed");
    }
    void ChecksDestroy() { Called(IsImmediateDestroyDisallowed() ? "destroy disallowed" : "destroy allowed"); }
    // Empties the clip it was fired from.
    void Clears()
    {
        Called("clears");
        if (s_Clip != nullptr)
            s_Clip->GetEvents().clear();
    }
    // The result is an enumerator, which the dispatch is expected to start as a coroutine on the
    // behaviour. The name passed here is the one the test looks its steps up by.
    corvane::Object* Steps() { return BehaviourTestScripts::StepEnumerator::New("EventSteps", {nullptr}); }

    // Clears takes no argument, so the clip it has to empty is handed over here. It points to a
    // clip local to a test, and TearDown resets it so that it doesn't outlive that clip.
    static inline AnimationClip* s_Clip = nullptr;
};

// A second behaviour that only takes strings.
class StringReceiver : public EngineApiFixture::CorvaneBehaviour
{
    // This handler has the name of the int handler of EventReceiver but takes a string, so one
    // event must be matched to each class separately.
    CORVANE_CLASS(StringReceiver, EngineApiFixture::CorvaneBehaviour)
    void TakesInt(corvane::String* value) { Called("other string " + value->ToUtf8()); }
};

using ScriptingTestClasses::ScriptingTestsAssembly;
// The class is registered under the engine's namespace and the name AnimationEvent, not under its
// C++ name, and FindEventRecordStandIn answers to that same pair.
CORVANE_DEFINE_CLASS(EventRecordStandIn, ScriptingTestsAssembly, "KestrumEngine", "AnimationEvent",
                     corvane::kClassPublic | corvane::kClassSealed)
CORVANE_DEFINE_ENUM(Mood, ScriptingTestsAssembly, "AnimationEventTests", "Mood", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(Calm), CORVANE_ENUM_VALUE(Angry))
}

using animation_event_tests::EventReceiver;
using animation_event_tests::StringReceiver;
CORVANE_DEFINE_CLASS(EventReceiver, ScriptingTestClasses::ScriptingTestsAssembly, "AnimationEventTests",
                     "EventReceiver", corvane::kClassPublic, CORVANE_METHOD(Step), CORVANE_METHOD(At),
                     CORVANE_METHOD(TakesInt), CORVANE_METHOD(TakesString), CORVANE_METHOD(TakesMood),
                     CORVANE_METHOD(TakesGameObject), CORVANE_METHOD(TakesTwo), CORVANE_METHOD(TakesRecord),
                     CORVANE_METHOD(Throws), CORVANE_METHOD(ChecksDestroy), CORVANE_METHOD(Clears),
                     BehaviourTestScripts::EnumeratorMethod<&Self::Steps>("Steps"))
CORVANE_DEFINE_CLASS(StringReceiver, ScriptingTestClasses::ScriptingTestsAssembly, "AnimationEventTests",
                     "StringReceiver", corvane::kClassPublic, CORVANE_METHOD(TakesInt))

namespace animation_event_tests
{
// The time defaults to 0 because it matters only when a clip picks events by range or when a
// handler reads it from the record.
AnimationEvent Event(const char* function, float time = 0.0f)
{
    AnimationEvent event;
    event.time = time;
    event.functionName = function;
    return event;
}

class AnimationEventTest : public BehaviourTest
{
protected:
    void SetUp() override
    {
        BehaviourTest::SetUp();
        // The list keeps its contents from one test to the next within the process, so leftovers
        // would show up as extra calls.
        Calls().clear();
    }
    void TearDown() override
    {
        EventReceiver::s_Clip = nullptr;
        BehaviourTest::TearDown();
    }

    // The result tells whether the event reached an active game object, not whether a handler ran:
    // it is true even for a signature that is refused, and false for an inactive object.
    bool Dispatch(AnimationEvent event, CorvaneBehaviour& behaviour)
    {
        // The last two nulls are the animator state and the clip info; a record built without them
        // shows source 0, state 0 and clip 0.
        return DispatchAnimationEvent(event, behaviour, nullptr, nullptr, nullptr);
    }
};

TEST_F(AnimationEventTest, APlayHeadMoveFiresTheEventsItPasses)
{
    CorvaneBehaviour& behaviour = AttachScript(EventReceiver::CorvaneStaticClass());
    kestrum::test::Produced<AnimationClip> clip;
    clip->GetEvents() = {Event("At", 0.2f), Event("At", 0.5f), Event("At", 0.9f)};
    // Each event carries its own time as its parameter, so the lines written by At show which
    // events fired and in what order.
    for (AnimationEvent& event : clip->GetEvents())
        event.floatParameter = event.time;
    const struct
    {
        const char* label;
        // The direction can't be worked out from the two times. From 0.5 to 0.2 is a plain move
        // when going backward, which fires 0.2, but a pass over the loop end when going forward,
        // which fires 0.9.
        bool reverse;
        float from, to;
        std::vector<std::string> fired;
    } cases[] = {
        {"forward: start excluded, end included", false, 0.2f, 0.5f, {"At 0.500000"}},
        {"forward over the end: the end of the loop, nothing below the start", false, 0.5f, 0.2f, {"At 0.900000"}},
        {"forward over everything", false, 0.0f, 1.0f, {"At 0.200000", "At 0.500000", "At 0.900000"}},
        {"backward: start excluded, end included", true, 0.5f, 0.2f, {"At 0.200000"}},
        {"backward over the start", true, 0.2f, 0.5f, {"At 0.900000"}},
        {"backward over everything, last first", true, 1.0f, 0.0f, {"At 0.900000", "At 0.500000", "At 0.200000"}},
        {"no move", false, 0.5f, 0.5f, {}},
    };
    // Forward from 0.2 to 0.5 skips the event at 0.2 and fires the one at 0.5, so two moves that
    // meet at a time fire its event once. In the two cases that pass over a loop boundary, the
    // event lying exactly at the end of the move doesn't fire.
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.label);
        Calls().clear();
        clip->SendEventsInRange(behaviour, nullptr, nullptr, test.reverse, test.from, test.to);
        EXPECT_EQ(Calls(), test.fired);
    }
}

TEST_F(AnimationEventTest, AHandlerThatEmptiesTheListEndsTheWalk)
{
    CorvaneBehaviour& behaviour = AttachScript(EventReceiver::CorvaneStaticClass());
    kestrum::test::Produced<AnimationClip> clip;
    EventReceiver::s_Clip = clip.object;
    for (bool reverse : {false, true})
    {
        Calls().clear();
        // The list is filled again for each direction, because the handler emptied it in the
        // previous round.
        clip->GetEvents() = {Event("Clears", 0.2f), Event("Clears", 0.5f), Event("Clears", 0.9f)};
        // Both ranges cover all three events, yet only the first one reached is called. Clearing
        // the list destroys the very event being sent, so the walk may use neither that event nor
        // the old count once the handler returns.
        clip->SendEventsInRange(behaviour, nullptr, nullptr, reverse, reverse ? 1.0f : 0.0f, reverse ? 0.0f : 1.0f);
        EXPECT_THAT(Calls(), ElementsAre("clears"));
    }
}

TEST_F(AnimationEventTest, TheParameterDecidesTheArgument)
{
    CorvaneBehaviour& behaviour = AttachScript(EventReceiver::CorvaneStaticClass());
    Kestrum::GameObject& host = *behaviour.GetGameObjectPtr();
    const struct
    {
        const char* function;
        // An instance ID of 0 is a null reference, and the handler is then still called, with
        // null.
        int32_t referenced;
        const char* received;
    } cases[] = {
        {"Step", 0, "Step"},
        {"At", 0, "At 1.500000"},
        {"TakesInt", 0, "int 7"},
        {"TakesString", 0, "string text"},
        {"TakesMood", 0, "mood 7"},
        {"TakesGameObject", 0, "game object null"},
        {"TakesGameObject", host.GetInstanceID(), "game object"},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(std::string(test.function) + " " + test.received);
        Calls().clear();
        // Every event has its float, int and string set at once, so it is only the parameter type
        // of the handler that decides which one is passed. An enum parameter takes the int.
        AnimationEvent event = Event(test.function);
        event.floatParameter = 1.5f;
        event.intParameter = 7;
        event.data = "text";
        event.objectReferenceParameter = PPtr<Object>(test.referenced);
        EXPECT_TRUE(Dispatch(event, behaviour));
        EXPECT_THAT(Calls(), ElementsAre(test.received));
    }
}

// The stand-in is the engine assembly's event record for the animation module's class table.
ScriptingClassPtr FindEventRecordStandIn(const char*, const char* namespaceName, const char* className)
{
    // Any other class is answered with null, so this lookup is put in place for one test only.
    return std::string(namespaceName) == "KestrumEngine" && std::string(className) == "AnimationEvent"
               ? &EventRecordStandIn::CorvaneStaticClass()
               : nullptr;
}

TEST_F(AnimationEventTest, AnEventRecordParameterReceivesTheEventAndItsSender)
{
    CorvaneBehaviour& behaviour = AttachScript(EventReceiver::CorvaneStaticClass());
    FreeAnimationScriptClasses();
    SetScriptClassLookup(&FindEventRecordStandIn);
    AnimationEvent event = Event("TakesRecord", 0.75f);
    event.data = "left";
    event.intParameter = 4;
    event.messageOptions = 1;
    // Only the first of the three dispatches refers to an object, which is why only its line ends
    // in "with object".
    event.objectReferenceParameter = PPtr<Object>(behaviour.GetGameObjectPtr()->GetInstanceID());
    EXPECT_TRUE(Dispatch(event, behaviour));
    AnimatorStateInfo state{};
    state.fullPathHash = 91;
    kestrum::test::Produced<AnimationClip> liveClip;
    const int32_t liveID = liveClip->GetInstanceID();
    int32_t destroyedID = 0;
    {
        kestrum::test::Produced<AnimationClip> goneClip;
        // The ID is taken while the clip is alive. The clip goes away at the end of the block,
        // which leaves an ID that no longer leads to a clip.
        destroyedID = goneClip->GetInstanceID();
    }
    const AnimatorClipInfo clip{liveID, 0.5f};
    const AnimatorClipInfo destroyedClip{destroyedID, 0.5f};
    event.objectReferenceParameter = PPtr<Object>();
    // With a state and a clip the record reports source 2, the state hash 91 and the ID of the
    // live clip.
    EXPECT_TRUE(DispatchAnimationEvent(event, behaviour, nullptr, &state, &clip));
    // A clip destroyed since its events were collected reaches the script as no clip.
    EXPECT_TRUE(DispatchAnimationEvent(event, behaviour, nullptr, &state, &destroyedClip));
    EXPECT_THAT(Calls(), ElementsAre("TakesRecord left at 0.750000 int 4 options 1 source 0 state 0 clip 0 with object",
                                     "TakesRecord left at 0.750000 int 4 options 1 source 2 state 91 clip " +
                                         std::to_string(liveID),
                                     "TakesRecord left at 0.750000 int 4 options 1 source 2 state 91 clip 0"));
    FreeAnimationScriptClasses();
    SetScriptClassLookup(nullptr);
}

TEST_F(AnimationEventTest, AnUnsupportedSignatureIsReportedAndNotCalled)
{
    CorvaneBehaviour& behaviour = AttachScript(EventReceiver::CorvaneStaticClass());
    const char* kMessageEnd = "The function must have either 0 or 1 parameters and the parameter can only be: string, "
                              "float, int, enum, Object and AnimationEvent.";
    // Two parameters, and an object parameter whose class the referenced object is not of.
    AnimationEvent wrongClass = Event("TakesGameObject");
    // The handler wants a game object and the event refers to the behaviour itself. A reference to
    // an object of the wrong class is refused, whereas a null reference would have been passed on
    // as null.
    wrongClass.objectReferenceParameter = PPtr<Object>(behaviour.GetInstanceID());
    // Dispatch returns true here too, so a refused signature can be seen only in the log and in
    // the empty list of calls.
    EXPECT_TRUE(Dispatch(Event("TakesTwo"), behaviour));
    EXPECT_TRUE(Dispatch(wrongClass, behaviour));
    EXPECT_TRUE(Calls().empty());
    EXPECT_EQ(
        m_Log->Count(std::string("Failed to call AnimationEvent TakesTwo of class EventReceiver.\n") + kMessageEnd), 1);
    EXPECT_EQ(m_Log->Count(std::string("Failed to call AnimationEvent TakesGameObject of class EventReceiver.\n") +
                           kMessageEnd),
              1);
}

TEST_F(AnimationEventTest, EveryBehaviourOfAnActiveObjectIsCalledEnabledOrNot)
{
    CorvaneBehaviour& behaviour = AttachScript(EventReceiver::CorvaneStaticClass(), false);
    // The second behaviour is put together by hand because it has to sit on the same game object
    // as the first.
    auto* second = static_cast<CorvaneBehaviour*>(
        ClassRegistry::Produce(CorvaneBehaviour::kClassID, 0, MemoryLabel::BaseObject, kCreateObjectDefault));
    second->Reset();
    second->SetScript(ScriptFor(StringReceiver::CorvaneStaticClass()).GetInstanceID());
    behaviour.GetGameObjectPtr()->AddComponentInternal(second);
    AnimationEvent event = Event("TakesInt");
    event.intParameter = 3;
    event.data = "three";
    // One dispatch through the first behaviour reaches both, in the order they were added. The
    // first takes the int 3 and the second the string "three", although the first behaviour is
    // disabled.
    EXPECT_TRUE(Dispatch(event, behaviour));
    EXPECT_THAT(Calls(), ElementsAre("int 3", "other string three"));

    // An inactive game object calls nothing.
    CorvaneBehaviour& inactive = AttachScript(EventReceiver::CorvaneStaticClass(), true, false);
    Calls().clear();
    EXPECT_FALSE(Dispatch(Event("Step"), inactive));
    EXPECT_TRUE(Calls().empty());
}

TEST_F(AnimationEventTest, HandlersRunWithImmediateDestructionForbiddenAndExceptionsStopNothing)
{
    CorvaneBehaviour& behaviour = AttachScript(EventReceiver::CorvaneStaticClass());
    kestrum::test::Produced<AnimationClip> clip;
    // The throwing handler has the earlier time, so the second call shows that the walk goes on
    // after an exception.
    clip->GetEvents() = {Event("Throws", 0.1f), Event("ChecksDestroy", 0.2f)};
    // The flag must be off beforehand, or "destroy disallowed" would not prove that the dispatch
    // turned it on.
    ASSERT_FALSE(IsImmediateDestroyDisallowed());
    kestrum::test::LogEntryRecorder entries;
    clip->SendEventsInRange(behaviour, nullptr, nullptr, false, 0.0f, 1.0f);
    EXPECT_THAT(Calls(), ElementsAre("throws", "destroy disallowed"));
    // The flag has to be lifted again even though one of the handlers left by an exception.
    EXPECT_FALSE(IsImmediateDestroyDisallowed());
    // The exception is logged with the behaviour as context.
    ASSERT_EQ(entries.Count(), 1);
    EXPECT_THAT(entries.Entries()[0].message, ::testing::HasSubstr("handler failed"));
    EXPECT_EQ(entries.Entries()[0].instanceID, behaviour.GetInstanceID());
}

TEST_F(AnimationEventTest, AnEnumeratorResultRunsAsACoroutine)
{
    CorvaneBehaviour& behaviour = AttachScript(EventReceiver::CorvaneStaticClass());
    EXPECT_TRUE(Dispatch(Event("Steps"), behaviour));
    // One step is already recorded when Dispatch returns, so the coroutine starts at once. It is
    // still in the behaviour's list afterwards because it has not finished.
    EXPECT_EQ(BehaviourTestScripts::EventsOf("EventSteps").size(), 1u);
    EXPECT_FALSE(behaviour.GetCoroutines().empty());
}
}

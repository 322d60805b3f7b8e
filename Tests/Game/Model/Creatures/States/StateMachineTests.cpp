/*
 * Checks a state machine by the order of the notifications it sends. States, machine and listener
 * all append to one shared list, so a test can compare the whole sequence: exit of the old state,
 * enter of the new one, then the change notification and its event. The fixture adds three states,
 * idle, walk and run, of two classes, one derived from the other, and empties the list before the
 * test begins. The order of adding matters, as lookups by class take the first match.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/States/StateMachine.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/CorvaneTestSupport.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace state_machine_fixture
{
// Every notification a state gets, as "<state> <notification> <neighbour>".
inline std::vector<std::string> g_Notes;

// The cast holds because every state made here has a string as its key. A null state is written as
// "null", so the first change can be compared too.
inline std::string NameOf(MachineState* state)
{
    return state == nullptr ? "null" : static_cast<corvane::String*>(state->get_Key())->ToUtf8();
}

class NotingState : public MachineState
{
    CORVANE_CLASS(NotingState, MachineState)

    static NotingState* Make(const char* key)
    {
        auto* state = static_cast<NotingState*>(corvane::NewObject(corvane::ClassOf<NotingState>()));
        state->Construct(corvane::String::New(key));
        return state;
    }
    void OnAdded() override { Note("added", nullptr); }
    void OnRemoved() override { Note("removed", nullptr); }
    void OnEnter(MachineState* previous) override { Note("enter", previous); }
    // std::to_string writes six decimals, so a tick of 0.25 is noted as "0.250000".
    void Tick(float elapsed) override { g_Notes.push_back(NameOf(this) + " tick " + std::to_string(elapsed)); }
    void OnExit(MachineState* next) override { Note("exit", next); }
    void Note(const char* what, MachineState* neighbour)
    {
        std::string note = NameOf(this) + " " + what;
        // Enter and exit always name their neighbour, even a null one, while added and removed
        // have none and stay two words long.
        if (neighbour != nullptr || std::string(what) == "enter" || std::string(what) == "exit")
            note += " " + NameOf(neighbour);
        g_Notes.push_back(note);
    }
};

// A second class, to tell states apart by their exact class.
class OtherNotingState : public NotingState
{
    CORVANE_CLASS(OtherNotingState, NotingState)

    static OtherNotingState* Make(const char* key)
    {
        auto* state = static_cast<OtherNotingState*>(corvane::NewObject(corvane::ClassOf<OtherNotingState>()));
        state->Construct(corvane::String::New(key));
        return state;
    }
};

// Hears the machine's change event.
class ChangeListener : public corvane::Object
{
    CORVANE_CLASS(ChangeListener, corvane::Object)
    void OnChanged(MachineState* previous, MachineState* next)
    {
        g_Notes.push_back("heard " + NameOf(previous) + " -> " + NameOf(next));
    }
};

// A machine that notes the change notification it raises.
class NotingMachine : public StateMachine
{
    CORVANE_CLASS(NotingMachine, StateMachine)

    static NotingMachine* Make()
    {
        auto* machine = static_cast<NotingMachine*>(corvane::NewObject(corvane::ClassOf<NotingMachine>()));
        machine->Construct();
        return machine;
    }
    void OnStateChanged(MachineState* previous, MachineState* next) override
    {
        // The note is written before the base method raises the event, which puts "changed" ahead
        // of "heard" in the list.
        g_Notes.push_back("changed " + NameOf(previous) + " -> " + NameOf(next));
        StateMachine::OnStateChanged(previous, next);
    }
};
}

CORVANE_DEFINE_CLASS(state_machine_fixture::NotingState, GameAssembly, "Tests", "NotingState", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(state_machine_fixture::OtherNotingState, GameAssembly, "Tests", "OtherNotingState",
                     corvane::kClassPublic)
CORVANE_DEFINE_CLASS(state_machine_fixture::ChangeListener, GameAssembly, "Tests", "StateChangeListener",
                     corvane::kClassPublic, CORVANE_METHOD(OnChanged))
CORVANE_DEFINE_CLASS(state_machine_fixture::NotingMachine, GameAssembly, "Tests", "NotingMachine",
                     corvane::kClassPublic)

namespace
{
using state_machine_fixture::ChangeListener;
using state_machine_fixture::g_Notes;
using state_machine_fixture::NotingMachine;
using state_machine_fixture::NotingState;
using state_machine_fixture::OtherNotingState;

// Shared setting for the tests below: no state is current when a test starts, and the list of
// notes is empty.
class StateMachineTest : public kestrum::test::CorvaneTest
{
protected:
    void SetUp() override
    {
        CorvaneTest::SetUp();
        m_Machine = NotingMachine::Make();
        m_Idle = NotingState::Make("idle");
        m_Walk = OtherNotingState::Make("walk");
        m_Run = OtherNotingState::Make("run");
        // The casts give the braced list a single element type, as its states have different
        // classes.
        for (MachineState* state : {static_cast<MachineState*>(m_Idle), static_cast<MachineState*>(m_Walk),
                                    static_cast<MachineState*>(m_Run)})
            m_Machine->AddState(state);
        // Adding the states has written three "added" notes, which would otherwise stand at the
        // head of each expected sequence.
        g_Notes.clear();
    }
    void TearDown() override { g_Notes.clear(); }

    NotingMachine* m_Machine = nullptr;
    NotingState* m_Idle = nullptr;
    OtherNotingState* m_Walk = nullptr;
    OtherNotingState* m_Run = nullptr;
};

TEST_F(StateMachineTest, AddingAttachesTheStateAndADuplicateKeyChangesNothing)
{
    EXPECT_EQ(m_Idle->get_Machine(), m_Machine);
    EXPECT_FALSE(m_Idle->IsActive());
    // The key is a new string object with the same text, so keys are compared by value and not by
    // identity.
    NotingState* twin = NotingState::Make("idle");
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { m_Machine->AddState(twin); }), "ArgumentException");
    // The refused state stays unattached and gets no notification, so it could still be added
    // elsewhere.
    EXPECT_EQ(twin->get_Machine(), nullptr);
    EXPECT_THAT(g_Notes, IsEmpty()) << "the twin was never added";
    EXPECT_EQ(m_Machine->get_States()->get_Count(), 3);
}

TEST_F(StateMachineTest, ChangesSendExitEnterAndChangeWithTheNeighbours)
{
    // A change can be asked for by key or by the state itself. The third call names the state that
    // is already current, by its key, and must end without exit or enter.
    m_Machine->ChangeTo(corvane::String::New("idle"));
    m_Machine->ChangeTo(m_Walk);
    m_Machine->ChangeTo(m_Walk->get_Key());
    EXPECT_THAT(g_Notes, ElementsAre("idle enter null", "changed null -> idle", "idle exit walk", "walk enter idle",
                                     "changed idle -> walk"))
        << "the first change has no exit and a null previous state; the current key sends nothing";
    EXPECT_TRUE(m_Walk->IsActive());
    EXPECT_TRUE(m_Machine->IsCurrent(m_Walk));
    EXPECT_FALSE(m_Idle->IsActive());
}

TEST_F(StateMachineTest, TheChangeEventNamesBothStatesAndTicksReachOnlyTheCurrentState)
{
    m_Machine->Tick(0.5f);
    EXPECT_THAT(g_Notes, IsEmpty()) << "no current state, no tick";
    auto* listener = static_cast<ChangeListener*>(corvane::NewObject(corvane::ClassOf<ChangeListener>()));
    // The handler is bound to the listener object and to its method with two parameters, the old
    // state and the new one.
    m_Machine->StateChanged = static_cast<StateChangedHandler*>(
        EventSubscription::HandlerOf(corvane::ClassOf<StateChangedHandler>(), listener, "OnChanged", 2));
    m_Machine->ChangeTo(m_Idle);
    m_Machine->ChangeTo(m_Run);
    // The event comes last in each change, when the new state has been entered already. The
    // handler is also called for the first change, with a null previous state.
    EXPECT_THAT(g_Notes, ElementsAre("idle enter null", "changed null -> idle", "heard null -> idle", "idle exit run",
                                     "run enter idle", "changed idle -> run", "heard idle -> run"));
    g_Notes.clear();
    m_Machine->Tick(0.25f);
    EXPECT_THAT(g_Notes, ElementsAre("run tick 0.250000"));
}

TEST_F(StateMachineTest, AMissingKeyRaisesBeforeAnythingChanges)
{
    m_Machine->ChangeTo(m_Idle);
    g_Notes.clear();
    // The key is looked up before the current state is told to leave; otherwise idle would have
    // noted an exit and the machine would be left between two states.
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { m_Machine->ChangeTo(corvane::String::New("swim")); }),
              "KeyNotFoundException");
    EXPECT_THAT(g_Notes, IsEmpty());
    EXPECT_EQ(m_Machine->get_Current(), m_Idle);
}

TEST_F(StateMachineTest, FindKeyOfTypeMatchesTheExactClassOfTheFirstState)
{
    // Walk and run have the same class, so the order of adding decides.
    EXPECT_EQ(m_Machine->FindKeyOfType<OtherNotingState>(), m_Walk->get_Key()) << "walk was added before run";
    EXPECT_EQ(m_Machine->FindKeyOfType<NotingState>(), m_Idle->get_Key()) << "a derived class is not a match";
    // The three states all derive from this class, but none is exactly of it, so there is no key.
    EXPECT_EQ(m_Machine->FindKeyOfType<MachineState>(), nullptr);

    // Changing by class takes the key found for that class. Without a match the key is null, and
    // the lookup raises before anything is sent.
    m_Machine->ChangeTo<OtherNotingState>();
    EXPECT_EQ(m_Machine->get_Current(), m_Walk);
    g_Notes.clear();
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { m_Machine->ChangeTo<MachineState>(); }), "ArgumentNullException")
        << "no state of the class asks for the null key";
    EXPECT_THAT(g_Notes, IsEmpty());
}

TEST_F(StateMachineTest, ClearDetachesEveryStateWithoutAnExit)
{
    m_Machine->ChangeTo(m_Run);
    g_Notes.clear();
    // Run is current at this point, yet it gets "removed" and no "exit". The states are told in
    // the order they were added.
    m_Machine->Clear();
    EXPECT_THAT(g_Notes, ElementsAre("idle removed", "walk removed", "run removed"));
    EXPECT_EQ(m_Machine->get_Current(), nullptr);
    EXPECT_EQ(m_Machine->get_States()->get_Count(), 0);
    // A detached state has no machine, so it cannot count as active although it was current a
    // moment ago.
    EXPECT_EQ(m_Run->get_Machine(), nullptr);
    EXPECT_FALSE(m_Run->IsActive());
}

TEST_F(StateMachineTest, SettingTheCurrentStateSendsNothing)
{
    // The setter replaces the current state without exit, enter or event. The state counts as
    // active afterwards, and that is why the following ChangeTo has nothing to do.
    m_Machine->set_Current(m_Walk);
    EXPECT_THAT(g_Notes, IsEmpty());
    EXPECT_TRUE(m_Walk->IsActive());
    m_Machine->ChangeTo(m_Walk);
    EXPECT_THAT(g_Notes, IsEmpty()) << "already current";
}
}

namespace
{
// Lookups by key accept any state that can be cast to the requested type, so walk passes as its
// base class. Lookups by class compare the exact class instead and return the first match, walk
// and not run.
TEST_F(StateMachineTest, GetStateFindsByKeyOrExactClassAndRaisesTheTablesErrors)
{
    EXPECT_EQ(m_Machine->GetState<OtherNotingState>(m_Run->get_Key()), m_Run);
    EXPECT_EQ(m_Machine->GetState<NotingState>(m_Walk->get_Key()), m_Walk) << "a state is a base-class state too";
    EXPECT_EQ(m_Machine->GetState<OtherNotingState>(corvane::ClassOf<OtherNotingState>()), m_Walk);
    EXPECT_EQ(m_Machine->GetState<NotingState>(corvane::ClassOf<NotingState>()), m_Idle);
    // Three different causes: no state has the key "swim"; no state is exactly of the base class,
    // so the lookup runs with a null key; and idle exists but is not of the derived class asked
    // for.
    const std::pair<const char*, std::function<void()>> failures[] = {
        {"KeyNotFoundException", [&] { m_Machine->GetState<NotingState>(corvane::String::New("swim")); }},
        {"ArgumentNullException", [&] { m_Machine->GetState<NotingState>(corvane::ClassOf<MachineState>()); }},
        {"InvalidCastException", [&] { m_Machine->GetState<OtherNotingState>(m_Idle->get_Key()); }},
    };
    for (const auto& [expected, call] : failures)
        EXPECT_EQ(kestrum::test::RaisedExceptionName(call), expected);
}
}

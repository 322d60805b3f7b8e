// The named state machine: registration by name, the hooks of a change (with re-entry of the
// current state), lookups by class, the update's answer, clearing and the transition log.

#include "Game/Base/GameAssembly.h"
#include "Game/Model/PlatformServices/Components/GameStateMachine.h"
#include "Platform/Corvane/Assembly.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/CorvaneTestSupport.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game_state_machine_fixture
{
// Every hook a state gets, as "<state> <hook> <neighbour>".
inline std::vector<std::string> g_GameStateNotes;

// The neighbour passed to a hook is null on the first change, and the note then reads "menu enter
// null".
inline std::string GameStateNoteName(GameState* state)
{
    return state == nullptr ? "null" : state->Name()->ToUtf8();
}

// Writes a line to g_GameStateNotes for each hook the machine calls, so a test can compare the
// whole order of calls in one check. The fields answer and failRelease let a test choose what Tick
// returns and whether Release raises.
class NotedGameState : public GameState
{
    CORVANE_CLASS(NotedGameState, GameState)

    static NotedGameState* Make(const char* name, bool tickAnswer = true)
    {
        auto* state = static_cast<NotedGameState*>(corvane::NewObject(corvane::ClassOf<NotedGameState>()));
        state->stateName = corvane::String::New(name);
        state->answer = tickAnswer;
        return state;
    }
    void AttachMachine(GameStateMachine* machine) override
    {
        attachedTo = machine;
        g_GameStateNotes.push_back(GameStateNoteName(this) + " attach");
    }
    void Release() override
    {
        // Noted before the raise, so a release that fails still shows in the list. The test of a
        // stopped Clear counts on this.
        g_GameStateNotes.push_back(GameStateNoteName(this) + " release");
        if (failRelease)
            corvane::RaiseException(corvane::CoreLibrary().GetImage(), "System", "InvalidOperationException",
                                    "release failed");
    }
    void Enter(GameState* previous) override
    {
        g_GameStateNotes.push_back(GameStateNoteName(this) + " enter " + GameStateNoteName(previous));
    }
    bool Tick(float elapsed) override
    {
        // std::to_string writes six decimals, so 0.25 is noted as 0.250000. The tests pass binary
        // fractions, which come out exactly.
        g_GameStateNotes.push_back(GameStateNoteName(this) + " tick " + std::to_string(elapsed));
        return answer;
    }
    void Exit(GameState* next) override
    {
        g_GameStateNotes.push_back(GameStateNoteName(this) + " exit " + GameStateNoteName(next));
    }
    // Leaves no note of its own, since the other hooks call it to build theirs.
    corvane::String* Name() override { return stateName; }

    // This and attachedTo refer to runtime objects and are listed as fields in the class
    // definition below; the two flags are not.
    corvane::String* stateName = nullptr;
    GameStateMachine* attachedTo = nullptr;
    bool answer = true;
    bool failRelease = false;
};

// Derived from NotedGameState so that lookups can tell an exact class from a base class. The
// fixture gives this class to both play and pause, so a lookup by class also has to choose between
// two states.
class OtherNotedGameState : public NotedGameState
{
    CORVANE_CLASS(OtherNotedGameState, NotedGameState)

    static OtherNotedGameState* Make(const char* name)
    {
        auto* state = static_cast<OtherNotedGameState*>(corvane::NewObject(corvane::ClassOf<OtherNotedGameState>()));
        state->stateName = corvane::String::New(name);
        // answer keeps its initial true, so play and pause answer true to Tick, while the fixture
        // makes menu answer false.
        return state;
    }
};

// A class no registered state has.
class UnusedGameState : public GameState
{
    CORVANE_CLASS(UnusedGameState, GameState)
};
}

CORVANE_DEFINE_CLASS(game_state_machine_fixture::NotedGameState, GameAssembly, "Tests", "NotedGameState",
                     corvane::kClassPublic, CORVANE_FIELD(stateName, corvane::kFieldPublic),
                     CORVANE_FIELD(attachedTo, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(game_state_machine_fixture::OtherNotedGameState, GameAssembly, "Tests", "OtherNotedGameState",
                     corvane::kClassPublic)
CORVANE_DEFINE_CLASS(game_state_machine_fixture::UnusedGameState, GameAssembly, "Tests", "UnusedGameState",
                     corvane::kClassPublic)

using game_state_machine_fixture::g_GameStateNotes;
using game_state_machine_fixture::NotedGameState;
using game_state_machine_fixture::OtherNotedGameState;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Gives each test a machine with menu, play and pause registered in that order and no current
// state. The order matters, because lookups by class and Clear are expected to follow it.
class GameStateMachineTest : public kestrum::test::CorvaneTest
{
protected:
    void SetUp() override
    {
        CorvaneTest::SetUp();
        // Cleared before the states are added, so a test starts with the three attach notes in the
        // list. Tests that look at later hooks clear it again first.
        g_GameStateNotes.clear();
        m_Machine = GameStateMachine::New();
        m_Menu = NotedGameState::Make("menu", false);
        m_Play = OtherNotedGameState::Make("play");
        m_Pause = OtherNotedGameState::Make("pause");
        m_Machine->AddState(m_Menu);
        m_Machine->AddState(m_Play);
        m_Machine->AddState(m_Pause);
    }
    void TearDown() override
    {
        g_GameStateNotes.clear();
        // The flag is static, so a test that switched it on would otherwise pass it to the next
        // one.
        GameStateMachine::s_LogTransitions = false;
        CorvaneTest::TearDown();
    }

    GameStateMachine* m_Machine = nullptr;
    NotedGameState* m_Menu = nullptr;
    OtherNotedGameState* m_Play = nullptr;
    OtherNotedGameState* m_Pause = nullptr;
};

TEST_F(GameStateMachineTest, AddingAttachesUnderTheNameAndADuplicateNameIsTheTablesError)
{
    EXPECT_THAT(g_GameStateNotes, ElementsAre("menu attach", "play attach", "pause attach"));
    EXPECT_EQ(m_Menu->attachedTo, m_Machine);
    NotedGameState* twin = NotedGameState::Make("menu");
    g_GameStateNotes.clear();
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { m_Machine->AddState(twin); }), "ArgumentException");
    // The twin is another object with the same name, and the table refuses it. The empty list
    // shows that a state goes into the table before AttachMachine is called, so a refused state
    // never learns of the machine.
    EXPECT_THAT(g_GameStateNotes, IsEmpty()) << "the twin is not attached";
    EXPECT_EQ(m_Machine->get_States()->get_Count(), 3);
    EXPECT_EQ(m_Machine->get_States()->get_Item(corvane::String::New("menu")), m_Menu);
}

TEST_F(GameStateMachineTest, ChangesRunExitThenEnterAndTheCurrentStateIsEnteredAgain)
{
    g_GameStateNotes.clear();
    m_Machine->SetState(corvane::String::New("menu"));
    m_Machine->SetState(corvane::String::New("play"));
    // Names the state that is already current. The change is not skipped, and play is its own
    // neighbour in both hooks.
    m_Machine->SetState(corvane::String::New("play"));
    EXPECT_THAT(g_GameStateNotes, ElementsAre("menu enter null", "menu exit play", "play enter menu", "play exit play",
                                              "play enter play"))
        << "the first change has no exit; setting the current state exits and enters it again";
    EXPECT_EQ(m_Machine->get_Current(), m_Play);
}

TEST_F(GameStateMachineTest, AnUnregisteredNameOrClassFailsBeforeAnyHook)
{
    m_Machine->SetState(corvane::String::New("menu"));
    g_GameStateNotes.clear();
    // The name is looked up before the current state is left, so a failed change writes no exit
    // note and menu stays current.
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { m_Machine->SetState(corvane::String::New("shop")); }),
              "KeyNotFoundException");
    EXPECT_EQ(m_Machine->FindStateName(corvane::ClassOf<game_state_machine_fixture::UnusedGameState>()), nullptr);
    // No state has this class, so the name found is null, and ChangeStateTo passes that null on.
    // This is why the error differs from the one for an unknown name such as shop.
    EXPECT_EQ(kestrum::test::RaisedExceptionName(
                  [&] { m_Machine->ChangeStateTo<game_state_machine_fixture::UnusedGameState>(); }),
              "ArgumentNullException")
        << "the null name is the table's error";
    EXPECT_THAT(g_GameStateNotes, IsEmpty());
    EXPECT_EQ(m_Machine->get_Current(), m_Menu);
}

TEST_F(GameStateMachineTest, LookupsByClassTakeTheFirstStateOfExactlyThatClass)
{
    // play and pause both have this class; play was added first and is the one found.
    EXPECT_EQ(m_Machine->FindStateName(corvane::ClassOf<OtherNotedGameState>())->ToUtf8(), "play");
    EXPECT_EQ(m_Machine->FindStateName(corvane::ClassOf<NotedGameState>())->ToUtf8(), "menu")
        << "a derived class is not a match";
    m_Machine->ChangeStateTo<OtherNotedGameState>();
    EXPECT_EQ(m_Machine->get_Current(), m_Play);
    // GetState with a name asks whether the state can be used as the type, so a base class is
    // accepted here, though FindStateName wants the exact class. A wrong type and an unknown name
    // both give null, where SetState raises for an unknown name.
    EXPECT_EQ(m_Machine->GetState<OtherNotedGameState>(corvane::String::New("pause")), m_Pause);
    EXPECT_EQ(m_Machine->GetState<NotedGameState>(corvane::String::New("pause")), m_Pause) << "a base class fits";
    EXPECT_EQ(m_Machine->GetState<OtherNotedGameState>(corvane::String::New("menu")), nullptr);
    EXPECT_EQ(m_Machine->GetState<OtherNotedGameState>(corvane::String::New("shop")), nullptr);
    EXPECT_EQ(m_Machine->GetState<OtherNotedGameState>(), m_Play);
}

TEST_F(GameStateMachineTest, TickForwardsTheCurrentStatesAnswerAndIsFalseWithoutOne)
{
    g_GameStateNotes.clear();
    EXPECT_FALSE(m_Machine->Tick(0.5f));
    EXPECT_THAT(g_GameStateNotes, IsEmpty());
    m_Machine->SetState(corvane::String::New("play"));
    EXPECT_TRUE(m_Machine->Tick(0.25f));
    // play answered true and menu answers false, which shows that the result comes from the state
    // and not merely from there being one.
    m_Machine->SetState(corvane::String::New("menu"));
    EXPECT_FALSE(m_Machine->Tick(0.125f));
    EXPECT_THAT(g_GameStateNotes, ElementsAre("play enter null", "play tick 0.250000", "play exit menu",
                                              "menu enter play", "menu tick 0.125000"));
}

TEST_F(GameStateMachineTest, ClearReleasesEveryStateInOrderAndForgetsThem)
{
    // pause is current but was added last. Clear still releases in the order of adding, and it
    // does not leave the current state through Exit first.
    m_Machine->SetState(corvane::String::New("pause"));
    g_GameStateNotes.clear();
    m_Machine->Clear();
    EXPECT_THAT(g_GameStateNotes, ElementsAre("menu release", "play release", "pause release"))
        << "no exit for the current state";
    EXPECT_EQ(m_Machine->get_Current(), nullptr);
    EXPECT_EQ(m_Machine->get_States()->get_Count(), 0);
    EXPECT_FALSE(m_Machine->Tick(1.0f));
}

TEST_F(GameStateMachineTest, AFailingReleaseStopsTheClearAndIsPassedOn)
{
    m_Machine->SetState(corvane::String::New("menu"));
    m_Play->failRelease = true;
    g_GameStateNotes.clear();
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { m_Machine->Clear(); }), "InvalidOperationException");
    EXPECT_THAT(g_GameStateNotes, ElementsAre("menu release", "play release"));
    // The states are forgotten only after the releases have all succeeded. play is the second, so
    // menu has been released and pause is not reached, yet the table still holds all three and
    // menu is still current.
    EXPECT_EQ(m_Machine->get_States()->get_Count(), 3);
    EXPECT_EQ(m_Machine->get_Current(), m_Menu);
}

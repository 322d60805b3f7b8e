// The script playable over the engine's playable graph: identity and equality of live and released
// nodes, index checks before the engine, the list forms, and the callbacks the director finds.

#include "Platform/Corvane/Collector.h"
#include "Platform/Corvane/Object.h"
#include "Runtime/Animation/Playables/ScriptPlayableCallbacks.h"
#include "ScriptAPI/Playables/Playable.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace playable_script_tests
{
CORVANE_ASSEMBLY(PlayableScriptTestsAssembly, "ScriptAPIPlayableTests.dll")

using kestrum::test::RaisedExceptionName;
using kestrum::test::RaisedExceptionText;
using KestrumEngine::Experimental::Director::Playable;

// Overrides two of the four callbacks.
class TimedPlayable : public Playable
{
    CORVANE_CLASS(TimedPlayable, Playable)
    void PrepareFrame(KestrumEngine::Experimental::Director::FrameData) override {}
    void OnSetTime(float localTime) override { s_Times.push_back(localTime); }
    // Shared by all instances and not emptied by the fixture, so a test clears it just before the
    // call whose callback it wants to see.
    static inline std::vector<float> s_Times;
};

// Owns the playables a test makes and releases them at its end. A playable that a test disposes
// itself comes straight from Playable::New and stays out of m_Made, so the fixture does not
// dispose it a second time.
class PlayableScriptTest : public kestrum::test::GameFixture
{
protected:
    void TearDown() override
    {
        for (Playable* playable : m_Made)
            playable->Dispose();
        m_Made.clear();
        GameFixture::TearDown();
    }
    Playable* Made()
    {
        m_Made.push_back(Playable::New());
        return m_Made.back();
    }
    // A node with the two nodes as its inputs.
    Playable* WithTwoInputs()
    {
        // Neither call names a port, and each adds one more input to the mixer, so it ends with
        // two. The sources are in m_Made as well, which leaves the caller nothing to release.
        Playable* mixer = Made();
        EXPECT_TRUE(Playable::Connect(Made(), mixer));
        EXPECT_TRUE(Playable::Connect(Made(), mixer));
        return mixer;
    }

    std::vector<Playable*> m_Made;
};

TEST_F(PlayableScriptTest, PlayablesMadeOneAfterTheOtherGetConsecutiveIds)
{
    Playable* first = Made();
    Playable* second = Made();
    EXPECT_GE(first->m_UniqueId, 1) << "the counter starts at 0 and hands out its next value";
    EXPECT_EQ(second->m_UniqueId, first->m_UniqueId + 1);
    EXPECT_EQ(first->GetHashCode(), first->m_UniqueId);
}

TEST_F(PlayableScriptTest, ReleasedPlayablesEqualNullAndEachOther)
{
    Playable* released = Playable::New();
    Playable* other = Playable::New();
    Playable* alive = Made();
    released->Dispose();
    other->Dispose();
    // A released playable is still a non-null script pointer, yet the operator treats it as null.
    // Two released ones are equal as well, although they were different nodes while alive.
    EXPECT_TRUE(Playable::op_Equality(released, nullptr));
    EXPECT_TRUE(Playable::op_Equality(released, other));
    EXPECT_TRUE(released->Equals(other));
    EXPECT_FALSE(Playable::op_Implicit(released));
    EXPECT_FALSE(Playable::op_Equality(released, alive));
    EXPECT_TRUE(Playable::op_Implicit(alive));
    EXPECT_FALSE(Playable::op_Equality(alive, Made()));
    EXPECT_EQ(RaisedExceptionText([&] { released->get_time(); }), "NullReferenceException: GetRef");
    EXPECT_EQ(RaisedExceptionName([] { Playable::IsNativePlayableAlive(nullptr); }), "NullReferenceException");
}

TEST_F(PlayableScriptTest, TwoScriptObjectsOverOneNativePlayableAreEqualByItsWholeAddress)
{
    Playable* alive = Made();
    EXPECT_EQ(alive->GetUniqueIDInternal(), reinterpret_cast<intptr_t>(alive->m_Ptr))
        << "the whole address, not its low half";
    // Allocation and construction are separate steps here. Passing false leaves m_Ptr empty, so
    // the twin equals null until it borrows the pointer of the live playable.
    auto* twin = static_cast<Playable*>(corvane::NewObject(corvane::ClassOf<Playable>()));
    twin->Construct(false);
    EXPECT_TRUE(Playable::op_Equality(twin, nullptr)) << "made without a native half";
    twin->m_Ptr = alive->m_Ptr;
    EXPECT_TRUE(Playable::op_Equality(twin, alive));
    EXPECT_TRUE(alive->Equals(twin));
    EXPECT_FALSE(alive->Equals(corvane::String::New("x")));
    // The twin does not own the node: it must not release it.
    twin->m_Ptr = nullptr;
    corvane::SuppressFinalize(twin);
}

TEST_F(PlayableScriptTest, InputIndicesAreCheckedBeforeTheEngine)
{
    Playable* mixer = WithTwoInputs();
    ASSERT_EQ(mixer->get_inputCount(), 2);
    mixer->SetInputWeight(1, 0.75f);
    EXPECT_FLOAT_EQ(mixer->GetInputWeight(1), 0.75f);
    // With 2 inputs the valid indices are 0 and 1, so 2 is the first one past the end and -1 the
    // first below zero; 5 and -7 lie further out.
    for (int32_t index : {5, 2, -1, -7})
    {
        SCOPED_TRACE(index);
        EXPECT_EQ(RaisedExceptionName([&] { mixer->GetInputWeight(index); }), "IndexOutOfRangeException");
        EXPECT_EQ(RaisedExceptionName([&] { mixer->SetInputWeight(index, 1.0f); }), "IndexOutOfRangeException");
    }
    EXPECT_EQ(RaisedExceptionText([&] { mixer->GetInputWeight(5); }),
              "IndexOutOfRangeException: Index 5 is out of range: the playable has 2 inputs");
    // Unlike the weight calls, GetInput raises nothing for a bad index, so a caller has to test
    // its result for null.
    EXPECT_EQ(mixer->GetInput(5), nullptr) << "the engine's own lookup gives null";
    EXPECT_EQ(mixer->GetInput(-1), nullptr);
}

TEST_F(PlayableScriptTest, ConnectingAndDisconnectingCheckTheirPlayablesAndPorts)
{
    Playable* source = Made();
    Playable* target = Made();
    Playable* released = Playable::New();
    released->Dispose();
    EXPECT_EQ(RaisedExceptionText([&] { Playable::Connect(released, target); }),
              "NullReferenceException: Playable 'source' is null or has been released");
    EXPECT_EQ(RaisedExceptionName([&] { Playable::Connect(source, nullptr); }), "NullReferenceException");
    EXPECT_EQ(RaisedExceptionName([&] { Playable::Connect(source, target, 0, -1); }), "IndexOutOfRangeException")
        << "the source's port is held against its own inputs, of which it has none";
    // Connect accepts -1 where it refused port 0 of an unconnected source: the link makes its own
    // slot on each side, here input 0 of the target and output 0 of the source.
    EXPECT_TRUE(Playable::Connect(source, target, -1, -1));
    EXPECT_EQ(target->GetInput(0), source);
    EXPECT_EQ(source->GetOutput(0), target);
    EXPECT_EQ(RaisedExceptionText([&] { Playable::Disconnect(released, 0); }),
              "NullReferenceException: Playable 'target' is null or has been released");
    // Disconnect wants a real input index: the -1 that Connect accepts is refused here.
    EXPECT_EQ(RaisedExceptionName([&] { Playable::Disconnect(target, -1); }), "IndexOutOfRangeException");
    Playable::Disconnect(target, 0);
    EXPECT_EQ(target->GetInput(0), nullptr);
}

TEST_F(PlayableScriptTest, GetInputsFillsTheListReusingItsArray)
{
    Playable* mixer = WithTwoInputs();
    auto* list = Playable::PlayableList::New(8);
    // The list starts with more entries than the mixer has inputs. A fill that appended would give
    // a count of 7, and one that kept the old tail would give 5, instead of the 2 expected below.
    for (int i = 0; i < 5; ++i)
        list->Add(mixer);
    const int32_t capacity = list->get_Capacity();
    mixer->GetInputs(list);
    ASSERT_EQ(list->get_Count(), 2);
    EXPECT_EQ(list->get_Item(0), mixer->GetInput(0));
    EXPECT_EQ(list->get_Item(1), mixer->GetInput(1));
    EXPECT_EQ(list->get_Capacity(), capacity) << "long enough: the same array";
    auto* outputs = Playable::PlayableList::New();
    mixer->GetInput(0)->GetOutputs(outputs);
    ASSERT_EQ(outputs->get_Count(), 1);
    EXPECT_EQ(outputs->get_Item(0), mixer);
    EXPECT_EQ(RaisedExceptionName([&] { mixer->GetInputs(static_cast<Playable::PlayableList*>(nullptr)); }),
              "NullReferenceException");
    corvane::Array<Playable*>* inputs = mixer->GetInputs();
    ASSERT_EQ(inputs->get_Length(), 2);
}

TEST_F(PlayableScriptTest, TheDirectorFindsOnlyTheCallbacksASubclassOverrides)
{
    ScriptPlayableCallbacks callbacks{};
    // The second argument is the base whose own versions do not count as overrides. Finding two of
    // the four is enough for true; Playable held against itself finds none and gives false.
    EXPECT_TRUE(callbacks.FindOn(&corvane::ClassOf<TimedPlayable>(), &corvane::ClassOf<Playable>()));
    EXPECT_NE(callbacks.prepareFrame, nullptr);
    EXPECT_NE(callbacks.onSetTime, nullptr);
    EXPECT_EQ(callbacks.processFrame, nullptr);
    EXPECT_EQ(callbacks.onSetPlayState, nullptr);
    ScriptPlayableCallbacks none{};
    EXPECT_FALSE(none.FindOn(&corvane::ClassOf<Playable>(), &corvane::ClassOf<Playable>()));
}

TEST_F(PlayableScriptTest, TimeAndStateReachTheNativeNodeAndItsScriptCallback)
{
    // Playable::New would give a plain Playable, so the subclass is allocated and constructed by
    // hand, then put in m_Made for TearDown to release.
    auto* timed = static_cast<TimedPlayable*>(corvane::NewObject(corvane::ClassOf<TimedPlayable>()));
    timed->Construct();
    m_Made.push_back(timed);
    TimedPlayable::s_Times.clear();
    timed->set_time(2.5);
    EXPECT_EQ(TimedPlayable::s_Times, std::vector<float>{2.5f}) << "the director calls the override";
    TimedPlayable::s_Times.clear();
    // Both states are set in turn, so the check does not depend on the state a new playable starts
    // in.
    timed->set_state(KestrumEngine::Experimental::Director::PlayState::Paused);
    EXPECT_EQ(timed->get_state(), KestrumEngine::Experimental::Director::PlayState::Paused);
    timed->set_state(KestrumEngine::Experimental::Director::PlayState::Playing);
    EXPECT_EQ(timed->get_state(), KestrumEngine::Experimental::Director::PlayState::Playing);
    timed->ClearInputs();
    EXPECT_EQ(timed->get_inputCount(), 0);
    EXPECT_EQ(timed->get_outputCount(), 0);
}
}

CORVANE_DEFINE_CLASS(playable_script_tests::TimedPlayable, playable_script_tests::PlayableScriptTestsAssembly, "Tests",
                     "TimedPlayable", corvane::kClassPublic, CORVANE_METHOD(PrepareFrame), CORVANE_METHOD(OnSetTime))

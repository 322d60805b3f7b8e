// Ports of a playable: connection results and messages, pooled records and their growth, weights,
// and the refusal of loops.

#include "PlayableTestNodes.h"
#include "Runtime/Animation/Playables/PlayableConnections.h"
#include "Tests/Support/LogEntryRecorder.h"

#include <gtest/gtest.h>

namespace playable_test_nodes
{
namespace
{
using kestrum::test::LogEntryRecorder;

// Both messages are compared as whole text, so the spelling here has to equal what is logged.
constexpr char kNoSuchOutput[] = "attempting to explicitely set an output connection to a non-existing port";
constexpr char kOutputTaken[] =
    "Cannot connect output 0, it is already connected, the tree topology will be invalid. Disconnect it first";

// Returns an empty text when nothing was logged, so a table row can ask for silence with "". A
// second entry fails the expectation, but the first message is still returned for the caller's own
// comparison.
std::string OnlyMessage(const LogEntryRecorder& recorder)
{
    const std::vector<LogEntryRecorder::Entry> entries = recorder.Entries();
    if (entries.empty())
        return "";
    EXPECT_EQ(entries.size(), 1u);
    return entries.front().message;
}

typedef PlayableGraphTest PlayableConnectionTest;

// The input half and the output half of a connection succeed or fail separately. With output port
// -2 the call returns false, yet the target has already grown from one input to two and keeps the
// new one. A bad input port stops the call earlier, so neither side changes.
TEST_F(PlayableConnectionTest, ConnectReportsEachHalfAndRollsNothingBack)
{
    enum class Source
    {
        kFresh,
        kNone,
        kAlreadyFeedingTheTarget,
    };
    struct Case
    {
        const char* name;
        Source source;
        int outputPort;
        int inputPort;
        bool result;
        const char* message;
        // Counts ports, not sources: a null source still appends an empty port, which makes two.
        size_t inputsAfter;
        // True in the already connected row as well, because the output goes on naming the target
        // from the setup connection.
        bool sourceFeedsTarget;
    };
    // The target starts with one input, fed by an earlier source.
    const Case cases[] = {
        {"append", Source::kFresh, 0, -1, true, "", 2, true},
        {"replace the source of port 0", Source::kFresh, 0, 0, true, "", 1, true},
        {"input port at the count", Source::kFresh, 0, 1, false, "", 1, false},
        {"input port beyond the count", Source::kFresh, 0, 2, false, "", 1, false},
        {"input port below -1", Source::kFresh, 0, -2, false, "", 1, false},
        {"output port below -1", Source::kFresh, -2, -1, false, kNoSuchOutput, 2, false},
        {"output port beyond the outputs", Source::kFresh, 1, -1, false, kNoSuchOutput, 2, false},
        {"null source", Source::kNone, 0, -1, true, "", 2, false},
        {"output already connected", Source::kAlreadyFeedingTheTarget, 0, -1, false, kOutputTaken, 2, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RecordingPlayable* target = Node("target");
        RecordingPlayable* earlier = Node("earlier");
        ASSERT_TRUE(Playable::Connect(earlier, target, 0, -1));
        RecordingPlayable* source = c.source == Source::kFresh                     ? Node("source")
                                    : c.source == Source::kAlreadyFeedingTheTarget ? earlier
                                                                                   : nullptr;
        // Read after the setup connection, which raises the version too.
        const uint64_t versionBefore = target->GetVersion();
        LogEntryRecorder recorder;
        EXPECT_EQ(Playable::Connect(source, target, c.outputPort, c.inputPort), c.result);
        EXPECT_EQ(OnlyMessage(recorder), c.message);
        EXPECT_EQ(target->GetInputCount(), c.inputsAfter);
        EXPECT_EQ(target->GetVersion(), versionBefore + 1) << "counted, successful or not";
        // The null source row has no output side to look at.
        if (source != nullptr)
        {
            EXPECT_EQ(source->GetOutput(0) == target, c.sourceFeedsTarget);
        }
    }
}

// A player marks a root as played by connecting it to a marker instead of a real consumer. With -1
// for both ports the marker lands in output 0, and script code gets null for it.
TEST_F(PlayableConnectionTest, APlayerClaimsAnOutputThatScriptCodeSeesAsNoPlayable)
{
    RecordingPlayable* root = Node("root");
    EXPECT_TRUE(Playable::Connect(root, Playable::PlayerMarker(), -1, -1));
    EXPECT_EQ(root->GetOutput(0), Playable::PlayerMarker());
    EXPECT_EQ(Playable::GetScriptObject(Playable::PlayerMarker()), nullptr);
    // The claim gives way to a playable consumer, which then holds the output.
    RecordingPlayable* mixer = Node("mixer");
    // An output held by a playable is refused with a message; one held by the marker is handed
    // over silently.
    LogEntryRecorder recorder;
    EXPECT_TRUE(Playable::Connect(root, mixer, 0, -1));
    EXPECT_EQ(recorder.Count(), 0);
    EXPECT_EQ(root->GetOutput(0), mixer);
}

TEST_F(PlayableConnectionTest, RecordsMoveUpAClassWhenTheInputsFillAndKeepThePorts)
{
    RecordingPlayable* mixer = Node("mixer");
    RecordingPlayable* consumer = Node("consumer");
    ASSERT_TRUE(Playable::Connect(mixer, consumer, 0, -1));
    // The input count to reach, then the class and capacity expected there. Capacities run 4, 8,
    // 16, 32, 64 for classes 0 to 4. The fourth input would fill a capacity of 4, so the record
    // moves to class 1; the 64th finds no higher class, so 64 becomes 128 and the class stays 4.
    struct Step
    {
        size_t inputs;
        int32_t sizeClass;
        size_t capacity;
    };
    // A record holds one input less than its capacity; the largest class doubles in place.
    const Step steps[] = {{1, 0, 4},   {3, 0, 4},   {4, 1, 8},   {7, 1, 8},    {8, 2, 16},
                          {16, 3, 32}, {32, 4, 64}, {63, 4, 64}, {64, 4, 128}, {65, 4, 128}};
    std::vector<RecordingPlayable*> sources;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.inputs);
        // Steps build on each other: going from 4 inputs to 7 adds three sources to the same
        // mixer.
        while (mixer->GetInputCount() < step.inputs)
        {
            sources.push_back(Node("source"));
            ASSERT_TRUE(Playable::Connect(sources.back(), mixer, 0, -1));
        }
        EXPECT_EQ(mixer->GetConnectionsClass(), step.sizeClass);
        EXPECT_EQ(mixer->GetConnectionsCapacity(), step.capacity);
        // The outputs have to move along with the inputs when the record is replaced.
        EXPECT_EQ(mixer->GetOutput(0), consumer);
        // Checks every port again, not just the new ones, since a move copies them all.
        for (size_t port = 0; port < sources.size(); ++port)
            ASSERT_EQ(mixer->GetInput(port), sources[port]);
    }

    // Clearing the inputs gives up the whole record, so the mixer's outputs go with it, while the
    // consumer's side of that connection is left as it was.
    Playable::ClearInputs(mixer);
    EXPECT_EQ(mixer->GetConnectionsClass(), 0);
    EXPECT_EQ(mixer->GetInputCount(), 0u);
    EXPECT_EQ(mixer->GetOutputCount(), 0u);
    EXPECT_EQ(sources.front()->GetOutput(0), nullptr) << "its sources were disconnected";
    EXPECT_EQ(consumer->GetInput(0), mixer) << "its consumer still names it";
    LogEntryRecorder recorder;
    // Output 0 went with the old record, so naming it is refused.
    EXPECT_FALSE(Playable::Connect(mixer, Node("other"), 0, -1));
    EXPECT_EQ(OnlyMessage(recorder), kNoSuchOutput);
}

TEST_F(PlayableConnectionTest, WeightsAndDisconnectsNeedAnExistingPort)
{
    RecordingPlayable* mixer = Node("mixer");
    RecordingPlayable* source = Node("source");
    ASSERT_TRUE(Playable::Connect(source, mixer, 0, -1));
    // A weight of -1 is the answer for a port that does not exist, which no stored weight can be
    // confused with, as negative weights are not taken.
    EXPECT_EQ(Playable::GetInputWeight(mixer, -1), -1.0f);
    // The port keeps the weight of 1 it got when it was connected.
    Playable::SetInputWeight(mixer, 0, -0.5f);
    EXPECT_EQ(Playable::GetInputWeight(mixer, 0), 1.0f);

    {
        LogEntryRecorder recorder;
        Playable::Disconnect(mixer, -1);
        EXPECT_EQ(OnlyMessage(recorder), "Attempt to disconnect invalid input (-1)");
    }
    // Disconnecting empties both ends but keeps the port, so later ports keep their numbers.
    // Unlike Connect, it does not raise the version.
    const uint64_t version = mixer->GetVersion();
    Playable::Disconnect(mixer, 0);
    EXPECT_EQ(mixer->GetInputCount(), 1u) << "the entry stays";
    EXPECT_EQ(mixer->GetInput(0), nullptr);
    EXPECT_EQ(source->GetOutput(0), nullptr);
    EXPECT_EQ(mixer->GetVersion(), version);
}

// The chain is bottom into middle into top. Feeding top into itself or into either node below it
// would make a walk over the inputs endless, so the check has to look down the whole chain and not
// just at the direct inputs.
TEST_F(PlayableConnectionTest, AConnectionThatWouldCloseALoopIsRefused)
{
    RecordingPlayable* top = Node("top");
    RecordingPlayable* middle = Node("middle");
    RecordingPlayable* bottom = Node("bottom");
    ASSERT_TRUE(Playable::Connect(middle, top, 0, -1));
    ASSERT_TRUE(Playable::Connect(bottom, middle, 0, -1));
    struct Case
    {
        const char* name;
        Playable* source;
        Playable* target;
    };
    const Case cases[] = {
        {"onto itself", top, top},
        {"onto its input", top, middle},
        {"onto an input further down", top, bottom},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const size_t inputs = c.target->GetInputCount();
        // A refused loop is turned away before anything is touched: even the version stays,
        // whereas a bad port number still counts.
        const uint64_t version = c.target->GetVersion();
        LogEntryRecorder recorder;
        EXPECT_FALSE(Playable::Connect(c.source, c.target, 0, -1));
        EXPECT_EQ(recorder.Count(), 1);
        EXPECT_EQ(c.target->GetInputCount(), inputs);
        EXPECT_EQ(c.target->GetVersion(), version);
    }
    // Sideways is no loop.
    RecordingPlayable* other = Node("other");
    EXPECT_TRUE(Playable::Connect(other, bottom, 0, -1));
}

// Acquire always hands out a record, allocating one if the free stack is empty, and notes that the
// class ran out. Refill acts on that note by doubling the class, here from one record to two.
TEST(PlayableConnectionsPoolTest, AnExhaustedClassDoublesAtTheNextRefill)
{
    PlayableConnectionsPool pool;
    PlayableConnections* first = pool.Acquire(2);
    EXPECT_EQ(first->inputs.capacity(), 16u);
    EXPECT_EQ(pool.GetAllocatedCount(2), 1);
    EXPECT_TRUE(pool.IsGrowNeeded());
    pool.Refill();
    EXPECT_FALSE(pool.IsGrowNeeded());
    EXPECT_EQ(pool.GetAllocatedCount(2), 2) << "one more, free";
    EXPECT_EQ(pool.GetAllocatedCount(1), 0) << "a class never used stays empty";

    PlayableConnections* second = pool.Acquire(2);
    EXPECT_EQ(pool.GetAllocatedCount(2), 2) << "taken from the free stack";
    EXPECT_EQ(pool.GetInUseCount(2), 2);
    // No record is free now, yet no growth is asked for: the note is made by an Acquire that finds
    // the stack empty, not by the one that takes the last record.
    EXPECT_FALSE(pool.IsGrowNeeded());
    // Both records go back before Drain, which then leaves the class with none allocated.
    pool.Release(first);
    pool.Release(second);
    EXPECT_EQ(pool.GetInUseCount(2), 0);
    pool.Drain();
    EXPECT_EQ(pool.GetAllocatedCount(2), 0);
}

TEST(PlayableConnectionsPoolTest, GrowingKeepsThePortsAndTheLargestClassDoublesInPlace)
{
    PlayableConnectionsPool pool;
    PlayableConnections* record = pool.Acquire(0);
    // The weights are 0, 0.25 and 0.5, so input 2 must still read 0.5 after the move.
    for (int i = 0; i < 3; ++i)
        record->inputs.push_back({0.25f * static_cast<float>(i), nullptr});
    record->outputs.push_back({0, Playable::PlayerMarker()});
    // Grow may return another record and release the one passed in, so the old pointer must be
    // replaced by the result.
    record = pool.Grow(record);
    EXPECT_EQ(record->sizeClass, 1);
    ASSERT_EQ(record->inputs.size(), 3u);
    EXPECT_EQ(record->inputs[2].weight, 0.5f);
    EXPECT_EQ(record->outputs[0].target, Playable::PlayerMarker());
    EXPECT_EQ(pool.GetInUseCount(0), 0) << "the old record went back";

    PlayableConnections* largest = pool.Acquire(PlayableConnections::kLargestClass);
    // With no larger class to move to, the same record comes back with room for 128 instead of 64.
    EXPECT_EQ(pool.Grow(largest), largest);
    EXPECT_EQ(largest->inputs.capacity(), 128u);
    pool.Release(record);
    pool.Release(largest);
    // Back on the free stack with its class's capacity.
    PlayableConnections* again = pool.Acquire(PlayableConnections::kLargestClass);
    // The only record of its class, so Acquire must return it, cut back from 128 to 64.
    EXPECT_EQ(again, largest);
    EXPECT_EQ(again->inputs.capacity(), 64u);
    pool.Release(again);
}
}
}

/*
 * Exercises the playable natives by building small graphs of script objects and reading the ports,
 * weights, state and time back through other natives. NewPlayable creates a script object, has the
 * engine attach a node to it and records it for teardown. ConnectInternal then links a source's
 * output to a target's input, and the getters answer with the script objects at the far end of a
 * link. Teardown releases the recorded playables and then lets the scheduler process the released
 * nodes, in that order.
 */
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/GenericList.h"
#include "Runtime/Animation/Playable.h"
#include "Runtime/Animation/Playables/PlayableScheduler.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"
#include "Runtime/Scripting/InternalCalls/InternalCallConventions.h"
#include "Tests/Bindings/NativeCallTestSupport.h"
#include "Tests/Bindings/NativeTestSupport.h"
#include "Tests/Support/SceneGraphTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
using kestrum::test::CatchScriptException;
using kestrum::test::RegisteredNative;

typedef void (*SelfFunction)(ScriptingObjectPtr);
// The arguments are source, target, source output port and target input port. An input port of -1
// appends a new input, while a port of 0 or more names an existing input to replace.
typedef bool (*ConnectFunction)(ScriptingObjectPtr, ScriptingObjectPtr, int32_t, int32_t);
typedef ScriptingObjectPtr (*PortFunction)(ScriptingObjectPtr, int32_t);
typedef int32_t (*CountFunction)(ScriptingObjectPtr);
// Takes the receiver and then a script list whose contents the native replaces with the connected
// playables.
typedef void (*ListFunction)(ScriptingObjectPtr, ScriptingObjectPtr);

constexpr char kPrefix[] = "KestrumEngine.Experimental.Director.Playable::";

template<class Function>
Function PlayableNative(const char* name)
{
    // The joined name is a temporary that lives until the end of this expression, which is long
    // enough for the lookup to read it.
    return RegisteredNative<Function>((std::string(kPrefix) + name).c_str());
}

// Script playables made through the natives and released at the end of the test.
class PlayableNativesTest : public kestrum::test::ObjectNativesTest
{
protected:
    // Releases everything NewPlayable recorded, including playables the test has released itself;
    // this relies on a second release being harmless. The script objects are still needed for
    // that, so the base teardown comes last.
    void TearDown() override
    {
        for (ScriptingObjectPtr playable : m_Playables)
            PlayableNative<SelfFunction>("ReleaseEnginePlayable")(playable);
        m_Playables.clear();
        // Released nodes are destroyed where a phase would start.
        GetPlayableScheduler().ProcessPlayableRequests();
        ObjectNativesTest::TearDown();
    }

    // A RecordHolder instance serves as the script side of the playable. InstantiateEnginePlayable
    // fills its native record, which GetNativeRecord returns until the playable is released.
    ScriptingObjectPtr NewPlayable()
    {
        ScriptingObjectPtr playable = corvane::NewObject(corvane::ClassOf<NativesTestClasses::RecordHolder>());
        PlayableNative<SelfFunction>("InstantiateEnginePlayable")(playable);
        m_Playables.push_back(playable);
        return playable;
    }

    std::vector<ScriptingObjectPtr> m_Playables;
};

TEST_F(PlayableNativesTest, WeightsAreReadAndWrittenOnlyOnExistingInputs)
{
    const auto setWeight = PlayableNative<bool (*)(ScriptingObjectPtr, int32_t, float)>("SetInputWeightInternal");
    const auto getWeight = PlayableNative<float (*)(ScriptingObjectPtr, int32_t)>("GetInputWeightInternal");
    ScriptingObjectPtr mixer = NewPlayable();
    // Appending to an empty mixer creates input port 0, the one port the weight cases below can
    // address.
    ASSERT_TRUE(PlayableNative<ConnectFunction>("ConnectInternal")(NewPlayable(), mixer, 0, -1));
    EXPECT_EQ(getWeight(mixer, 0), 1.0f) << "an appended input starts at full weight";

    struct Case
    {
        const char* name;
        int32_t port;
        float weight;
        float after;
    };
    // The rows run in order against the same mixer, so each builds on the last. The second expects
    // 0.25 because the first stored it and -0.5 was dropped. With one input, port 1 is the first
    // that does not exist, and reading its weight gives -1.
    const Case cases[] = {
        {"stored", 0, 0.25f, 0.25f},
        {"a negative weight is ignored", 0, -0.5f, 0.25f},
        {"zero is a weight", 0, 0.0f, 0.0f},
        {"the port equal to the input count names no input", 1, 0.5f, -1.0f},
        {"a negative port names no input", -1, 0.5f, -1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The result says nothing about whether a weight was stored, even for ports 1 and -1, so
        // the outcome is checked by reading the weight back.
        EXPECT_TRUE(setWeight(mixer, c.port, c.weight)) << "the native always answers true";
        EXPECT_EQ(getWeight(mixer, c.port), c.after);
    }
}

TEST_F(PlayableNativesTest, PortsHandBackTheConnectedScriptObjects)
{
    const auto connect = PlayableNative<ConnectFunction>("ConnectInternal");
    const auto getInput = PlayableNative<PortFunction>("GetInput");
    const auto getOutput = PlayableNative<PortFunction>("GetOutput");
    ScriptingObjectPtr mixer = NewPlayable();
    ScriptingObjectPtr first = NewPlayable();
    ScriptingObjectPtr second = NewPlayable();
    EXPECT_TRUE(connect(first, mixer, 0, -1));
    // An output port of -1 is accepted too, and the appended input becomes port 1 of the mixer.
    EXPECT_TRUE(connect(second, mixer, -1, -1));
    EXPECT_EQ(PlayableNative<CountFunction>("get_inputCount")(mixer), 2);
    // The mixer has an output port although nothing consumes it yet.
    EXPECT_EQ(PlayableNative<CountFunction>("get_outputCount")(mixer), 1);
    EXPECT_EQ(getInput(mixer, 0), first);
    EXPECT_EQ(getInput(mixer, 1), second);
    // Two inputs make 2 the first port past the end; it and -1 answer null and do not raise.
    EXPECT_EQ(getInput(mixer, 2), nullptr);
    EXPECT_EQ(getInput(mixer, -1), nullptr);
    EXPECT_EQ(getOutput(first, 0), mixer);

    ScriptingArrayPtr inputs = PlayableNative<ScriptingArrayPtr (*)(ScriptingObjectPtr)>("GetInputs")(mixer);
    ASSERT_EQ(ScriptingArrayLength(inputs), 2u);
    EXPECT_EQ(ScriptingArrayGetObject(inputs, 1), second);

    // A second consumer of the same output: the target takes the input, the source refuses.
    ScriptingObjectPtr other = NewPlayable();
    // Must exist before the connect and disconnect calls whose messages are counted further down.
    kestrum::test::LogRecorder log;
    EXPECT_FALSE(connect(first, other, 0, -1));
    EXPECT_EQ(log.Count("Cannot connect output 0, it is already connected, the tree topology will be invalid. "
                        "Disconnect it first"),
              1);
    // A false result does not mean that nothing changed: the target has gained first as its input
    // 0 even though the source side refused the link.
    EXPECT_EQ(getInput(other, 0), first);

    // A null source connects nothing on its side and answers the target's result.
    EXPECT_TRUE(connect(nullptr, other, 0, -1));
    // Port 0 already holds first, so the append goes to port 1, which names no script object.
    EXPECT_EQ(getInput(other, 1), nullptr);
    EXPECT_FALSE(connect(nullptr, other, 0, 7)) << "no input 7 to replace";

    PlayableNative<void (*)(ScriptingObjectPtr, int32_t)>("DisconnectInternal")(mixer, 0);
    EXPECT_EQ(getInput(mixer, 0), nullptr);
    // Disconnecting by the consumer's input port clears both ends: the mixer's input and the
    // output of the source that fed it.
    EXPECT_EQ(getOutput(first, 0), nullptr);
    PlayableNative<void (*)(ScriptingObjectPtr, int32_t)>("DisconnectInternal")(mixer, 5);
    // The mixer has ports 0 and 1, so 5 is out of range. That is reported in the log and raises
    // nothing.
    EXPECT_EQ(log.Count("Attempt to disconnect invalid input (5)"), 1);
    // A null receiver is tolerated here, unlike in the count and list natives, which raise for it.
    PlayableNative<void (*)(ScriptingObjectPtr, int32_t)>("DisconnectInternal")(nullptr, 0);
}

TEST_F(PlayableNativesTest, PortListsCheckTheListBeforeTheReceiverAndReuseLongArrays)
{
    using PlayableList = System::Collections::Generic::List<corvane::Object*>;
    const auto getInputs = PlayableNative<ListFunction>("GetInputsInternal");
    const auto getOutputs = PlayableNative<ListFunction>("GetOutputsInternal");

    // Both arguments are null, so the exception that arrives shows which check runs first: the one
    // on the list.
    const auto nullList = CatchScriptException([&] { getInputs(nullptr, nullptr); });
    EXPECT_EQ(nullList.className, "System.ArgumentException");
    EXPECT_EQ(nullList.message, "The results list cannot be null");
    PlayableList* list = PlayableList::New();
    // The list has to be a real one this time, otherwise its own check would hide the one on the
    // receiver.
    const auto noReceiver = CatchScriptException([&] { getOutputs(nullptr, list); });
    EXPECT_EQ(noReceiver.className, "System.NullReferenceException");
    EXPECT_EQ(noReceiver.message, "GetRef");

    ScriptingObjectPtr mixer = NewPlayable();
    ScriptingObjectPtr source = NewPlayable();
    PlayableNative<ConnectFunction>("ConnectInternal")(source, mixer, 0, -1);
    for (int i = 0; i < 4; ++i)
        list->Add(nullptr);
    // Four added entries guarantee a backing array longer than the single result, and its address
    // is kept to detect a reallocation. The call below must bring the count from 4 down to 1
    // within the same array.
    corvane::Array<corvane::Object*>* items = list->GetItems();
    getInputs(mixer, list);
    EXPECT_EQ(list->GetItems(), items) << "a long enough array is kept";
    EXPECT_EQ(list->get_Count(), 1);
    EXPECT_EQ(list->get_Item(0), source);
    getOutputs(source, list);
    // The list still held source from the call before; the native overwrites old contents and does
    // not append to them.
    EXPECT_EQ(list->get_Item(0), mixer);
}

TEST_F(PlayableNativesTest, ClearedAndReleasedNodesLeaveNoStalePorts)
{
    const auto connect = PlayableNative<ConnectFunction>("ConnectInternal");
    const auto getInput = PlayableNative<PortFunction>("GetInput");
    ScriptingObjectPtr mixer = NewPlayable();
    ScriptingObjectPtr middle = NewPlayable();
    ScriptingObjectPtr leaf = NewPlayable();
    // Builds the chain leaf, middle, mixer, so that middle has both a producer and a consumer to
    // lose.
    connect(middle, mixer, 0, -1);
    connect(leaf, middle, 0, -1);

    // Cleared inputs: the node keeps feeding its consumer but has no ports of its own.
    PlayableNative<SelfFunction>("ClearInputs")(middle);
    EXPECT_EQ(PlayableNative<CountFunction>("get_inputCount")(middle), 0);
    // ClearInputs takes away the node's output port as well, so the count drops to 0 even though
    // mixer still lists middle as its input.
    EXPECT_EQ(PlayableNative<CountFunction>("get_outputCount")(middle), 0);
    EXPECT_EQ(PlayableNative<PortFunction>("GetOutput")(leaf, 0), nullptr);
    EXPECT_EQ(getInput(mixer, 0), middle);

    // Released: its consumer no longer names it, and its handle is empty.
    PlayableNative<SelfFunction>("ReleaseEnginePlayable")(middle);
    // The record is emptied by the release itself, before the scheduler has processed anything.
    // From then on a native that needs the node raises "GetRef", while a further release is
    // accepted; teardown depends on that, because middle is still in its list.
    EXPECT_EQ(GetNativeRecord(middle), nullptr);
    EXPECT_EQ(getInput(mixer, 0), nullptr);
    EXPECT_EQ(CatchScriptException([&] { PlayableNative<CountFunction>("get_inputCount")(middle); }).message, "GetRef");
    PlayableNative<SelfFunction>("ReleaseEnginePlayable")(middle);
}

TEST_F(PlayableNativesTest, StateReachesTheInputsAndIdsAreUnique)
{
    ScriptingObjectPtr mixer = NewPlayable();
    ScriptingObjectPtr source = NewPlayable();
    PlayableNative<ConnectFunction>("ConnectInternal")(source, mixer, 0, -1);
    EXPECT_EQ(PlayableNative<int32_t (*)(ScriptingObjectPtr)>("get_state")(source), kPlayStatePlaying);
    // Set on the consumer and read on its source: a state change travels from a node to its
    // inputs, and the time set below does the same.
    PlayableNative<void (*)(ScriptingObjectPtr, int32_t)>("set_state")(mixer, kPlayStatePaused);
    EXPECT_EQ(PlayableNative<int32_t (*)(ScriptingObjectPtr)>("get_state")(source), kPlayStatePaused);
    PlayableNative<void (*)(ScriptingObjectPtr, double)>("set_time")(mixer, 2.5);
    const auto getTime = PlayableNative<double (*)(ScriptingObjectPtr)>("get_time");
    EXPECT_EQ(getTime(mixer), 2.5) << "script code reads back the time it set";
    EXPECT_EQ(getTime(source), 2.5) << "and the input took it too";

    const auto generate = PlayableNative<int32_t (*)()>("GenerateUniqueId");
    const int32_t first = generate();
    // Only the step between two calls is checked, so the test does not depend on how many ids were
    // drawn earlier.
    EXPECT_EQ(generate(), first + 1);
    const auto id = PlayableNative<intptr_t (*)(ScriptingObjectPtr)>("GetUniqueIDInternal");
    // This id is the address of the node, unrelated to the counter behind GenerateUniqueId. Two
    // playables that both hold a live node therefore cannot share one.
    EXPECT_EQ(id(mixer), reinterpret_cast<intptr_t>(GetNativeRecord(mixer)));
    EXPECT_NE(id(mixer), id(source));
}
}

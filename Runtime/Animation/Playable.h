#pragma once

#include "Runtime/Animation/Playables/PlayableConnections.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

#include <atomic>
#include <cstdint>

struct DirectorFrameData;
class GraphPlayer;

enum PlayState : int32_t
{
    kPlayStatePaused = 0,
    kPlayStatePlaying = 1,
};

// One node of a playable tree: numbered inputs, each with a weight and a source node, and numbered
// outputs, each naming the node that consumes it. A node made for script code keeps its script
// twin alive through a GC handle, so that ports hand back the very objects that were connected, and
// calls the twin's frame, time and state callbacks when its class defines them.
class Playable
{
public:
    // The output target that stands for a binding to a player; script code sees it as no playable.
    static Playable* PlayerMarker() { return reinterpret_cast<Playable*>(uintptr_t{2}); }

    // A playing node with no inputs and one unconnected output. A node with a script object joins
    // the scheduler's live playables and ends through the scheduler's ReleasePlayable; one without
    // belongs to the engine code that made it.
    explicit Playable(ScriptingObjectPtr scriptObject);
    virtual ~Playable();
    Playable(const Playable&) = delete;
    Playable& operator=(const Playable&) = delete;

    // Unlinks the node from every neighbour, so none keeps a pointer to it, frees its script handle
    // and deletes it. Null does nothing. Main thread.
    static void Destroy(Playable* playable);
    // The unlinking half of Destroy, for owners that free their nodes through allocators of their own.
    static void Unlink(Playable* playable);

    // True when no script callback runs in this node, so that it may be prepared on a worker.
    virtual bool IsJobSafe() const { return m_ScriptCallbackIndex == -1; }
    // The script class's "PrepareFrame", when it has one.
    virtual void PrepareFrame(const DirectorFrameData& frameData);
    // Kept here, so that script code reads back the local time it set, and handed on to the inputs.
    // A new node's time is 0.
    virtual void SetTime(double time);
    virtual double GetTime() const { return m_Time; }
    // Stored here and handed on to the inputs.
    virtual void SetPlayState(int32_t state);
    virtual int32_t GetPlayState() const { return m_PlayState; }
    // Hands both words on to every input; the base does nothing with them itself.
    virtual void ForwardToInputs(void* first, void* second);
    // The script class's "ProcessFrame", with the graph's user object, when it has one.
    virtual void ProcessFrame(int32_t outputPort, const DirectorFrameData& frameData, GraphPlayer* player);
    virtual void ReleaseScriptHandle();
    // Port -1 appends an input of weight 1; an existing port takes the new source and keeps its
    // weight; any other port is refused.
    virtual bool SetInput(Playable* source, int port);
    // Port -1 means port 0. Refused, with a logged error, for a port that names no output or an
    // output already connected.
    virtual bool SetOutput(Playable* target, int port);

    // The target takes the source on its input port, then the source the target on its output
    // port; true when both agree. A failing first half skips the second; nothing is rolled back. A
    // connection that would make a node its own input, directly or further down, is refused.
    static bool Connect(Playable* source, Playable* target, int sourceOutputPort, int targetInputPort);
    // Clears the input's source (and the source's output 0); the entry and its weight remain.
    static void Disconnect(Playable* playable, int inputPort);
    // Disconnects every input, then starts again from an empty port record (no outputs either).
    static void ClearInputs(Playable* playable);
    // Stores a weight that is not negative on an existing input.
    static void SetInputWeight(Playable* playable, int port, float weight);
    // The input's weight; -1 for a port that names no input.
    static float GetInputWeight(const Playable* playable, int port);
    // The script twin; null for null, the player marker, engine-made nodes and released nodes.
    static ScriptingObjectPtr GetScriptObject(const Playable* playable);

    size_t GetInputCount() const { return m_Connections->inputs.size(); }
    size_t GetOutputCount() const { return m_Connections->outputs.size(); }
    Playable* GetInput(size_t port) const { return m_Connections->inputs[port].source; }
    float GetInputWeightAt(size_t port) const { return m_Connections->inputs[port].weight; }
    Playable* GetOutput(size_t port) const { return m_Connections->outputs[port].target; }
    int32_t GetConnectionsClass() const { return m_Connections->sizeClass; }
    size_t GetConnectionsCapacity() const { return m_Connections->inputs.capacity(); }
    // One more at every SetInput and SetOutput, successful or not.
    uint64_t GetVersion() const { return m_Version; }
    // The 1-based entry of the scheduler's script-callback table, or -1.
    int16_t GetScriptCallbackIndex() const { return m_ScriptCallbackIndex; }

    // Marks the node for release; false when it was marked already, so it is ended only once.
    bool MarkReleaseRequested() { return !m_ReleaseRequested.exchange(true); }
    bool IsReleaseRequested() const { return m_ReleaseRequested.load(); }

private:
    void AddUnconnectedOutput();
    // Clears every input, on any live node, whose source is this node.
    void UnlinkFromConsumers();

    // Every node in existence, so that a destroyed one can be taken out of the inputs that name it
    // even after its own outputs were cleared.
    static Playable* s_FirstLive;
    Playable* m_PreviousLive;
    Playable* m_NextLive;

    ScriptingObjectPtr m_ScriptObject;
    int32_t m_PlayState;
    double m_Time = 0.0;
    PlayableConnections* m_Connections;
    int16_t m_ScriptCallbackIndex;
    ScriptingGCHandle m_ScriptHandle;
    uint64_t m_Version;
    std::atomic<bool> m_ReleaseRequested{false};
};

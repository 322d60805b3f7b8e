#pragma once

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/CoreServices/ScriptingRuntime/ScriptingTypes.h"

#include <cstdint>

class Playable;

// The ports of one playable: inputs with their weight and source, outputs with their target.
struct PlayableConnections
{
    struct Input
    {
        float weight;
        Playable* source;
    };
    struct Output
    {
        uint32_t reserved;
        Playable* target;
    };

    dynamic_array<Input> inputs{MemoryLabel::DynamicArray};
    dynamic_array<Output> outputs{MemoryLabel::DynamicArray};
};

enum PlayState : int32_t
{
    kPlayStatePaused = 0,
    kPlayStatePlaying = 1,
};

// One node of a playable tree: numbered inputs, each with a weight and a source node, and numbered
// outputs, each naming the node that consumes it. A node made for script code keeps its script
// twin alive through a GC handle, so that ports hand back the very objects that were connected.
class Playable
{
public:
    // A playing node with no inputs and one unconnected output; the script object may be null.
    explicit Playable(ScriptingObjectPtr scriptObject);
    virtual ~Playable();
    Playable(const Playable&) = delete;
    Playable& operator=(const Playable&) = delete;

    // Unlinks the node from every neighbour, so none keeps a pointer to it, frees its script handle
    // and deletes it. Null does nothing. Main thread.
    static void Destroy(Playable* playable);

    // The base keeps no time of its own: it answers 0 and hands a new time on to its inputs.
    virtual void SetTime(double time);
    virtual double GetTime() const { return 0.0; }
    // Stored here and handed on to the inputs.
    virtual void SetPlayState(int32_t state);
    virtual int32_t GetPlayState() const { return m_PlayState; }
    // Port -1 appends an input of weight 1; an existing port takes the new source and keeps its
    // weight; a port beyond the inputs is refused.
    virtual bool SetInput(Playable* source, int port);
    // Port -1 means port 0. Refused, with a logged error, for a port beyond the outputs or an
    // output already connected.
    virtual bool SetOutput(Playable* target, int port);

    void ReleaseScriptHandle();

    // The target takes the source on its input port, then the source the target on its output
    // port; true when both agree. A failing first half skips the second; nothing is rolled back.
    static bool Connect(Playable* source, Playable* target, int sourceOutputPort, int targetInputPort);
    // Clears the input's source (and the source's output 0); the entry and its weight remain.
    static void Disconnect(Playable* playable, int inputPort);
    // Disconnects every input, then starts again from an empty port record (no outputs either).
    static void ClearInputs(Playable* playable);
    // Stores a weight that is not negative on an existing input.
    static void SetInputWeight(Playable* playable, int port, float weight);
    // The input's weight; -1 for a port that names no input.
    static float GetInputWeight(const Playable* playable, int port);
    // The script twin; null for null and for engine-made nodes.
    static ScriptingObjectPtr GetScriptObject(const Playable* playable);

    size_t GetInputCount() const { return m_Connections.inputs.size(); }
    size_t GetOutputCount() const { return m_Connections.outputs.size(); }
    Playable* GetInput(size_t port) const { return m_Connections.inputs[port].source; }
    Playable* GetOutput(size_t port) const { return m_Connections.outputs[port].target; }
    // One more at every SetInput and SetOutput, successful or not.
    uint64_t GetVersion() const { return m_Version; }

private:
    void AddUnconnectedOutput();
    // Clears every input, on any live node, whose source is this node.
    void UnlinkFromConsumers();

    // Every live node, so that a destroyed one can be taken out of the inputs that name it even
    // after its own outputs were cleared.
    static Playable* s_FirstLive;
    Playable* m_PreviousLive;
    Playable* m_NextLive;

    ScriptingObjectPtr m_ScriptObject;
    int32_t m_PlayState;
    PlayableConnections m_Connections;
    ScriptingGCHandle m_ScriptHandle;
    uint64_t m_Version;
};

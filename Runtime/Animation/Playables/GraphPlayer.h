#pragma once

#include "Runtime/Animation/Playables/PlayableScheduler.h"
#include "Runtime/ObjectModel/GameObjects/Behaviour.h"

struct DirectorFrameData;
class Playable;
class PlayableGraphRun;

// The abstract component that plays a playable tree: Play makes its graph, binds the root and hands
// the graph to the scheduler, which then keeps its time and prepares it every frame. Subclasses take
// part in the phases through the process callbacks they ask for and the operations below.
class GraphPlayer : public Behaviour
{
public:
    typedef Behaviour Super;
    static constexpr int32_t kClassID = 320;
    static constexpr char kClassName[] = "DirectorPlayer";

    GraphPlayer(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}
    ~GraphPlayer() override;
    int32_t GetDynamicClassID() const override { return kClassID; }
    void CleanupBeforeDelete() override;
    DECLARE_OBJECT_TRANSFER()

    void AddToManager() override {}
    void RemoveFromManager() override {}

    // The base asks for ProcessGraphs in phase 2.
    virtual void GetProcessCallbacks(dynamic_array<ProcessCallback>& callbacks);
    // A prepare found the root's tree changed. May run on a worker thread for a job-safe graph, so an
    // override that rebinds must only do so for graphs prepared on the main thread.
    virtual void OnGraphTopologyChanged(DirectorFrameData& frameData, Playable* root, int32_t port);
    virtual int32_t GetTimeMode() const { return 1; }
    // The graph's clock; without a graph SetTime does nothing and GetTime answers 0.
    virtual void SetTime(double time);
    virtual double GetTime() const;
    // Replaces any graph with a new one that plays the root, and registers it.
    virtual void Play(Playable* root, ScriptingObjectPtr userObject);
    virtual void Stop();
    // The scheduler drops the playables this player is bound to (shutdown, a reset that destroyed
    // its root); the base keeps nothing of them.
    virtual void Unbind() {}
    // The new graph is prepared in phase 2.
    virtual void ConfigureGraph();

    // The base process callback: a process walk over each record's tree.
    static void ProcessGraphs(dynamic_array<PlayableJobRecord>& records);

    PlayableGraphRun* GetGraph() const { return m_Graph; }

private:
    void DestroyGraph();

    PlayableGraphRun* m_Graph = nullptr;
};

template<>
inline constexpr bool kIsAbstractClass<GraphPlayer> = true;

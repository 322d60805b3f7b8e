#pragma once

#include "Runtime/Animation/Playables/DirectorFrameData.h"
#include "Runtime/CoreServices/Containers/dynamic_array.h"

#include <cstdint>

class GraphPlayer;
class Playable;

// How a graph's clock moves.
enum DirectorTimeMode : int32_t
{
    // Both advance by the time manager's frame delta.
    kDirectorTimeModeGameTime = 0,
    kDirectorTimeModePlayerTime = 1,
    // Advances by the unscaled real time between frames.
    kDirectorTimeModeUnscaledTime = 2,
    // Never listed by the scheduler: the time moves only through SetTime.
    kDirectorTimeModeManual = 3,
};

// One played graph: the roots bound to their players, its clock, and which phase prepares it. Made by
// a player's Play and freed by the scheduler once it has processed the graph's unregistration.
class PlayableGraphRun
{
public:
    static constexpr int32_t kDefaultPreparePhase = 2;

    // Empty, time mode 0, time 0, prepare phase 2, not registered.
    static PlayableGraphRun* Create();
    static void Free(PlayableGraphRun* graph);

    // Mode 3 takes the graph out of the scheduler's lists at once.
    void SetTimeMode(DirectorTimeMode mode);
    DirectorTimeMode GetTimeMode() const { return m_TimeMode; }
    // Changes the phase only while the graph is not registered.
    void SetPreparePhase(int32_t phase);
    int32_t GetPreparePhase() const { return m_PreparePhase; }

    // Claims the root's output for the player and prepares the tree once (frame id 0). A null root
    // or player is logged and binds nothing. A negative port becomes the root's last output.
    void Bind(Playable* root, GraphPlayer* player, int32_t port, ScriptingObjectPtr userObject);
    // Takes every binding away (its players keep the graph, which then only keeps time).
    void ClearBindings();
    void Register();
    void Unregister();
    // The scheduler frees the graph when it processes the unregistration.
    void Destroy();

    void SetTime(double time) { m_FrameData.time = time; }
    double GetTime() const { return m_FrameData.time; }
    // Clears the flags, stores the time scale, then one frame further by the delta.
    void AdvanceTime(float delta, float timeScale);

    size_t GetBindingCount() const { return m_Roots.size(); }
    GraphPlayer* GetPlayer(size_t binding) const { return m_Players[binding]; }
    Playable* GetRoot(size_t binding) const { return m_Roots[binding]; }
    int32_t GetPort(size_t binding) const { return m_Ports[binding]; }
    uint64_t GetStructureHash(size_t binding) const { return m_StructureHashes[binding]; }
    bool HasPlayer(const GraphPlayer* player) const;

    DirectorFrameData& GetFrameData() { return m_FrameData; }
    const DirectorFrameData& GetFrameData() const { return m_FrameData; }
    bool IsRegistered() const { return m_Registered; }
    bool IsDestroyed() const { return m_Destroyed; }

    // Through Create and Free only, so that the scheduler knows every graph.
    PlayableGraphRun() = default;
    ~PlayableGraphRun();
    PlayableGraphRun(const PlayableGraphRun&) = delete;
    PlayableGraphRun& operator=(const PlayableGraphRun&) = delete;

private:
    void FreeUserObjectHandle();

    DirectorTimeMode m_TimeMode = kDirectorTimeModeGameTime;
    // Entry i binds root i to player i through port i.
    dynamic_array<GraphPlayer*> m_Players{MemoryLabel::Director};
    dynamic_array<Playable*> m_Roots{MemoryLabel::Director};
    dynamic_array<uint64_t> m_StructureHashes{MemoryLabel::Director};
    dynamic_array<int32_t> m_Ports{MemoryLabel::Director};
    DirectorFrameData m_FrameData;
    int32_t m_PreparePhase = kDefaultPreparePhase;
    bool m_Registered = false;
    bool m_Destroyed = false;
    ScriptingGCHandle m_UserObjectHandle = 0;
};

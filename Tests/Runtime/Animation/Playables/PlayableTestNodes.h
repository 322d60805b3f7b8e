#pragma once

#include "Runtime/Animation/Playable.h"
#include "Runtime/Animation/Playables/GraphPlayer.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace playable_test_nodes
{
// What the nodes and players of one test did, in order.
typedef std::vector<std::string> CallLog;

// An engine-made node that writes its prepares and processes into the log, with the graph's clock.
class RecordingPlayable : public Playable
{
public:
    // Not job-safe by default, so that prepares run on the main thread in a fixed order.
    RecordingPlayable(CallLog& log, std::string name, bool jobSafe = false);

    bool IsJobSafe() const override { return jobSafe; }
    void PrepareFrame(const DirectorFrameData& frameData) override;
    void ProcessFrame(int32_t outputPort, const DirectorFrameData& frameData, GraphPlayer* player) override;

    const std::string& GetName() const { return m_Name; }

    bool jobSafe;

private:
    CallLog& m_Log;
    std::string m_Name;
};

// A player with its own prepare phase, time mode and process phases; every process callback and
// topology change goes into the log. A hook lets a test act from inside a process callback.
class RecordingPlayer : public GraphPlayer
{
public:
    RecordingPlayer(CallLog& log, std::string name, int32_t preparePhase, std::vector<int32_t> processPhases);

    void GetProcessCallbacks(dynamic_array<ProcessCallback>& callbacks) override;
    void OnGraphTopologyChanged(DirectorFrameData& frameData, Playable* root, int32_t port) override;
    int32_t GetTimeMode() const override { return m_TimeMode; }
    void ConfigureGraph() override;
    void Unbind() override;

    void SetTimeModeForNextPlay(int32_t mode) { m_TimeMode = mode; }
    int GetUnbindCount() const { return m_UnbindCount; }

    // Called at the start of this player's process callback, once, then forgotten.
    std::function<void()> onNextProcess;

private:
    template<int32_t Phase>
    static void Process(dynamic_array<PlayableJobRecord>& records);

    CallLog& m_Log;
    std::string m_Name;
    int32_t m_PreparePhase;
    std::vector<int32_t> m_ProcessPhases;
    int32_t m_TimeMode = 1;
    int m_UnbindCount = 0;
};

// Engine nodes and players made for one test and taken away after it; the scheduler is left with
// no graph and no playable.
class PlayableGraphTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    RecordingPlayable* Node(const char* name, bool jobSafe = false);
    RecordingPlayer* Player(const char* name, int32_t preparePhase, std::vector<int32_t> processPhases);
    // Destroys the player now (as object destruction does), in the middle of a phase or not.
    void DestroyPlayer(RecordingPlayer* player);
    // One frame as the player loop runs it: the frame clock, each fixed step (its clock, phases 0
    // and 1), then phases 2 to 6.
    void RunFrame(float delta, int fixedSteps, float fixedStep = 0.02f);

    CallLog m_Log;
    std::vector<RecordingPlayable*> m_Nodes;
    std::vector<RecordingPlayer*> m_Players;
};

// "label t=time" of a frame: frame id, time and previous time.
std::string ClockText(const DirectorFrameData& frameData);
}

#pragma once

#include <cstdint>
#include <string>

class DelayedCallManager;
class TimeManager;

namespace kestrum::test
{
// The script-facing passes of one player-loop frame, without the rest of the player: time advances
// by a fixed frame length on a manual clock, then the start-up pass of delayed calls, the fixed
// steps (FixedUpdate list, then the fixed pass), the Update list and its pass, the LateUpdate list
// and its pass, and the end-of-frame pass. Owns a time manager and a delayed-call manager in their
// slots while it lives (what they held before comes back after it); the behaviour managers must
// exist (their class post-initialisation ran).
class FakePlayerLoop
{
public:
    explicit FakePlayerLoop(float frameSeconds = 0.25f, float fixedStepSeconds = 0.25f);
    ~FakePlayerLoop();
    FakePlayerLoop(const FakePlayerLoop&) = delete;
    FakePlayerLoop& operator=(const FakePlayerLoop&) = delete;

    void RunFrame();
    void RunFrames(int count);
    int GetFrame() const { return m_Frame; }
    // "f<frame> <phase>": where the loop is ("f0 setup" before the first frame); phases are
    // "startup", "fixed", "fixedpass", "update", "updatepass", "late", "latepass", "endofframe".
    static const std::string& Where();

    TimeManager& GetTime() { return *m_Time; }
    DelayedCallManager& GetDelayedCalls() { return *m_Calls; }

private:
    void Enter(const char* phase);

    TimeManager* m_Time;
    DelayedCallManager* m_Calls;
    // The instance IDs of what the two slots held before (0 for nothing): a loop made inside a
    // test gives the fixture's loop back, while it still exists.
    int32_t m_PreviousTime;
    int32_t m_PreviousCalls;
    float m_FrameSeconds;
    double m_ClockOrigin = 0.0;
    int m_Frame = 0;
};
}

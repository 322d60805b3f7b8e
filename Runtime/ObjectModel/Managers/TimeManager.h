#pragma once

#include "Runtime/ObjectModel/Managers/GameManager.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"

// The project-wide owner of the engine's clocks (manager slot 7): the frame clock that advances
// once per player-loop iteration, the fixed clock that advances in fixed steps, and the active
// clock (a copy of one of them) that everything else reads. Its three settings come from the
// global managers file. Main thread only, except GetRealtimeSinceStartup.
class TimeManager : public GlobalGameManager
{
public:
    static constexpr int32_t kClassID = 5;
    static constexpr char kClassName[] = "TimeManager";
    typedef GlobalGameManager Super;

    static constexpr float kDefaultFixedTimestep = 0.02f;
    static constexpr float kDefaultMaximumAllowedTimestep = 1.0f / 3.0f;
    static constexpr float kMinimumFixedTimestep = 0.0001f;
    static constexpr float kMaximumFixedTimestep = 10.0f;
    static constexpr float kMaximumTimeScale = 100.0f;
    // Far more than a game runs in one frame (the default step would cover half an hour of game
    // time); it only keeps settings at their extremes from stalling a frame without end.
    static constexpr int32_t kMaximumFixedStepsPerFrame = 100000;

    struct ClockState
    {
        double currentTime;
        double lastTime;
        float deltaTime;
        float smoothDeltaTime;
        // Bias correction of the smoothing; 0 after a reset.
        float smoothingWeight;
        float inverseDeltaTime;
    };

    // Seconds of a monotonic clock.
    typedef double (*ClockFunction)();

    TimeManager(MemoryLabel label, ObjectCreationMode mode);
    ~TimeManager() override;

    // Clocks back to 0, the first-frame rules armed, the real-time origin taken now.
    void ResetTime();
    // The per-frame advance, before the fixed-step loop.
    virtual void Update();
    // One more fixed step is due: the active clock becomes the fixed clock and true is returned;
    // false (and the frame clock active again) once the fixed clock has caught up, or after
    // kMaximumFixedStepsPerFrame steps in one frame, when the fixed clock skips ahead to the frame.
    bool StepFixedTime();
    // 0 to 100 inclusive; anything else (NaN included) is logged and ignored.
    void SetTimeScale(float scale);
    // Read in the scripts' fixed-timestep setting; kept in [0.0001, 10].
    void SetFixedTimestep(float timestep);
    void SetMaximumAllowedTimestep(float timestep);
    // A scene load or a pause change: the next frame's time does not count the stall.
    void NotifySceneLoaded();
    void NotifyPauseChanged();
    // Seconds of the monotonic clock since the last reset; safe on any thread.
    double GetRealtimeSinceStartup() const;

    // The monotonic clock the manager reads (tests and hosts with a virtual clock).
    void SetClock(ClockFunction clock) { m_Clock = clock; }
    // The frame rate the player paces to when it waits for vertical sync; 0 when it does not.
    void SetVSyncFrameRate(int32_t rate) { m_VSyncFrameRate = rate; }
    int32_t GetVSyncFrameRate() const { return m_VSyncFrameRate; }

    void AwakeFromLoad(int32_t mode) override;
    // Keeps the loaded settings within their ranges.
    void CheckConsistency() override;
    void Reset() override;
    int32_t GetDynamicClassID() const override;

    DECLARE_OBJECT_TRANSFER()

    // Readers: the active clock is what "the time" means everywhere.
    const ClockState& GetActiveClock() const { return m_ActiveClock; }
    const ClockState& GetFrameClock() const { return m_FrameClock; }
    const ClockState& GetFixedClock() const { return m_FixedClock; }
    double GetCurTime() const { return m_ActiveClock.currentTime; }
    float GetDeltaTime() const { return m_ActiveClock.deltaTime; }
    float GetSmoothDeltaTime() const { return m_ActiveClock.smoothDeltaTime; }
    float GetInvDeltaTime() const { return m_ActiveClock.inverseDeltaTime; }
    double GetFixedTime() const { return m_FixedClock.currentTime; }
    double GetFrameTime() const { return m_FrameClock.currentTime; }
    float GetFixedTimestep() const { return m_FixedClock.deltaTime; }
    float GetMaximumAllowedTimestep() const { return m_MaximumAllowedTimestep; }
    float GetTimeScale() const { return m_TimeScale; }
    int32_t GetFrameCount() const { return m_FrameCount; }
    int32_t GetRenderFrameCount() const { return m_RenderFrameCount; }
    double GetRealtimeAtFrame() const { return m_RealTimeAtFrame; }
    double GetRealDeltaTime() const { return m_RealDelta; }
    bool IsUsingFixedTimeStep() const { return m_InFixedStep; }
    double GetSceneLoadOffset() const { return m_SceneLoadOffset; }
    double GetTimeSinceSceneLoad() const { return m_FrameClock.currentTime + m_SceneLoadOffset; }

private:
    ClockState m_FixedClock;
    ClockState m_FrameClock;
    ClockState m_ActiveClock;
    bool m_FirstFrame;
    bool m_FirstStep;
    bool m_FirstFixedStep;
    int32_t m_FrameCount;
    int32_t m_RenderFrameCount;
    // The clock reading that corresponds to frame-clock time 0.
    double m_ZeroTime;
    double m_RealStartTime;
    double m_SceneLoadOffset;
    double m_RealTimeAtFrame;
    double m_RealDelta;
    bool m_InFixedStep;
    int32_t m_FixedStepsThisFrame = 0;
    float m_TimeScale;
    float m_MaximumAllowedTimestep;
    ClockFunction m_Clock;
    int32_t m_VSyncFrameRate = 0;
};

// The manager of slot 7, which must exist.
TimeManager& GetTimeManager();
// The manager of slot 7, or null while the slot is empty.
TimeManager* GetTimeManagerIfAny();

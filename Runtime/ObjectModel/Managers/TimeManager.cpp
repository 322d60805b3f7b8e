#include "Runtime/ObjectModel/Managers/TimeManager.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Utilities/MonotonicClock.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"

#include <algorithm>
#include <cmath>

namespace
{
// The game-time advance of the first frame after a reset, a scene load or a pause change, and the
// least advance of any frame (a clock that stands still or runs backwards), both before scaling.
constexpr float kFirstStepDelta = 0.02f;
constexpr double kMinimumFrameDelta = 0.00001;
constexpr float kSmallestInvertibleDelta = 0.00001f;
constexpr float kSmoothingFactor = 0.2f;

void ResetClockPosition(TimeManager::ClockState& clock)
{
    clock.currentTime = 0.0;
    clock.lastTime = 0.0;
}
}

TimeManager::TimeManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode),
      m_FixedClock{},
      m_FrameClock{},
      m_ActiveClock{},
      m_FirstFrame(true),
      m_FirstStep(true),
      m_FirstFixedStep(true),
      m_FrameCount(0),
      m_RenderFrameCount(0),
      m_ZeroTime(0.0),
      m_RealStartTime(0.0),
      m_SceneLoadOffset(0.0),
      m_RealTimeAtFrame(0.0),
      m_RealDelta(0.0),
      m_InFixedStep(false),
      m_TimeScale(1.0f),
      m_MaximumAllowedTimestep(kDefaultMaximumAllowedTimestep),
      m_Clock(&GetMonotonicSeconds)
{
    m_FixedClock.deltaTime = kDefaultFixedTimestep;
    ResetTime();
}

TimeManager::~TimeManager() = default;

void TimeManager::ResetTime()
{
    ResetClockPosition(m_FrameClock);
    m_FrameClock.deltaTime = kFirstStepDelta;
    m_FrameClock.smoothDeltaTime = 0.0f;
    m_FrameClock.smoothingWeight = 0.0f;
    m_FrameClock.inverseDeltaTime = 1.0f / kFirstStepDelta;

    ResetClockPosition(m_FixedClock);
    m_FixedClock.inverseDeltaTime = 1.0f / m_FixedClock.deltaTime;

    m_ActiveClock = m_FrameClock;
    m_InFixedStep = false;
    m_FixedStepsThisFrame = 0;
    m_FirstFrame = true;
    m_FirstStep = true;
    m_FirstFixedStep = true;
    m_FrameCount = 0;
    m_RenderFrameCount = 0;

    m_ZeroTime = m_Clock();
    m_RealStartTime = m_ZeroTime;
    m_SceneLoadOffset = 0.0;
    m_RealTimeAtFrame = 0.0;
    m_RealDelta = 0.0;
}

void TimeManager::Update()
{
    m_FixedStepsThisFrame = 0;
    ++m_FrameCount;
    ++m_RenderFrameCount;

    const double now = m_Clock();
    const double realTime = now - m_RealStartTime;
    m_RealDelta = realTime - m_RealTimeAtFrame;
    m_RealTimeAtFrame = realTime;

    // The time spent before this frame (loading, a pause) is not counted.
    if (m_FirstFrame)
    {
        m_FirstFrame = false;
        return;
    }

    const double start = m_FrameClock.currentTime;
    double next;
    if (m_FirstStep)
    {
        next = start + kFirstStepDelta * m_TimeScale;
    }
    else
    {
        const double elapsed = (now - m_ZeroTime) - start;
        if (elapsed > m_MaximumAllowedTimestep)
            next = start + m_MaximumAllowedTimestep * m_TimeScale;
        else if (elapsed < kMinimumFrameDelta)
            next = start + static_cast<float>(kMinimumFrameDelta) * m_TimeScale;
        else if (std::fabs(m_TimeScale - 1.0f) <= 0.000001f)
            next = now - m_ZeroTime;
        else
            next = start + m_TimeScale * static_cast<float>(elapsed);
    }

    m_FrameClock.lastTime = start;
    m_FrameClock.currentTime = next;
    m_FrameClock.deltaTime = static_cast<float>(next - start);
    m_FrameClock.inverseDeltaTime =
        m_FrameClock.deltaTime > kSmallestInvertibleDelta ? 1.0f / m_FrameClock.deltaTime : 1.0f;

    // Exponential smoothing with bias correction, so that the first frame reports its own delta.
    m_FrameClock.smoothingWeight = m_FrameClock.smoothingWeight * (1.0f - kSmoothingFactor) + kSmoothingFactor;
    const float k = kSmoothingFactor / m_FrameClock.smoothingWeight;
    m_FrameClock.smoothDeltaTime = (1.0f - k) * m_FrameClock.smoothDeltaTime + k * m_FrameClock.deltaTime;

    m_ActiveClock = m_FrameClock;
    // Real time beyond what was counted (clamped or skipped) is dropped for good.
    m_ZeroTime = now - next;

    if (m_FirstStep)
    {
        m_FirstStep = false;
        m_FrameClock.smoothingWeight = 0.0f;
    }
}

bool TimeManager::StepFixedTime()
{
    const double next = m_FixedClock.currentTime + m_FixedClock.deltaTime;
    // A frame that has run its share of steps drops the rest of the catch-up, as after a stall.
    const bool stepsExhausted = m_FixedStepsThisFrame >= kMaximumFixedStepsPerFrame;
    if (stepsExhausted)
        m_FixedClock.currentTime = m_FrameClock.currentTime;
    if ((next > m_FrameClock.currentTime && !m_FirstFixedStep) || stepsExhausted)
    {
        m_ActiveClock = m_FrameClock;
        m_InFixedStep = false;
        return false;
    }
    m_FixedClock.lastTime = m_FixedClock.currentTime;
    // The first step after a reset runs at the clock's current time.
    if (!m_FirstFixedStep)
        m_FixedClock.currentTime = next;
    m_ActiveClock = m_FixedClock;
    m_InFixedStep = true;
    ++m_FixedStepsThisFrame;
    m_FirstFixedStep = false;
    return true;
}

void TimeManager::SetTimeScale(float scale)
{
    if (!(scale >= 0.0f && scale <= kMaximumTimeScale))
    {
        ErrorStringF("Time.timeScale is out of range. Needs to be between 0 and 100.");
        return;
    }
    m_TimeScale = scale;
}

void TimeManager::SetFixedTimestep(float timestep)
{
    m_FixedClock.deltaTime = timestep;
    CheckConsistency();
    AwakeFromLoad(0);
}

void TimeManager::SetMaximumAllowedTimestep(float timestep)
{
    m_MaximumAllowedTimestep = timestep;
    CheckConsistency();
}

void TimeManager::NotifySceneLoaded()
{
    m_SceneLoadOffset = -m_FrameClock.currentTime;
    m_FirstFrame = true;
    m_FirstStep = true;
}

void TimeManager::NotifyPauseChanged()
{
    m_FirstStep = true;
}

double TimeManager::GetRealtimeSinceStartup() const
{
    return m_Clock() - m_RealStartTime;
}

void TimeManager::AwakeFromLoad(int32_t mode)
{
    Super::AwakeFromLoad(mode);
    m_FixedClock.inverseDeltaTime = 1.0f / m_FixedClock.deltaTime;
    m_FixedClock.smoothDeltaTime = m_FixedClock.deltaTime;
}

void TimeManager::CheckConsistency()
{
    Super::CheckConsistency();
    // Stored NaNs would make every clock NaN, and a NaN fixed timestep would make the fixed-step
    // loop endless: they take the defaults.
    float& fixedTimestep = m_FixedClock.deltaTime;
    if (std::isnan(fixedTimestep))
        fixedTimestep = kDefaultFixedTimestep;
    fixedTimestep = std::clamp(fixedTimestep, kMinimumFixedTimestep, kMaximumFixedTimestep);
    if (!std::isfinite(m_MaximumAllowedTimestep))
        m_MaximumAllowedTimestep = kDefaultMaximumAllowedTimestep;
    if (m_MaximumAllowedTimestep < fixedTimestep)
        m_MaximumAllowedTimestep = fixedTimestep;
    // A stored time scale never went through SetTimeScale's check.
    if (std::isnan(m_TimeScale))
        m_TimeScale = 1.0f;
    m_TimeScale = std::clamp(m_TimeScale, 0.0f, kMaximumTimeScale);
}

void TimeManager::Reset()
{
    Super::Reset();
    m_FixedClock.deltaTime = kDefaultFixedTimestep;
    m_TimeScale = 1.0f;
    m_MaximumAllowedTimestep = kDefaultMaximumAllowedTimestep;
}

int32_t TimeManager::GetDynamicClassID() const
{
    return kClassID;
}

TimeManager& GetTimeManager()
{
    return static_cast<TimeManager&>(GetManagerInSlot(kTimeManagerSlot));
}

TimeManager* GetTimeManagerIfAny()
{
    return static_cast<TimeManager*>(GetManagerInSlotIfAny(kTimeManagerSlot));
}

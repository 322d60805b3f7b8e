/*
 * Drives the script-facing passes of a frame from a clock that moves only when told to. The
 * constructor installs fresh time and delayed-call managers and uses up two warm-up updates;
 * RunFrame then advances the clock and runs the passes in a fixed order, naming each phase through
 * Enter just before it starts. The phase name is one string shared by the whole process, so
 * callbacks can read it through Where without having the loop.
 */
#include "Tests/Support/FakePlayerLoop.h"

#include "Runtime/ObjectModel/Managers/BehaviourManager.h"
#include "Runtime/ObjectModel/Managers/DelayedCallManager.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/ObjectModel/Objects/InstanceIDMap.h"
#include "Tests/Support/ManagerTestSupport.h"

namespace kestrum::test
{
namespace
{
std::string s_Where = "f0 setup";
}

namespace
{
int32_t InstanceIDInSlot(int slot)
{
    Object* manager = GetManagerInSlotIfAny(slot);
    return manager != nullptr ? manager->GetInstanceID() : 0;
}
}

FakePlayerLoop::FakePlayerLoop(float frameSeconds, float fixedStepSeconds)
    : m_PreviousTime(InstanceIDInSlot(kTimeManagerSlot)),
      m_PreviousCalls(InstanceIDInSlot(kDelayedCallManagerSlot)),
      m_FrameSeconds(frameSeconds)
{
    m_Time = ProduceManager<TimeManager>();
    m_Time->SetClock(&ManualClock::Read);
    // The clock is shared between loops and may still hold an earlier loop's time, so it goes back
    // to zero before ResetTime.
    ManualClock::now = 0.0;
    m_Time->ResetTime();
    m_Time->SetFixedTimestep(fixedStepSeconds);
    m_Time->SetMaximumAllowedTimestep(10.0f);
    SetManagerInSlot(kTimeManagerSlot, m_Time);
    m_Calls = ProduceManager<DelayedCallManager>();
    SetManagerInSlot(kDelayedCallManagerSlot, m_Calls);
    // The clock's first two frames do not advance by the frame length (the first counts nothing,
    // the second a fixed first step); after them every frame advances by exactly its length.
    for (int warmUp = 1; warmUp <= 2; ++warmUp)
    {
        ManualClock::now = static_cast<double>(m_FrameSeconds) * warmUp;
        m_Time->Update();
        // Fixed steps that fall due during the warm-up are used up here without running anything,
        // so they do not spill into the first real frame.
        while (m_Time->StepFixedTime())
        {
        }
    }
    // Frames are counted from the end of the warm-up: with the default 0.25 the origin is 0.5 and
    // frame 1 runs at 0.75.
    m_ClockOrigin = ManualClock::now;
    s_Where = "f0 setup";
}

FakePlayerLoop::~FakePlayerLoop()
{
    // A loop made after this one (a fixture's loop replaced) keeps the slots it holds.
    const bool holdsCalls = GetManagerInSlotIfAny(kDelayedCallManagerSlot) == m_Calls;
    const bool holdsTime = GetManagerInSlotIfAny(kTimeManagerSlot) == m_Time;
    // Slot ownership has to be settled before these deletions, while both managers still exist to
    // be compared.
    DeleteObjectImmediately(m_Calls);
    DeleteObjectImmediately(m_Time);
    if (holdsCalls)
        SetManagerInSlot(kDelayedCallManagerSlot, FindRegisteredObjectOnMainThread(m_PreviousCalls));
    // The former manager is looked up by ID because it may have been deleted meanwhile, which a
    // kept pointer could not reveal.
    if (holdsTime)
        SetManagerInSlot(kTimeManagerSlot, FindRegisteredObjectOnMainThread(m_PreviousTime));
    s_Where = "f0 setup";
}

const std::string& FakePlayerLoop::Where()
{
    return s_Where;
}

void FakePlayerLoop::Enter(const char* phase)
{
    s_Where = "f" + std::to_string(m_Frame) + " " + phase;
}

void FakePlayerLoop::RunFrame()
{
    ++m_Frame;
    // Computed from the frame number rather than added up, so rounding errors do not build up over
    // a long run.
    ManualClock::now = m_ClockOrigin + static_cast<double>(m_FrameSeconds) * m_Frame;
    m_Time->Update();
    Enter("startup");
    m_Calls->Update(DelayedCallManager::kRunStartupFrame);
    // The number of fixed steps depends on the two step lengths, so the phase can go from
    // "fixedpass" back to "fixed" within one frame, or skip both.
    while (m_Time->StepFixedTime())
    {
        Enter("fixed");
        GetFixedBehaviourManager()->Update();
        Enter("fixedpass");
        m_Calls->Update(DelayedCallManager::kRunFixedFrameRate);
    }
    Enter("update");
    GetBehaviourManager()->Update();
    Enter("updatepass");
    m_Calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    Enter("late");
    GetLateBehaviourManager()->Update();
    Enter("latepass");
    // This is the same mode as the pass after Update, run a second time in the frame; only the
    // phase name tells the two apart.
    m_Calls->Update(DelayedCallManager::kRunDynamicFrameRate);
    Enter("endofframe");
    m_Calls->Update(DelayedCallManager::kEndOfFrame);
}

void FakePlayerLoop::RunFrames(int count)
{
    for (int i = 0; i < count; ++i)
        RunFrame();
}
}

#include "Tests/Support/FakePlayerLoop.h"

#include "Runtime/ObjectModel/BehaviourManager.h"
#include "Runtime/ObjectModel/DelayedCallManager.h"
#include "Runtime/ObjectModel/ManagerSlotTable.h"
#include "Runtime/ObjectModel/TimeManager.h"
#include "Tests/Support/ManagerTestSupport.h"

namespace kestrum::test
{
namespace
{
std::string s_Where = "f0 setup";
}

FakePlayerLoop::FakePlayerLoop(float frameSeconds, float fixedStepSeconds) : m_FrameSeconds(frameSeconds)
{
    m_Time = ProduceManager<TimeManager>();
    m_Time->SetClock(&ManualClock::Read);
    ManualClock::now = 0.0;
    m_Time->ResetTime();
    m_Time->SetFixedTimestep(fixedStepSeconds);
    m_Time->SetMaximumAllowedTimestep(10.0f);
    SetManagerInSlot(kTimeManagerSlot, m_Time);
    m_Calls = ProduceManager<DelayedCallManager>();
    SetManagerInSlot(kDelayedCallManagerSlot, m_Calls);
    s_Where = "f0 setup";
}

FakePlayerLoop::~FakePlayerLoop()
{
    DeleteObjectImmediately(m_Calls);
    DeleteObjectImmediately(m_Time);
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
    ManualClock::now = static_cast<double>(m_FrameSeconds) * m_Frame;
    m_Time->Update();
    Enter("startup");
    m_Calls->Update(DelayedCallManager::kRunStartupFrame);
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

/*
 * Builds a timer around its own dispatch source and passes a suspend or resume on only when it
 * changes m_Suspended, so the source never holds more than one suspension from here.
 */
#include "Assets/Plugins/iOS/AITimer.h"

#include "Platform/Shell/DispatchTimerSource.h"

std::unique_ptr<AITimer> AITimer::TimerWithInterval(uint64_t interval, uint64_t leeway, shell::MainQueue& queue,
                                                    std::function<void()> block)
{
    return InitWithInterval(interval, leeway, queue, std::move(block));
}

std::unique_ptr<AITimer> AITimer::InitWithInterval(uint64_t interval, uint64_t leeway, shell::MainQueue& queue,
                                                   std::function<void()> block)
{
    std::unique_ptr<AITimer> timer(new AITimer);
    timer->m_Source = std::make_unique<shell::DispatchTimerSource>(queue);
    if (timer->m_Source != nullptr)
    {
        // The start time is the moment of creation, not of the first Resume.
        timer->m_Source->SetTimer(shell::DispatchTimerSource::Now(), interval, leeway);
        timer->m_Source->SetEventHandler(std::move(block));
    }
    // A new dispatch source starts suspended.
    timer->m_Suspended = true;
    return timer;
}

// Defined here because the header only forward-declares the source, and unique_ptr needs the
// complete type to delete it.
AITimer::~AITimer() = default;

void AITimer::Resume()
{
    if (!m_Suspended)
        return;
    m_Source->Resume();
    m_Suspended = false;
}

void AITimer::Suspend()
{
    if (m_Suspended)
        return;
    m_Source->Suspend();
    m_Suspended = true;
}

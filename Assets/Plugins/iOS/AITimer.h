#pragma once

#include <cstdint>
#include <functional>
#include <memory>

namespace shell
{
class DispatchTimerSource;
class MainQueue;
}

// A reusable repeating timer over a dispatch timer source: created suspended, it fires every
// interval (nanoseconds, with the given leeway) on the queue it was made with once resumed. It
// mirrors the source's suspension so that resuming a running timer or suspending a suspended one
// does nothing (the source itself would count them). Releasing the timer releases its source.
class AITimer
{
public:
    static std::unique_ptr<AITimer> TimerWithInterval(uint64_t interval, uint64_t leeway, shell::MainQueue& queue,
                                                      std::function<void()> block);
    // Null when the source could not be made.
    static std::unique_ptr<AITimer> InitWithInterval(uint64_t interval, uint64_t leeway, shell::MainQueue& queue,
                                                     std::function<void()> block);
    ~AITimer();
    AITimer(const AITimer&) = delete;
    AITimer& operator=(const AITimer&) = delete;

    void Resume();
    void Suspend();

    shell::DispatchTimerSource* get_source() const { return m_Source.get(); }
    bool get_suspended() const { return m_Suspended; }

private:
    AITimer() = default;

    std::unique_ptr<shell::DispatchTimerSource> m_Source;
    bool m_Suspended = false;
};

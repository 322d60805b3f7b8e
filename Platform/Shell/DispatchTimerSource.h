#pragma once

#include <cstdint>
#include <functional>

namespace shell
{
class MainQueue;

// A repeating timer source on a queue, in the shape of the phone's dispatch timer sources: it is
// created suspended (suspend count 1), fires first at its start time and then every interval, and
// posts its handler to its queue; fires that fall due while it is suspended or between two polls
// are merged into one, as a dispatch source merges them. Time is the dispatch clock's, in
// nanoseconds: the shell polls every source with its virtual time once per display refresh, and a
// test may poll with a virtual clock of its own.
class DispatchTimerSource
{
public:
    static constexpr uint64_t kTimeForever = UINT64_MAX;

    // The queue must outlive the source.
    explicit DispatchTimerSource(MainQueue& queue);
    ~DispatchTimerSource();
    DispatchTimerSource(const DispatchTimerSource&) = delete;
    DispatchTimerSource& operator=(const DispatchTimerSource&) = delete;

    // Start (dispatch-clock nanoseconds), interval (kTimeForever: fires once) and leeway.
    void SetTimer(uint64_t start, uint64_t interval, uint64_t leeway);
    void SetEventHandler(std::function<void()> handler);
    // Suspends once more; Resume takes one suspension back. A resume with no suspension left is the
    // dispatch library's over-resume fault: it is written to the device console and changes nothing.
    void Suspend();
    void Resume();
    int32_t GetSuspendCount() const { return m_SuspendCount; }
    int64_t GetResumeCount() const { return m_Resumes; }
    uint64_t GetInterval() const { return m_Interval; }
    uint64_t GetLeeway() const { return m_Leeway; }
    // Fires that were posted to the queue so far.
    int64_t GetFireCount() const { return m_Fires; }

    // Posts the handler once when the source runs and its next fire is due at the time, then moves
    // the next fire past the time.
    void Poll(uint64_t now);
    // Polls every source alive, on the calling thread (the main thread).
    static void PollAll(uint64_t now);
    // The dispatch clock's time now: the time of the latest PollAll (so "start now" means the clock
    // the sources are polled with).
    static uint64_t Now();

private:
    MainQueue& m_Queue;
    std::function<void()> m_Handler;
    uint64_t m_NextFire = kTimeForever;
    uint64_t m_Interval = kTimeForever;
    uint64_t m_Leeway = 0;
    int32_t m_SuspendCount = 1;
    int64_t m_Resumes = 0;
    int64_t m_Fires = 0;
};
}

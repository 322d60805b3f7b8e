#include "Platform/Shell/DispatchTimerSource.h"

#include "Platform/Shell/AudioSession.h"
#include "Platform/Shell/MainQueue.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace shell
{
namespace
{
struct LiveSources
{
    std::mutex lock;
    std::vector<DispatchTimerSource*> sources;
};

LiveSources& Live()
{
    static LiveSources* live = new LiveSources;
    return *live;
}

std::atomic<uint64_t> s_DispatchNow = 0;
}

DispatchTimerSource::DispatchTimerSource(MainQueue& queue) : m_Queue(queue)
{
    LiveSources& live = Live();
    std::lock_guard<std::mutex> lock(live.lock);
    live.sources.push_back(this);
}

DispatchTimerSource::~DispatchTimerSource()
{
    LiveSources& live = Live();
    std::lock_guard<std::mutex> lock(live.lock);
    live.sources.erase(std::remove(live.sources.begin(), live.sources.end(), this), live.sources.end());
}

void DispatchTimerSource::SetTimer(uint64_t start, uint64_t interval, uint64_t leeway)
{
    m_NextFire = start;
    m_Interval = interval == 0 ? 1 : interval;
    m_Leeway = leeway;
}

void DispatchTimerSource::SetEventHandler(std::function<void()> handler)
{
    m_Handler = std::move(handler);
}

void DispatchTimerSource::Suspend()
{
    ++m_SuspendCount;
}

void DispatchTimerSource::Resume()
{
    if (m_SuspendCount == 0)
    {
        DeviceConsole::Write("BUG IN CLIENT OF LIBDISPATCH: Over-resume of an object");
        return;
    }
    --m_SuspendCount;
    ++m_Resumes;
}

void DispatchTimerSource::Poll(uint64_t now)
{
    if (m_SuspendCount > 0 || m_NextFire == kTimeForever || now < m_NextFire)
        return;
    if (m_Interval == kTimeForever)
        m_NextFire = kTimeForever;
    else
    {
        const uint64_t steps = (now - m_NextFire) / m_Interval + 1;
        // A next fire past the clock's range never comes.
        m_NextFire = steps > (kTimeForever - m_NextFire) / m_Interval ? kTimeForever : m_NextFire + steps * m_Interval;
    }
    ++m_Fires;
    if (m_Handler)
        m_Queue.Post(m_Handler);
}

void DispatchTimerSource::PollAll(uint64_t now)
{
    s_DispatchNow = now;
    std::vector<DispatchTimerSource*> sources;
    {
        LiveSources& live = Live();
        std::lock_guard<std::mutex> lock(live.lock);
        sources = live.sources;
    }
    for (DispatchTimerSource* source : sources)
    {
        // A handler run meanwhile may have released a source; poll only those still alive.
        LiveSources& live = Live();
        {
            std::lock_guard<std::mutex> lock(live.lock);
            if (std::find(live.sources.begin(), live.sources.end(), source) == live.sources.end())
                continue;
        }
        source->Poll(now);
    }
}

uint64_t DispatchTimerSource::Now()
{
    return s_DispatchNow;
}
}

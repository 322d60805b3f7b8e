/*
 * Answers step queries on a worker thread that the first answered query starts. QueryPedometerData
 * works out the result under the lock and queues it as a closure; Run takes the whole queue and
 * calls the handlers with the lock released. One condition variable serves both directions: work
 * or stopping for the worker, a finished batch for WaitForAnswers.
 */
#include "Platform/Services/StepCounterStandIn.h"

namespace services
{
StepCounterStandIn& StepCounterStandIn::Get()
{
    static StepCounterStandIn instance;
    return instance;
}

StepCounterStandIn::~StepCounterStandIn()
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        // Set under the lock so the worker cannot miss it between testing its condition and going
        // to sleep. Run still hands over queued answers before it returns.
        m_Stopping = true;
    }
    m_Changed.notify_all();
    if (m_Thread.joinable())
        m_Thread.join();
}

void StepCounterStandIn::SetMode(Mode mode)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Mode = mode;
}

void StepCounterStandIn::AddPeriod(Period period)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Periods.push_back(period);
}

bool StepCounterStandIn::IsStepCountingAvailable()
{
    StepCounterStandIn& counter = Get();
    std::lock_guard<std::mutex> lock(counter.m_Lock);
    return counter.m_Mode != Mode::kNoDevice;
}

void StepCounterStandIn::QueryPedometerData(double from, double to, Handler handler)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    if (m_Mode == Mode::kNeverAnswers)
        return;
    std::function<void()> answer;
    if (m_Mode == Mode::kNoDevice)
        answer = [handler] { handler(0, kNoDeviceError); };
    else if (m_Mode == Mode::kError)
        answer = [handler] { handler(0, kQueryError); };
    else
    {
        // The sum is fixed now, so periods added later do not change it. A period from 10 to 20
        // counts for a query from 10 to 20, but not for one from 12 to 30.
        int64_t steps = 0;
        for (const Period& period : m_Periods)
            if (period.start >= from && period.end <= to)
                steps += period.steps;
        answer = [handler, steps] { handler(steps, std::string()); };
    }
    m_Answers.push_back(std::move(answer));
    if (!m_Thread.joinable())
        m_Thread = std::thread([this] { Run(); });
    m_Changed.notify_all();
}

void StepCounterStandIn::Run()
{
    std::unique_lock<std::mutex> lock(m_Lock);
    while (true)
    {
        m_Changed.wait(lock, [this] { return m_Stopping || !m_Answers.empty(); });
        if (m_Stopping && m_Answers.empty())
            return;
        std::vector<std::function<void()>> answers;
        answers.swap(m_Answers);
        // The queue is already empty here, so this count is what keeps WaitForAnswers waiting
        // while handlers run.
        m_Running = static_cast<int>(answers.size());
        lock.unlock();
        for (auto& answer : answers)
            answer();
        lock.lock();
        m_Running = 0;
        m_Changed.notify_all();
    }
}

// Must not be called from a handler: m_Running stays above 0 until the handler returns, so the
// wait would not end. The same holds for Reset.
void StepCounterStandIn::WaitForAnswers()
{
    std::unique_lock<std::mutex> lock(m_Lock);
    m_Changed.wait(lock, [this] { return m_Answers.empty() && m_Running == 0; });
}

void StepCounterStandIn::Reset()
{
    // Comes before the lock, because it takes the same non-recursive mutex.
    WaitForAnswers();
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Mode = Mode::kTable;
    m_Periods.clear();
}
}

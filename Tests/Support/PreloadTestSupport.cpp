/*
 * Lets a test drive a preload manager step by step and see what its operations did, in order.
 * Operations write their steps to a shared journal and can be held at a gate in Perform, while the
 * test runs frames or polls the operation's status. Time slices move the fake clock by a scripted
 * amount, so a time budget is used up the same way on every run.
 */
#include "Tests/Support/PreloadTestSupport.h"

#include "Runtime/CoreServices/Threads/Thread.h"

namespace kestrum::test
{
std::atomic<uint64_t> FakePreloadClock::nanoseconds{1000000000ull};

void OperationJournal::Add(const std::string& entry)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Entries.push_back(entry);
}

std::vector<std::string> OperationJournal::Entries() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Entries;
}

std::vector<std::string> OperationJournal::EntriesStartingWith(const std::string& prefix) const
{
    std::vector<std::string> result;
    // Entries locks and returns a copy, so the scan needs no lock; holding m_Mutex here as well
    // would deadlock, since std::mutex is not recursive.
    for (const std::string& entry : Entries())
    {
        // With the prefix "perform ", the entry "perform A" gives "A".
        if (entry.compare(0, prefix.size(), prefix) == 0)
            result.push_back(entry.substr(prefix.size()));
    }
    return result;
}

void OperationJournal::Clear()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Entries.clear();
}

ScriptedOperation::ScriptedOperation(OperationJournal& journal, std::string name, int32_t priority)
    : m_Journal(journal),
      m_Name(std::move(name))
{
    SetPriority(priority);
}

ScriptedOperation::~ScriptedOperation()
{
    if (deleted != nullptr)
        *deleted = true;
}

void ScriptedOperation::Perform()
{
    if (m_Gated)
    {
        // Written before the wait, so a test can tell that performing has begun while the gate is
        // still shut.
        m_Journal.Add("begin " + m_Name);
        m_Gate.WaitForSignal();
    }
    m_Journal.Add("perform " + m_Name);
    SetProgress(progressAfterPerform);
}

bool ScriptedOperation::IntegrateTimeSliced(int32_t budgetMilliseconds)
{
    // Calls that come before or after the performed state leave no entry and take no time on the
    // clock.
    if (GetStatus() != PreloadOperationStatus::kPerformed)
        return true;
    m_Journal.Add("slice " + m_Name + " " + std::to_string(budgetMilliseconds));
    FakePreloadClock::AdvanceMilliseconds(sliceMilliseconds);
    return true;
}

void ScriptedOperation::IntegrateMainThread()
{
    m_Journal.Add("integrate " + m_Name);
    SetProgress(1.0f);
}

bool RunFramesUntil(PreloadManager& manager, const std::function<bool()>& condition, int maxFrames)
{
    for (int frame = 0; frame < maxFrames; ++frame)
    {
        if (condition())
            return true;
        manager.UpdatePreloading();
        Thread::Sleep(0.001);
    }
    // Checks once more, so that the effect of the last frame counts.
    return condition();
}

bool WaitUntilPerformed(PreloadManagerOperation& operation)
{
    for (int i = 0; i < 5000; ++i)
    {
        if (operation.GetStatus() != PreloadOperationStatus::kQueued)
            return true;
        Thread::Sleep(0.001);
    }
    return false;
}
}

#pragma once

#include "Runtime/CoreServices/Threads/Semaphore.h"
#include "Runtime/Serialization/Loading/PreloadManager.h"
#include "Runtime/Serialization/Loading/PreloadManagerOperation.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace kestrum::test
{
// A clock for the preload manager that moves only when told.
struct FakePreloadClock
{
    static std::atomic<uint64_t> nanoseconds;
    static uint64_t Now() { return nanoseconds.load(); }
    static void AdvanceMilliseconds(int32_t milliseconds) { nanoseconds += uint64_t(milliseconds) * 1000000ull; }
};

// Everything scripted operations did, in order ("perform A", "slice A 10", "integrate A"), kept
// under a lock since the loading thread writes to it.
class OperationJournal
{
public:
    void Add(const std::string& entry);
    std::vector<std::string> Entries() const;
    // The entries that start with the prefix, without it.
    std::vector<std::string> EntriesStartingWith(const std::string& prefix) const;
    void Clear();

private:
    mutable std::mutex m_Mutex;
    std::vector<std::string> m_Entries;
};

// An operation whose every step is scripted: it records its steps in the journal, may wait at a gate
// before performing, sets a progress when performed, and charges the fake clock for each time slice
// once it has been performed.
class ScriptedOperation : public PreloadManagerOperation
{
public:
    ScriptedOperation(OperationJournal& journal, std::string name, int32_t priority = 0);
    ~ScriptedOperation() override;

    void Perform() override;
    bool IntegrateTimeSliced(int32_t budgetMilliseconds) override;
    void IntegrateMainThread() override;
    bool MustCompleteNextFrame() override { return mustCompleteNextFrame; }
    bool ContinueBeforeIntegration() override { return continueBeforeIntegration; }
    bool GetAllowSceneActivation() override { return allowSceneActivation.load(); }
    void SetAllowSceneActivation(bool allow) override { allowSceneActivation = allow; }

    // Perform records "begin <name>" and waits until the gate is opened.
    void CloseGate() { m_Gated = true; }
    void OpenGate() { m_Gate.Signal(); }

    std::atomic<bool> allowSceneActivation{true};
    bool mustCompleteNextFrame = false;
    bool continueBeforeIntegration = true;
    float progressAfterPerform = 0.9f;
    int32_t sliceMilliseconds = 0;
    // Set when the operation is deleted (the last reference went).
    bool* deleted = nullptr;

private:
    OperationJournal& m_Journal;
    std::string m_Name;
    bool m_Gated = false;
    Semaphore m_Gate;
};

// Runs frames (UpdatePreloading, then a short sleep) until the condition holds; false when it did
// not within the frame limit.
bool RunFramesUntil(PreloadManager& manager, const std::function<bool()>& condition, int maxFrames = 5000);
// Waits, without integrating anything, until the operation has been performed.
bool WaitUntilPerformed(PreloadManagerOperation& operation);
}

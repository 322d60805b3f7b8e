/*
 * Keeps changes to the registered systems and probe sets on one worker thread. Public calls check
 * a GUID against a caller-side set and wrap the change in a command, which Submit queues, or runs
 * in place until the first Tick starts the thread. RunUpdateThread takes commands one at a time
 * and runs them with m_Mutex released. The mutex covers the queue and its flags; the maps have no
 * lock and rely on being used inside commands.
 */
#include "Platform/Enlighten/KitUpdateManager.h"

#include "Platform/Enlighten/KitMemory.h"

namespace gikit
{
UpdateManager::~UpdateManager()
{
    if (m_Thread.joinable())
    {
        {
            // Setting the flag under the mutex keeps the thread from testing its wait condition,
            // missing the notification and sleeping through the join.
            std::lock_guard<std::mutex> lock(m_Mutex);
            m_Stopping = true;
        }
        m_Wake.notify_one();
        // Queued commands still run before the thread ends and may add or free entries, so the
        // maps are walked only after the join. A run started now reaches the base SolveRun, as the
        // derived part is already destroyed.
        m_Thread.join();
    }
    for (auto& entry : m_Systems)
        KitDelete(entry.second);
    for (auto& entry : m_ProbeSets)
        KitDelete(entry.second);
}

System* UpdateManager::AllocateSystem(const RadiosityCore* core, const InputWorkspace* workspace,
                                      const VisibilityData* visibility, uint32_t outputFlags)
{
    if (core == nullptr || workspace == nullptr || core->systemGuid != workspace->systemGuid)
        return nullptr;
    return CreateSystem(*core, *workspace, visibility, outputFlags);
}

ProbeSet* UpdateManager::AllocateProbeSet(const ProbeSetCore* core, const void* positions, int32_t coefficientCount,
                                          float* output)
{
    // The solver writes nine coefficients per colour channel, nothing else.
    if (core == nullptr || output == nullptr || coefficientCount != 9 || (positions == nullptr && core->probeCount > 0))
        return nullptr;
    return KitNew<ProbeSet>("ProbeSet", *core, positions, output);
}

bool UpdateManager::AddSystem(System* system)
{
    if (system == nullptr)
        return false;
    // The set changes at once while the map may lag behind the queue, so a duplicate is refused
    // even before the first add has run.
    if (!m_AddedSystems.insert(system->GetGuid()).second)
    {
        KitDelete(system);
        return false;
    }
    system->AttachOutputTextures();
    Submit([system](UpdateManager& manager) { manager.m_Systems.emplace(system->GetGuid(), system); });
    return true;
}

void UpdateManager::RemoveSystem(const Guid& guid)
{
    if (m_AddedSystems.erase(guid) == 0)
        return;
    Submit([guid](UpdateManager& manager) {
        // No test against end() is needed: the erase above succeeds only after an add whose
        // emplace command was submitted earlier, and commands keep that order.
        auto found = manager.m_Systems.find(guid);
        KitDelete(found->second);
        manager.m_Systems.erase(found);
    });
}

void UpdateManager::SetUpdateParameters(const UpdateParameters& parameters)
{
    Submit([parameters](UpdateManager& manager) { manager.m_Parameters = parameters; });
}

bool UpdateManager::AddProbeSet(ProbeSet* probeSet)
{
    if (probeSet == nullptr)
        return false;
    if (!m_AddedProbeSets.insert(probeSet->GetGuid()).second)
    {
        KitDelete(probeSet);
        return false;
    }
    Submit([probeSet](UpdateManager& manager) { manager.m_ProbeSets.emplace(probeSet->GetGuid(), probeSet); });
    return true;
}

void UpdateManager::RemoveProbeSet(const Guid& guid)
{
    if (m_AddedProbeSets.erase(guid) == 0)
        return;
    Submit([guid](UpdateManager& manager) {
        auto found = manager.m_ProbeSets.find(guid);
        KitDelete(found->second);
        manager.m_ProbeSets.erase(found);
    });
}

void UpdateManager::Submit(Command command)
{
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        if (m_Thread.joinable())
        {
            m_Queue.push_back(std::move(command));
            m_Wake.notify_one();
            return;
        }
    }
    // Runs after the lock is released, because m_Mutex is not recursive and a command may itself
    // call Submit.
    command(*this);
}

void UpdateManager::Flush()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    // An empty queue is not enough, as the last command has left it while still running. Called
    // from inside a command, this would wait for that command itself and never return.
    m_Drained.wait(lock, [this] { return m_Queue.empty() && !m_Executing; });
}

bool UpdateManager::IsBusy() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_RunInFlight;
}

bool UpdateManager::IsIdle() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Queue.empty() && !m_Executing;
}

void UpdateManager::Tick()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (!m_Thread.joinable())
        m_Thread = std::thread([this] { RunUpdateThread(); });
    // With nothing registered a run solves nothing: queuing one would only wake the thread.
    if (m_RunInFlight || (m_AddedSystems.empty() && m_AddedProbeSets.empty()))
        return;
    // Stays set until the run has finished, so five ticks during one long solve add no further
    // run.
    m_RunInFlight = true;
    m_Queue.push_back([](UpdateManager& manager) { manager.RunUpdate(); });
    m_Wake.notify_one();
}

System* UpdateManager::FindSystem(const Guid& guid) const
{
    auto found = m_Systems.find(guid);
    return found != m_Systems.end() ? found->second : nullptr;
}

ProbeSet* UpdateManager::FindProbeSet(const Guid& guid) const
{
    auto found = m_ProbeSets.find(guid);
    return found != m_ProbeSets.end() ? found->second : nullptr;
}

uint64_t UpdateManager::GetCompletedRunCount() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_CompletedRuns;
}

void UpdateManager::RunUpdateThread()
{
    std::unique_lock<std::mutex> lock(m_Mutex);
    for (;;)
    {
        m_Wake.wait(lock, [this] { return m_Stopping || !m_Queue.empty(); });
        if (m_Queue.empty())
            return; // stopping, with nothing left to run
        Command command = std::move(m_Queue.front());
        m_Queue.pop_front();
        // Set before the unlock, so Flush and IsIdle never see an empty queue while the popped
        // command is still to run.
        m_Executing = true;
        lock.unlock();
        command(*this);
        lock.lock();
        m_Executing = false;
        if (m_Queue.empty())
            m_Drained.notify_all();
    }
}

// One update run: the solve. Output textures were attached when the systems were registered.
void UpdateManager::RunUpdate()
{
    SolveRun();
    // One lock covers both changes, so a caller that sees IsBusy turn false also reads a count
    // including this run.
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_RunInFlight = false;
    ++m_CompletedRuns;
}
}

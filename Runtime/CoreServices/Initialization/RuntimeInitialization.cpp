#include "Runtime/CoreServices/Initialization/RuntimeInitialization.h"

#include <cstdlib>

namespace
{
// Constant-initialised, so it is ready before any static initialiser registers with it.
constinit RuntimeInitializeRegistry s_Registry;
}

void RuntimeInitializeRegistry::Register(RuntimeInitializeFunction initialize, RuntimeCleanupFunction cleanup,
                                         int32_t order, void* userData)
{
    if (m_Count >= kMaxEntries)
        abort();
    m_Entries[m_Count] = Entry{order, userData, initialize, cleanup, false};
    ++m_Count;
}

void RuntimeInitializeRegistry::SortByOrder()
{
    // Insertion sort: the table is small, nothing is allocated, and equal orders keep their
    // registration order.
    for (int i = 1; i < m_Count; ++i)
    {
        const Entry entry = m_Entries[i];
        int j = i;
        for (; j > 0 && m_Entries[j - 1].order > entry.order; --j)
            m_Entries[j] = m_Entries[j - 1];
        m_Entries[j] = entry;
    }
}

void RuntimeInitializeRegistry::ExecuteInitializations()
{
    SortByOrder();
    // The count is read again at every step: an initialise function may register more entries,
    // which land at the end and are run in this walk.
    for (int i = 0; i < m_Count; ++i)
    {
        Entry& entry = m_Entries[i];
        if (entry.initialize == nullptr || entry.initialized)
            continue;
        entry.initialize(entry.userData);
        m_Entries[i].initialized = true;
    }
}

void RuntimeInitializeRegistry::ExecuteCleanups()
{
    for (int i = m_Count - 1; i >= 0; --i)
    {
        const Entry& entry = m_Entries[i];
        if (entry.cleanup != nullptr)
            entry.cleanup(entry.userData);
    }
}

RuntimeInitializeRegistry& GetRuntimeInitializeRegistry()
{
    return s_Registry;
}

void RegisterRuntimeInitializeAndCleanup(RuntimeInitializeFunction initialize, RuntimeCleanupFunction cleanup,
                                         int32_t order, void* userData)
{
    s_Registry.Register(initialize, cleanup, order, userData);
}

void ExecuteRuntimeInitializations()
{
    s_Registry.ExecuteInitializations();
}

void ExecuteRuntimeCleanups()
{
    s_Registry.ExecuteCleanups();
}

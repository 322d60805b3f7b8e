#pragma once

#include <cstdint>

// Modules register initialise and clean-up functions from their static initialisers; the player
// runs the initialise functions once the memory manager and the file system are up, lowest order
// first, and the clean-up functions in the reverse order before those go down, whatever order the
// static initialisers ran in.

typedef void (*RuntimeInitializeFunction)(void* userData);
typedef void (*RuntimeCleanupFunction)(void* userData);

// A fixed table in static storage: registration never allocates, so it is safe from any static
// initialiser. Overflowing the table is a programming error and stops the process.
class RuntimeInitializeRegistry
{
public:
    static constexpr int kMaxEntries = 350;

    constexpr RuntimeInitializeRegistry() : m_Entries(), m_Count(0) {}
    RuntimeInitializeRegistry(const RuntimeInitializeRegistry&) = delete;
    RuntimeInitializeRegistry& operator=(const RuntimeInitializeRegistry&) = delete;

    void Register(RuntimeInitializeFunction initialize, RuntimeCleanupFunction cleanup, int32_t order, void* userData);
    // Sorts by order, then runs every initialise function not run yet. Entries registered while
    // this runs are visited in the same walk.
    void ExecuteInitializations();
    // Runs every clean-up function, last entry first. Clean-up functions must tolerate state that
    // was never initialised.
    void ExecuteCleanups();

    int GetCount() const { return m_Count; }

private:
    struct Entry
    {
        int32_t order = 0;
        void* userData = nullptr;
        RuntimeInitializeFunction initialize = nullptr;
        RuntimeCleanupFunction cleanup = nullptr;
        bool initialized = false;
    };

    void SortByOrder();

    Entry m_Entries[kMaxEntries];
    int m_Count;
};

// The process-wide registry.
RuntimeInitializeRegistry& GetRuntimeInitializeRegistry();

void RegisterRuntimeInitializeAndCleanup(RuntimeInitializeFunction initialize, RuntimeCleanupFunction cleanup,
                                         int32_t order = 0, void* userData = nullptr);

// The same registration as an expression: returns its first argument, so that a global can be
// initialised with it, e.g.
//   static Foo* s_Foo = RegisterRuntimeInitializeAndCleanupAt<Foo*>(nullptr, &Create, &Destroy, 0, nullptr);
template<class T>
T RegisterRuntimeInitializeAndCleanupAt(T value, RuntimeInitializeFunction initialize, RuntimeCleanupFunction cleanup,
                                        int32_t order = 0, void* userData = nullptr)
{
    RegisterRuntimeInitializeAndCleanup(initialize, cleanup, order, userData);
    return value;
}

void ExecuteRuntimeInitializations();
void ExecuteRuntimeCleanups();

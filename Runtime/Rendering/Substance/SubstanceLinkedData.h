#pragma once

#include <atomic>
#include <cstdint>

namespace substance
{
struct Handle;
}
class SubstanceSystem;

// The result of one link, shared by every material linked in the same batch: the linked assembly
// and the kit handle made from it. Allocated with the Substance label, 32-byte aligned.
struct SubstanceLinkedData
{
    SubstanceSystem* system = nullptr;
    void* linkedAssembly = nullptr;
    substance::Handle* handle = nullptr;
    // Each material's data, each snapshot and the running link pass hold one.
    std::atomic<int32_t> references{0};
    // Materials whose first generation after the link is not integrated yet.
    std::atomic<int32_t> users{0};
    // The assembly is the package's (clones) and is not freed here.
    bool assemblyNotOwned = false;
    int32_t budgetLevel = 0;
    int32_t inactiveBudgetLevel = 4;

    static SubstanceLinkedData* Create(SubstanceSystem& system);
    void AddReference() { references.fetch_add(1, std::memory_order_seq_cst); }
    // At the last reference: the system forgets it, the handle is released and the record freed.
    void Release();
};

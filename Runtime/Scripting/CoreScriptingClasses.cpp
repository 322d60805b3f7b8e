/*
 * Shares one table pointer between threads: the release store makes the table's earlier contents
 * visible to an acquire load that sees the pointer.
 */
#include "Runtime/Scripting/CoreScriptingClasses.h"

#include <atomic>

namespace
{
std::atomic<const CoreScriptingClasses*> s_Table{nullptr};
}

const CoreScriptingClasses* GetCoreScriptingClasses()
{
    return s_Table.load(std::memory_order_acquire);
}

void SetCoreScriptingClasses(const CoreScriptingClasses* table)
{
    s_Table.store(table, std::memory_order_release);
}

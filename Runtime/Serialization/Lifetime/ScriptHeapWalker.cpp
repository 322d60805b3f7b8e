/*
 * Publishes one shared walker pointer; release and acquire let a reader see the walker's earlier
 * initialisation.
 */
#include "Runtime/Serialization/Lifetime/ScriptHeapWalker.h"

#include <atomic>

namespace
{
std::atomic<IScriptHeapWalker*> s_Walker{nullptr};
}

void SetScriptHeapWalker(IScriptHeapWalker* walker)
{
    s_Walker.store(walker, std::memory_order_release);
}

IScriptHeapWalker* GetScriptHeapWalker()
{
    return s_Walker.load(std::memory_order_acquire);
}

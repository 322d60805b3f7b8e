/*
 * Keeps one process-wide flag that starts true and that nothing here sets back to true.
 */
#include "Bindings/ScreenReadPermission.h"

#include <atomic>

namespace
{
std::atomic<bool> g_ScreenReadAllowed{true};
}

bool IsScreenReadAllowed()
{
    return g_ScreenReadAllowed.load(std::memory_order_relaxed);
}

void RevokeScreenReadPermission()
{
    g_ScreenReadAllowed.store(false, std::memory_order_relaxed);
}

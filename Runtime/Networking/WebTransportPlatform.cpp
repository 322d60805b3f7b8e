/*
 * Publishes the installed transport through one atomic pointer; the release store pairs with the
 * acquire load, so readers see an object set up before it was installed.
 */
#include "Runtime/Networking/WebTransportPlatform.h"

#include <atomic>

namespace
{
std::atomic<IWebTransportPlatform*> s_Platform{nullptr};
}

void SetWebTransportPlatform(IWebTransportPlatform* platform)
{
    s_Platform.store(platform, std::memory_order_release);
}

IWebTransportPlatform* GetWebTransportPlatform()
{
    return s_Platform.load(std::memory_order_acquire);
}

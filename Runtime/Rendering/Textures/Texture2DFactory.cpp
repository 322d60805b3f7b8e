/*
 * Holds the installed factory in one atomic pointer. The release store pairs with the acquire
 * load, so a thread that sees the factory also sees the writes made before installing it.
 */
#include "Runtime/Rendering/Textures/Texture2DFactory.h"

#include "Runtime/CoreServices/Logging/LogSink.h"

#include <atomic>

namespace
{
std::atomic<ITexture2DFactory*> s_Factory{nullptr};
}

void SetTexture2DFactory(ITexture2DFactory* factory)
{
    s_Factory.store(factory, std::memory_order_release);
}

ITexture2DFactory* GetTexture2DFactory()
{
    ITexture2DFactory* factory = s_Factory.load(std::memory_order_acquire);
    KS_ERROR_RETURN_IF(factory == nullptr, nullptr,
                       "Textures cannot be made from code: no texture support is installed");
    return factory;
}

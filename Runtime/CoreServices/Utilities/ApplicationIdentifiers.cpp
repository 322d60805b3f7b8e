#include "Runtime/CoreServices/Utilities/ApplicationIdentifiers.h"

#include "Runtime/CoreServices/Initialization/RuntimeStatic.h"
#include "Runtime/CoreServices/Utilities/CorePlatform.h"

namespace
{
RuntimeStatic<ApplicationIdentity> s_ApplicationIdentity(MemoryLabel::Manager, 16, "ApplicationIdentity", nullptr,
                                                         kRuntimeStaticCreateOnInitialize, 0);
RuntimeStatic<AdsIdHandler> s_AdsIdHandler(MemoryLabel::Manager, 16, "AdsIdHandler", nullptr,
                                           kRuntimeStaticCreateOnInitialize, 0);
}

std::string ApplicationIdentity::GetBundleIdentifier()
{
    std::string identifier(m_BundleIdentifier.c_str(), m_BundleIdentifier.size());
    const std::string result = GetCorePlatform().GetBundleIdentifier(identifier);
    m_BundleIdentifier.assign(identifier.data(), identifier.size());
    return result;
}

ApplicationIdentity* GetApplicationIdentity()
{
    return s_ApplicationIdentity.Get();
}

void AdsIdHandler::RequestAdvertisingIdentifier(IAdsIdListener* listener)
{
    {
        ScopedMutexLock lock(m_Lock);
        if (listener != nullptr)
            m_Listeners.push_back(listener);
    }

    // The platform query runs outside the lock, on the calling thread.
    std::string identifier;
    bool trackingEnabled = false;
    GetCorePlatform().QueryAdvertisingIdentifier(identifier, trackingEnabled);
    m_AdvertisingIdentifier.assign(identifier.data(), identifier.size());
    m_TrackingEnabled = trackingEnabled;

    ScopedMutexLock lock(m_Lock);
    // The waiting listeners are taken out first: one that requests again from inside its call
    // starts a new list instead of changing the one being walked.
    ListenerList waiting;
    waiting.swap(m_Listeners);
    for (IAdsIdListener* waitingListener : waiting)
        (*waitingListener)(*this, m_TrackingEnabled, m_ErrorText);
}

AdsIdHandler* GetAdsIdHandler()
{
    return s_AdsIdHandler.Get();
}

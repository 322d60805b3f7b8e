#pragma once

#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/CoreServices/Strings/CoreString.h"
#include "Runtime/CoreServices/Threads/Mutex.h"

#include <list>
#include <string>

// Two process-wide records that hold identifiers the platform supplies. Both are runtime statics
// created lazily by the runtime initialisation (label Manager) and destroyed at its clean-up.

// The application's bundle identifier, fetched from the platform the first time it is asked for.
class ApplicationIdentity
{
public:
    // The cached identifier (the platform fills it while it is empty); a copy.
    std::string GetBundleIdentifier();

private:
    CoreString m_BundleIdentifier;
};

// Null before the runtime initialisation and after the clean-up.
ApplicationIdentity* GetApplicationIdentity();

class AdsIdHandler;

// Told the advertising identifier once per request.
class IAdsIdListener
{
public:
    virtual ~IAdsIdListener() {}
    virtual void operator()(AdsIdHandler& handler, bool trackingEnabled, const CoreString& errorText) = 0;
};

// The advertising identifier with the advertising-tracking flag, handed to listeners.
class AdsIdHandler
{
public:
    AdsIdHandler() = default;
    AdsIdHandler(const AdsIdHandler&) = delete;
    AdsIdHandler& operator=(const AdsIdHandler&) = delete;

    // Adds the listener, asks the platform for the identifier and the tracking flag, then calls
    // every waiting listener once, in order, and forgets them. A listener may request again from
    // inside its call; it then takes part in the new request only.
    void RequestAdvertisingIdentifier(IAdsIdListener* listener);

    const CoreString& GetAdvertisingIdentifier() const { return m_AdvertisingIdentifier; }
    bool IsTrackingEnabled() const { return m_TrackingEnabled; }
    const CoreString& GetErrorText() const { return m_ErrorText; }

private:
    typedef std::list<IAdsIdListener*, stl_allocator<IAdsIdListener*, MemoryLabel::Default>> ListenerList;

    CoreString m_AdvertisingIdentifier;
    bool m_TrackingEnabled = false;
    CoreString m_ErrorText;
    ListenerList m_Listeners;
    Mutex m_Lock;
};

// Null before the runtime initialisation and after the clean-up.
AdsIdHandler* GetAdsIdHandler();

#pragma once

#include <cstdint>
#include <string>

// What the core asks of the platform layer: the application's identifiers, random UUID bytes, the
// user-defaults and preferences stores and the processor count. The platform layer installs its implementation when the process starts;
// until then the core sees a platform without any of them (see GetCorePlatform).
class ICorePlatform
{
public:
    virtual ~ICorePlatform() = default;

    // Fills the stored bundle identifier from the platform's configuration when it is empty;
    // returns a copy of it.
    virtual std::string GetBundleIdentifier(std::string& storedIdentifier) = 0;
    // The advertising identifier and whether tracking is allowed; false when the query failed.
    virtual bool QueryAdvertisingIdentifier(std::string& identifier, bool& trackingEnabled) = 0;
    // The 16 bytes of a new random UUID; false when the platform gives no randomness.
    virtual bool CreateGUID(uint8_t (&bytes)[16]) = 0;
    // The stored value of the key, else the default.
    virtual std::string GetUserDefaultString(const std::string& key, const std::string& defaultValue) = 0;
    // False when the store could not be written.
    virtual bool SetUserDefaultString(const std::string& key, const std::string& value) = 0;
    // The integer the preferences store holds under the key, else the default.
    virtual int32_t GetPreferenceInt(const char* key, int32_t defaultValue) = 0;
    // The device's processors, which size the job queues.
    virtual int GetProcessorCount() = 0;
};

// Null puts back the platform without services.
void SetCorePlatform(ICorePlatform* platform);
// The installed platform, else one that has no identifiers (an empty stored identifier stays
// empty, the advertising query fails), no randomness, no user defaults or preferences (reads give
// the default, writes fail) and one processor (job queues without workers, whose jobs run on the threads
// that wait for them).
ICorePlatform& GetCorePlatform();

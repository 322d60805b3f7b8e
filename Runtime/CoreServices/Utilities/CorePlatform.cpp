#include "Runtime/CoreServices/Utilities/CorePlatform.h"

#include <atomic>

namespace
{
class AbsentCorePlatform final : public ICorePlatform
{
public:
    std::string GetBundleIdentifier(std::string& storedIdentifier) override { return storedIdentifier; }
    bool QueryAdvertisingIdentifier(std::string& identifier, bool& trackingEnabled) override
    {
        identifier.clear();
        trackingEnabled = false;
        return false;
    }
    bool CreateGUID(uint8_t (&)[16]) override { return false; }
    std::string GetUserDefaultString(const std::string&, const std::string& defaultValue) override
    {
        return defaultValue;
    }
    bool SetUserDefaultString(const std::string&, const std::string&) override { return false; }
    int32_t GetPreferenceInt(const char*, int32_t defaultValue) override { return defaultValue; }
    int GetProcessorCount() override { return 1; }
};

constinit AbsentCorePlatform s_AbsentPlatform;
std::atomic<ICorePlatform*> s_Platform{nullptr};
}

void SetCorePlatform(ICorePlatform* platform)
{
    s_Platform.store(platform, std::memory_order_release);
}

ICorePlatform& GetCorePlatform()
{
    ICorePlatform* platform = s_Platform.load(std::memory_order_acquire);
    return platform != nullptr ? *platform : s_AbsentPlatform;
}

#include "Game/Base/Services/AdvertisingInfo.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/iOS/Device.h"

namespace
{
// The platform's identifier, the blank one when the platform has none.
corvane::String* DeviceIdentifier()
{
    corvane::String* identifier = KestrumEngine::iOS::Device::GetAdvertisingIdentifier();
    if (identifier == nullptr || identifier->get_Length() == 0)
        return corvane::String::New(AdvertisingInfo::kBlankId);
    return identifier;
}

bool IsBlank(corvane::String* identifier)
{
    return identifier->ToUtf8() == AdvertisingInfo::kBlankId;
}
}

corvane::String* AdvertisingInfo::GetId()
{
    // Read once: the user may reset the identifier at any time.
    corvane::String* identifier = DeviceIdentifier();
    return IsBlank(identifier) ? corvane::String::New(kFallbackId) : identifier;
}

bool AdvertisingInfo::IsIdBlank()
{
    return IsBlank(DeviceIdentifier());
}

bool AdvertisingInfo::IsTrackingEnabled()
{
    return KestrumEngine::iOS::Device::get_advertisingTrackingEnabled();
}

CORVANE_DEFINE_CLASS(AdvertisingInfo, GameAssembly, "", "AdvertisingInfo",
                     corvane::kClassPublic | corvane::kClassSealed)

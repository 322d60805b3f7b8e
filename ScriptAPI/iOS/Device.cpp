#include "ScriptAPI/iOS/Device.h"

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Application/Application.h"
#include "ScriptAPI/Bindings/InternalCallBinding.h"
#include "ScriptAPI/KestrumEngineAssembly.h"

namespace KestrumEngine::iOS
{
void Device::SetNoBackupFlag(corvane::String* path)
{
    KS_INTERNAL_CALL("KestrumEngine.iOS.Device::SetNoBackupFlag(System.String)", void(corvane::String*))(path);
}

corvane::String* Device::get_vendorIdentifier()
{
    return KS_INTERNAL_CALL("KestrumEngine.iOS.Device::get_vendorIdentifier()", corvane::String * ())();
}

corvane::String* Device::GetAdvertisingIdentifier()
{
    return KS_INTERNAL_CALL("KestrumEngine.iOS.Device::GetAdvertisingIdentifier()", corvane::String * ())();
}

bool Device::get_advertisingTrackingEnabled()
{
    return KS_INTERNAL_CALL("KestrumEngine.iOS.Device::get_advertisingTrackingEnabled()", bool())();
}

corvane::String* Device::get_advertisingIdentifier()
{
    corvane::String* identifier = GetAdvertisingIdentifier();
    Application::DeliverAdvertisingId(identifier, get_advertisingTrackingEnabled());
    return identifier;
}
}

CORVANE_DEFINE_CLASS(KestrumEngine::iOS::Device, KestrumEngine::KestrumEngineAssembly, "KestrumEngine.iOS", "Device",
                     corvane::kClassPublic | corvane::kClassSealed, CORVANE_METHOD(SetNoBackupFlag),
                     CORVANE_METHOD(get_vendorIdentifier), CORVANE_METHOD(get_advertisingTrackingEnabled),
                     CORVANE_METHOD(get_advertisingIdentifier))

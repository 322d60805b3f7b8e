// The script API's device class: the identifiers the device gives this application and the backup
// flag of a file. Identifiers are handed to scripts only, never logged.

#include "Bindings/NativeFamilies.h"
#include "Classes/Kestrum/InstallIdentifier.h"
#include "Classes/Kestrum/PlatformPaths.h"
#include "Runtime/Scripting/Bridge/ScriptingApi.h"

#include <string>

namespace
{
void Device_SetNoBackupFlag(ScriptingStringPtr path)
{
    // The result is not reported to scripts; a missing file simply stays unmarked.
    const std::string utf8 = ScriptStringArg(path).ToUTF8();
    SetExcludedFromBackup(utf8.c_str(), true);
}

// The vendor identifier does not change while the process runs, so the first non-null answer is kept.
ScriptingStringPtr Device_get_vendorIdentifier()
{
    const char* identifier = ShellVendorIdentifier();
    return identifier != nullptr ? ScriptingStringNew(identifier) : nullptr;
}

// The advertising identifier can be reset by the user at any time: it is asked for on every call.
ScriptingStringPtr Device_GetAdvertisingIdentifier()
{
    const char* identifier = ShellAdvertisingIdentifier();
    return identifier != nullptr ? ScriptingStringNew(identifier) : nullptr;
}

bool Device_get_advertisingTrackingEnabled()
{
    return ShellAdvertisingTrackingEnabled();
}

const InternalCallEntry kDeviceNatives[] = {
    {"KestrumEngine.iOS.Device::SetNoBackupFlag", reinterpret_cast<const void*>(&Device_SetNoBackupFlag)},
    {"KestrumEngine.iOS.Device::get_vendorIdentifier", reinterpret_cast<const void*>(&Device_get_vendorIdentifier)},
    {"KestrumEngine.iOS.Device::GetAdvertisingIdentifier",
     reinterpret_cast<const void*>(&Device_GetAdvertisingIdentifier)},
    {"KestrumEngine.iOS.Device::get_advertisingTrackingEnabled",
     reinterpret_cast<const void*>(&Device_get_advertisingTrackingEnabled)},
};
}

InternalCallFamily GetDeviceNatives()
{
    return MakeInternalCallFamily(kDeviceNatives);
}

#include "Runtime/Player/Lifecycle/HardwareInfoReporter.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Utilities/ApplicationSettings.h"
#include "Runtime/CoreServices/Utilities/CommandLine.h"

namespace
{
constexpr const char* kSurveyPreference = "KestrumHardwareSurvey";
}

bool HardwareInfoReporter::IsAllowed(bool explicitlyEnabled, bool interactiveSession)
{
    return explicitlyEnabled && interactiveSession;
}

bool HardwareInfoReporter::StartHardwareSurvey()
{
    if (!IsAllowed(ReadSettingBool(kSurveyPreference, false), IsInteractiveSession()))
        return false;
    WarningStringF("The hardware survey is enabled, but this build has no transport for it; nothing is sent.");
    return false;
}

HardwareInfoReporter& GetHardwareInfoReporter()
{
    static HardwareInfoReporter reporter;
    return reporter;
}

#pragma once

// The hardware survey: device data sent to an outside endpoint once the GPU is known. It is off
// unless the user preference "KestrumHardwareSurvey" is explicitly "yes", and never runs in a
// batch-mode or automated run.
class HardwareInfoReporter
{
public:
    // Whether a survey may run: explicitly enabled and in an interactive session.
    static bool IsAllowed(bool explicitlyEnabled, bool interactiveSession);
    // Starts the survey when the preference and the command line allow it; false when it did not
    // start. This host has no transport for the survey, so an allowed survey reports that instead.
    bool StartHardwareSurvey();
};

HardwareInfoReporter& GetHardwareInfoReporter();

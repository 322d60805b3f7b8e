#pragma once

#include "Runtime/CoreServices/Utilities/ApplicationIdentifiers.h"

#include <cstdint>
#include <ctime>
#include <string>

class WWW;
struct HardwareSurveyFacts;

// What the survey asks of the platform layer about the device; the platform layer installs it.
struct HardwareSurveyDevice
{
    std::string uniqueIdentifier;
    std::string model;
    std::string operatingSystem;
    std::string processorType;
    // The two-letter code of the system language ("en").
    std::string languageCode;
    int32_t processorCount = 0;
    int32_t physicalMemoryMB = 0;
    // The renderer value of the rendering API in use (8, 11, 16); 0 for none.
    int32_t graphicsRenderer = 0;
};
typedef HardwareSurveyDevice (*HardwareSurveyDeviceQuery)();
void SetHardwareSurveyDeviceQuery(HardwareSurveyDeviceQuery query);

// The hardware survey: the device's hardware and software, posted once per installation to a
// statistics service, and a short update when the application resumes after a pause of 30 minutes
// or more. It sends only when all of these hold: the user preference "KestrumHardwareSurvey" is
// "yes", the run is interactive (no "batchmode" or "automated"), the player settings allow
// analytics, and the preference "KestrumHardwareSurveyHost" names the service's host. The body
// goes over HTTPS and is never logged; the hash prefix comes from "KestrumHardwareSurveyHashPrefix".
class HardwareInfoReporter : public IAdsIdListener
{
public:
    static constexpr time_t kUpdateInterval = 1800;

    HardwareInfoReporter();
    ~HardwareInfoReporter() override;

    // Whether a survey may run: explicitly enabled and in an interactive session.
    static bool IsAllowed(bool explicitlyEnabled, bool interactiveSession);

    // After graphics start-up: registers the reporter and its pause callback once, then sends the
    // full survey unless it was sent on this installation ("StatsDone" is "yes"). True when sent.
    bool SendHardwareSurvey();
    // Resumes after a long pause send an update.
    static void HardwareStatsPauseCallback(bool paused);
    // At clean-up: lets both requests go and removes the pause callback.
    void ShutdownHardwareReporter();

    // The advertising identifier arrived; the first one sends an update.
    void operator()(AdsIdHandler& handler, bool trackingEnabled, const CoreString& errorText) override;

    // Seconds since 1970 (time()); tests install a clock of their own.
    typedef time_t (*Clock)();
    void SetClock(Clock clock) { m_Clock = clock; }

    WWW* GetSurveyRequest() const { return m_SurveyRequest; }
    WWW* GetUpdateRequest() const { return m_UpdateRequest; }

private:
    // The configured service URL of the path; empty, with the reason logged once, when the survey
    // may not send.
    std::string EndpointURL(const char* path) const;
    void Gather(HardwareSurveyFacts& facts) const;
    void SendHardwareUpdate();
    WWW* Post(const std::string& url, const std::string& body);

    WWW* m_SurveyRequest = nullptr;
    WWW* m_UpdateRequest = nullptr;
    std::string m_AdvertisingIdentifier;
    bool m_TrackingEnabled = false;
    Clock m_Clock;
};

HardwareInfoReporter& GetHardwareInfoReporter();

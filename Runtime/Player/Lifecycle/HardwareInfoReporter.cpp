#include "Runtime/Player/Lifecycle/HardwareInfoReporter.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Utilities/ApplicationSettings.h"
#include "Runtime/CoreServices/Utilities/CommandLine.h"
#include "Runtime/CoreServices/Utilities/EngineVersion.h"
#include "Runtime/GraphicsDevice/GfxDevice.h"
#include "Runtime/GraphicsDevice/GraphicsCaps.h"
#include "Runtime/Networking/WebRequest/HeaderHelper.h"
#include "Runtime/Networking/WebRequest/WWW.h"
#include "Runtime/ObjectModel/Messaging/CallbackRegistry.h"
#include "Runtime/Player/EngineUtilities.h"
#include "Runtime/Player/Lifecycle/HardwareSurveyBody.h"
#include "Runtime/Settings/BuildSettings.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/ScreenManager.h"

#include <cctype>

namespace
{
constexpr const char* kSurveyPreference = "KestrumHardwareSurvey";
constexpr const char* kHostPreference = "KestrumHardwareSurveyHost";
constexpr const char* kHashPrefixPreference = "KestrumHardwareSurveyHashPrefix";
constexpr const char* kSurveyDonePreference = "StatsDone";
constexpr const char* kSurveyPath = "/DeviceSurvey.cgi";
constexpr const char* kUpdatePath = "/DeviceSurveyUpdate.cgi";
constexpr size_t kHashPrefixLength = 28;
// The runtime platform value under which the advertising identifier is asked for.
constexpr int32_t kAdvertisingPlatform = 11;
// The render texture formats of the survey's bits 1 to 7.
constexpr int kReportedRenderTextureFormats[] = {1, 3, 2, 11, 8, 14, 13};

HardwareSurveyDeviceQuery s_DeviceQuery = nullptr;
HardwareInfoReporter* s_Registered = nullptr;
time_t s_NextUpdateTime = 0;

time_t SystemClock()
{
    return time(nullptr);
}

// A host name or address with an optional port: nothing that could change what the URL names.
bool IsPlainHost(const std::string& host)
{
    if (host.empty())
        return false;
    for (const char c : host)
    {
        if (!isalnum(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != ':')
            return false;
    }
    return true;
}

bool IsPrintableASCII(const std::string& text)
{
    for (const char c : text)
    {
        if (c < 0x20 || c > 0x7E)
            return false;
    }
    return true;
}

bool AnalyticsAllowed()
{
    const PlayerSettings* settings = GetPlayerSettingsIfAny();
    return settings != nullptr && settings->GetSubmitAnalytics();
}
}

void SetHardwareSurveyDeviceQuery(HardwareSurveyDeviceQuery query)
{
    s_DeviceQuery = query;
}

HardwareInfoReporter::HardwareInfoReporter() : m_Clock(&SystemClock) {}

HardwareInfoReporter::~HardwareInfoReporter() = default;

bool HardwareInfoReporter::IsAllowed(bool explicitlyEnabled, bool interactiveSession)
{
    return explicitlyEnabled && interactiveSession;
}

std::string HardwareInfoReporter::EndpointURL(const char* path) const
{
    if (!IsAllowed(ReadSettingBool(kSurveyPreference, false), IsInteractiveSession()) || !AnalyticsAllowed())
        return std::string();
    const std::string host = ReadSettingString(kHostPreference);
    const std::string prefix = ReadSettingString(kHashPrefixPreference);
    if (!IsPlainHost(host) || prefix.size() != kHashPrefixLength || !IsPrintableASCII(prefix))
    {
        WarningStringF("The hardware survey is enabled, but its host or hash prefix is not configured; nothing is "
                       "sent.");
        return std::string();
    }
    return "https://" + host + path;
}

bool HardwareInfoReporter::SendHardwareSurvey()
{
    if (s_Registered == nullptr)
    {
        s_Registered = this;
        GetEngineCallbackRegistry().playerPaused.Register(&HardwareStatsPauseCallback);
        if (GetRuntimePlatform() == kAdvertisingPlatform)
        {
            if (AdsIdHandler* handler = GetAdsIdHandler())
                handler->RequestAdvertisingIdentifier(this);
        }
    }
    if (ReadSettingString(kSurveyDonePreference) == "yes")
        return false;
    const std::string url = EndpointURL(kSurveyPath);
    if (url.empty())
        return false;
    // Marked before anything is sent: a survey that fails is not sent again either.
    WriteSettingBool(kSurveyDonePreference, true);

    HardwareSurveyFacts facts;
    Gather(facts);
    const std::string hash = ComputeHardwareSurveyHash(ReadSettingString(kHashPrefixPreference), facts);
    m_SurveyRequest = Post(url, BuildHardwareSurveyBody(facts, hash));
    return m_SurveyRequest != nullptr;
}

void HardwareInfoReporter::HardwareStatsPauseCallback(bool paused)
{
    if (!AnalyticsAllowed())
        return;
    HardwareInfoReporter* reporter = s_Registered;
    if (reporter == nullptr)
        return;
    const time_t now = reporter->m_Clock();
    if (!paused && now >= s_NextUpdateTime)
        reporter->SendHardwareUpdate();
    s_NextUpdateTime = now + kUpdateInterval;
}

void HardwareInfoReporter::SendHardwareUpdate()
{
    const std::string url = EndpointURL(kUpdatePath);
    if (url.empty())
        return;
    HardwareSurveyFacts facts;
    Gather(facts);
    const std::string language = s_DeviceQuery != nullptr ? s_DeviceQuery().languageCode : std::string();
    const std::string body = BuildHardwareUpdateBody(facts, m_AdvertisingIdentifier, m_TrackingEnabled, language);
    if (m_UpdateRequest != nullptr)
        m_UpdateRequest->Release();
    m_UpdateRequest = Post(url, body);
}

WWW* HardwareInfoReporter::Post(const std::string& url, const std::string& body)
{
    HeaderHelper headers;
    headers.SetUnchecked("Content-Type", "application/x-www-form-urlencoded");
    return WWW::Create(url.c_str(), body.data(), static_cast<int32_t>(body.size()), &headers);
}

void HardwareInfoReporter::ShutdownHardwareReporter()
{
    for (WWW** request : {&m_SurveyRequest, &m_UpdateRequest})
    {
        if (*request != nullptr)
            (*request)->Release();
        *request = nullptr;
    }
    GetEngineCallbackRegistry().playerPaused.Unregister(&HardwareStatsPauseCallback);
    if (s_Registered == this)
        s_Registered = nullptr;
    s_NextUpdateTime = 0;
}

void HardwareInfoReporter::operator()(AdsIdHandler& handler, bool trackingEnabled, const CoreString& errorText)
{
    if (!errorText.empty())
        return;
    if (m_AdvertisingIdentifier.empty())
    {
        m_AdvertisingIdentifier = handler.GetAdvertisingIdentifier().c_str();
        HardwareStatsPauseCallback(false);
    }
    m_TrackingEnabled = trackingEnabled;
}

void HardwareInfoReporter::Gather(HardwareSurveyFacts& facts) const
{
    if (s_DeviceQuery != nullptr)
    {
        const HardwareSurveyDevice device = s_DeviceQuery();
        facts.uniqueIdentifier = device.uniqueIdentifier;
        facts.model = device.model;
        facts.operatingSystem = device.operatingSystem;
        facts.processorType = device.processorType;
        facts.processorCount = device.processorCount;
        facts.physicalMemoryMB = device.physicalMemoryMB;
        facts.hasGraphicsDevice = IsGfxDeviceCreated() && device.graphicsRenderer != 0;
        facts.graphicsRenderer = device.graphicsRenderer;
    }
    const GraphicsCapabilities& caps = GetGraphicsCaps();
    facts.graphicsName = caps.rendererString;
    facts.graphicsVendor = caps.vendorString;
    facts.graphicsVersion = caps.versionString;
    facts.shaderLevel = caps.shaderCaps;
    // The capability record holds no texture-format table, driver text or video memory yet: those
    // bits and texts stay empty.
    for (size_t bit = 0; bit < std::size(kReportedRenderTextureFormats); ++bit)
    {
        if (caps.supportsRenderTextureFormat[kReportedRenderTextureFormats[bit]])
            facts.renderTextureFormatBits |= 1u << (bit + 1);
    }
    if (caps.hasComputeShaders)
        facts.graphicsFlagBits |= 1u << 2;
    if (caps.hasRenderToTexture)
        facts.graphicsFlagBits |= 1u << 3;
    if (caps.supportsLinearRendering)
        facts.graphicsFlagBits |= 1u << 4;
    if (const ScreenManager* screen = GetScreenManager())
    {
        facts.screenWidth = static_cast<uint32_t>(screen->GetWidth());
        facts.screenHeight = static_cast<uint32_t>(screen->GetHeight());
        facts.dpi = static_cast<int32_t>(screen->GetDPI());
    }
    facts.engineVersion = kEngineVersionText;
    if (const BuildSettings* build = GetBuildSettingsIfAny())
        facts.build = build->m_Version.c_str();
    if (const PlayerSettings* settings = GetPlayerSettingsIfAny())
    {
        facts.applicationIdentifier = settings->bundleIdentifier.c_str();
        facts.projectIdentifier = settings->cloudProjectId.c_str();
    }
    // This build keeps no edition or publishing switches: both read as off.
    facts.flags = ComputeHardwareSurveyFlags(false, false, caps.supportsLinearRendering, caps.hasComputeShaders);
}

HardwareInfoReporter& GetHardwareInfoReporter()
{
    static HardwareInfoReporter reporter;
    return reporter;
}

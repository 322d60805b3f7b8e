// Installs the URL transport and the download object of this platform behind the engine's web
// transport interface, and the device facts the hardware survey reports. Installed by static
// initialisation, so they are there before main runs.

#include "Classes/Kestrum/DeviceFacts.h"
#include "Classes/Kestrum/InstallIdentifier.h"
#include "Classes/Kestrum/KestrumAppController.h"
#include "Classes/Kestrum/PlatformServices.h"
#include "Classes/Kestrum/SystemLanguage.h"
#include "Classes/Kestrum/WWWConnection.h"
#include "Classes/iPhoneWWW.h"
#include "Runtime/Networking/WebRequest/WebTransportPlatform.h"
#include "Runtime/Player/EngineUtilities.h"
#include "Runtime/Player/Lifecycle/HardwareInfoReporter.h"

namespace
{
WebTransportHandle HandleOf(IWebTransportPlatform::Connection connection)
{
    return static_cast<WebTransportHandle>(connection);
}

class HostWebTransportPlatform final : public IWebTransportPlatform
{
public:
    Connection Create(WebTransportClient* client, const char* method, const WebTransportHeaders* headers,
                      const char* url) override
    {
        return WebTransportCreate(client, method, headers, url);
    }
    void Start(Connection connection, const void* body, uint32_t bodyLength, bool blocking) override
    {
        WebTransportStart(HandleOf(connection), body, bodyLength, blocking);
    }
    void Wait(Connection connection) override { WebTransportWait(HandleOf(connection)); }
    bool IsDone(Connection connection) override { return WebTransportIsDone(HandleOf(connection)); }
    void Cancel(Connection connection) override { WebTransportCancel(HandleOf(connection)); }
    void Destroy(Connection connection) override { WebTransportDestroy(HandleOf(connection)); }
    WWW* NewDownload(const char* url, const void* body, int32_t bodyLength, const HeaderHelper& headers,
                     const WWWCacheParameters& cache) override
    {
        return new iPhoneWWW(url, body, bodyLength, headers, cache);
    }
};

// The renderer value of the shell's rendering API: OpenGL ES 2, OpenGL ES 3, Metal.
int32_t RendererOfRenderingAPI(int32_t api)
{
    switch (api)
    {
    case 2: return 8;
    case 3: return 11;
    case 4: return 16;
    default: return 0;
    }
}

HardwareSurveyDevice QuerySurveyDevice()
{
    HardwareSurveyDevice device;
    device.uniqueIdentifier = GetDeviceUniqueIdentifier();
    device.model = GetDeviceModel();
    device.operatingSystem = GetOperatingSystemString();
    device.processorType = GetProcessorTypeName();
    device.processorCount = GetProcessorCount();
    device.physicalMemoryMB = GetPhysicalMemoryMB();
    device.graphicsRenderer = RendererOfRenderingAPI(KestrumSelectedRenderingAPI());
    // The code of the engine's language value: languages outside the two-letter table send none.
    device.languageCode = SystemLanguageToCode(GetSystemLanguage());
    return device;
}

constinit HostWebTransportPlatform s_WebTransportPlatform;

const bool s_Installed = [] {
    SetWebTransportPlatform(&s_WebTransportPlatform);
    SetHardwareSurveyDeviceQuery(&QuerySurveyDevice);
    return true;
}();
}

// Installs the URL transport and the download object of this platform behind the engine's web
// transport interface. Installed by static initialisation, so they are there before main runs.

#include "Classes/Kestrum/WWWConnection.h"
#include "Classes/iPhoneWWW.h"
#include "Runtime/Networking/WebTransportPlatform.h"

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

constinit HostWebTransportPlatform s_WebTransportPlatform;

const bool s_Installed = [] {
    SetWebTransportPlatform(&s_WebTransportPlatform);
    return true;
}();
}

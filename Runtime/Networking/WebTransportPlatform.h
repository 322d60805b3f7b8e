#pragma once

#include "Runtime/Networking/WebTransportClient.h"

#include <cstdint>

class HeaderHelper;
class WWW;
struct WWWCacheParameters;

// The platform layer's URL transport and download object, as the engine's transfer records reach
// them. The platform layer installs its implementation at start-up; without one no transfer can
// be made.
class IWebTransportPlatform
{
public:
    // A transfer of the transport; the engine owns it until Destroy.
    typedef void* Connection;

    virtual ~IWebTransportPlatform() = default;
    // A new transfer (nothing is sent yet); null when it cannot be made.
    virtual Connection Create(WebTransportClient* client, const char* method, const WebTransportHeaders* headers,
                              const char* url) = 0;
    // Sends the body with the transfer; blocking reports redirects instead of following them and
    // returns when the transfer has ended.
    virtual void Start(Connection connection, const void* body, uint32_t bodyLength, bool blocking) = 0;
    virtual void Wait(Connection connection) = 0;
    virtual bool IsDone(Connection connection) = 0;
    // Ends the transfer; its client hears nothing more.
    virtual void Cancel(Connection connection) = 0;
    virtual void Destroy(Connection connection) = 0;
    // The platform's download object, started at once (one reference).
    virtual WWW* NewDownload(const char* url, const void* body, int32_t bodyLength, const HeaderHelper& headers,
                             const WWWCacheParameters& cache) = 0;
};

void SetWebTransportPlatform(IWebTransportPlatform* platform);
// Null while no platform layer has installed one.
IWebTransportPlatform* GetWebTransportPlatform();

#pragma once

#include <cstdint>

// The engine's side of one transfer of the URL transport: the transport calls it back on the
// queue thread that runs the transfer, in the order
//   [TransportOnBodySent x n] -> [TransportOnError (status >= 400)] -> TransportOnResponse ->
//   TransportOnData x n -> TransportOnFinished
// or TransportOnError (platform code) -> TransportOnFinished when the connection fails. A redirect
// handled by the engine ends after its TransportOnResponse. Nothing is called once the transfer
// was cancelled or destroyed.
class WebTransportClient
{
public:
    // The header text is "Status: HTTP/1.1 <status> <reason>\n" and one "<name>: <value>\n" line
    // per header field; null for a response that is not HTTP (a file URL).
    virtual void TransportOnResponse(int64_t status, uint64_t estimatedLength, const char* headerText) = 0;
    virtual void TransportOnData(const void* bytes, uint32_t length, uint32_t estimatedLength) = 0;
    // An HTTP status of 400 or more, or a platform error code (WebTransportErrorCode).
    virtual void TransportOnError(int32_t code, const char* text) = 0;
    virtual void TransportOnFinished() = 0;
    virtual void TransportOnBodySent(int64_t totalBytesWritten, int64_t totalBytesExpected) = 0;

protected:
    ~WebTransportClient() = default;
};

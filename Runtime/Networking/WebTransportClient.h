#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// The contract between the engine's transfer records and the platform's URL transport.

// Header fields of a request or a response, name and value, in order.
typedef std::vector<std::pair<std::string, std::string>> WebTransportHeaders;

// The platform error codes a transfer reports through its error callback when the connection
// itself fails (HTTP statuses of 400 and more are reported with the status instead). The engine
// translates them into its own result codes.
enum WebTransportErrorCode : int32_t
{
    kWebTransportErrorUnknown = -1,
    kWebTransportErrorCancelled = -999,
    kWebTransportErrorBadURL = -1000,
    kWebTransportErrorUnsupportedURL = -1002,
    kWebTransportErrorCannotFindHost = -1003,
    kWebTransportErrorCannotConnectToHost = -1004,
    kWebTransportErrorConnectionLost = -1005,
    kWebTransportErrorTooManyRedirects = -1007,
    kWebTransportErrorNotConnectedToInternet = -1009,
    kWebTransportErrorRedirectToNonExistentLocation = -1010,
    kWebTransportErrorUserCancelledAuthentication = -1012,
    kWebTransportErrorCannotDecodeContentData = -1016,
    kWebTransportErrorFileDoesNotExist = -1100,
    kWebTransportErrorNoPermissionsToReadFile = -1102,
    kWebTransportErrorSecureConnectionFailed = -1200,
    kWebTransportErrorServerCertificateUntrusted = -1202,
    kWebTransportErrorCannotWriteToFile = -3003,
    kWebTransportErrorTimedOut = -72007,
};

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

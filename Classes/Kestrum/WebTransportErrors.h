#pragma once

#include <cstdint>
#include <string>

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

// A failed connection as its error callback reports it.
struct WebTransportFailure
{
    int32_t code = kWebTransportErrorUnknown;
    std::string description;
};

// The failure of a finished transfer from the URL library's result and its error-buffer text.
// followedRedirect tells a refused redirect target from an unsupported first URL.
WebTransportFailure TranslateURLLibraryError(int result, const char* detail, bool followedRedirect);

// The reason text of an HTTP status ("Not Found" for 404); "Unknown" for a status without one.
const char* GetHTTPStatusText(int64_t status);

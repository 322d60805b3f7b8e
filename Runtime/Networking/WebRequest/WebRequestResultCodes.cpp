/*
 * Turns transfer failures into result codes and result codes into English text.
 * TranslatePlatformError maps what the transport reported to a code from the enum, and
 * GetWebRequestErrorMessage looks that code up in a constant table. Both are pure functions
 * without shared state, so they need no lock or set-up.
 */
#include "Runtime/Networking/WebRequest/WebRequestResultCodes.h"

namespace
{
// The table starts here because the two codes below it are successes and have no message.
constexpr int32_t kFirstFailureCode = kWebRequestUnknownError;

// Entry code - 2 is the message of the code.
constexpr const char* kErrorMessages[] = {
    "Unknown Error",
    "Backend Initialization Error",
    "Unsupported Protocol",
    "Malformed URL",
    "Cannot resolve proxy",
    "Cannot resolve destination host",
    "Cannot connect to destination host",
    "Access denied",
    "Generic/unknown HTTP error",
    "Unable to write data",
    "Unable to read data",
    "Out of memory",
    "Request timeout",
    "Error during HTTP POST transmission",
    "Unable to complete SSL connection",
    "Request aborted",
    "Redirect limit exceeded",
    "Received no data in response",
    "Destination host does not support SSL",
    "Failed to transmit data",
    "Failed to receive data",
    "Destination host has an erroneous SSL certificate",
    "Unable to load SSL Cipher for verification",
    "SSL CA certificate error",
    "Unrecognized content-encoding",
    "Login failed",
    "SSL shutdown failed",
    "Redirect limit is invalid",
    "Encountered invalid redirect (missing Location header?)",
    "Cannot modify request at this time",
    "Header name contains invalid characters",
    "Header value contains invalid characters",
    "Cannot override system-specified headers",
    "Request already transmitted",
    "Invalid HTTP Method",
    "Not implemented",
    "No Internet Connection",
};
// Catches a missing or surplus entry, but not two swapped ones: the order of the messages must
// follow the enum by hand.
static_assert(sizeof(kErrorMessages) / sizeof(kErrorMessages[0]) == 37, "one message per failure code");
}

const char* GetWebRequestErrorMessage(int32_t code)
{
    // Widened to 64 bits first, because subtracting 2 from the lowest int32_t would overflow. Code
    // 14 gives index 12, "Request timeout"; codes 0 and 1 give -2 and -1 and code 39 gives 37, all
    // of which the range check turns into null.
    const int64_t index = static_cast<int64_t>(code) - kFirstFailureCode;
    if (index < 0 || index >= static_cast<int64_t>(sizeof(kErrorMessages) / sizeof(kErrorMessages[0])))
        return nullptr;
    // Points at a string literal: it stays valid for the whole run and the caller must not free
    // it.
    return kErrorMessages[index];
}

int32_t TranslatePlatformError(int32_t platformCode)
{
    // Several inputs may share one result, so the platform code cannot be recovered from it.
    switch (platformCode)
    {
    case -999: return kWebRequestAborted;
    case -1003: return kWebRequestCannotResolveHost;
    case -1004: return kWebRequestCannotConnectToHost;
    case -1007: return kWebRequestTooManyRedirects;
    case -1009: return kWebRequestNoInternetConnection;
    case -1010: return kWebRequestInvalidRedirect;
    case -1015:
    case -1016: return kWebRequestUnrecognizedContentEncoding;
    case -1102: return kWebRequestReadError;
    case -1200: return kWebRequestSSLCannotConnect;
    // The six codes from -1206 to -1201 count as certificate errors, while -1200 beside them means
    // that no secure connection was made.
    case -1206:
    case -1205:
    case -1204:
    case -1203:
    case -1202:
    case -1201: return kWebRequestSSLCertificateError;
    case -3003: return kWebRequestWriteError;
    case -72007: return kWebRequestTimeout;
    case 122: return kWebRequestLoginFailed;
    case 300: return kWebRequestSSLNotSupported;
    case 303: return kWebRequestHeaderNameContainsInvalidCharacters;
    case 305: return kWebRequestMalformedURL;
    case 306: return kWebRequestCannotResolveProxy;
    // An HTTP status such as 404 lands here, as does a platform code without a case, such as
    // -1005.
    default: return kWebRequestUnknownError;
    }
}

#pragma once

#include "Runtime/Networking/WebTransportClient.h"

#include <cstdint>
#include <string>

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

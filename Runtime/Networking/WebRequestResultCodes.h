#pragma once

#include <cstdint>

// Result codes of web transfers: 0 and 1 succeed, every other code is a failure.
enum WebRequestResultCode : int32_t
{
    kWebRequestOK = 0,
    kWebRequestUnknownError = 2,
    kWebRequestAborted = 17,
};

// The result code of an error the transport reported: a platform error code, or an HTTP status of
// 400 and more (which is an unknown error to the transfer itself).
int32_t TranslatePlatformError(int32_t platformCode);

#pragma once

#include <cstdint>

// Result codes of web transfers: 0 and 1 succeed, 2 to 38 are failures with a fixed message.
enum WebRequestResultCode : int32_t
{
    kWebRequestOK = 0,
    kWebRequestOKCached = 1,
    kWebRequestUnknownError = 2,
    kWebRequestBackendInitializationError = 3,
    kWebRequestUnsupportedProtocol = 4,
    kWebRequestMalformedURL = 5,
    kWebRequestCannotResolveProxy = 6,
    kWebRequestCannotResolveHost = 7,
    kWebRequestCannotConnectToHost = 8,
    kWebRequestAccessDenied = 9,
    kWebRequestGenericHTTPError = 10,
    kWebRequestWriteError = 11,
    kWebRequestReadError = 12,
    kWebRequestOutOfMemory = 13,
    kWebRequestTimeout = 14,
    kWebRequestHTTPPostError = 15,
    kWebRequestSSLCannotConnect = 16,
    kWebRequestAborted = 17,
    kWebRequestTooManyRedirects = 18,
    kWebRequestReceivedNoData = 19,
    kWebRequestSSLNotSupported = 20,
    kWebRequestFailedToSendData = 21,
    kWebRequestFailedToReceiveData = 22,
    kWebRequestSSLCertificateError = 23,
    kWebRequestSSLCipherNotAvailable = 24,
    kWebRequestSSLCACertError = 25,
    kWebRequestUnrecognizedContentEncoding = 26,
    kWebRequestLoginFailed = 27,
    kWebRequestSSLShutdownFailed = 28,
    kWebRequestRedirectLimitInvalid = 29,
    kWebRequestInvalidRedirect = 30,
    kWebRequestCannotModifyRequest = 31,
    kWebRequestHeaderNameContainsInvalidCharacters = 32,
    kWebRequestHeaderValueContainsInvalidCharacters = 33,
    kWebRequestCannotOverrideSystemHeaders = 34,
    kWebRequestAlreadySent = 35,
    kWebRequestInvalidMethod = 36,
    kWebRequestNotImplemented = 37,
    kWebRequestNoInternetConnection = 38,
};

// The message of a failure code; null for 0, 1 and any code outside 2 to 38.
const char* GetWebRequestErrorMessage(int32_t code);

// The result code of an error the transport reported: a platform error code, or an HTTP status of
// 400 and more (which is an unknown error to the transfer itself).
int32_t TranslatePlatformError(int32_t platformCode);

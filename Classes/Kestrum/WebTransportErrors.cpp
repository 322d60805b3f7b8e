#include "Classes/Kestrum/WebTransportErrors.h"

#include <curl/curl.h>

namespace
{
int32_t PlatformCodeOf(CURLcode result, bool followedRedirect)
{
    switch (result)
    {
    case CURLE_ABORTED_BY_CALLBACK: return kWebTransportErrorCancelled;
    case CURLE_URL_MALFORMAT: return kWebTransportErrorBadURL;
    case CURLE_UNSUPPORTED_PROTOCOL:
        return followedRedirect ? kWebTransportErrorRedirectToNonExistentLocation : kWebTransportErrorUnsupportedURL;
    case CURLE_COULDNT_RESOLVE_PROXY:
    case CURLE_COULDNT_RESOLVE_HOST: return kWebTransportErrorCannotFindHost;
    case CURLE_COULDNT_CONNECT: return kWebTransportErrorCannotConnectToHost;
    case CURLE_INTERFACE_FAILED: return kWebTransportErrorNotConnectedToInternet;
    case CURLE_TOO_MANY_REDIRECTS: return kWebTransportErrorTooManyRedirects;
    case CURLE_OPERATION_TIMEDOUT: return kWebTransportErrorTimedOut;
    case CURLE_SSL_CONNECT_ERROR: return kWebTransportErrorSecureConnectionFailed;
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
    case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
    case CURLE_SSL_INVALIDCERTSTATUS: return kWebTransportErrorServerCertificateUntrusted;
    case CURLE_LOGIN_DENIED: return kWebTransportErrorUserCancelledAuthentication;
    case CURLE_BAD_CONTENT_ENCODING: return kWebTransportErrorCannotDecodeContentData;
    case CURLE_FILE_COULDNT_READ_FILE: return kWebTransportErrorFileDoesNotExist;
    case CURLE_READ_ERROR: return kWebTransportErrorNoPermissionsToReadFile;
    case CURLE_WRITE_ERROR: return kWebTransportErrorCannotWriteToFile;
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_HTTP2:
    case CURLE_HTTP2_STREAM: return kWebTransportErrorConnectionLost;
    default: return kWebTransportErrorUnknown;
    }
}
}

WebTransportFailure TranslateURLLibraryError(int result, const char* detail, bool followedRedirect)
{
    const CURLcode code = static_cast<CURLcode>(result);
    WebTransportFailure failure;
    failure.code = PlatformCodeOf(code, followedRedirect);
    failure.description = curl_easy_strerror(code);
    if (detail != nullptr && detail[0] != '\0')
        failure.description += std::string(": ") + detail;
    return failure;
}

const char* GetHTTPStatusText(int64_t status)
{
    switch (status)
    {
    case 100: return "Continue";
    case 101: return "Switching Protocols";
    case 200: return "OK";
    case 201: return "Created";
    case 202: return "Accepted";
    case 203: return "Non-Authoritative Information";
    case 204: return "No Content";
    case 205: return "Reset Content";
    case 206: return "Partial Content";
    case 300: return "Multiple Choices";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 303: return "See Other";
    case 304: return "Not Modified";
    case 305: return "Use Proxy";
    case 307: return "Temporary Redirect";
    case 308: return "Permanent Redirect";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 402: return "Payment Required";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 406: return "Not Acceptable";
    case 407: return "Proxy Authentication Required";
    case 408: return "Request Timeout";
    case 409: return "Conflict";
    case 410: return "Gone";
    case 411: return "Length Required";
    case 412: return "Precondition Failed";
    case 413: return "Content Too Large";
    case 414: return "URI Too Long";
    case 415: return "Unsupported Media Type";
    case 416: return "Range Not Satisfiable";
    case 417: return "Expectation Failed";
    case 421: return "Misdirected Request";
    case 422: return "Unprocessable Content";
    case 426: return "Upgrade Required";
    case 428: return "Precondition Required";
    case 429: return "Too Many Requests";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 501: return "Not Implemented";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    case 505: return "HTTP Version Not Supported";
    case 511: return "Network Authentication Required";
    default: return "Unknown";
    }
}

#include "Runtime/Networking/NetworkSystemCalls.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ifaddrs.h>
#include <netdb.h>

NetworkSystemCalls SystemNetworkCalls()
{
    return {&getifaddrs, &freeifaddrs, &getaddrinfo, &freeaddrinfo, "192.0.2.1"};
}

NetworkSystemCalls& GetNetworkSystemCalls()
{
    static NetworkSystemCalls calls = SystemNetworkCalls();
    return calls;
}

void PrintSystemError(const char* text)
{
    const int error = errno;
    std::fprintf(stderr, "%s: %s\n", text, std::strerror(error));
}

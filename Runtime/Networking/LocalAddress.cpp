#include "Runtime/Networking/LocalAddress.h"

#include "Runtime/CoreServices/Logging/LogSink.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
constexpr char kNoAddress[] = "0.0.0.0";
// Any address off this host picks the outgoing route; connecting a datagram socket sends nothing.
constexpr char kRouteProbeAddress[] = "192.0.2.1";
constexpr uint16_t kRouteProbePort = 80;

// The first IPv4 address of an interface that is up, other than the loopback one.
std::string FirstInterfaceAddress()
{
    ifaddrs* interfaces = nullptr;
    if (getifaddrs(&interfaces) != 0)
    {
        LogString("Error getting interface addresses");
        return kNoAddress;
    }
    std::string found = kNoAddress;
    for (const ifaddrs* entry = interfaces; entry != nullptr; entry = entry->ifa_next)
    {
        if (entry->ifa_addr == nullptr || (entry->ifa_flags & IFF_UP) == 0 || entry->ifa_addr->sa_family != AF_INET)
            continue;
        char text[INET_ADDRSTRLEN];
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) == nullptr)
        {
            LogStringF("%s: inet_ntop failed!", entry->ifa_name);
            continue;
        }
        if (std::strcmp(text, "127.0.0.1") != 0)
        {
            found = text;
            break;
        }
    }
    freeifaddrs(interfaces);
    return found;
}
}

std::string GetLocalIP()
{
    const int socketHandle = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (socketHandle <= 0)
    {
        LogStringF("GetLocalIP: Error setting socket: %s", std::strerror(errno));
        return kNoAddress;
    }
    sockaddr_in probe{};
    probe.sin_family = AF_INET;
    probe.sin_port = htons(kRouteProbePort);
    inet_pton(AF_INET, kRouteProbeAddress, &probe.sin_addr);
    if (connect(socketHandle, reinterpret_cast<const sockaddr*>(&probe), sizeof probe) != 0)
    {
        LogString("GetLocalIP: Error during connect");
        close(socketHandle);
        return FirstInterfaceAddress();
    }
    sockaddr_in local{};
    socklen_t length = sizeof local;
    if (getsockname(socketHandle, reinterpret_cast<sockaddr*>(&local), &length) != 0)
    {
        LogString("GetLocalIP: Error using getsockname");
        close(socketHandle);
        return FirstInterfaceAddress();
    }
    close(socketHandle);
    char text[INET_ADDRSTRLEN];
    return inet_ntop(AF_INET, &local.sin_addr, text, sizeof text) != nullptr ? std::string(text) : kNoAddress;
}

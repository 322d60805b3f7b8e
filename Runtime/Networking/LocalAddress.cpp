/*
 * Finds this device's IPv4 address by letting the system choose a route, and falls back to the
 * list of interfaces when that fails. GetLocalIP reads the local end of a connected UDP socket;
 * EnumerateInterfaceAddresses fills fixed slots that can also be sent as raw bytes.
 */
#include "Runtime/Networking/LocalAddress.h"

#include "Runtime/Networking/NetworkSystemCalls.h"

#include <arpa/inet.h>
#include <cstdio>
#include <cstring>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
constexpr char kNoAddress[] = "0.0.0.0";
constexpr char kLoopbackAddress[] = "127.0.0.1";
// Connecting a datagram socket sends no packet, so nothing has to listen on this port.
constexpr uint16_t kRouteProbePort = 80;

// The first enumerated address, else the empty address.
std::string FirstInterfaceAddress()
{
    InterfaceAddressBuffer buffer;
    return EnumerateInterfaceAddresses(buffer) > 0 ? std::string(buffer) : std::string(kNoAddress);
}
}

int EnumerateInterfaceAddresses(InterfaceAddressBuffer& buffer)
{
    // Texts shorter than a slot leave zero bytes behind them, which keeps slots comparable and
    // marks unused ones as empty.
    std::memset(buffer, 0, sizeof buffer);
    const NetworkSystemCalls& calls = GetNetworkSystemCalls();
    ifaddrs* interfaces = nullptr;
    if (calls.getInterfaces(&interfaces) != 0)
    {
        PrintSystemError("Error getting interface addresses");
        return 0;
    }
    size_t filled = 0;
    for (const ifaddrs* entry = interfaces; entry != nullptr && filled < kInterfaceAddressSlots;
         entry = entry->ifa_next)
    {
        // An interface may have no address at all, so the null test must come before the family is
        // read, and the family must be known before the cast below.
        if (entry->ifa_addr == nullptr || (entry->ifa_flags & IFF_UP) == 0 || entry->ifa_addr->sa_family != AF_INET)
            continue;
        char* slot = buffer + filled * kInterfaceAddressSlotSize;
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        if (inet_ntop(AF_INET, &address->sin_addr, slot, kInterfaceAddressSlotSize) == nullptr)
        {
            std::fprintf(stderr, "%s: inet_ntop failed!\n", entry->ifa_name);
            continue;
        }
        // The loopback address is nobody else's way to this device: the next address takes the slot.
        if (std::strcmp(slot, kLoopbackAddress) == 0)
            std::memset(slot, 0, kInterfaceAddressSlotSize);
        else
            ++filled;
    }
    // The list belongs to this function until here; entries must not be used afterwards.
    calls.freeInterfaces(interfaces);
    return static_cast<int>(filled);
}

std::string GetLocalIP()
{
    const int socketHandle = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (socketHandle <= 0)
    {
        PrintSystemError("GetLocalIP: Error setting socket");
        return kNoAddress;
    }
    sockaddr_in probe{};
    probe.sin_family = AF_INET;
    probe.sin_port = htons(kRouteProbePort);
    // A probe setting that is no IPv4 address finds no route, like a connect that fails.
    if (inet_pton(AF_INET, GetNetworkSystemCalls().routeProbeAddress.c_str(), &probe.sin_addr) != 1 ||
        connect(socketHandle, reinterpret_cast<const sockaddr*>(&probe), sizeof probe) != 0)
    {
        PrintSystemError("GetLocalIP: Error during connect");
        close(socketHandle);
        return FirstInterfaceAddress();
    }
    sockaddr_in local{};
    socklen_t length = sizeof local;
    // connect has bound the socket to the source address of the chosen route, and that is the
    // address read here.
    if (getsockname(socketHandle, reinterpret_cast<sockaddr*>(&local), &length) != 0)
    {
        PrintSystemError("GetLocalIP: Error using getsockname");
        close(socketHandle);
        return FirstInterfaceAddress();
    }
    close(socketHandle);
    char text[INET_ADDRSTRLEN];
    return inet_ntop(AF_INET, &local.sin_addr, text, sizeof text) != nullptr ? std::string(text) : kNoAddress;
}

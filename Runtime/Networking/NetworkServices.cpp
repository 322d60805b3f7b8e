#include "Runtime/Networking/NetworkServices.h"

#include "Runtime/ObjectModel/Managers/TimeManager.h"

#include <cstdio>

NetworkServiceHosts& GetNetworkServiceHosts()
{
    static NetworkServiceHosts hosts;
    return hosts;
}

raknet::SystemAddress UnsetServiceAddress(uint16_t defaultPort)
{
    raknet::SystemAddress address;
    address.port = defaultPort;
    return address;
}

bool ResolveServiceAddress(raknet::SystemAddress& address, const std::string& host)
{
    if (!IsServiceAddressUnset(address))
        return true;
    std::string text = host;
    if (text.rfind("localhost", 0) == 0)
        text.replace(0, 9, "127.0.0.1");
    return !text.empty() && address.FromString(text);
}

double NetworkRealTime()
{
    const TimeManager* time = GetTimeManagerIfAny();
    return time ? time->GetRealtimeSinceStartup() : 0.0;
}

std::string EscapeNetworkText(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text)
    {
        const auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte < 0x7F)
            escaped += c;
        else
        {
            char code[5];
            std::snprintf(code, sizeof(code), "\\x%02X", byte);
            escaped += code;
        }
    }
    return escaped;
}

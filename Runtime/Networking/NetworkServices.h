#pragma once

#include "Platform/RakNet/NetworkTypes.h"

#include <string>

// The host names of the services the multiplayer layer may use. They have no defaults, so nothing
// outside the process is contacted until a host application names one.
struct NetworkServiceHosts
{
    std::string masterServer;
    std::string facilitator;
    std::string proxy;
    std::string connectionTester;
};

NetworkServiceHosts& GetNetworkServiceHosts();

// A service address is unset while its IPv4 word is; it keeps its default port until resolved.
inline bool IsServiceAddressUnset(const raknet::SystemAddress& address)
{
    return address.binaryAddress == 0xFFFFFFFFu;
}
raknet::SystemAddress UnsetServiceAddress(uint16_t defaultPort);

// Resolves an unset address from the host name (a dotted IPv4 address or "localhost", with an
// optional ":port"); a set address stays. False when it stays unset.
bool ResolveServiceAddress(raknet::SystemAddress& address, const std::string& host);

// The clock of the layer's time-outs: real time since start-up in seconds, 0 without a time
// manager.
double NetworkRealTime();

// Network texts (a server's message, names, comments) made safe to log: bytes outside printable
// ASCII become \xNN.
std::string EscapeNetworkText(const std::string& text);

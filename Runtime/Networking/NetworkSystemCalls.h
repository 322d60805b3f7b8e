#pragma once

#include <string>

struct addrinfo;
struct ifaddrs;

// The operating system's interface list and name resolver as the local address lookup and the
// ping reach them, with the route probe's address. Tests put fixed interface tables and answers
// in their place, so they never depend on the machine's network or send a name query.
struct NetworkSystemCalls
{
    int (*getInterfaces)(ifaddrs** list);
    void (*freeInterfaces)(ifaddrs* list);
    int (*resolve)(const char* node, const char* service, const addrinfo* hints, addrinfo** result);
    void (*freeResolved)(addrinfo* result);
    // Any IPv4 address off this host: connecting a datagram socket to it picks the outgoing route
    // and sends nothing. The default is a documentation address that is never assigned.
    std::string routeProbeAddress;
};

// The calls in use; the system's own until something replaces them.
NetworkSystemCalls& GetNetworkSystemCalls();
// The system's own calls and the default probe.
NetworkSystemCalls SystemNetworkCalls();

// The system's error print: the text, a colon and the description of errno, on the standard error
// stream.
void PrintSystemError(const char* text);

#pragma once

#include <cstddef>
#include <string>

// This device's IPv4 address in dotted form, as other hosts on its network would reach it;
// "0.0.0.0" when none is found.
std::string GetLocalIP();

// Room for ten dotted IPv4 texts of 16 bytes each.
constexpr size_t kInterfaceAddressSlots = 10;
constexpr size_t kInterfaceAddressSlotSize = 16;
typedef char InterfaceAddressBuffer[kInterfaceAddressSlots * kInterfaceAddressSlotSize];

// The IPv4 addresses of the interfaces that are up, in the system's order, the loopback address
// left out: clears the buffer, fills up to ten slots and answers how many it filled.
int EnumerateInterfaceAddresses(InterfaceAddressBuffer& buffer);

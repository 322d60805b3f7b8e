#pragma once

#include <cstdint>

// The multiplayer layer's log lines by how much the network manager's debug level lets through:
// errors at level 0 and up, information at 1, details at 2. Lines that must show at every level
// go straight to ErrorStringF or LogStringF.
enum class NetworkLogKind
{
    kError,
    kInfo,
    kDetail,
};

void NetworkLog(int32_t debugLevel, NetworkLogKind kind, const char* format, ...) __attribute__((format(printf, 3, 4)));

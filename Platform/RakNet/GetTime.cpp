/*
 * Turns the steady clock's current reading into a whole number of milliseconds.
 */
#include "Platform/RakNet/GetTime.h"

#include <chrono>

namespace raknet
{
uint64_t GetTimeMS()
{
    return static_cast<uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count());
}
}

#pragma once

#include <cstdint>

namespace raknet
{
// The transport's clock: milliseconds on a steady clock, from an arbitrary start.
uint64_t GetTimeMS();
}

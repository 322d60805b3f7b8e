#pragma once

#include <cstddef>
#include <cstdint>

// The standard CRC-32 (reflected polynomial 0xEDB88320, table driven), in three steps so that data
// can be fed in pieces: Crc32Finish(Crc32Update(Crc32Init(), data, length)).
constexpr uint32_t Crc32Init()
{
    return 0xFFFFFFFFu;
}
uint32_t Crc32Update(uint32_t crc, const void* data, size_t length);
constexpr uint32_t Crc32Finish(uint32_t crc)
{
    return ~crc;
}

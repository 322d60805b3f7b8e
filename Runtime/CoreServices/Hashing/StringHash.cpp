/*
 * Turns a C string into a 32-bit hash in one pass; null hashes like an empty string.
 */
#include "Runtime/CoreServices/Hashing/StringHash.h"

uint32_t ComputeStringHash(const char* text)
{
    uint32_t h = 2166136261u;
    if (text != nullptr)
    {
        for (const char* cursor = text; *cursor != '\0'; ++cursor)
        {
            // Byte 0x80 becomes 0xFFFFFF80, whether plain char is signed or not.
            const int32_t signExtended = static_cast<int8_t>(*cursor);
            h = (h ^ static_cast<uint32_t>(signExtended)) * 16777619u;
        }
    }
    h += h << 13;
    h ^= h >> 7;
    h += h << 3;
    h ^= h >> 17;
    h += h << 5;
    return h;
}

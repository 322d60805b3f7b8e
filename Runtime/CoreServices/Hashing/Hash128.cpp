/*
 * Copies both halves out as raw bytes and formats them with the shared hexadecimal helper.
 */
#include "Runtime/CoreServices/Hashing/Hash128.h"

#include "Runtime/CoreServices/Utilities/StringUtility.h"

#include <cstring>

std::string FormatHash128(const Hash128& hash)
{
    uint8_t bytes[16];
    memcpy(bytes, &hash, sizeof(bytes));
    return BytesToHexString(bytes, sizeof(bytes));
}

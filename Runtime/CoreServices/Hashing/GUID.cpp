/*
 * Writes GUIDs as text and creates them from the platform's random bytes.
 */
#include "Runtime/CoreServices/Hashing/GUID.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Utilities/CorePlatform.h"

#include <cstring>

std::string FormatGUID(const KestrumGUID& guid)
{
    static const char kDigits[] = "0123456789abcdef";
    uint8_t bytes[16];
    memcpy(bytes, guid.data, sizeof(bytes));
    std::string text(32, '0');
    for (size_t i = 0; i < sizeof(bytes); ++i)
    {
        // The low digit comes first, so byte 0x1f is written as "f1", unlike FormatHash128.
        text[2 * i] = kDigits[bytes[i] & 0xF];
        text[2 * i + 1] = kDigits[bytes[i] >> 4];
    }
    return text;
}

KestrumGUID CreateGUID()
{
    KestrumGUID guid;
    uint8_t bytes[16];
    // On failure the returned guid still holds the zeros of its member initialisers.
    KS_ERROR_RETURN_IF(!GetCorePlatform().CreateGUID(bytes), guid, "CreateGUID: the platform gave no random bytes.");
    memcpy(guid.data, bytes, sizeof(bytes));
    return guid;
}

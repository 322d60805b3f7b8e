/*
 * Converts addresses and GUIDs to text and GUIDs to and from a bit stream, and parses address text
 * back. Parsing and GUID reading store their result at the end, so bad input leaves the old value
 * in place.
 */
#include "Platform/RakNet/NetworkTypes.h"

#include "Platform/RakNet/BitStream.h"

#include <charconv>

namespace raknet
{
std::string SystemAddress::ToString(bool withPort) const
{
    if (!IsAssigned())
        return "UNASSIGNED_SYSTEM_ADDRESS";
    std::string text = std::to_string(binaryAddress >> 24) + "." + std::to_string((binaryAddress >> 16) & 0xFF) + "." +
                       std::to_string((binaryAddress >> 8) & 0xFF) + "." + std::to_string(binaryAddress & 0xFF);
    if (withPort)
        text += "|" + std::to_string(port);
    return text;
}

bool SystemAddress::FromString(const std::string& text)
{
    const char* cursor = text.data();
    const char* end = text.data() + text.size();
    uint32_t word = 0;
    for (int part = 0; part < 4; ++part)
    {
        if (part > 0)
        {
            if (cursor == end || *cursor != '.')
                return false;
            ++cursor;
        }
        unsigned value = 0;
        auto [next, error] = std::from_chars(cursor, end, value);
        // The three-digit limit refuses parts such as 0001, and the range test refuses 256. An
        // unsigned from_chars takes no sign or leading space.
        if (error != std::errc() || next == cursor || next - cursor > 3 || value > 255)
            return false;
        word = word << 8 | value;
        cursor = next;
    }
    // Text without a port keeps the port the address already has, which lets a caller set a
    // default beforehand.
    uint16_t parsedPort = port;
    if (cursor != end)
    {
        if (*cursor != ':' && *cursor != '|')
            return false;
        ++cursor;
        unsigned value = 0;
        auto [next, error] = std::from_chars(cursor, end, value);
        if (error != std::errc() || next != end || next == cursor || value > 0xFFFF)
            return false;
        parsedPort = static_cast<uint16_t>(value);
    }
    binaryAddress = word;
    port = parsedPort;
    return true;
}

std::string RakNetGUID::ToString() const
{
    return g == kUnassigned ? "UNASSIGNED_RAKNET_GUID" : std::to_string(g);
}

void WriteGuid(BitStream& stream, const RakNetGUID& guid)
{
    stream.Write(static_cast<uint32_t>(guid.g >> 32));
    stream.Write(static_cast<uint32_t>(guid.g));
}

bool ReadGuid(BitStream& stream, RakNetGUID& guid)
{
    // Testing for both words at once keeps a short stream from losing its first half.
    if (stream.GetUnreadBits() < 64)
        return false;
    uint32_t high = 0, low = 0;
    stream.Read(high);
    stream.Read(low);
    guid.g = uint64_t(high) << 32 | low;
    return true;
}
}

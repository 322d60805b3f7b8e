#include "Runtime/Networking/NetworkViewID.h"

#include "Platform/RakNet/BitStream.h"

#include <cstdio>

namespace
{
// The leading bits of each wire form and the field widths that follow them.
constexpr uint32_t kSmallSceneTag = 0b00;
constexpr uint32_t kSmallAllocatedTag = 0b01;
constexpr uint32_t kLargeSceneTag = 0b100;
constexpr uint32_t kLargeAllocatedTag = 0b101;
constexpr uint32_t kReservedTag = 0b11;
constexpr int kSmallTagBits = 2;
constexpr int kLargeTagBits = 3;
constexpr int kSmallScenePrefixBits = 4;
constexpr int kSmallSceneIDBits = 10;
constexpr int kSmallAllocatedIDBits = 14;
constexpr int kLargeScenePrefixBits = 15;
constexpr int kLargeSceneIDBits = 14;
constexpr int kLargeAllocatedIDBits = 29;
constexpr size_t kSmallFormBits = 16;
constexpr size_t kLargeFormBits = 32;
constexpr size_t kReservedFormBits = 64;

constexpr uint32_t Limit(int bits)
{
    return (1u << bits) - 1u;
}
}

void NetworkViewID::ToString(char (&buffer)[kMaxStringLength + 1]) const
{
    if (IsSceneID())
        std::snprintf(buffer, sizeof buffer, "SceneID: %u Level Prefix: %u", id, levelPrefix);
    else
        std::snprintf(buffer, sizeof buffer, "AllocatedID: %u", id);
}

void NetworkViewID::Write(raknet::BitStream& stream) const
{
    if (IsSceneID())
    {
        if (id <= Limit(kSmallSceneIDBits) && levelPrefix <= Limit(kSmallScenePrefixBits))
        {
            stream.WriteBits(kSmallSceneTag, kSmallTagBits);
            stream.WriteBitsRightAligned(levelPrefix, kSmallScenePrefixBits);
            stream.WriteBitsRightAligned(id, kSmallSceneIDBits);
        }
        else if (id <= Limit(kLargeSceneIDBits) && levelPrefix <= Limit(kLargeScenePrefixBits))
        {
            stream.WriteBits(kLargeSceneTag, kLargeTagBits);
            stream.WriteBitsRightAligned(levelPrefix, kLargeScenePrefixBits);
            stream.WriteBitsRightAligned(id, kLargeSceneIDBits);
        }
        return;
    }
    if (id <= Limit(kSmallAllocatedIDBits))
    {
        stream.WriteBits(kSmallAllocatedTag, kSmallTagBits);
        stream.WriteBitsRightAligned(id, kSmallAllocatedIDBits);
    }
    else if (id <= Limit(kLargeAllocatedIDBits))
    {
        stream.WriteBits(kLargeAllocatedTag, kLargeTagBits);
        stream.WriteBitsRightAligned(id, kLargeAllocatedIDBits);
    }
}

bool NetworkViewID::Read(raknet::BitStream& stream)
{
    // A form is read whole or not at all: a stream shorter than the form its tag names leaves both
    // the ID and the stream as they were.
    const size_t start = stream.GetReadPosition();
    const auto refuse = [&] {
        stream.SetReadPosition(start);
        return false;
    };
    if (stream.GetUnreadBits() < kSmallFormBits)
        return false;
    uint32_t tag;
    stream.ReadBits(tag, kSmallTagBits);
    NetworkViewID result{};
    if (tag == kSmallSceneTag)
    {
        result.type = kSceneID;
        stream.ReadBitsRightAligned(result.levelPrefix, kSmallScenePrefixBits);
        stream.ReadBitsRightAligned(result.id, kSmallSceneIDBits);
    }
    else if (tag == kSmallAllocatedTag)
        stream.ReadBitsRightAligned(result.id, kSmallAllocatedIDBits);
    else if (tag == kReservedTag)
    {
        // The 64-bit form is not used: its tag is taken and the ID reads as the unassigned one.
        if (stream.GetUnreadBits() < kReservedFormBits - kSmallTagBits)
            return refuse();
        uint32_t unused;
        stream.ReadBits(unused, 1);
    }
    else
    {
        if (stream.GetUnreadBits() < kLargeFormBits - kSmallTagBits)
            return refuse();
        uint32_t third;
        stream.ReadBits(third, 1);
        if (third == (kLargeSceneTag & 1u))
        {
            result.type = kSceneID;
            stream.ReadBitsRightAligned(result.levelPrefix, kLargeScenePrefixBits);
            stream.ReadBitsRightAligned(result.id, kLargeSceneIDBits);
        }
        else
            stream.ReadBitsRightAligned(result.id, kLargeAllocatedIDBits);
    }
    *this = result;
    return true;
}

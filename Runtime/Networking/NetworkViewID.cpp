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
constexpr int kSmallTagBits = 2;
constexpr int kLargeTagBits = 3;
constexpr int kSmallScenePrefixBits = 4;
constexpr int kSmallSceneIDBits = 10;
constexpr int kSmallAllocatedIDBits = 14;
constexpr int kLargeScenePrefixBits = 15;
constexpr int kLargeSceneIDBits = 14;
constexpr int kLargeAllocatedIDBits = 29;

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
    // A form is read whole or not at all: a short stream leaves both the ID and the stream as
    // they were.
    const size_t start = stream.GetReadPosition();
    NetworkViewID result{};
    bool complete = false;
    uint32_t tag;
    if (stream.ReadBits(tag, kSmallTagBits))
    {
        if (tag == kSmallSceneTag)
        {
            result.type = kSceneID;
            complete = stream.ReadBitsRightAligned(result.levelPrefix, kSmallScenePrefixBits) &&
                       stream.ReadBitsRightAligned(result.id, kSmallSceneIDBits);
        }
        else if (tag == kSmallAllocatedTag)
        {
            complete = stream.ReadBitsRightAligned(result.id, kSmallAllocatedIDBits);
        }
        else
        {
            uint32_t third;
            if (!stream.ReadBits(third, 1))
                tag = 0;
            else
                tag = (tag << 1) | third;
            if (tag == kLargeSceneTag)
            {
                result.type = kSceneID;
                complete = stream.ReadBitsRightAligned(result.levelPrefix, kLargeScenePrefixBits) &&
                           stream.ReadBitsRightAligned(result.id, kLargeSceneIDBits);
            }
            else if (tag == kLargeAllocatedTag)
            {
                complete = stream.ReadBitsRightAligned(result.id, kLargeAllocatedIDBits);
            }
            else if (tag > kLargeAllocatedTag)
            {
                // The reserved form: its tag is consumed and nothing follows it.
                return false;
            }
        }
    }
    if (!complete)
    {
        stream.SetReadPosition(start);
        return false;
    }
    *this = result;
    return true;
}

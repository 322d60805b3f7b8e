// The state packer's readers over the bytes a peer may send, in plain and in delta mode against a
// previous state record of the input's choosing: every value kind in turn until the stream runs
// out. No read may pass the stream's end, a text that arrived may hold no more characters than its
// coded bits allow, and it reads back the same after it is sent again.
//
// Input: an options byte (bit 0: delta mode; bits 1-7: the byte block's length), a byte giving the
// previous record's length, the previous record, then the stream.

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/StringCompressor.h"
#include "Runtime/CoreServices/Math/Quaternion.h"
#include "Runtime/CoreServices/Math/Vector3.h"
#include "Runtime/Networking/NetworkViewID.h"
#include "Runtime/Networking/StatePacker.h"
#include "Tests/Fuzz/FuzzTarget.h"

#include <algorithm>
#include <string>

using kestrum::fuzz::Bytes;
using kestrum::fuzz::InputReader;
using kestrum::fuzz::Require;

namespace
{
// The fewest bits one character's code takes.
int ShortestCode()
{
    int shortest = 32;
    for (int byte = 0; byte < 256; ++byte)
        shortest = std::min(shortest, raknet::StringCompressor::CodeLength(static_cast<uint8_t>(byte)));
    return shortest;
}

void CheckTextGoesBackTheSame(const std::string& text)
{
    raknet::BitStream again;
    raknet::StringCompressor::EncodeString(text, raknet::StringCompressor::kMaxStringLength, again);
    std::string back;
    Require(raknet::StringCompressor::DecodeString(back, raknet::StringCompressor::kMaxStringLength, again));
    Require(back == text);
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InputReader input(data, size);
    const uint8_t options = input.Take<uint8_t>();
    const Bytes previous = input.TakeBytes(input.Take<uint8_t>());
    const Bytes wire = input.TakeRest();
    raknet::BitStream stream(wire.data(), wire.size());
    dynamic_array<uint8_t> next(MemoryLabel::Network);
    const bool delta = (options & 1) != 0;
    StatePacker packer(stream, delta ? &next : nullptr, previous.data(), previous.size(), true);

    static const int shortestCode = ShortestCode();
    while (stream.GetUnreadBits() > 0 && packer.IsOk())
    {
        const size_t before = stream.GetUnreadBits();
        bool flag = false;
        uint8_t byte = 0;
        int16_t shortNumber = 0;
        int32_t number = 0;
        float real = 0;
        Vector3f position(0, 0, 0);
        Quaternionf rotation(0, 0, 0, 1);
        NetworkViewID viewID{};
        std::string text;
        uint8_t block[127];
        int32_t blockLength = options >> 1;
        packer.Serialize(flag);
        packer.Serialize(byte);
        packer.Serialize(shortNumber);
        packer.Serialize(number);
        packer.Serialize(real, 0.1f);
        packer.Serialize(position, 0.1f);
        packer.Serialize(rotation, -1.0f);
        packer.Serialize(viewID);
        const size_t beforeText = stream.GetUnreadBits();
        packer.Serialize(text);
        // In delta mode an unchanged text (its change bit alone read) is the previous record's, kept
        // on this side, not one the peer sent: the limits hold for what arrived.
        const size_t textBits = beforeText - stream.GetUnreadBits();
        if (!delta || textBits > 1)
        {
            Require(text.size() <= raknet::StringCompressor::kMaxStringLength);
            Require(text.size() * static_cast<size_t>(shortestCode) <= textBits);
            if (!text.empty())
                CheckTextGoesBackTheSame(text);
        }
        packer.Serialize(block, blockLength);
        Require(stream.GetReadPosition() <= wire.size() * 8);
        if (stream.GetUnreadBits() == before)
            break;
    }
    return 0;
}

void WriteFuzzSeeds(kestrum::fuzz::SeedWriter& seeds)
{
    for (const bool delta : {false, true})
    {
        raknet::BitStream stream;
        dynamic_array<uint8_t> next(MemoryLabel::Network);
        StatePacker writer(stream, delta ? &next : nullptr, nullptr, 0, false);
        bool flag = true;
        uint8_t byte = 0xA5;
        int16_t shortNumber = -2;
        int32_t number = 123456;
        float real = 2.5f;
        Vector3f position(1, 2, 3);
        Quaternionf rotation(0, 0, 0, 1);
        NetworkViewID viewID{3, 700, NetworkViewID::kSceneID};
        std::string text = "Hello, peer: 42";
        uint8_t block[4] = {1, 2, 3, 4};
        int32_t blockLength = 4;
        writer.Serialize(flag);
        writer.Serialize(byte);
        writer.Serialize(shortNumber);
        writer.Serialize(number);
        writer.Serialize(real, 0.1f);
        writer.Serialize(position, 0.1f);
        writer.Serialize(rotation, -1.0f);
        writer.Serialize(viewID);
        writer.Serialize(text);
        writer.Serialize(block, blockLength);
        Bytes seed{static_cast<uint8_t>((blockLength << 1) | (delta ? 1 : 0)), 0};
        seed.insert(seed.end(), stream.GetData().begin(), stream.GetData().end());
        seeds.Add(delta ? "delta" : "plain", seed);
    }
}

/*
 * Turns text into prefix-coded bits and back. One table is built from fixed byte weights on first
 * use and shared by later calls: the weights give a tree, the tree gives code lengths, and the
 * lengths alone give the codes. Encoding writes the total of the code lengths and then the codes;
 * decoding checks that total and grows a code bit by bit until it matches a symbol. Both ends must
 * be built with the same weights and the same tie-breaking.
 */
#include "Platform/RakNet/StringCompressor.h"

#include "Platform/RakNet/BitStream.h"

#include <algorithm>
#include <array>
#include <queue>
#include <string_view>
#include <vector>

namespace raknet
{
namespace
{
constexpr int kSymbolCount = 256;
constexpr int kLengthBits = 32;
// Codes are kept in 32-bit words; the frequency table below gives codes of at most about 20 bits.
constexpr int kMaxCodeLength = 31;

// How often each byte is expected in the game's texts: English letters by their usual share,
// a space most of all, digits and common punctuation often, every other byte rarely but possible.
std::array<uint32_t, kSymbolCount> ByteWeights()
{
    // In order from a to z. A changed weight can change the codes of many bytes, so peers with
    // different weights would misread each other's text.
    static constexpr uint32_t kLetterWeights[26] = {817, 129, 278, 425, 1270, 223, 202, 609, 697, 15,  77, 403, 241,
                                                    675, 751, 193, 10,  599,  633, 906, 276, 98,  236, 15, 197, 7};
    // The passes run from general to specific and later ones overwrite earlier ones: 'e' gets 1,
    // then 8, then 1270.
    std::array<uint32_t, kSymbolCount> weights;
    for (int byte = 0; byte < kSymbolCount; ++byte)
        weights[byte] = byte >= 0x80 ? 2 : 1;
    for (int byte = 0x21; byte < 0x7F; ++byte)
        weights[byte] = 8;
    for (int letter = 0; letter < 26; ++letter)
    {
        weights['a' + letter] = kLetterWeights[letter];
        // The 1 added keeps rare capitals above zero: 'Z' gets 7 / 10 + 1 = 1, while 'E' gets 1270
        // / 10 + 1 = 128.
        weights['A' + letter] = kLetterWeights[letter] / 10 + 1;
    }
    for (char digit = '0'; digit <= '9'; ++digit)
        weights[static_cast<uint8_t>(digit)] = 80;
    for (char mark : std::string_view(".,:;'\"-_()/!?"))
        weights[static_cast<uint8_t>(mark)] = 40;
    weights[' '] = 1500;
    weights['\n'] = 30;
    weights['\t'] = 10;
    return weights;
}

// A canonical Huffman code: codes of one length are consecutive numbers in byte order, so the
// decoder needs only the count and first code of each length.
struct HuffmanCode
{
    std::array<uint32_t, kSymbolCount> code{};
    std::array<int, kSymbolCount> length{};
    std::array<uint32_t, kMaxCodeLength + 1> firstCode{};
    std::array<int, kMaxCodeLength + 1> countOfLength{};
    // Where each length's symbols start in symbolsByCode, which lists the bytes by code length and
    // then by value.
    std::array<int, kMaxCodeLength + 1> firstIndexOfLength{};
    std::array<uint8_t, kSymbolCount> symbolsByCode{};
};

// Builds the Huffman tree by repeatedly joining the two lightest nodes, then takes each leaf's
// depth as its code length. Leaves are pushed first, so a leaf's index is its byte.
std::array<int, kSymbolCount> CodeLengths(const std::array<uint32_t, kSymbolCount>& weights)
{
    struct Node
    {
        uint64_t weight;
        // Breaks ties between equal weights. Without it the tree would depend on how a library's
        // queue orders equals, and two ends could build different codes.
        int order;
        int left;
        int right;
    };
    std::vector<Node> nodes;
    const auto heavier = [&nodes](int a, int b) {
        return nodes[a].weight != nodes[b].weight ? nodes[a].weight > nodes[b].weight : nodes[a].order > nodes[b].order;
    };
    std::priority_queue<int, std::vector<int>, decltype(heavier)> queue(heavier);
    for (int byte = 0; byte < kSymbolCount; ++byte)
    {
        nodes.push_back({weights[byte], byte, -1, -1});
        queue.push(byte);
    }
    while (queue.size() > 1)
    {
        const int a = queue.top();
        queue.pop();
        const int b = queue.top();
        queue.pop();
        nodes.push_back({nodes[a].weight + nodes[b].weight, static_cast<int>(nodes.size()), a, b});
        queue.push(static_cast<int>(nodes.size() - 1));
    }
    std::array<int, kSymbolCount> lengths{};
    std::vector<std::pair<int, int>> pending{{queue.top(), 0}};
    while (!pending.empty())
    {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (nodes[node].left < 0)
            lengths[node] = depth;
        else
        {
            pending.push_back({nodes[node].left, depth + 1});
            pending.push_back({nodes[node].right, depth + 1});
        }
    }
    return lengths;
}

// Lengths index arrays of kMaxCodeLength + 1 entries, so new weights must not give a code longer
// than 31 bits.
HuffmanCode BuildCode()
{
    HuffmanCode table;
    table.length = CodeLengths(ByteWeights());
    std::array<int, kSymbolCount> order;
    for (int byte = 0; byte < kSymbolCount; ++byte)
        order[byte] = byte;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return table.length[a] < table.length[b]; });

    uint32_t next = 0;
    int previousLength = table.length[order[0]];
    for (int index = 0; index < kSymbolCount; ++index)
    {
        const int byte = order[index];
        const int length = table.length[byte];
        // Moving to a longer length appends zero bits, which keeps shorter codes from being
        // prefixes of longer ones. Lengths 2, 2, 3 give 00, 01, then 2 << 1 = 100.
        next <<= length - previousLength;
        previousLength = length;
        if (table.countOfLength[length]++ == 0)
        {
            table.firstCode[length] = next;
            table.firstIndexOfLength[length] = index;
        }
        table.code[byte] = next++;
        table.symbolsByCode[index] = static_cast<uint8_t>(byte);
    }
    return table;
}

const HuffmanCode& Code()
{
    static const HuffmanCode table = BuildCode();
    return table;
}
}

int StringCompressor::CodeLength(uint8_t byte)
{
    return Code().length[byte];
}

void StringCompressor::EncodeString(const std::string& text, size_t maxCharacters, BitStream& stream, int language)
{
    if (language != kDefaultLanguage)
        return;
    const HuffmanCode& table = Code();
    const size_t count = std::min({text.size(), maxCharacters, kMaxStringLength});
    // The total goes ahead of the codes, so the lengths are summed in a pass of their own. Empty
    // text is written as a total of 0 and no codes.
    uint32_t bitCount = 0;
    for (size_t i = 0; i < count; ++i)
        bitCount += static_cast<uint32_t>(table.length[static_cast<uint8_t>(text[i])]);
    stream.WriteBits(bitCount, kLengthBits);
    for (size_t i = 0; i < count; ++i)
    {
        const uint8_t byte = static_cast<uint8_t>(text[i]);
        stream.WriteBits(table.code[byte], table.length[byte]);
    }
}

bool StringCompressor::DecodeString(std::string& text, size_t maxCharacters, BitStream& stream, int language)
{
    if (language != kDefaultLanguage)
        return false;
    const size_t start = stream.GetReadPosition();
    const auto refuse = [&] {
        stream.SetReadPosition(start);
        return false;
    };
    uint32_t bitCount;
    if (!stream.ReadBits(bitCount, kLengthBits))
        return false;
    // The count comes from a peer: it must fit in what arrived before a single bit is decoded.
    if (bitCount > stream.GetUnreadBits())
        return refuse();

    const HuffmanCode& table = Code();
    const size_t limit = std::min(maxCharacters, kMaxStringLength);
    char buffer[kDecodeBufferSize];
    size_t characters = 0;
    uint32_t code = 0;
    int length = 0;
    for (uint32_t bit = 0; bit < bitCount; ++bit)
    {
        uint32_t value;
        stream.ReadBits(value, 1);
        code = (code << 1) | value;
        if (++length > kMaxCodeLength)
            return refuse();
        // Codes of one length are consecutive, so the distance from the first is the symbol's
        // place in its group. For a code below the first it wraps round, which the test below
        // catches before the offset is used.
        const uint32_t offset = code - table.firstCode[length];
        if (table.countOfLength[length] == 0 || code < table.firstCode[length] ||
            offset >= static_cast<uint32_t>(table.countOfLength[length]))
            continue;
        // Checked before storing, so exactly limit characters are accepted and one more is
        // refused.
        if (characters == limit)
            return refuse();
        buffer[characters++] = static_cast<char>(table.symbolsByCode[table.firstIndexOfLength[length] + offset]);
        code = 0;
        length = 0;
    }
    if (length != 0)
        return refuse();
    text.assign(buffer, characters);
    return true;
}
}

/*
 * Checks a streamed resource reference, a path with a 64-bit offset and size, from its stored
 * bytes to the path it resolves to. One helper builds values and another assembles the expected
 * bytes by hand, so the writer is compared with something other than itself. The reading tests
 * then feed written bytes, plain or byte-swapped, back through the direct and the converting
 * readers. The last tests cover equality and which stored paths an owning file may resolve.
 */
#include "Runtime/Serialization/Files/StreamedResource.h"
#include "Runtime/Serialization/TypeTrees/BasicTypeConversions.h"
#include "Tests/Support/RuntimeTestSupport.h"
#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace
{
// Builds the image without the transfer code: a 4-byte length, the path without a terminator, zero
// padding, then two 8-byte integers. Integers are copied from memory, so they are in the host's
// byte order.
Bytes StreamedImageBytes(const std::string& path, uint64_t offset, uint64_t size)
{
    Bytes bytes;
    const int32_t length = static_cast<int32_t>(path.size());
    bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&length), reinterpret_cast<const uint8_t*>(&length) + 4);
    bytes.insert(bytes.end(), path.begin(), path.end());
    // The length prefix counts towards the alignment: 4 + 10 bytes for "audio.resS" make 14,
    // padded to 16.
    while (bytes.size() % 4 != 0)
        bytes.push_back(0);
    bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&offset), reinterpret_cast<const uint8_t*>(&offset) + 8);
    bytes.insert(bytes.end(), reinterpret_cast<const uint8_t*>(&size), reinterpret_cast<const uint8_t*>(&size) + 8);
    return bytes;
}

StreamedResource Resource(const char* path, uint64_t offset, uint64_t size)
{
    StreamedResource resource;
    resource.m_Source = path;
    resource.m_Offset = offset;
    resource.m_Size = size;
    return resource;
}

TEST(StreamedResourceTest, TreeAndStream)
{
    StreamedResource resource = Resource("audio.resS", 0x0102030405060708ull, 4096);
    const std::vector<std::string> expected = {
        "0 Base StreamedResource size=-1 index=0 flags=0x8000 version=1 array=0",
        "1 m_Source string size=-1 index=1 flags=0x8001 version=1 array=0",
        "2 Array Array size=-1 index=2 flags=0x4001 version=1 array=1",
        "3 size int size=4 index=3 flags=0x1 version=1 array=0",
        "3 data char size=1 index=4 flags=0x1 version=1 array=0",
        "1 m_Offset UInt64 size=8 index=5 flags=0x1 version=1 array=0",
        "1 m_Size UInt64 size=8 index=6 flags=0x1 version=1 array=0",
    };
    EXPECT_EQ(DescribeTree(BuildTypeTree(resource, "StreamedResource")), expected);
    const Bytes bytes = WriteStreamed(resource);
    EXPECT_EQ(bytes, StreamedImageBytes("audio.resS", 0x0102030405060708ull, 4096));
    // 16 bytes of padded path plus 8 for the offset and 8 for the size.
    EXPECT_EQ(bytes.size(), 32u);
}

TEST(StreamedResourceTest, EveryReaderGivesBackTheWrittenValue)
{
    // The offset needs more than 32 bits, so a reader that truncated it would fail the comparison.
    const StreamedResource written = Resource("sharedobjects0.resource", 0x123456789Aull, 77);
    StreamedResource copy = written;
    const TypeTree tree = BuildTypeTree(copy, "StreamedResource");
    const Bytes bytes = WriteStreamed(copy);
    Bytes swapped = bytes;
    // The swapper works in place and finds the field boundaries by walking the tree, so the tree
    // must describe exactly these bytes.
    StreamByteSwapper(swapped).Swap(TypeTreeIterator(&tree, 0), 0);

    StreamedResource streamed;
    ReadStreamed<StreamedReader>(streamed, bytes);
    EXPECT_EQ(streamed, written);
    StreamedResource fromSwapped;
    // The returned count must cover the whole image, including the padding after the path.
    EXPECT_EQ(ReadStreamed<SwappedStreamedReader>(fromSwapped, swapped), bytes.size());
    EXPECT_EQ(fromSwapped, written);
    StreamedResource converted;
    ReadConverting(converted, tree, swapped, "StreamedResource", kSwapByteOrder);
    EXPECT_EQ(converted, written);
}

// An older layout: the offset stored as "unsigned int", no size.
struct OldResource
{
    CoreString m_Source{"old.resS"};
    uint32_t m_Offset = 300;
    static const char* GetTypeString() { return "StreamedResource"; }
    template<class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(m_Source, "m_Source");
        transfer.Transfer(m_Offset, "m_Offset");
    }
};

TEST(StreamedResourceTest, ConvertingReadsConvertAndKeepAbsentFields)
{
    RegisterBasicTypeConversions();
    OldResource old;
    // The tree comes from the old layout because it has to describe the stored bytes, not the type
    // being read.
    const TypeTree tree = BuildTypeTree(old, "StreamedResource");
    // Each starting value differs from the stored one, so the result shows which fields were read:
    // the path and 300 replace theirs, while 55 survives because the old tree has no m_Size.
    StreamedResource resource = Resource("new.resS", 1, 55);
    ReadConverting(resource, tree, WriteStreamed(old), "StreamedResource");
    EXPECT_EQ(resource, Resource("old.resS", 300, 55));
}

TEST(StreamedResourceTest, EqualWhenEveryFieldIsEqual)
{
    const StreamedResource base = Resource("a.resS", 8, 16);
    EXPECT_EQ(base, Resource("a.resS", 8, 16));
    EXPECT_NE(base, Resource("a.resT", 8, 16));
    EXPECT_NE(base, Resource("a.resS", 9, 16));
    EXPECT_NE(base, Resource("a.resS", 8, 17));
    StreamedResource withNul = base;
    // The explicit length 8 keeps the embedded NUL and the "x"; a comparison that stopped at the
    // NUL would find the paths equal.
    withNul.m_Source.assign("a.resS\0x", 8);
    EXPECT_NE(base, withNul) << "the path is compared byte for byte";
}

TEST(StreamedResourceTest, SourcesResolveOnlyInsideTheOwningFilesFolder)
{
    struct Row
    {
        const char* owner;
        const char* stored;
        const char* resolved; // null: refused
    };
    const Row rows[] = {
        {"/app/Data/sharedobjects0.assets", "sharedobjects0.resource", "/app/Data/sharedobjects0.resource"},
        {"archive:/ARC-77/ARC-77", "archive:/ARC-77/ARC-77.resource", "archive:/ARC-77/ARC-77.resource"},
        {"/app/Data/level0", "/home/user/.config/secret", nullptr},
        {"/app/Data/level0", "../../etc/passwd", nullptr},
        {"archive:/ARC-77/ARC-77", "archive:/ARC-12/ARC-12.resource", nullptr},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.stored);
        // A fresh capture for each row keeps one row's messages out of the next row's count.
        ConsoleCapture console;
        const StreamedResource resource = Resource(row.stored, 0, 1);
        CoreString resolved;
        EXPECT_EQ(resource.ResolveSourcePath(row.owner, resolved), row.resolved != nullptr);
        // A refusal must leave the output empty as well as return false and log one entry.
        EXPECT_STREQ(resolved.c_str(), row.resolved != nullptr ? row.resolved : "");
        EXPECT_EQ(console.Entries().size(), row.resolved != nullptr ? 0u : 1u);
    }
}
}

// A stored bool is a byte, and files may hold any value in it. Every reader gives a real bool: any
// byte but 0 reads as true, and no bool ever holds another byte.

#include "Tests/Support/TransferTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

using namespace kestrum::test;

namespace
{
uint8_t ByteOf(const bool& value)
{
    uint8_t byte;
    memcpy(&byte, &value, 1);
    return byte;
}

enum class ReaderKind
{
    kStreamed,
    kSwapped,
    kConverting,
};

template<class T>
void Read(ReaderKind kind, T& value, const Bytes& bytes)
{
    if (kind == ReaderKind::kStreamed)
    {
        ReadStreamed<StreamedReader>(value, bytes);
        return;
    }
    if (kind == ReaderKind::kSwapped)
    {
        ReadStreamed<SwappedStreamedReader>(value, bytes);
        return;
    }
    T layout;
    const TypeTree stored = BuildTypeTree(layout, T::GetTypeString());
    ReadConverting(value, stored, bytes, T::GetTypeString());
}

TEST(StoredBoolTest, AnyByteButZeroReadsAsTrue)
{
    const uint8_t stored[] = {0, 1, 2, 0x80, 0xFF};
    for (const ReaderKind kind : {ReaderKind::kStreamed, ReaderKind::kSwapped, ReaderKind::kConverting})
    {
        SCOPED_TRACE(static_cast<int>(kind));
        for (const uint8_t byte : stored)
        {
            SCOPED_TRACE(static_cast<int>(byte));
            Holder<bool> single;
            Read(kind, single, Bytes{byte});
            EXPECT_EQ(ByteOf(single.value), byte != 0 ? 1 : 0);
        }

        // An array of them, read as one block where the reader can.
        Holder<dynamic_array<bool>> array;
        Bytes bytes{static_cast<uint8_t>(sizeof(stored)), 0, 0, 0};
        if (kind == ReaderKind::kSwapped)
            std::reverse(bytes.begin(), bytes.end());
        bytes.insert(bytes.end(), stored, stored + sizeof(stored));
        // Arrays of bytes end aligned to 4.
        bytes.resize(12, 0);
        Read(kind, array, bytes);
        ASSERT_EQ(array.value.size(), sizeof(stored));
        for (size_t i = 0; i < sizeof(stored); ++i)
            EXPECT_EQ(ByteOf(array.value[i]), stored[i] != 0 ? 1 : 0) << "element " << i;
    }
}
}

/*
 * Checks the blob writer's raw output: offset width per target, where pointed-to blocks land, and
 * the bytes of offsets and values. A block is reserved when pushed and then filled field by field.
 * A non-null pointer leaves a reservation pending for its target, which the next push at that
 * level would take up, while a null pointer writes zeros and leaves none.
 */
#include "Runtime/Serialization/Transfer/BlobWriter.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Copies a slice for comparison. There is no bounds check, so first + count must lie within the
// output.
std::vector<uint8_t> Bytes(const dynamic_array<uint8_t>& output, size_t first, size_t count)
{
    return std::vector<uint8_t>(output.begin() + first, output.begin() + first + count);
}
}

// The width depends on listed targets and not on a range: 24 and 25 are wide but 26 is not, and -2
// is wide but -3 is not. A new writer starts with a reservation pending because no block exists
// yet.
TEST(BlobWriterTests, OffsetWidthFollowsTheTarget)
{
    const struct
    {
        int32_t target;
        bool wide;
    } cases[] = {{-2, true}, {19, true}, {24, true}, {25, true}, {0, false}, {9, false}, {-3, false}, {26, false}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.target);
        EXPECT_EQ(BlobWriter::UsesWideOffsets(c.target), c.wide);
        dynamic_array<uint8_t> output;
        BlobWriter writer(output, 0, c.target);
        EXPECT_EQ(writer.GetOffsetSize(), c.wide ? 8u : 4u);
        EXPECT_TRUE(writer.IsReservePending());
    }
}

TEST(BlobWriterTests, PointerTargetsStartAtTheAlignedEndWithZeroPadding)
{
    // A root of 52 bytes: ten plain fields, a pointer at 40, a null pointer at 44 and a field at 48.
    const struct
    {
        uint32_t flags;
        std::vector<uint8_t> offsetBytes;
    } cases[] = {{0, {0x18, 0, 0, 0}}, {BlobWriter::kSwapEndianFlag, {0, 0, 0, 0x18}}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.flags);
        dynamic_array<uint8_t> output;
        BlobWriter writer(output, c.flags, 0);
        writer.PushBlock(52, &writer, 16);
        EXPECT_FALSE(writer.IsReservePending());
        for (uint32_t i = 0; i < 10; ++i)
            writer.WriteValue<uint32_t>(0x01020304u);
        EXPECT_EQ(writer.GetWritePosition(), 40u);

        writer.TransferOffsetPointer(true, 16);
        EXPECT_TRUE(writer.IsReservePending());
        writer.TransferOffsetPointer(false, 16);
        EXPECT_FALSE(writer.IsReservePending());
        EXPECT_EQ(writer.GetWritePosition(), 48u);
        writer.WriteValue<uint32_t>(7);

        // The whole root was reserved by its push, so the output already ends at 52.
        ASSERT_EQ(output.size(), 52u);
        // The target starts at 52 rounded up to 16, which is 64. Its offset counts from the
        // pointer field itself, so the four bytes at 40 hold 64 - 40 = 24, or 0x18. Bytes 52 to 63
        // are zero padding, and the output grows to 68.
        writer.PushBlock(4, nullptr, 16);
        writer.WriteValue<uint32_t>(0xAABBCCDDu);
        writer.PopBlock();
        writer.PopBlock();
        EXPECT_EQ(writer.GetBlockDepth(), 0u);

        ASSERT_EQ(output.size(), 68u);
        EXPECT_EQ(Bytes(output, 40, 4), c.offsetBytes);
        EXPECT_EQ(Bytes(output, 44, 4), std::vector<uint8_t>(4, 0));
        EXPECT_EQ(Bytes(output, 52, 12), std::vector<uint8_t>(12, 0));
        typedef std::vector<uint8_t> ByteList;
        const bool swapped = c.flags != 0;
        const ByteList field = swapped ? ByteList{1, 2, 3, 4} : ByteList{4, 3, 2, 1};
        const ByteList target = swapped ? ByteList{0xAA, 0xBB, 0xCC, 0xDD} : ByteList{0xDD, 0xCC, 0xBB, 0xAA};
        EXPECT_EQ(Bytes(output, 0, 4), field);
        EXPECT_EQ(Bytes(output, 64, 4), target);
    }
}

TEST(BlobWriterTests, WideOffsetsTakeEightBytesAndNullPointersWriteZero)
{
    dynamic_array<uint8_t> output;
    BlobWriter writer(output, 0, BlobWriter::kRunningPlatform);
    // The 20 bytes are a value of 4, a wide offset of 8 placed directly behind it at position 4, 4
    // bytes of alignment and a float of 4.
    writer.PushBlock(20, nullptr, 16);
    writer.WriteValue<uint32_t>(1);
    writer.TransferOffsetPointer(false, 16);
    EXPECT_EQ(writer.GetWritePosition(), 12u);
    writer.AlignPosition(8);
    EXPECT_EQ(writer.GetWritePosition(), 16u);
    writer.WriteValue<float>(2.0f);
    writer.PopBlock();
    EXPECT_EQ(Bytes(output, 4, 8), std::vector<uint8_t>(8, 0));

    // A wide offset keeps its sign and all eight bytes.
    writer.WriteOffset(4, -3);
    // The offset is written at an absolute position after the block was popped, replacing the
    // zeros of the null pointer. In low-byte-first order -3 is FD followed by seven FF bytes.
    EXPECT_EQ(Bytes(output, 4, 8), std::vector<uint8_t>({0xFD, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
}

/*
 * Checks the compressors and decompressors that the factories hand out, against data packed by the
 * LZ4 and LZMA test helpers. The size arguments run both ways: the caller passes in the bytes
 * available, and the call leaves there the bytes used or made, so the tests set them again before
 * a new call. LZ4 works on whole blocks only and refuses to stream. LZMA also decodes in steps,
 * with a state that BeginStream makes, DecompressStream advances and EndStream ends.
 */
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/FileSystems/Compression/Compressors.h"
#include "Runtime/FileSystems/Compression/ICompressor.h"
#include "Runtime/FileSystems/Compression/IDecompressor.h"
#include "Tests/Support/ArchiveTestBuilders.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using kestrum::test::Lz4Compress;
using kestrum::test::LzmaCompress;
using kestrum::test::NoiseBytes;
using kestrum::test::PatternBytes;
using kestrum::test::SameBytes;

// Two overloads let one type serve both pointer kinds. The label must match the one passed to the
// factories, here MemoryLabel::Default throughout.
struct CompressorDeleter
{
    void operator()(ICompressor* compressor) const { KS_DELETE(compressor, MemoryLabel::Default); }
    void operator()(IDecompressor* decompressor) const { KS_DELETE(decompressor, MemoryLabel::Default); }
};
typedef std::unique_ptr<ICompressor, CompressorDeleter> CompressorPtr;
typedef std::unique_ptr<IDecompressor, CompressorDeleter> DecompressorPtr;

class CompressorTest : public ::testing::Test
{
protected:
    // Gives an empty pointer for a kind without a decompressor; unique_ptr does not call its
    // deleter for null.
    static DecompressorPtr Decompressor(uint32_t kind)
    {
        return DecompressorPtr(CreateDecompressor(kind, MemoryLabel::Default));
    }
};

TEST_F(CompressorTest, FactoriesGiveOnlyTheKindsThatCanBeWrittenOrRead)
{
    // LZ4HC can be read but not written, and its decompressor reports plain LZ4, because both
    // share one block format. decodedAs is compared only where a decompressor is expected;
    // elsewhere it is a filler.
    const struct
    {
        uint32_t kind;
        bool compressor;
        bool decompressor;
        CompressionKind decodedAs;
    } cases[] = {
        {kCompressionNone, false, false, kCompressionNone},
        {kCompressionLzma, false, true, kCompressionLzma},
        {kCompressionLz4, true, true, kCompressionLz4},
        {kCompressionLz4HC, false, true, kCompressionLz4},
        {4, false, false, kCompressionNone},
        {63, false, false, kCompressionNone},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.kind);
        CompressorPtr compressor(CreateCompressor(c.kind, MemoryLabel::Default));
        DecompressorPtr decompressor = Decompressor(c.kind);
        EXPECT_EQ(compressor != nullptr, c.compressor);
        // Ends the test on a mismatch, so the checks below can go by the pointer itself.
        ASSERT_EQ(decompressor != nullptr, c.decompressor);
        if (compressor != nullptr)
        {
            EXPECT_EQ(compressor->GetKind(), kCompressionLz4);
        }
        if (decompressor != nullptr)
        {
            EXPECT_EQ(decompressor->GetKind(), c.decodedAs);
        }
    }
}

TEST_F(CompressorTest, Lz4BoundFollowsTheLibrary)
{
    CompressorPtr compressor(CreateCompressor(kCompressionLz4, MemoryLabel::Default));
    // The bound is n + n / 255 + 16: 16 for nothing, 255 + 1 + 16 = 272 for 255 bytes.
    EXPECT_EQ(compressor->GetMaxCompressedSize(0), 16u);
    EXPECT_EQ(compressor->GetMaxCompressedSize(255), 272u);
    EXPECT_EQ(compressor->GetMaxCompressedSize(0x7E000000), 0x7E000000u + 0x7E000000u / 255 + 16);
    // 0x7E000000 is the largest input LZ4 accepts. One byte more gives 0, meaning that it cannot
    // be compressed, not that it needs no room.
    EXPECT_EQ(compressor->GetMaxCompressedSize(0x7E000001), 0u);
}

TEST_F(CompressorTest, Lz4BlocksRoundTripAndFailWhenTheyCannot)
{
    CompressorPtr compressor(CreateCompressor(kCompressionLz4, MemoryLabel::Default));
    const std::string data = PatternBytes(100000);
    std::string packed(compressor->GetMaxCompressedSize(data.size()), '\0');
    // Goes in as the capacity, 100408 bytes for this input, and comes out as the size of the
    // block. The rest of packed is unused, so later calls pass packedSize and not packed.size().
    uint32_t packedSize = packed.size();
    ASSERT_TRUE(compressor->Compress(data.data(), data.size(), &packed[0], packedSize, 9));
    EXPECT_LT(packedSize, data.size());

    // The same block is given to both kinds, which must decode it alike.
    for (uint32_t kind : {kCompressionLz4, kCompressionLz4HC})
    {
        SCOPED_TRACE(kind);
        DecompressorPtr decompressor = Decompressor(kind);
        std::string out(data.size(), '\0');
        uint32_t sourceSize = packedSize;
        uint32_t outSize = out.size();
        ASSERT_TRUE(decompressor->Decompress(packed.data(), sourceSize, &out[0], outSize));
        EXPECT_EQ(sourceSize, packedSize);
        EXPECT_EQ(outSize, data.size());
        EXPECT_EQ(out, data);

        // Too little room, a corrupted block and a block of nothing all fail.
        uint32_t small = data.size() - 1;
        sourceSize = packedSize;
        // One byte too little is an error for LZ4, unlike LZMA, which fills the room it gets.
        EXPECT_FALSE(decompressor->Decompress(packed.data(), sourceSize, &out[0], small));
        std::string corrupt = packed.substr(0, packedSize / 2);
        sourceSize = corrupt.size();
        outSize = out.size();
        EXPECT_FALSE(decompressor->Decompress(corrupt.data(), sourceSize, &out[0], outSize));
        // A valid LZ4 block that decodes to no bytes. It is refused all the same, so callers must
        // handle empty data without calling Decompress.
        const std::string empty = Lz4Compress("");
        sourceSize = empty.size();
        outSize = 0;
        EXPECT_FALSE(decompressor->Decompress(empty.data(), sourceSize, &out[0], outSize));
        void* state = nullptr;
        // LZ4 has no streaming: the call fails and leaves the state null, so there is nothing to
        // end.
        EXPECT_FALSE(decompressor->BeginStream(state));
        EXPECT_EQ(state, nullptr);
    }

    // Data that does not fit the destination cannot be compressed into it.
    const std::string noise = NoiseBytes(4096, 1);
    // Noise does not shrink, and LZ4 adds a few bytes of its own, so 4096 bytes of room are too
    // few for 4096 bytes of input.
    uint32_t tight = noise.size();
    EXPECT_FALSE(compressor->Compress(noise.data(), noise.size(), &packed[0], tight, 0));
    // This input needs at most 4096 + 16 + 16 = 4128 bytes and would fit in packed. It is the
    // claimed capacity itself that is refused.
    uint32_t huge = 0x7FFFFFFF;
    EXPECT_FALSE(compressor->Compress(noise.data(), noise.size(), &packed[0], huge, 0));
    void* state = nullptr;
    EXPECT_FALSE(compressor->BeginStream(state, 0));
}

TEST_F(CompressorTest, LzmaOneShotFillsWhatRoomThereIs)
{
    // The noise at the end makes the packed data long enough that cutting it in half loses real
    // content.
    const std::string data = PatternBytes(50000) + NoiseBytes(3000, 2);
    const std::string packed = LzmaCompress(data);
    DecompressorPtr decompressor = Decompressor(kCompressionLzma);

    std::string out(data.size(), '\0');
    uint32_t sourceSize = packed.size();
    uint32_t outSize = out.size();
    ASSERT_TRUE(decompressor->Decompress(packed.data(), sourceSize, &out[0], outSize));
    EXPECT_EQ(outSize, data.size());
    EXPECT_EQ(sourceSize, packed.size());
    EXPECT_EQ(out, data);

    // A smaller destination is filled and is no error.
    std::string part(1000, '\0');
    // The earlier call may have changed both sizes, so they are set anew.
    sourceSize = packed.size();
    outSize = part.size();
    ASSERT_TRUE(decompressor->Decompress(packed.data(), sourceSize, &part[0], outSize));
    EXPECT_EQ(outSize, 1000u);
    EXPECT_EQ(part, data.substr(0, 1000));

    // Fewer than the property bytes, bad properties, and cut data fail.
    const struct
    {
        const char* name;
        std::string source;
    } failures[] = {
        {"three bytes", packed.substr(0, 3)},
        {"properties out of range", std::string("\xFF", 1) + packed.substr(1)},
        {"cut in half", packed.substr(0, packed.size() / 2)},
    };
    for (const auto& failure : failures)
    {
        SCOPED_TRACE(failure.name);
        sourceSize = failure.source.size();
        // Asks for the full output again. With a small destination the half stream might fill it
        // and count as success.
        outSize = out.size();
        EXPECT_FALSE(decompressor->Decompress(failure.source.data(), sourceSize, &out[0], outSize));
    }
}

TEST_F(CompressorTest, LzmaStreamsDecodeAcrossCallsAndAskForMoreInput)
{
    const std::string data = PatternBytes(200000) + NoiseBytes(20000, 3);
    // LZMA data can end with a marker or simply stop; the decoder must cope with both.
    for (bool endMark : {false, true})
    {
        SCOPED_TRACE(endMark);
        const std::string packed = LzmaCompress(data, endMark);
        DecompressorPtr decompressor = Decompressor(kCompressionLzma);
        void* state = nullptr;
        ASSERT_TRUE(decompressor->BeginStream(state));

        // Three bytes are not even the properties: a stream still arriving waits for more, taking and
        // making nothing; as the stream's last bytes they are an error.
        uint32_t sourceSize = 3;
        std::string window(4096, '\0');
        uint32_t windowSize = window.size();
        EXPECT_TRUE(decompressor->DecompressStream(state, packed.data(), sourceSize, &window[0], windowSize, false));
        // Nothing was taken, so the caller has to offer the same bytes again together with new
        // ones.
        EXPECT_EQ(sourceSize, 0u);
        EXPECT_EQ(windowSize, 0u);
        sourceSize = 3;
        windowSize = window.size();
        // The loop below goes on with the same state from the first byte, so this refusal must not
        // spoil it.
        EXPECT_FALSE(decompressor->DecompressStream(state, packed.data(), sourceSize, &window[0], windowSize, true));

        // Fed in pieces of at most 1000 bytes into windows of 4096 bytes, the stream comes out whole.
        std::string out;
        size_t consumed = 0;
        // Runs until the output is complete, not until the input is used up: the decoder may have
        // taken all input and still have several windows of data to hand out.
        while (out.size() < data.size())
        {
            const size_t end = std::min(packed.size(), consumed + 1000);
            // Begins at the first byte not yet taken, so input left over from the last call is
            // offered again.
            sourceSize = end - consumed;
            windowSize = window.size();
            ASSERT_TRUE(decompressor->DecompressStream(state, packed.data() + consumed, sourceSize, &window[0],
                                                       windowSize, end == packed.size()));
            // Without this check a decoder that neither takes nor makes anything would keep the
            // loop running forever.
            ASSERT_TRUE(sourceSize != 0 || windowSize != 0) << "no progress at " << consumed;
            consumed += sourceSize;
            out.append(window.data(), windowSize);
        }
        EXPECT_EQ(out, data);

        // Beginning again reuses the state for a new stream.
        ASSERT_TRUE(decompressor->BeginStream(state));
        // All the input is offered for a window of 4096 bytes. A full window with input left over
        // is success, not an error.
        sourceSize = packed.size();
        windowSize = window.size();
        ASSERT_TRUE(decompressor->DecompressStream(state, packed.data(), sourceSize, &window[0], windowSize, false));
        EXPECT_EQ(windowSize, window.size());
        EXPECT_EQ(window, data.substr(0, window.size()));
        // Once is enough for both BeginStream calls, as the second reused the state.
        decompressor->EndStream(state);
    }
}

TEST_F(CompressorTest, LzmaStreamClaimingAHugeDictionaryStillDecodes)
{
    // The properties say 4 GiB; the stream needs far less, and decodes with a bounded dictionary.
    const std::string data = PatternBytes(300000);
    std::string packed = LzmaCompress(data);
    // Bytes 1 to 4 hold the dictionary size, lowest byte first. Byte 0 keeps its valid properties,
    // so only the claimed size changes. No match can reach back further than the 300000 bytes of
    // data, which is why a smaller dictionary will do.
    packed.replace(1, 4, "\xFF\xFF\xFF\xFF");
    DecompressorPtr decompressor = Decompressor(kCompressionLzma);
    void* state = nullptr;
    ASSERT_TRUE(decompressor->BeginStream(state));
    std::string out(data.size(), '\0');
    uint32_t sourceSize = packed.size();
    uint32_t outSize = out.size();
    ASSERT_TRUE(decompressor->DecompressStream(state, packed.data(), sourceSize, &out[0], outSize, true));
    EXPECT_EQ(outSize, data.size());
    EXPECT_TRUE(SameBytes(out, data));
    decompressor->EndStream(state);
}

TEST_F(CompressorTest, LzmaStreamWithoutStateOrWithBadDataFails)
{
    DecompressorPtr decompressor = Decompressor(kCompressionLzma);
    char out[16];
    uint32_t sourceSize = 5;
    uint32_t outSize = sizeof(out);
    EXPECT_FALSE(decompressor->DecompressStream(nullptr, "abcde", sourceSize, out, outSize, true));
    // Ending a null state must do nothing, so that cleanup needs no check of its own.
    decompressor->EndStream(nullptr);

    void* state = nullptr;
    ASSERT_TRUE(decompressor->BeginStream(state));
    // The length is given because of the zero bytes: 5 for the properties and 7 for the text.
    // Without it the string would end after the first byte and fail for being too short, not for
    // its bad properties.
    const std::string badProperties("\xFF\x00\x00\x01\x00garbage", 12);
    sourceSize = badProperties.size();
    EXPECT_FALSE(decompressor->DecompressStream(state, badProperties.data(), sourceSize, out, outSize, true));
    // A state is ended even after decoding has failed.
    decompressor->EndStream(state);
}
}

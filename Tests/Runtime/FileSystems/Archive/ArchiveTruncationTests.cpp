/*
 * Builds small archives of several layouts in memory and feeds damaged copies of them to
 * ReadArchiveModelFromBytes. One test cuts every sample at every length and expects failure until
 * the structure is complete; the other changes one byte at a time and accepts failure, or a model
 * whose nodes stay inside its data. Both take their input from Samples, so a layout added there is
 * covered by both.
 */
#include "Runtime/FileSystems/Archive/ArchiveModel.h"
#include "Tests/Support/ArchiveTestBuilders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace kestrum::test;

struct Sample
{
    const char* name;
    std::string bytes;
};

// The layouts carry the same kind of content, a noise part and a pattern part, and differ in how
// the structure around it is stored.
std::vector<Sample> Samples()
{
    FSArchiveLayout layout;
    // One stored block and one LZ4 block, 1600 bytes once decoded. The nodes follow the same
    // split: 0 to 699 and 700 to 1599.
    layout.blocks = {{NoiseBytes(700, 1), 700, 0}, {Lz4Compress(PatternBytes(900)), 900, 2}};
    layout.nodes = {{0, 700, 4, "CAB-sample"}, {700, 900, 0, "CAB-sample.resS"}};
    std::vector<Sample> samples;
    for (const auto& [name, flags] :
         {std::pair{"block info after the header", 0x40u}, std::pair{"LZ4 block info", 0x42u},
          std::pair{"LZMA block info at the end", 0xC1u}, std::pair{"web-signed", 0x140u}})
    {
        // Only the flags change between these samples. The low bits choose the compression of the
        // block info (0 none, 1 LZMA, 2 LZ4), and 0x80, set in 0xC1, moves it to the end.
        layout.flags = flags;
        samples.push_back({name, BuildFSArchive(layout)});
    }

    StreamArchiveLayout stream;
    stream.files = {{"CAB-stream", NoiseBytes(300, 2)}, {"CAB-stream.resS", PatternBytes(400)}};
    stream.streamVersion = 4;
    samples.push_back({"stored stream", BuildStreamArchive(stream)});
    stream.signature = "KestrumWeb";
    samples.push_back({"LZMA stream", BuildStreamArchive(stream)});

    LegacyArchiveLayout legacy;
    legacy.nodes = layout.nodes;
    legacy.blocks = {{NoiseBytes(700, 1), 700, 0, false}, {Lz4Compress(PatternBytes(900)), 900, 2, false}};
    samples.push_back({"older archive", BuildLegacyArchive(legacy)});
    return samples;
}

// A download arrives a prefix at a time: until the whole structure is there, reading fails cleanly.
TEST(ArchiveTruncationTest, EveryPrefixFailsCleanlyUntilTheStructureIsComplete)
{
    for (const Sample& sample : Samples())
    {
        SCOPED_TRACE(sample.name);
        ArchiveModel whole;
        // The undamaged sample must read first: otherwise the failures below would prove nothing,
        // and the end of the structure could not be worked out.
        ASSERT_EQ(ReadArchiveModelFromBytes(sample.bytes, whole), ArchiveReadResult::kSuccess);
        // The structure ends where the data starts, at the file's end when the block info is last, and
        // after the older directory that begins a stored stream (its first file starts there).
        const bool atEnd = (whole.header.flags & 0x80) != 0;
        uint64_t structureEnd = atEnd ? sample.bytes.size() : whole.dataStart;
        if (whole.header.IsSignature("KestrumRaw"))
            structureEnd = whole.dataStart + whole.directory[0].offset;
        // Stops one byte short of the whole sample, which was read above. With the block info
        // last, every one of these prefixes must fail.
        for (size_t length = 0; length < sample.bytes.size(); ++length)
        {
            ArchiveModel model;
            const ArchiveReadResult result = ReadArchiveModelFromBytes(sample.bytes.substr(0, length), model);
            // Longer prefixes lack only data. They are still read, but either result is accepted.
            if (length < structureEnd)
            {
                ASSERT_NE(result, ArchiveReadResult::kSuccess) << "prefix of " << length << " bytes";
            }
        }
    }
}

// Any single byte of a container changed must read as something or fail, never misbehave.
TEST(ArchiveTruncationTest, EveryCorruptedByteReadsSafely)
{
    for (const Sample& sample : Samples())
    {
        SCOPED_TRACE(sample.name);
        for (size_t position = 0; position < sample.bytes.size(); ++position)
        {
            // Inverts all bits, the top bit or the lowest bit: 0x02 becomes 0xFD, 0x82 or 0x03.
            // Sizes and counts thus turn huge as well as wrong by one.
            for (uint8_t flip : {uint8_t(0xFF), uint8_t(0x80), uint8_t(0x01)})
            {
                // Starts from the intact sample each time, so that exactly one byte differs.
                std::string bytes = sample.bytes;
                bytes[position] = static_cast<char>(bytes[position] ^ flip);
                ArchiveModel model;
                const ArchiveReadResult result = ReadArchiveModelFromBytes(bytes, model);
                // Success is allowed, since the byte may lie in a name or in the data. Nodes can
                // be checked only when the directory is known.
                if (result == ArchiveReadResult::kSuccess && model.directoryKnown)
                {
                    const uint64_t dataSize = GetArchiveDataSize(model.blockInfo.blocks);
                    ASSERT_EQ(FindNodeOutsideData(model.directory, dataSize), nullptr) << "byte " << position;
                }
            }
        }
    }
}
}

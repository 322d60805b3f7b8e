// The bundle stream converter from any bytes, fed as a download feeds it: in pieces of random
// sizes. However the bytes are cut, the conversion ends as it does when they come in one piece,
// with the same output; a conversion that finishes has met its directory; and a block table that
// cannot decode is refused when its bytes are in, not decoded again on every later piece (the
// run stays fast).
//
// Input: a target byte (bit 0: LZ4, else uncompressed), two bytes seeding the piece sizes (1 to
// 4096 bytes, small ones often), then the archive.

#include "Runtime/FileSystems/Archive/ArchiveFormat.h"
#include "Tests/Fuzz/FuzzTarget.h"
#include "Tests/Support/ArchiveConversionSupport.h"
#include "Tests/Support/ArchiveTestBuilders.h"

#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

using kestrum::fuzz::Bytes;
using kestrum::fuzz::InputBuilder;
using kestrum::fuzz::InputReader;
using kestrum::fuzz::Require;
using namespace kestrum::test;

namespace
{
const std::string& OutputPath()
{
    static const std::string path =
        std::filesystem::temp_directory_path() / ("kestrum-fuzz-converter-" + std::to_string(getpid()));
    return path;
}

ConversionOutcome Convert(const std::string& archive, uint32_t kind, const std::function<size_t()>& nextPiece)
{
    std::filesystem::remove(OutputPath());
    return ConvertArchive(archive, kind, nextPiece, false, OutputPath());
}
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InputReader input(data, size);
    const uint32_t kind = (input.Take<uint8_t>() & 1) != 0 ? kCompressionLz4 : kCompressionNone;
    uint32_t state = input.Take<uint16_t>() | 0x10000u;
    const Bytes bytes = input.TakeRest();
    const std::string archive(bytes.begin(), bytes.end());

    const ConversionOutcome whole = Convert(archive, kind, [&archive] { return archive.size(); });
    const ConversionOutcome pieces = Convert(archive, kind, [&state] {
        state = state * 1103515245u + 12345u;
        const uint32_t roll = (state >> 16) & 0x7FFF;
        return static_cast<size_t>(roll % 4 == 0 ? roll % 4096 + 1 : roll % 16 + 1);
    });
    Require(pieces.finished == whole.finished);
    Require(pieces.headerCalls == whole.headerCalls);
    if (whole.finished)
    {
        Require(pieces.output == whole.output && pieces.crc == whole.crc);
        Require(whole.directoryCalls == 1 && pieces.directoryCalls == 1);
    }
    return 0;
}

void WriteFuzzSeeds(kestrum::fuzz::SeedWriter& seeds)
{
    const std::vector<TestArchiveFile> files = {
        {"CAB-main", PatternBytes(3000)}, {"CAB-main.resS", NoiseBytes(900, 5)}, {"notes.txt", "notes"}};
    const auto add = [&seeds](const std::string& name, uint8_t target, const std::string& archive) {
        seeds.Add(
            name,
            InputBuilder().Put(target).Put<uint16_t>(0x1234).PutBytes(Bytes(archive.begin(), archive.end())).Get());
    };
    const struct
    {
        const char* name;
        uint32_t kind;
        uint32_t chunk;
        uint32_t flags;
    } layouts[] = {
        {"lz4-chunks", kCompressionLz4, 1024, 0x40},   {"lzma-chunks", kCompressionLzma, 2048, 0x40},
        {"streamed", kCompressionNone, 0, 0x40},       {"lz4-table", kCompressionLz4, 1024, 0x42},
        {"table-at-end", kCompressionLz4, 1024, 0xC0}, {"no-directory", kCompressionLz4, 1024, 0},
    };
    for (const auto& layout : layouts)
    {
        FSArchiveLayout fs = LayoutOfFiles(files, layout.kind, layout.chunk);
        fs.flags = layout.flags;
        for (const uint8_t target : {0, 1})
            add(std::string(layout.name) + (target != 0 ? "-to-lz4" : "-to-stored"), target, BuildFSArchive(fs));
    }
    for (const char* signature : {"KestrumWeb", "KestrumRaw"})
    {
        StreamArchiveLayout stream;
        stream.signature = signature;
        stream.files = {{"CAB-stream", PatternBytes(2500)}, {"CAB-stream.resS", NoiseBytes(400, 9)}};
        add(signature, 1, BuildStreamArchive(stream));
    }
}

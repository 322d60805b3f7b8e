// Reading a 64 MiB file packed in an archive, through a mounted archive file system, in 1 MiB
// pieces:
// - from LZ4 blocks of 128 KiB, against decompressing the same stored blocks with
//   LZ4_decompress_safe straight from memory (the reader should reach at least 0.8 of that);
// - from stored blocks, against reading the same bytes from a plain file with pread.
// The files sit in the page cache after the first pass, so both sides measure copying and decoding.

#include "Benchmarks/BenchmarkRatios.h"
#include "Benchmarks/SystemAllocator.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/FileSystems/Archive/ArchiveFileSystem.h"
#include "Runtime/FileSystems/FileEntry.h"
#include "Runtime/FileSystems/FileSystem.h"
#include "Tests/Support/ArchiveTestBuilders.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"

#include <benchmark/benchmark.h>
#include <lz4.h>

#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace
{
constexpr size_t kFileSize = 64u << 20;
constexpr uint32_t kBlockSize = 128u << 10;
constexpr size_t kPieceSize = 1u << 20;

// The caller's buffer, on the system heap for both sides.
typedef std::vector<char, SystemAllocator<char>> Buffer;

struct PackedFile
{
    std::vector<kestrum::test::TestArchiveBlock> lz4Blocks;
    std::string plainPath;
    ArchiveFileSystem* lz4Archive = nullptr;
    ArchiveFileSystem* storedArchive = nullptr;
};

// Bytes that LZ4 shrinks about as much as it does typical asset data: runs of noise and pattern.
std::string AssetLikeBytes()
{
    std::string bytes;
    bytes.reserve(kFileSize);
    const std::string noise = kestrum::test::NoiseBytes(4096, 11);
    const std::string pattern = kestrum::test::PatternBytes(8192);
    for (uint32_t round = 0; bytes.size() < kFileSize; ++round)
        bytes += (round % 3 == 0) ? noise : pattern;
    bytes.resize(kFileSize);
    return bytes;
}

ArchiveFileSystem* MountPacked(const std::string& folder, const char* name, const std::string& data, uint32_t kind,
                               std::vector<kestrum::test::TestArchiveBlock>* blocks)
{
    const kestrum::test::FSArchiveLayout layout = kestrum::test::LayoutOfFiles({{"file", data}}, kind, kBlockSize);
    if (blocks != nullptr)
        *blocks = layout.blocks;
    const std::string path = folder + "/" + name;
    kestrum::test::WriteWholeFile(path, kestrum::test::BuildFSArchive(layout));
    ArchiveFileSystem* archive = KS_NEW(ArchiveFileSystem, MemoryLabel::File)((std::string("/") + name).c_str());
    if (!archive->MountArchive(path.c_str(), nullptr))
        abort();
    return archive;
}

const PackedFile& GetPackedFile()
{
    // The archives stay mounted to the end; the folder under them goes at exit with its 130 MB.
    static kestrum::test::TemporaryFolder folder;
    static const PackedFile* packed = [] {
        CreateFileSystem();
        PackedFile* created = new PackedFile();
        const std::string data = AssetLikeBytes();
        created->lz4Archive = MountPacked(folder.Path(), "lz4", data, 2, &created->lz4Blocks);
        created->storedArchive = MountPacked(folder.Path(), "stored", data, 0, nullptr);
        created->plainPath = folder.Path() + "/plain";
        kestrum::test::WriteWholeFile(created->plainPath, data);
        return created;
    }();
    return *packed;
}

// Reads the whole packed file through the archive handler, piece by piece.
void ReadThroughArchive(benchmark::State& state, ArchiveFileSystem& archive, const char* path)
{
    Buffer buffer(kPieceSize);
    for (auto _ : state)
    {
        FileEntry entry;
        entry.SetPathOnly(path);
        archive.InitEntry(entry);
        if (!archive.Open(entry, kReadPermission, 0))
        {
            state.SkipWithError("the packed file does not open");
            return;
        }
        uint64_t total = 0, bytesRead = 0;
        while (archive.Read(entry, kPieceSize, buffer.data(), bytesRead))
            total += bytesRead;
        archive.Close(entry);
        if (total != kFileSize)
            state.SkipWithError("the packed file reads short");
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFileSize));
}

void BM_ReadLz4Archive(benchmark::State& state)
{
    ReadThroughArchive(state, *GetPackedFile().lz4Archive, "/lz4/file");
}

void BM_DecompressLz4Blocks(benchmark::State& state)
{
    const PackedFile& packed = GetPackedFile();
    Buffer output(kBlockSize);
    for (auto _ : state)
    {
        for (const kestrum::test::TestArchiveBlock& block : packed.lz4Blocks)
        {
            const int made =
                LZ4_decompress_safe(block.stored.data(), output.data(), static_cast<int>(block.stored.size()),
                                    static_cast<int>(output.size()));
            if (made != static_cast<int>(block.uncompressedSize))
                state.SkipWithError("a block does not decode");
            benchmark::DoNotOptimize(output.data());
        }
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFileSize));
}

void BM_ReadStoredArchive(benchmark::State& state)
{
    ReadThroughArchive(state, *GetPackedFile().storedArchive, "/stored/file");
}

void BM_ReadPlainFile(benchmark::State& state)
{
    const PackedFile& packed = GetPackedFile();
    Buffer buffer(kPieceSize);
    for (auto _ : state)
    {
        const int file = open(packed.plainPath.c_str(), O_RDONLY);
        uint64_t total = 0;
        ssize_t got = 0;
        while ((got = pread(file, buffer.data(), buffer.size(), static_cast<off_t>(total))) > 0)
            total += static_cast<uint64_t>(got);
        close(file);
        if (total != kFileSize)
            state.SkipWithError("the plain file reads short");
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kFileSize));
}
}

BENCHMARK(BM_ReadLz4Archive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecompressLz4Blocks)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadStoredArchive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadPlainFile)->Unit(benchmark::kMillisecond);

KS_BENCHMARK_RATIO(BM_ReadLz4Archive, BM_DecompressLz4Blocks);
KS_BENCHMARK_RATIO(BM_ReadStoredArchive, BM_ReadPlainFile);

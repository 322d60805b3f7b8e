/*
 * Wraps the decompressors an archive reader creates, so that tests can see how often blocks are
 * decoded whole or streams begun. The reader's factory method makes the real decompressor and puts
 * a counting one around it, which adds to the reader's atomic counters and then forwards the call.
 * ScopedArchiveReader holds a reference to such a reader, and ReadArchiveData pulls data through a
 * reader in pieces.
 */
#include "Tests/Support/CountingArchiveReader.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/FileSystems/Compression/Compressors.h"
#include "Runtime/FileSystems/Compression/IDecompressor.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace kestrum::test
{
namespace
{
// Owns the inner decompressor but only refers to the reader's counters, so it must not outlive the
// reader.
class CountingDecompressor final : public IDecompressor
{
public:
    CountingDecompressor(IDecompressor* inner, std::atomic<int>& wholeDecodes, std::atomic<int>& streamsBegun,
                         std::atomic<int>& pauseMilliseconds)
        : m_Inner(inner),
          m_WholeDecodes(wholeDecodes),
          m_StreamsBegun(streamsBegun),
          m_PauseMilliseconds(pauseMilliseconds)
    {
    }
    ~CountingDecompressor() override { KS_DELETE(m_Inner, MemoryLabel::File); }

    CompressionKind GetKind() const override { return m_Inner->GetKind(); }
    bool Decompress(const void* source, uint32_t& sourceSize, void* destination,
                    uint32_t& destinationSize) const override
    {
        // Counted before the pause and the decode, so a decode still running, or one that fails,
        // is included.
        ++m_WholeDecodes;
        if (const int pause = m_PauseMilliseconds.load())
            std::this_thread::sleep_for(std::chrono::milliseconds(pause));
        return m_Inner->Decompress(source, sourceSize, destination, destinationSize);
    }
    bool BeginStream(void*& state) const override
    {
        ++m_StreamsBegun;
        return m_Inner->BeginStream(state);
    }
    void EndStream(void* state) const override { m_Inner->EndStream(state); }
    bool DecompressStream(void* state, const void* source, uint32_t& sourceSize, void* destination,
                          uint32_t& destinationSize, bool final) const override
    {
        return m_Inner->DecompressStream(state, source, sourceSize, destination, destinationSize, final);
    }

private:
    IDecompressor* m_Inner;
    std::atomic<int>& m_WholeDecodes;
    std::atomic<int>& m_StreamsBegun;
    std::atomic<int>& m_PauseMilliseconds;
};
}

IDecompressor* CountingArchiveReader::CreateBlockDecompressor(uint32_t kind)
{
    IDecompressor* inner = CreateDecompressor(kind, MemoryLabel::File);
    if (inner == nullptr)
        return nullptr;
    return KS_NEW(CountingDecompressor, MemoryLabel::File)(inner, m_WholeDecodes, m_StreamsBegun, m_PauseMilliseconds);
}

ScopedArchiveReader::ScopedArchiveReader() : m_Reader(KS_NEW(CountingArchiveReader, MemoryLabel::File)()) {}

ScopedArchiveReader::~ScopedArchiveReader()
{
    m_Reader->Release(MemoryLabel::File);
}

ArchiveReadResult ScopedArchiveReader::Initialize(const std::string& path, uint64_t baseOffset)
{
    return m_Reader->Initialize(path.c_str(), baseOffset);
}

std::string ReadArchiveData(ArchiveStorageReader& reader, uint64_t offset, uint64_t size, uint64_t pieceSize)
{
    std::string data;
    std::string piece(pieceSize, '\0');
    while (data.size() < size)
    {
        uint64_t bytesRead = 0;
        // With size 10 and pieces of 4 the requests are 4, 4 and 2; after a short read the next
        // one starts where the received bytes ended.
        const uint64_t wanted = std::min<uint64_t>(pieceSize, size - data.size());
        // An empty read ends the loop too; otherwise data would stop growing and the loop might
        // never finish.
        if (!reader.Read(offset + data.size(), wanted, &piece[0], bytesRead) || bytesRead == 0)
            break;
        data.append(piece, 0, bytesRead);
    }
    return data;
}
}

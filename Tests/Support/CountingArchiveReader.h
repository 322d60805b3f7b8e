#pragma once

#include "Runtime/FileSystems/Archive/ArchiveStorageReader.h"

#include <atomic>
#include <string>

namespace kestrum::test
{
// An archive reader whose decompressors count the blocks they decode whole and the streams they
// begin, and may pause in each whole decode so that other threads arrive while it runs.
class CountingArchiveReader final : public ArchiveStorageReader
{
public:
    int WholeDecodes() const { return m_WholeDecodes.load(); }
    int StreamsBegun() const { return m_StreamsBegun.load(); }
    void SetDecodePauseMilliseconds(int milliseconds) { m_PauseMilliseconds = milliseconds; }

protected:
    IDecompressor* CreateBlockDecompressor(uint32_t kind) override;

private:
    std::atomic<int> m_WholeDecodes{0};
    std::atomic<int> m_StreamsBegun{0};
    std::atomic<int> m_PauseMilliseconds{0};
};

// A counting reader over the archive at the path, initialised; it goes with its last reference.
class ScopedArchiveReader
{
public:
    ScopedArchiveReader();
    ~ScopedArchiveReader();
    ScopedArchiveReader(const ScopedArchiveReader&) = delete;
    ScopedArchiveReader& operator=(const ScopedArchiveReader&) = delete;

    ArchiveReadResult Initialize(const std::string& path, uint64_t baseOffset = 0);
    CountingArchiveReader& operator*() const { return *m_Reader; }
    CountingArchiveReader* operator->() const { return m_Reader; }
    CountingArchiveReader* Get() const { return m_Reader; }

private:
    CountingArchiveReader* m_Reader;
};

// Reads size bytes at the offset through the reader in pieces of at most pieceSize; the bytes read
// until the first failed or empty read.
std::string ReadArchiveData(ArchiveStorageReader& reader, uint64_t offset, uint64_t size, uint64_t pieceSize);
}

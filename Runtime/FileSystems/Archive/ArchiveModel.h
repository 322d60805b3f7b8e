#pragma once

#include "Runtime/FileSystems/Archive/ArchiveTypes.h"

#include <cstdint>

class FileAccessor;

// A container of any kind as the reader sees it: header, block records and directory, and where
// the stored blocks start.
struct ArchiveModel
{
    ArchiveHeader header;
    ArchiveBlockInfo blockInfo;
    ArchiveDirectory directory;
    // The directory is complete. A "KestrumWeb" stream, and a current-format container that keeps its
    // directory in the data, have it only once the data's first bytes have been decoded.
    bool directoryKnown = false;
    // File position of block 0's stored bytes.
    uint64_t dataStart = 0;
    // A "KestrumWeb" stream keeps 8 size bytes after its first 5 stored bytes; reads skip them.
    bool skipStreamSizeBytes = false;
};

// Reads the structure of the container that starts at baseOffset in the file, whatever its kind,
// and leaves the accessor at the data area. A block that would have to be decoded whole into more
// than kMaxArchiveWholeBlockSize bytes makes the container invalid. No partial result is meant to
// be used after a failure.
ArchiveReadResult ReadArchiveModel(FileAccessor& file, uint64_t baseOffset, ArchiveModel& model);

// The first block decoded whole whose sizes pass kMaxArchiveWholeBlockSize, or null.
const ArchiveStorageBlock* FindOversizedBlock(const ArchiveBlockList& blocks);
// Bytes of uncompressed data the blocks hold.
uint64_t GetArchiveDataSize(const ArchiveBlockList& blocks);
// The first node that reaches past the uncompressed data, or null when all lie within it.
const ArchiveNode* FindNodeOutsideData(const ArchiveDirectory& directory, uint64_t dataSize);

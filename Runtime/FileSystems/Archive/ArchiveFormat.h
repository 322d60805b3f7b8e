#pragma once

#include "Runtime/FileSystems/Archive/ArchiveTypes.h"

#include <cstddef>
#include <cstdint>

class FileAccessor;

// Readers and writers of the archive container's structures. Readers start where the accessor is
// and advance it. Where a structure's end is known (`end`, an accessor position), counts that could
// not fit before it are refused as invalid before anything is allocated; kUnknownEnd bounds nothing
// but the texts, and records are then kept only as they are actually read.
constexpr uint64_t kUnknownEnd = UINT64_MAX;

// Reads the signature and classifies the container. "KestrumWeb" with format version 6 is the
// current format under another signature: the header then says "KestrumFS" with kArchiveWebSigned.
ArchiveReadResult ReadArchiveSignature(FileAccessor& file, ArchiveHeader& header);
// Reads a text and tells whether it is one of the four signatures.
bool IsArchiveSignature(FileAccessor& file);
// Whether the bytes begin with one of the four signatures and its terminating zero.
bool IsArchiveSignature(const void* bytes, size_t size);
// The current-format fields after the signature.
ArchiveReadResult ReadFSHeader(FileAccessor& file, ArchiveHeader& header);
// The older single-stream header ("KestrumWeb" before version 6, "KestrumRaw"): the stream becomes
// one streamed block.
ArchiveReadResult ReadStreamHeader(FileAccessor& file, ArchiveHeader& header, ArchiveBlockInfo& blockInfo);
// The older archive form, whose directory is complete with its header; for "KestrumRaw" the stream
// header and then the directory at the start of the stored stream. baseOffset is where the
// container starts in the file.
ArchiveReadResult ReadLegacyArchiveHeader(FileAccessor& file, uint64_t baseOffset, ArchiveHeader& header,
                                          ArchiveBlockInfo& blockInfo, ArchiveDirectory& directory);
// Data hash, block count, block records.
ArchiveReadResult ReadBlockTable(FileAccessor& file, ArchiveBlockInfo& blockInfo, uint64_t end);
// The current-format directory, or the older one for the single-stream forms; invalid for the older
// archive form, whose directory is part of its header.
ArchiveReadResult ReadDirectory(FileAccessor& file, const ArchiveHeader& header, ArchiveDirectory& directory,
                                uint64_t end);
// The older directory: paths with 32-bit ranges; a path without extension or with "assets" or
// "sharedAssets" is a serialized file.
ArchiveReadResult ReadLegacyDirectory(FileAccessor& file, ArchiveDirectory& directory, uint64_t end);

// Writers: true when every field was written whole.
bool WriteFSHeader(FileAccessor& file, const ArchiveHeader& header);
bool WriteBlockTable(FileAccessor& file, const ArchiveBlockInfo& blockInfo);
bool WriteDirectory(FileAccessor& file, const ArchiveDirectory& directory);

// The serialized-file rule of the older directory, on the path's last component.
bool IsLegacySerializedFilePath(const char* path);

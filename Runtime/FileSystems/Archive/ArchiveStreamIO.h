#pragma once

#include "Runtime/FileSystems/Archive/ArchiveTypes.h"

#include <cstdint>
#include <string>

class FileAccessor;

// The archive's field encoding: unsigned big-endian integers and zero-terminated texts.

// True when exactly the field's bytes were read.
bool ReadBigEndianUInt16(FileAccessor& file, uint16_t& value);
bool ReadBigEndianUInt32(FileAccessor& file, uint32_t& value);
bool ReadBigEndianUInt64(FileAccessor& file, uint64_t& value);
// Reads up to and including the zero byte. kShortRead when a read delivers nothing first;
// kInvalid, with the text emptied, when more than maxLength bytes come without a zero.
ArchiveReadResult ReadCString(FileAccessor& file, std::string& text, uint64_t maxLength = kMaxArchiveTextLength);
// True when every byte was written.
bool WriteBigEndianUInt16(FileAccessor& file, uint16_t value);
bool WriteBigEndianUInt32(FileAccessor& file, uint32_t value);
bool WriteBigEndianUInt64(FileAccessor& file, uint64_t value);
// The text and its zero byte.
bool WriteCString(FileAccessor& file, const std::string& text);

// Node records (offset, size, flags, path), count of them, in place of the directory's content.
// kInvalid when a record reaches past end (UINT64_MAX: no end known).
ArchiveReadResult ReadNodeRecords(FileAccessor& file, uint32_t count, ArchiveDirectory& directory,
                                  uint64_t end = UINT64_MAX);
// Seeks from the start; false for positions no seek can reach.
bool SeekToPosition(FileAccessor& file, uint64_t position);

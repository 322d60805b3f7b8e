#pragma once

#include "Platform/Enlighten/KitStream.h"

#include <cstdint>

class FileAccessor;

// The kit's readers read an engine file through this stream. Their many small reads are served
// from one cached 4096-byte page of the file; a read that does not fit in its page goes to the
// file directly. The file stays the caller's, open and closed by it.
class KestrumGeoStream : public gikit::Stream
{
public:
    static constexpr uint64_t kPageSize = 4096;

    explicit KestrumGeoStream(FileAccessor& file) : m_File(file) {}

    // A read past the end returns the whole elements it could and clears the ok flag, without
    // moving the position.
    size_t Read(void* destination, size_t elementSize, size_t elementCount) override;
    int64_t Tell() const override { return static_cast<int64_t>(m_Position); }
    bool Seek(int64_t position) override;
    bool AtEnd() const override { return false; }
    bool IsOk() const override { return m_Ok; }

private:
    FileAccessor& m_File;
    uint64_t m_Position = 0;
    uint64_t m_WindowStart = 0;
    uint64_t m_WindowLength = 0;
    bool m_Ok = true;
    uint8_t m_Page[kPageSize];
};

#pragma once

#include <cstddef>
#include <cstdint>

namespace gikit
{
// The byte stream the kit's readers read from; the host implements it over its own files.
class Stream
{
public:
    virtual ~Stream() = default;
    // Transfers whole elements and returns how many were read.
    virtual size_t Read(void* destination, size_t elementSize, size_t elementCount) = 0;
    virtual int64_t Tell() const = 0;
    virtual bool Seek(int64_t position) = 0;
    virtual bool AtEnd() const = 0;
    // False after any failed transfer.
    virtual bool IsOk() const = 0;
};
}

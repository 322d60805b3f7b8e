#pragma once

#include <cstdint>

// A file's modification time as the file-system handlers return it: seconds since 1970 split into
// bits 32-47 and bits 0-31. A cleared value stands for a missing file.
struct FileTimeStamp
{
    uint16_t highSeconds;
    uint16_t reserved;
    uint32_t lowSeconds;

    void Clear()
    {
        highSeconds = 0;
        reserved = 0;
        lowSeconds = 0;
    }

    void FromSeconds(uint64_t seconds)
    {
        highSeconds = static_cast<uint16_t>(seconds >> 32);
        reserved = 0;
        lowSeconds = static_cast<uint32_t>(seconds);
    }
};

static_assert(sizeof(FileTimeStamp) == 8, "file time stamps are 8 bytes");

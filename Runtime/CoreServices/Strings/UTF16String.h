#pragma once

#include <cstdint>

// UTF-16 text handed to the immediate-mode GUI. Only an owning string frees its units (label
// UTF16String, 16-byte alignment); the units are not NUL-terminated.
class UTF16String
{
public:
    UTF16String() : data(nullptr), length(0), owns(false) {}
    // Converts NUL-terminated UTF-8 text into an owned block of two bytes per input byte. An empty
    // (or null) text gives an empty string that owns nothing; malformed UTF-8 gives length 0.
    explicit UTF16String(const char* utf8);
    // Points at units that belong to someone else (a script string's characters).
    UTF16String(const uint16_t* units, int32_t unitCount);
    UTF16String(const UTF16String& other);
    ~UTF16String();

    UTF16String& operator=(const UTF16String& other);

    uint16_t* data;
    int32_t length;
    bool owns;

private:
    void CopyUnits(const UTF16String& other);
    void Release();
};

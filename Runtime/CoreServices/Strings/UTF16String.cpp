/*
 * Holds UTF-16 units either in a heap block of its own or by pointing at someone else's, with the
 * owns flag deciding whether Release frees them. Converting from UTF-8 allocates, and so does
 * copying a non-empty string, even one that only borrows, so a copy does not depend on the
 * source's units staying alive. A failed allocation leaves the string empty and owning nothing.
 */
#include "Runtime/CoreServices/Strings/UTF16String.h"

#include "Runtime/CoreServices/Memory/MemoryAllocation.h"
#include "Runtime/CoreServices/Strings/UnicodeConversion.h"

#include <climits>
#include <cstring>

UTF16String::UTF16String(const char* utf8) : data(nullptr), length(0), owns(false)
{
    const size_t byteLength = utf8 != nullptr ? strlen(utf8) : 0;
    // The length must fit the 32-bit unit count.
    if (byteLength == 0 || byteLength > static_cast<size_t>(INT32_MAX))
        return;
    // The conversion writes at most one unit per input byte: a two-byte character gets 4 bytes of
    // room and fills 2.
    data = static_cast<uint16_t*>(
        AllocateWithLabel(byteLength * 2, 16, MemoryLabel::UTF16String, kAllocateOptionNone, __FILE__, __LINE__));
    if (data == nullptr)
        return;
    owns = true;
    size_t unitCount = 0;
    ConvertUTF8toUTF16(utf8, byteLength, data, unitCount);
    length = static_cast<int32_t>(unitCount);
}

UTF16String::UTF16String(const uint16_t* units, int32_t unitCount)
    : data(const_cast<uint16_t*>(units)),
      length(units != nullptr && unitCount > 0 ? unitCount : 0),
      owns(false)
{
}

UTF16String::UTF16String(const UTF16String& other) : data(nullptr), length(0), owns(false)
{
    CopyUnits(other);
}

UTF16String::~UTF16String()
{
    Release();
}

UTF16String& UTF16String::operator=(const UTF16String& other)
{
    // On self-assignment Release would drop the very units that CopyUnits reads next.
    if (this != &other)
    {
        Release();
        CopyUnits(other);
    }
    return *this;
}

void UTF16String::Release()
{
    if (owns)
        FreeWithLabel(data, MemoryLabel::UTF16String);
    data = nullptr;
    length = 0;
    owns = false;
}

void UTF16String::CopyUnits(const UTF16String& other)
{
    if (other.length <= 0 || other.data == nullptr)
        return;
    const size_t bytes = static_cast<size_t>(other.length) * 2;
    data = static_cast<uint16_t*>(
        AllocateWithLabel(bytes, 16, MemoryLabel::UTF16String, kAllocateOptionNone, __FILE__, __LINE__));
    if (data == nullptr)
        return;
    memcpy(data, other.data, bytes);
    length = other.length;
    owns = true;
}

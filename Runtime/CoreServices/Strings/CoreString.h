#pragma once

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/CoreServices/Memory/MemoryLabel.h"

#include <cstddef>
#include <cstdint>

// A 24-byte engine string whose heap block is charged to one memory label.
//
// Short form (length 0 to 22): the bytes in place, a NUL after them, the length in the last byte
// (top bit clear). Long form: heap block pointer, length, and the block's size in bytes with the
// top bit set (so the last byte has its top bit set). Short strings never allocate; the text is
// always NUL-terminated. Heap blocks are allocated with 16-byte alignment.
template<MemoryLabel Label>
class BasicCoreString
{
public:
    // Longest text a string can hold; longer requests throw std::length_error.
    static constexpr size_t kMaxLength = 2147483631;
    static constexpr size_t kShortCapacity = 22;

    BasicCoreString() { SetShort(0); }
    BasicCoreString(const char* text);
    BasicCoreString(const char* bytes, size_t length);
    BasicCoreString(const BasicCoreString& other);
    BasicCoreString(BasicCoreString&& other) noexcept;
    ~BasicCoreString();

    BasicCoreString& operator=(const BasicCoreString& other);
    BasicCoreString& operator=(BasicCoreString&& other) noexcept;
    BasicCoreString& operator=(const char* text);

    // Replaces the text with the bytes (which may lie inside this string).
    BasicCoreString& assign(const char* bytes, size_t length);
    // Appends in place when the text fits, else moves to a grown block.
    BasicCoreString& Append(const char* bytes, size_t length);
    BasicCoreString& Append(const char* text);
    BasicCoreString& operator+=(const char* text) { return Append(text); }
    BasicCoreString& operator+=(const BasicCoreString& other) { return Append(other.data(), other.size()); }
    BasicCoreString& operator+=(char character) { return Append(&character, 1); }

    const char* c_str() const { return IsLong() ? m_Long.data : m_Short; }
    const char* data() const { return c_str(); }
    char* data() { return IsLong() ? m_Long.data : m_Short; }
    size_t size() const { return IsLong() ? m_Long.length : static_cast<size_t>(m_Short[kShortCapacity + 1]); }
    size_t length() const { return size(); }
    bool empty() const { return size() == 0; }
    // Characters that fit without a new block.
    size_t capacity() const { return IsLong() ? BlockSize() - 1 : kShortCapacity; }
    char* begin() { return data(); }
    char* end() { return data() + size(); }
    const char* begin() const { return data(); }
    const char* end() const { return data() + size(); }
    // Reading may reach the terminating NUL; writing stays inside the text.
    char operator[](size_t index) const
    {
        KS_ASSERT(index <= size());
        return c_str()[index];
    }
    char& operator[](size_t index)
    {
        KS_ASSERT(index < size());
        return data()[index];
    }
    void clear();
    // Keeps the first min(old, new) bytes; bytes added are zero.
    void resize(size_t length);

    // Bytewise comparison with a NUL-terminated text; when one is a prefix of the other the
    // shorter orders first. Negative, 0 or positive.
    int compare(const char* text) const;
    // The same for the substring [position, position + count) (cut at the end); a position
    // beyond the end throws std::out_of_range.
    int compare(size_t position, size_t count, const char* text) const;

    bool operator==(const char* text) const { return compare(text) == 0; }
    bool operator==(const BasicCoreString& other) const;
    bool operator<(const BasicCoreString& other) const;

private:
    static constexpr uint64_t kLongFlag = uint64_t(1) << 63;

    struct LongForm
    {
        char* data;
        size_t length;
        uint64_t capacityWord;
    };

    bool IsLong() const { return (static_cast<uint8_t>(m_Short[kShortCapacity + 1]) & 0x80) != 0; }
    size_t BlockSize() const { return static_cast<size_t>(m_Long.capacityWord & ~kLongFlag); }
    void SetShort(size_t length);
    void SetLong(char* block, size_t blockSize, size_t length);
    // The new length (within the capacity) and its terminating NUL, in either form.
    void SetLength(size_t length);
    void Release();
    // Fills an empty short string with a copy of the bytes.
    void Initialize(const char* bytes, size_t length);

    union
    {
        LongForm m_Long;
        char m_Short[24];
    };
};

extern template class BasicCoreString<MemoryLabel::String>;
extern template class BasicCoreString<MemoryLabel::TempAlloc>;

// Text that lives with objects: heap blocks under the label String.
typedef BasicCoreString<MemoryLabel::String> CoreString;

static_assert(sizeof(CoreString) == 24, "engine strings are 24 bytes");

/*
 * Implements the engine string, which holds a text of up to kShortCapacity characters inside the
 * object and a longer one in a heap block allocated under the template's label. Both layouts share
 * the object's bytes, and IsLong tells which one applies. SetShort, SetLong and SetLength write
 * length and terminator together. Operations that outgrow the capacity allocate, copy, release the
 * old block and only then switch to the new one.
 */
#include "Runtime/CoreServices/Strings/CoreString.h"

#include "Runtime/CoreServices/Containers/ContainerErrors.h"
#include "Runtime/CoreServices/Memory/MemoryAllocation.h"

#include <cstring>

namespace
{
// From this capacity on, growth jumps straight to the largest block.
constexpr size_t kLargestGrowthStart = 1073741799;

// The heap block for a text of this length: length + 1 rounded up to a multiple of 16.
size_t BlockSizeFor(size_t length)
{
    // Length 31 gives 47 rounded down to 32, which the terminator fills exactly; length 32 gives
    // 48.
    return (length + 16) & ~size_t(15);
}

template<MemoryLabel Label>
char* AllocateBlock(size_t blockSize)
{
    void* block = AllocateWithLabel(blockSize, 16, Label, kAllocateOptionNone, __FILE__, __LINE__);
    // Callers allocate before they change the string, so this exception leaves the old text
    // intact.
    if (block == nullptr)
        detail::ThrowBadAlloc();
    return static_cast<char*>(block);
}

[[noreturn]] void ThrowLengthError()
{
    detail::ThrowLengthError("engine string too long");
}
}

template<MemoryLabel Label>
void BasicCoreString<Label>::SetShort(size_t length)
{
    m_Short[length] = '\0';
    // The length byte lies just past the terminator of the longest short text, so the two never
    // overlap.
    m_Short[kShortCapacity + 1] = static_cast<char>(length);
}

template<MemoryLabel Label>
void BasicCoreString<Label>::SetLong(char* block, size_t blockSize, size_t length)
{
    block[length] = '\0';
    m_Long.data = block;
    m_Long.length = length;
    // The flag shares the word with the block size, so it must be masked off to read the size.
    m_Long.capacityWord = static_cast<uint64_t>(blockSize) | kLongFlag;
}

// The length must fit the current capacity: this never allocates, and a long string keeps its
// block however short it gets.
template<MemoryLabel Label>
void BasicCoreString<Label>::SetLength(size_t length)
{
    if (!IsLong())
    {
        SetShort(length);
        return;
    }
    m_Long.length = length;
    m_Long.data[length] = '\0';
}

// Leaves the fields pointing at the freed block, so the caller must overwrite them at once unless
// the string is being destroyed.
template<MemoryLabel Label>
void BasicCoreString<Label>::Release()
{
    if (IsLong())
        FreeWithLabel(m_Long.data, Label);
}

// For strings that own no block: the fields are overwritten without a Release.
template<MemoryLabel Label>
void BasicCoreString<Label>::Initialize(const char* bytes, size_t length)
{
    if (length > kMaxLength)
        ThrowLengthError();
    if (length <= kShortCapacity)
    {
        // With length 0 the pointer may be null, which memcpy must not be given.
        if (length != 0)
            memcpy(m_Short, bytes, length);
        SetShort(length);
        return;
    }
    const size_t blockSize = BlockSizeFor(length);
    char* block = AllocateBlock<Label>(blockSize);
    memcpy(block, bytes, length);
    SetLong(block, blockSize, length);
}

template<MemoryLabel Label>
BasicCoreString<Label>::BasicCoreString(const char* text)
{
    SetShort(0);
    Initialize(text, text != nullptr ? strlen(text) : 0);
}

template<MemoryLabel Label>
BasicCoreString<Label>::BasicCoreString(const char* bytes, size_t length)
{
    SetShort(0);
    Initialize(bytes, length);
}

template<MemoryLabel Label>
BasicCoreString<Label>::BasicCoreString(const BasicCoreString& other)
{
    if (!other.IsLong())
    {
        memcpy(m_Short, other.m_Short, sizeof(m_Short));
        return;
    }
    SetShort(0);
    // Sized by the text, not by the source's capacity, so a short text in a large block is copied
    // into the short layout.
    Initialize(other.m_Long.data, other.m_Long.length);
}

template<MemoryLabel Label>
BasicCoreString<Label>::BasicCoreString(BasicCoreString&& other) noexcept
{
    // These bytes carry either layout, heap pointer included; resetting the source leaves the
    // block one owner.
    memcpy(m_Short, other.m_Short, sizeof(m_Short));
    other.SetShort(0);
}

template<MemoryLabel Label>
BasicCoreString<Label>::~BasicCoreString()
{
    Release();
}

template<MemoryLabel Label>
BasicCoreString<Label>& BasicCoreString<Label>::operator=(const BasicCoreString& other)
{
    if (this != &other)
        assign(other.data(), other.size());
    return *this;
}

template<MemoryLabel Label>
BasicCoreString<Label>& BasicCoreString<Label>::operator=(BasicCoreString&& other) noexcept
{
    // A self-move would otherwise free the block and end with an empty string.
    if (this != &other)
    {
        Release();
        memcpy(m_Short, other.m_Short, sizeof(m_Short));
        other.SetShort(0);
    }
    return *this;
}

template<MemoryLabel Label>
BasicCoreString<Label>& BasicCoreString<Label>::operator=(const char* text)
{
    return assign(text, text != nullptr ? strlen(text) : 0);
}

template<MemoryLabel Label>
BasicCoreString<Label>& BasicCoreString<Label>::assign(const char* bytes, size_t length)
{
    if (length > kMaxLength)
        ThrowLengthError();
    if (length <= capacity())
    {
        // The source may overlap the target, as when a string is assigned its own tail.
        if (length != 0)
            memmove(data(), bytes, length);
        SetLength(length);
        return *this;
    }
    // The bytes may lie in the old block: it is freed only after the copy.
    const size_t blockSize = BlockSizeFor(length);
    char* block = AllocateBlock<Label>(blockSize);
    memcpy(block, bytes, length);
    Release();
    SetLong(block, blockSize, length);
    return *this;
}

template<MemoryLabel Label>
BasicCoreString<Label>& BasicCoreString<Label>::Append(const char* bytes, size_t length)
{
    const size_t oldLength = size();
    // Subtracting avoids a sum that could wrap for a huge length.
    if (length > kMaxLength - oldLength)
        ThrowLengthError();
    const size_t oldCapacity = capacity();
    const size_t newLength = oldLength + length;
    if (oldCapacity - oldLength >= length)
    {
        if (length != 0)
            memmove(data() + oldLength, bytes, length);
        SetLength(newLength);
        return *this;
    }

    size_t blockSize;
    if (oldCapacity >= kLargestGrowthStart)
    {
        blockSize = kMaxLength;
        // True only when newLength equals kMaxLength, where the terminator needs one more byte.
        if (blockSize < newLength + 1)
            blockSize = newLength + 1;
    }
    else
    {
        // Doubling keeps repeated appends from reallocating each time. With capacity 31, a new
        // length of 35 loses to 62 and gets a 64-byte block; a new length of 130 wins and gets
        // 144.
        const size_t doubled = 2 * oldCapacity;
        blockSize = BlockSizeFor(newLength > doubled ? newLength : doubled);
    }
    char* block = AllocateBlock<Label>(blockSize);
    memcpy(block, data(), oldLength);
    memcpy(block + oldLength, bytes, length);
    // Freed after both copies, because the appended bytes may come from this string.
    Release();
    SetLong(block, blockSize, newLength);
    return *this;
}

template<MemoryLabel Label>
BasicCoreString<Label>& BasicCoreString<Label>::Append(const char* text)
{
    return Append(text, text != nullptr ? strlen(text) : 0);
}

template<MemoryLabel Label>
void BasicCoreString<Label>::clear()
{
    SetLength(0);
}

template<MemoryLabel Label>
void BasicCoreString<Label>::resize(size_t length)
{
    if (length > kMaxLength)
        ThrowLengthError();
    const size_t oldLength = size();
    if (length <= capacity())
    {
        // Bytes past the old end may be left over from a longer text.
        if (length > oldLength)
            memset(data() + oldLength, 0, length - oldLength);
        SetLength(length);
        return;
    }
    // Sized for this length alone, without Append's doubling.
    const size_t blockSize = BlockSizeFor(length);
    char* block = AllocateBlock<Label>(blockSize);
    memcpy(block, data(), oldLength);
    memset(block + oldLength, 0, length - oldLength);
    Release();
    SetLong(block, blockSize, length);
}

namespace
{
// Compares the shared length first, then puts the shorter text first: "ab" before "abc", but "b"
// after "abc".
int CompareBytes(const char* left, size_t leftLength, const char* right, size_t rightLength)
{
    const size_t common = leftLength < rightLength ? leftLength : rightLength;
    const int result = common != 0 ? memcmp(left, right, common) : 0;
    if (result != 0)
        return result;
    if (leftLength < rightLength)
        return -1;
    return leftLength > rightLength ? 1 : 0;
}
}

template<MemoryLabel Label>
int BasicCoreString<Label>::compare(const char* text) const
{
    // Text must not be null here, unlike in the constructor and assignment.
    return CompareBytes(data(), size(), text, strlen(text));
}

template<MemoryLabel Label>
int BasicCoreString<Label>::compare(size_t position, size_t count, const char* text) const
{
    const size_t length = size();
    // A position equal to the length is allowed and compares an empty range.
    if (position > length)
        detail::ThrowOutOfRange("engine string position out of range");
    const size_t available = length - position;
    // The count is cut to what is left: position 3 and count 10 in a text of 5 compare 2 bytes.
    return CompareBytes(data() + position, count < available ? count : available, text, strlen(text));
}

template<MemoryLabel Label>
bool BasicCoreString<Label>::operator==(const BasicCoreString& other) const
{
    return CompareBytes(data(), size(), other.data(), other.size()) == 0;
}

template<MemoryLabel Label>
bool BasicCoreString<Label>::operator<(const BasicCoreString& other) const
{
    return CompareBytes(data(), size(), other.data(), other.size()) < 0;
}

// The member bodies are visible only here, so each label in use needs its own instantiation.
template class BasicCoreString<MemoryLabel::String>;
template class BasicCoreString<MemoryLabel::TempAlloc>;

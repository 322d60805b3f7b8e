#include "Runtime/ObjectModel/Strings/InternedString.h"

#include "Runtime/CoreServices/Memory/MemoryAllocation.h"
#include "Runtime/ObjectModel/Strings/CommonStringTable.h"

#include <atomic>
#include <cstring>

namespace
{
constexpr size_t kHeaderSize = 4;
constexpr uint32_t kCountMask = 0xFFFF;
constexpr uint32_t kLabelShift = 16;

uint32_t* HeaderOf(const char* text)
{
    return reinterpret_cast<uint32_t*>(const_cast<char*>(text) - kHeaderSize);
}

// A new block for a text of the length, shared by one value, its NUL in place; null when it
// cannot be allocated.
char* NewHeapBlock(size_t length, MemoryLabel label)
{
    char* block = static_cast<char*>(
        AllocateWithLabel(length + kHeaderSize + 1, 16, label, kAllocateOptionNone, __FILE__, __LINE__));
    if (block == nullptr)
        return nullptr;
    const uint32_t header = 1u | (static_cast<uint32_t>(ToInt(label)) << kLabelShift);
    memcpy(block, &header, kHeaderSize);
    block[kHeaderSize + length] = '\0';
    return block + kHeaderSize;
}

// A new block holding the text, shared by one value; null when it cannot be allocated.
const char* NewHeapText(const char* text, size_t length, MemoryLabel label)
{
    char* copy = NewHeapBlock(length, label);
    if (copy != nullptr)
        memcpy(copy, text, length);
    return copy;
}

void FreeHeapBlock(const char* text)
{
    uint32_t header;
    memcpy(&header, text - kHeaderSize, kHeaderSize);
    FreeWithLabel(const_cast<char*>(text) - kHeaderSize, ToMemoryLabel(static_cast<int32_t>(header >> kLabelShift)));
}

const char* EmptyText()
{
    return GetCommonString(kCommonEmpty);
}
}

InternedString::InternedString() : m_Text(EmptyText()) {}

InternedString& InternedString::operator=(InternedString&& other) noexcept
{
    if (this != &other)
    {
        Release();
        m_Text = other.m_Text;
        other.m_Text = nullptr;
    }
    return *this;
}

bool InternedString::IsCommon() const
{
    return m_Text != nullptr && IsCommonStringPointer(m_Text);
}

uint32_t InternedString::GetSharerCount() const
{
    if (m_Text == nullptr || IsCommon())
        return 0;
    return std::atomic_ref<uint32_t>(*HeaderOf(m_Text)).load(std::memory_order_relaxed) & kCountMask;
}

void InternedString::Share(const char* text)
{
    m_Text = text;
    if (text == nullptr || IsCommonStringPointer(text))
        return;
    std::atomic_ref<uint32_t> header(*HeaderOf(text));
    uint32_t current = header.load(std::memory_order_relaxed);
    while ((current & kCountMask) < kMaxSharers)
    {
        if (header.compare_exchange_weak(current, current + 1, std::memory_order_relaxed))
            return;
    }
    // The block has as many sharers as its count can hold: this value gets its own copy.
    const char* own = NewHeapText(text, strlen(text), ToMemoryLabel(static_cast<int32_t>(current >> kLabelShift)));
    m_Text = own != nullptr ? own : EmptyText();
}

void InternedString::CopyConstruct(const InternedString& other)
{
    m_Text = nullptr;
    Share(other.m_Text);
}

void InternedString::Assign(const InternedString& other)
{
    // The other's text is taken before the old one goes, so assigning a value to itself (or to a
    // value sharing its block) never frees the text in between.
    const char* old = m_Text;
    Share(other.m_Text);
    const char* shared = m_Text;
    m_Text = old;
    Release();
    m_Text = shared;
}

void InternedString::SetText(const char* text, MemoryLabel label)
{
    if (text == nullptr)
        text = EmptyText();
    const char* replacement = FindCommonString(text);
    if (replacement == nullptr)
    {
        replacement = NewHeapText(text, strlen(text), label);
        if (replacement == nullptr)
            replacement = EmptyText();
    }
    Release();
    m_Text = replacement;
}

char* InternedString::NewText(size_t length, MemoryLabel label)
{
    return NewHeapBlock(length, label);
}

void InternedString::AdoptText(char* text)
{
    const char* replacement = text;
    if (text == nullptr)
        replacement = EmptyText();
    else if (const char* common = FindCommonString(text))
    {
        FreeHeapBlock(text);
        replacement = common;
    }
    Release();
    m_Text = replacement;
}

void InternedString::Release()
{
    const char* text = m_Text;
    m_Text = nullptr;
    if (text == nullptr || IsCommonStringPointer(text))
        return;
    uint32_t* header = HeaderOf(text);
    const uint32_t remaining = std::atomic_ref<uint32_t>(*header).fetch_sub(1, std::memory_order_acq_rel) - 1;
    if ((remaining & kCountMask) == 0)
        FreeWithLabel(header, ToMemoryLabel(static_cast<int32_t>(remaining >> kLabelShift)));
}

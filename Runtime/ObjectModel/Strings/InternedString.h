#pragma once

#include "Runtime/CoreServices/Memory/MemoryLabel.h"

#include <cstddef>
#include <cstdint>

// The text of an object's name. A name of the common vocabulary points into the read-only
// common-strings buffer and costs nothing; any other text lives in a reference-counted heap block
// that copies of the value share. A heap block is a 32-bit header (low half: how many values share
// it; high half: the memory label it was allocated with), the characters and a NUL, aligned to 16.
//
// The count never wraps: a copy of a block already shared by kMaxSharers values gets a block of its
// own with the same text, so a release can never free a block that is still in use.
class InternedString
{
public:
    static constexpr uint32_t kMaxSharers = 0xFFFF;

    // Points at the common buffer's empty string.
    InternedString();
    InternedString(const InternedString& other) { CopyConstruct(other); }
    // The moved-from value holds no text.
    InternedString(InternedString&& other) noexcept : m_Text(other.m_Text) { other.m_Text = nullptr; }
    ~InternedString() { Release(); }

    InternedString& operator=(const InternedString& other)
    {
        Assign(other);
        return *this;
    }
    InternedString& operator=(InternedString&& other) noexcept;

    // Shares the other's text.
    void CopyConstruct(const InternedString& other);
    void Assign(const InternedString& other);
    // Replaces the text: the common buffer's copy when the text is common, else a new block
    // allocated with the label.
    void SetText(const char* text, MemoryLabel label);
    // For text made in place (a name read from a file goes straight into its block): a new block
    // for length characters and the NUL after them, which the caller fills; null when no block can
    // be had. Then AdoptText makes the filled block the text.
    static char* NewText(size_t length, MemoryLabel label);
    // Replaces the text with a block from NewText (null: the empty text). The text ends at its
    // first NUL; a common text is shared from the buffer and the block freed.
    void AdoptText(char* text);
    // Never null for a live value.
    const char* GetText() const { return m_Text; }
    // Gives up the text; the value then holds none.
    void Release();

    // Whether the text lies in the common-strings buffer.
    bool IsCommon() const;
    // How many values share the heap text (0 for a common text or none).
    uint32_t GetSharerCount() const;

private:
    void Share(const char* text);

    const char* m_Text;
};

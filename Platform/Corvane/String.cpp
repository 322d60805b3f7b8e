/*
 * Builds, compares and converts the runtime's UTF-16 strings. Creation runs through Allocate,
 * which returns an object with room for the units but length 0; the caller fills m_Chars and then
 * sets m_Length. New decodes UTF-8 through DecodeUtf8, and ToUtf8 goes the other way. Lengths and
 * indexes count UTF-16 units, so a code point above U+FFFF counts as two. The tables at the end
 * register the class and its split options with the core library.
 */
#include "Platform/Corvane/String.h"

#include "Platform/Corvane/Exceptions.h"

#include <cstring>

namespace corvane
{
namespace
{
// Decodes one UTF-8 code point at text[*position]; malformed input gives U+FFFD and skips one byte.
uint32_t DecodeUtf8(const uint8_t* text, size_t length, size_t* position)
{
    // The caller guarantees *position < length; each path advances by at least one byte, so a
    // decoding loop always ends.
    const uint8_t lead = text[*position];
    if (lead < 0x80)
    {
        ++*position;
        return lead;
    }
    // C0 and C1 could only start overlong forms and F5 and up would exceed U+10FFFF, so they count
    // as malformed, as does a stray continuation byte.
    const int trailing = lead >= 0xC2 && lead < 0xE0   ? 1
                         : lead >= 0xE0 && lead < 0xF0 ? 2
                         : lead >= 0xF0 && lead < 0xF5 ? 3
                                                       : 0;
    // The last byte needed is at *position + trailing, so a sequence cut off by the end of the
    // text is rejected before anything past it is read.
    if (trailing == 0 || *position + trailing >= length)
    {
        ++*position;
        return 0xFFFD;
    }
    // The mask keeps the payload bits of the lead: E2 has two trailing bytes, so 0x3F >> 2 = 0x0F
    // leaves 2.
    uint32_t codePoint = lead & (0x3F >> trailing);
    for (int i = 1; i <= trailing; ++i)
    {
        const uint8_t next = text[*position + i];
        if ((next & 0xC0) != 0x80)
        {
            // Only the lead is skipped, so the byte that broke the sequence is decoded afresh: C3
            // 28 gives U+FFFD and then '('.
            ++*position;
            return 0xFFFD;
        }
        codePoint = (codePoint << 6) | (next & 0x3F);
    }
    static constexpr uint32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
    // Rejects what the lead byte alone can't reveal: overlong forms (E0 80 80 gives 0, below
    // 0x800), values past the Unicode range (F4 90 80 80 gives 0x110000) and encoded surrogates.
    if (codePoint < kSmallest[trailing] || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
    {
        ++*position;
        return 0xFFFD;
    }
    *position += static_cast<size_t>(trailing) + 1;
    return codePoint;
}

}

String* String::Allocate(size_t count)
{
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
    static_assert(offsetof(String, m_Length) == kObjectHeaderSize, "a string's length follows the object header");
    constexpr size_t kCharsOffset = offsetof(String, m_Chars);
#pragma GCC diagnostic pop
    // The limit keeps the byte size from overflowing and lets each accepted length fit the int32_t
    // m_Length.
    if (count > static_cast<size_t>(INT32_MAX / 2))
        throw std::bad_alloc();
    // Measured from the offset of m_Chars, not from sizeof(String), with one unit more than asked
    // for, so even an empty string has storage for the declared one-element array.
    const size_t size = kCharsOffset + (count + 1) * sizeof(char16_t);
    String* text = new (AllocateObjectMemory(ClassOf<String>(), size)) String;
    text->InitializeClass(ClassOf<String>());
    return text;
}

String* String::New(const char* utf8)
{
    // A null pointer gives an empty string; the overload with a length accepts null only together
    // with length 0.
    return New(utf8, utf8 != nullptr ? strlen(utf8) : 0);
}

String* String::New(const char* utf8, size_t length)
{
    // One unit per byte is always enough: a four-byte sequence gives two units.
    String* text = Allocate(length);
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8);
    size_t position = 0;
    int32_t count = 0;
    while (position < length)
    {
        const uint32_t codePoint = DecodeUtf8(bytes, length, &position);
        if (codePoint >= 0x10000)
        {
            // Split into a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper bits 0x3D
            // give D83D and whose lower ten bits 0x200 give DE00.
            text->m_Chars[count++] = static_cast<char16_t>(0xD800 + ((codePoint - 0x10000) >> 10));
            text->m_Chars[count++] = static_cast<char16_t>(0xDC00 + ((codePoint - 0x10000) & 0x3FF));
        }
        else
            text->m_Chars[count++] = static_cast<char16_t>(codePoint);
    }
    // The count of units written, which is below the byte length whenever a multi-byte sequence
    // was decoded; the rest of the allocation stays unused.
    text->m_Length = count;
    return text;
}

String* String::NewUtf16(const char16_t* units, size_t count)
{
    String* text = Allocate(count);
    // Empty passes null units, and memcpy must not get a null pointer even for zero bytes.
    if (count > 0)
        memcpy(text->m_Chars, units, count * sizeof(char16_t));
    text->m_Length = static_cast<int32_t>(count);
    return text;
}

String* String::Empty()
{
    // Each call makes a new object, so test for emptiness by length, not by address.
    return NewUtf16(nullptr, 0);
}

std::string String::ToUtf8() const
{
    std::string out;
    out.reserve(static_cast<size_t>(m_Length));
    for (int32_t i = 0; i < m_Length; ++i)
    {
        uint32_t codePoint = m_Chars[i];
        // Only a high surrogate directly followed by a low one is joined. An unpaired one falls
        // through to the three-byte branch: D800 becomes ED A0 80, which New would read back as
        // three U+FFFD.
        if (codePoint >= 0xD800 && codePoint <= 0xDBFF && i + 1 < m_Length && m_Chars[i + 1] >= 0xDC00 &&
            m_Chars[i + 1] <= 0xDFFF)
        {
            codePoint = 0x10000 + ((codePoint - 0xD800) << 10) + (m_Chars[i + 1] - 0xDC00);
            ++i;
        }
        if (codePoint < 0x80)
            out += static_cast<char>(codePoint);
        else if (codePoint < 0x800)
        {
            out += static_cast<char>(0xC0 | (codePoint >> 6));
            out += static_cast<char>(0x80 | (codePoint & 0x3F));
        }
        else if (codePoint < 0x10000)
        {
            out += static_cast<char>(0xE0 | (codePoint >> 12));
            out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (codePoint & 0x3F));
        }
        else
        {
            out += static_cast<char>(0xF0 | (codePoint >> 18));
            out += static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (codePoint & 0x3F));
        }
    }
    return out;
}

bool String::Equals(Object* other)
{
    // Compares class records by address, which is enough because String is final.
    if (other == nullptr || &other->GetClass() != &ClassOf<String>())
        return false;
    const String* text = static_cast<String*>(other);
    // The length test comes first, so memcmp never reads past the shorter string.
    return text->m_Length == m_Length && memcmp(text->m_Chars, m_Chars, m_Length * sizeof(char16_t)) == 0;
}

int32_t String::GetHashCode()
{
    // Unsigned arithmetic wraps by definition. The hash depends only on the units, so strings that
    // are Equal hash alike.
    uint32_t hash = 2166136261u;
    for (int32_t i = 0; i < m_Length; ++i)
        hash = (hash ^ m_Chars[i]) * 16777619u;
    return static_cast<int32_t>(hash);
}

char16_t String::get_Chars(int32_t index)
{
    if (index < 0 || index >= m_Length)
        RaiseException(CoreLibrary().GetImage(), "System", "IndexOutOfRangeException",
                       "Index was outside the bounds of the array.");
    return m_Chars[index];
}

String* String::Concat(String* first, String* second)
{
    const int32_t firstLength = first != nullptr ? first->m_Length : 0;
    const int32_t secondLength = second != nullptr ? second->m_Length : 0;
    // Added as size_t, so Allocate sees the true sum and refuses one that is too long before the
    // int32_t addition below. The result is a new string even when both arguments are null.
    String* text = Allocate(static_cast<size_t>(firstLength) + secondLength);
    if (firstLength > 0)
        memcpy(text->m_Chars, first->m_Chars, firstLength * sizeof(char16_t));
    if (secondLength > 0)
        memcpy(text->m_Chars + firstLength, second->m_Chars, secondLength * sizeof(char16_t));
    text->m_Length = firstLength + secondLength;
    return text;
}

bool String::op_Equality(String* first, String* second)
{
    // Null is settled here because Equals is called on first: two nulls are equal, one null is
    // not.
    if (first == nullptr || second == nullptr)
        return first == second;
    return first->Equals(second);
}
}

// Concat is overloaded, so the cast picks the two-string form for registration.
CORVANE_DEFINE_CLASS(
    corvane::String, corvane::CoreLibrary, "System", "String",
    corvane::kClassPublic | corvane::kClassSealed | corvane::kClassSerializable,
    corvane::WithKind(corvane::TypeKind::kString), CORVANE_METHOD(get_Length), CORVANE_METHOD(get_Chars),
    CORVANE_METHOD_NAMED(
        "Concat", static_cast<corvane::String* (*)(corvane::String*, corvane::String*)>(&corvane::String::Concat)),
    CORVANE_METHOD(IsNullOrEmpty), CORVANE_METHOD(IsNullOrWhiteSpace), CORVANE_METHOD(op_Equality),
    CORVANE_METHOD(CompareOrdinal), CORVANE_METHOD(Contains), CORVANE_METHOD(StartsWith), CORVANE_METHOD(EndsWith),
    CORVANE_METHOD(ToLowerInvariant), CORVANE_METHOD(ToUpperInvariant), CORVANE_METHOD(Join))
namespace corvane
{
CORVANE_DEFINE_ENUM(StringSplitOptions, CoreLibrary, "System", "StringSplitOptions", kClassPublic,
                    CORVANE_ENUM_VALUE(None), CORVANE_ENUM_VALUE(RemoveEmptyEntries))
}

#pragma once

#include "Platform/Corvane/DeclarationKit.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace corvane
{
// System.String: immutable UTF-16 text. The length in UTF-16 units follows the header, the units
// follow the length (not zero-terminated).
class String final : public Object
{
    CORVANE_CLASS(String, Object)

    // A new string from UTF-8 text: up to the first zero byte, or exactly length bytes. Malformed
    // sequences become U+FFFD; code points above U+FFFF become surrogate pairs.
    static String* New(const char* utf8);
    static String* New(const char* utf8, size_t length);
    static String* NewUtf16(const char16_t* units, size_t count);
    static String* Empty();

    int32_t GetLength() const { return m_Length; }
    const char16_t* GetChars() const { return m_Chars; }
    char16_t* GetChars() { return m_Chars; }
    // The text as UTF-8; an unpaired surrogate is written as its own three-byte sequence.
    std::string ToUtf8() const;

    bool Equals(Object* other) override;
    int32_t GetHashCode() override;

    // Script-visible members.
    int32_t get_Length() { return m_Length; }
    char16_t get_Chars(int32_t index);
    static String* Concat(String* first, String* second);
    static bool IsNullOrEmpty(String* text) { return text == nullptr || text->m_Length == 0; }
    static bool op_Equality(String* first, String* second);

private:
    static String* Allocate(size_t count);

    int32_t m_Length = 0;
    char16_t m_Chars[1];
};

}

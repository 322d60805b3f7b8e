#pragma once

#include "Platform/Corvane/DeclarationKit.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace corvane
{
template<class T>
class Array;

// System.StringSplitOptions.
enum class StringSplitOptions : int32_t
{
    None = 0,
    RemoveEmptyEntries = 1,
};
CORVANE_DECLARE_ENUM(StringSplitOptions)

// System.StringComparison. The current culture is the invariant one on this runtime.
enum class StringComparison : int32_t
{
    CurrentCulture = 0,
    CurrentCultureIgnoreCase = 1,
    InvariantCulture = 2,
    InvariantCultureIgnoreCase = 3,
    Ordinal = 4,
    OrdinalIgnoreCase = 5,
};
CORVANE_DECLARE_ENUM(StringComparison)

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
    // Null arguments count as empty.
    static String* Concat(String* first, String* second);
    static String* Concat(String* first, String* second, String* third);
    static String* Concat(Array<String*>* values);
    static bool IsNullOrEmpty(String* text) { return text == nullptr || text->m_Length == 0; }
    static bool IsNullOrWhiteSpace(String* text);
    static bool op_Equality(String* first, String* second);
    // Ordinal comparison by UTF-16 unit, null first: negative, zero or positive.
    static int32_t CompareOrdinal(String* first, String* second);
    // Culture-sensitive comparison (System/StringCollation.h), null first: -1, 0 or 1. A
    // comparison type outside the enumeration raises ArgumentException.
    static int32_t Compare(String* first, String* second);
    static int32_t Compare(String* first, String* second, bool ignoreCase);
    static int32_t Compare(String* first, String* second, StringComparison comparisonType);
    // Equality under the comparison type: true for two nulls.
    static bool Equals(String* first, String* second, StringComparison comparisonType);
    // Compare(this, other): a null other is smaller.
    int32_t CompareTo(String* other) { return Compare(this, other); }

    // Searching, all ordinal. A null argument raises ArgumentNullException, a start outside the
    // string ArgumentOutOfRangeException; -1 when not found.
    bool Contains(String* value) { return IndexOf(value) >= 0; }
    bool StartsWith(String* value);
    bool EndsWith(String* value);
    int32_t IndexOf(String* value) { return IndexOf(value, 0); }
    int32_t IndexOf(String* value, int32_t startIndex);
    int32_t IndexOf(char16_t value) { return IndexOf(value, 0); }
    int32_t IndexOf(char16_t value, int32_t startIndex);
    int32_t IndexOfAny(Array<char16_t>* anyOf);
    int32_t LastIndexOf(String* value);
    int32_t LastIndexOf(char16_t value);

    // New strings; ranges outside the string raise ArgumentOutOfRangeException.
    String* Substring(int32_t startIndex) { return Substring(startIndex, m_Length - startIndex); }
    String* Substring(int32_t startIndex, int32_t length);
    String* Insert(int32_t startIndex, String* value);
    String* Remove(int32_t startIndex) { return Remove(startIndex, m_Length - startIndex); }
    String* Remove(int32_t startIndex, int32_t count);
    // An empty or null oldValue raises ArgumentException / ArgumentNullException; a null newValue
    // removes the matches.
    String* Replace(String* oldValue, String* newValue);
    String* Replace(char16_t oldChar, char16_t newChar);
    // Case mapping of the invariant culture: Unicode simple case mapping, independent of the locale.
    String* ToLowerInvariant();
    String* ToUpperInvariant();
    // White space as Char.IsWhiteSpace defines it, or the given characters (null or empty:
    // white space).
    String* Trim(Array<char16_t>* trimChars = nullptr);
    String* TrimStart(Array<char16_t>* trimChars = nullptr);
    String* TrimEnd(Array<char16_t>* trimChars = nullptr);
    // A negative width raises ArgumentOutOfRangeException, a width no string can have
    // OutOfMemoryException (before anything is allocated).
    String* PadLeft(int32_t totalWidth, char16_t paddingChar = u' ');
    String* PadRight(int32_t totalWidth, char16_t paddingChar = u' ');

    // Splits at any of the characters (null or empty: white space) or at any of the strings.
    Array<String*>* Split(Array<char16_t>* separator, StringSplitOptions options = StringSplitOptions::None);
    Array<String*>* Split(Array<String*>* separator, StringSplitOptions options);
    // Null values join as empty text; a null array raises ArgumentNullException.
    static String* Join(String* separator, Array<String*>* values);

    // Composite formatting under the invariant culture: "{index[,alignment][:format]}" items,
    // "{{" and "}}" for braces. A malformed item, an index past the arguments or an alignment
    // or index of a million or more raises FormatException; a null format ArgumentNullException.
    static String* Format(String* format, Array<Object*>* args);
    template<class... Arguments>
    static String* Format(String* format, Arguments*... arguments)
    {
        Object* boxed[] = {static_cast<Object*>(arguments)..., nullptr};
        return FormatArguments(format, boxed, sizeof...(Arguments));
    }
    static String* FormatArguments(String* format, Object* const* args, int32_t count);

private:
    static String* Allocate(size_t count);

    int32_t m_Length = 0;
    char16_t m_Chars[1];
};

}

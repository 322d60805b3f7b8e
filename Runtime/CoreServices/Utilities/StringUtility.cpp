#include "Runtime/CoreServices/Utilities/StringUtility.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"

#include <cstring>

namespace
{
inline unsigned char FoldAscii(unsigned char character)
{
    return (character >= 'A' && character <= 'Z') ? static_cast<unsigned char>(character - 'A' + 'a') : character;
}

// The value of one hexadecimal digit, -1 for any other character.
inline int HexDigitValue(char character)
{
    if (character >= '0' && character <= '9')
        return character - '0';
    if (character >= 'a' && character <= 'f')
        return character - 'a' + 10;
    if (character >= 'A' && character <= 'F')
        return character - 'A' + 10;
    return -1;
}

// The unchecked digit rule: digits, then capital letters (A = 10), anything else as a small letter.
inline uint8_t LooseHexDigitValue(char character)
{
    const unsigned char code = static_cast<unsigned char>(character);
    if (code < 58)
        return static_cast<uint8_t>(code - 48);
    if (code <= 90)
        return static_cast<uint8_t>(code - 55);
    return static_cast<uint8_t>(code - 87);
}
}

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool StringEndsWith(const char* text, size_t textLength, const char* suffix, size_t suffixLength)
{
    if (textLength < suffixLength)
        return false;
    return suffixLength == 0 || memcmp(text + textLength - suffixLength, suffix, suffixLength) == 0;
}

bool StringEndsWithCaseInsensitive(const char* text, size_t textLength, const char* suffix, size_t suffixLength)
{
    if (textLength < suffixLength)
        return false;
    const unsigned char* tail = reinterpret_cast<const unsigned char*>(text + textLength - suffixLength);
    const unsigned char* other = reinterpret_cast<const unsigned char*>(suffix);
    for (size_t i = 0; i < suffixLength; ++i)
    {
        if (FoldAscii(tail[i]) != FoldAscii(other[i]))
            return false;
    }
    return true;
}

int CompareStrings(const char* a, const char* b)
{
    const unsigned char* left = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* right = reinterpret_cast<const unsigned char*>(b);
    while (*left != 0 && *left == *right)
    {
        ++left;
        ++right;
    }
    return static_cast<int>(*left) - static_cast<int>(*right);
}

char* DuplicateString(const char* text, MemoryLabel label)
{
    const size_t size = strlen(text) + 1;
    char* copy = static_cast<char*>(KS_MALLOC(size, label));
    memcpy(copy, text, size);
    return copy;
}

int StrICmp(const char* a, const char* b)
{
    const unsigned char* left = reinterpret_cast<const unsigned char*>(a);
    const unsigned char* right = reinterpret_cast<const unsigned char*>(b);
    while (*left != 0 && FoldAscii(*left) == FoldAscii(*right))
    {
        ++left;
        ++right;
    }
    return static_cast<int>(FoldAscii(*left)) - static_cast<int>(FoldAscii(*right));
}

std::string TrimCharacters(std::string_view text, std::string_view set)
{
    if (set.empty())
        return std::string(text);
    const size_t first = text.find_first_not_of(set);
    if (first == std::string_view::npos)
        return std::string();
    const size_t last = text.find_last_not_of(set);
    return std::string(text.substr(first, last - first + 1));
}

std::vector<std::string> SplitNonEmpty(const char* bytes, size_t length, char delimiter)
{
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t i = 0; i <= length; ++i)
    {
        if (i == length || bytes[i] == delimiter)
        {
            if (i > start)
                pieces.emplace_back(bytes + start, i - start);
            start = i + 1;
        }
    }
    return pieces;
}

void SplitString(std::string_view text, char delimiter, std::vector<std::string>& pieces, int maximumPieces)
{
    if (maximumPieces == 1)
    {
        if (!text.empty())
            pieces.emplace_back(text);
        return;
    }
    // Pieces still allowed before the rest of the text has to become the last one.
    int allowance = maximumPieces;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != delimiter)
            continue;
        if (i > start)
        {
            // Only one piece left: the rest, from this piece on, is the last piece. Empty pieces
            // before it have been consumed with their delimiters.
            if (allowance == 1)
                break;
            pieces.emplace_back(text.substr(start, i - start));
            if (allowance > 0)
                --allowance;
        }
        start = i + 1;
    }
    if (start < text.size())
        pieces.emplace_back(text.substr(start));
}

TempString JoinWithSeparator(const TempString& a, const char* separator, const TempString& b)
{
    TempString result(a);
    if (!a.empty() && !b.empty() && separator != nullptr)
        result.Append(separator);
    result.Append(b.data(), b.size());
    return result;
}

std::string ConcatStrings(const char* a, const char* b)
{
    const size_t lengthA = a != nullptr ? strlen(a) : 0;
    const size_t lengthB = b != nullptr ? strlen(b) : 0;
    std::string result;
    result.reserve(lengthA + lengthB);
    result.append(a != nullptr ? a : "", lengthA);
    result.append(b != nullptr ? b : "", lengthB);
    return result;
}

std::string ConcatStrings(const std::string& a, const char* b)
{
    return ConcatStrings(a.c_str(), b);
}

void BytesToHex(const uint8_t* bytes, size_t count, char* out)
{
    static const char kDigits[] = "0123456789abcdef";
    for (size_t i = 0; i < count; ++i)
    {
        out[2 * i] = kDigits[bytes[i] >> 4];
        out[2 * i + 1] = kDigits[bytes[i] & 0xF];
    }
}

std::string BytesToHexString(const uint8_t* bytes, size_t count)
{
    std::string text(2 * count, '\0');
    BytesToHex(bytes, count, text.data());
    return text;
}

void HexToBytes(const char* characters, size_t byteCount, uint8_t* out)
{
    for (size_t i = 0; i < byteCount; ++i)
    {
        const uint8_t high = LooseHexDigitValue(characters[2 * i]);
        const uint8_t low = LooseHexDigitValue(characters[2 * i + 1]);
        out[i] = static_cast<uint8_t>((high << 4) + low);
    }
}

bool HexToBytesChecked(std::string_view text, size_t byteCount, uint8_t* out)
{
    if (text.size() != 2 * byteCount)
        return false;
    for (char character : text)
    {
        if (HexDigitValue(character) < 0)
            return false;
    }
    for (size_t i = 0; i < byteCount; ++i)
        out[i] = static_cast<uint8_t>(HexDigitValue(text[2 * i]) << 4 | HexDigitValue(text[2 * i + 1]));
    return true;
}

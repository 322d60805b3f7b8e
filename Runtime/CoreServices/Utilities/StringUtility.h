#pragma once

#include "Runtime/CoreServices/Strings/TempString.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Comparison. Bytes are compared as unsigned values; case folding is ASCII only.

// True when the text begins with the prefix (an empty prefix matches).
bool StartsWith(std::string_view text, std::string_view prefix);
// True when the text ends with the suffix; false when the text is shorter.
bool StringEndsWith(const char* text, size_t textLength, const char* suffix, size_t suffixLength);
bool StringEndsWithCaseInsensitive(const char* text, size_t textLength, const char* suffix, size_t suffixLength);
// Difference of the first unequal bytes; 0 when equal.
int CompareStrings(const char* a, const char* b);
// The same after folding A-Z to lower case.
int StrICmp(const char* a, const char* b);
// Byte-wise order of NUL-terminated texts, for ordered containers keyed by them.
struct CStringLess
{
    bool operator()(const char* a, const char* b) const { return CompareStrings(a, b) < 0; }
};

// A NUL-terminated copy in a block of the label (16-byte aligned), freed with KS_FREE and the label.
char* DuplicateString(const char* text, MemoryLabel label);

// Trimming, splitting, joining.

// The text without the leading and trailing characters that are in the set.
std::string TrimCharacters(std::string_view text, std::string_view set);
// The pieces between delimiters, empty pieces left out.
std::vector<std::string> SplitNonEmpty(const char* bytes, size_t length, char delimiter);
// Appends the pieces between delimiters (empty pieces left out) to the list, at most
// maximumPieces of them (0 or less: no limit); the last piece holds the rest of the text.
void SplitString(std::string_view text, char delimiter, std::vector<std::string>& pieces, int maximumPieces = 0);
// a, then the separator only when both sides are non-empty, then b.
TempString JoinWithSeparator(const TempString& a, const char* separator, const TempString& b);
std::string ConcatStrings(const char* a, const char* b);
std::string ConcatStrings(const std::string& a, const char* b);

// Hexadecimal.

// Two lower-case digits per byte, high nibble first, into out (2 * count characters, no NUL).
void BytesToHex(const uint8_t* bytes, size_t count, char* out);
std::string BytesToHexString(const uint8_t* bytes, size_t count);
// Each pair of characters gives one byte, high nibble first. Nothing is validated: use only on
// texts this program wrote itself.
void HexToBytes(const char* characters, size_t byteCount, uint8_t* out);
// The checked form for texts from files and other outside input: true only when the text is
// exactly 2 * byteCount hexadecimal digits (either case); out is left alone otherwise.
bool HexToBytesChecked(std::string_view text, size_t byteCount, uint8_t* out);

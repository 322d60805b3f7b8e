#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

// Header fields by name. Names compare and sort ignoring ASCII letter case; a name keeps the letter
// case it was first put with.
class HeaderHelper
{
public:
    struct NameLess
    {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    typedef std::map<std::string, std::string, NameLess> Entries;

    // The value stored under the name, or null.
    const std::string* Get(const std::string& name) const;
    // Inserts the pair, or replaces the value of the name; always answers 0.
    int32_t SetUnchecked(const std::string& name, const std::string& value);
    // SetUnchecked after the checks of a field that script code asks for: 32 for an empty or
    // invalid name, 33 for an invalid value (comments not allowed), 34 for a name the system sets
    // itself (compared exactly, letter case included); 0 when the field was put.
    int32_t SetHeader(const std::string& name, const std::string& value);
    // Removes the field; false when there was none.
    bool Remove(const std::string& name);
    // Adds the "name: value" lines of a raw header block: lines split at CR and LF, lines without
    // ':' ignored, the value without its leading blanks (trailing ones kept); a later line replaces
    // an earlier one.
    void ParseHeaders(const char* text, size_t length);
    // The same for NUL-terminated text; null adds nothing.
    void ParseHeaders(const char* text);
    // Every entry in order as "name: value\r\n".
    std::string ToString() const;

    const Entries& GetEntries() const { return m_Entries; }
    size_t Size() const { return m_Entries.size(); }

private:
    Entries m_Entries;
};

// Every byte printable ASCII and none of the separators ()<>@,;:\"/[]?={}.
bool IsValidHeaderName(const std::string& name);
// Quoted texts may hold any byte but CR and controls, a backslash escaping the next; a line break
// must be CR LF followed by a blank (a folded line); parentheses outside quotes are comments,
// refused unless allowed; controls and bytes of 0x80 and above are refused.
bool IsValidHeaderValue(const std::string& value, bool allowComments);

// Makes a field safe to hand to a transfer: every folded line (CR LF and a blank) becomes one
// blank. False, leaving the field as it was, when the name is empty or either text still holds a
// CR, an LF or a NUL, which would let the field add lines of its own to the request.
bool UnfoldHeaderField(std::string& name, std::string& value);

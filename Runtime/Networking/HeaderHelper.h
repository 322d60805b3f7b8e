#pragma once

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
    // Inserts the pair, or replaces the value of the name.
    void SetUnchecked(const std::string& name, const std::string& value);
    // Adds the "name: value" lines of a raw header block: lines split at CR and LF, lines without
    // ':' ignored, the value without its leading blanks; a later line replaces an earlier one.
    void ParseHeaders(const char* text, size_t length);
    // Every entry in order as "name: value\r\n".
    std::string ToString() const;

    const Entries& GetEntries() const { return m_Entries; }
    size_t Size() const { return m_Entries.size(); }

private:
    Entries m_Entries;
};

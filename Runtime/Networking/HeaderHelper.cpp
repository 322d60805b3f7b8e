/*
 * Stores header fields in a map whose ordering ignores ASCII case, so lookup, replacement and
 * output all follow NameLess. ParseHeaders feeds each usable line through SetUnchecked.
 */
#include "Runtime/Networking/HeaderHelper.h"

namespace
{
unsigned char LowerASCII(unsigned char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c - 'A' + 'a') : c;
}

bool IsWhiteSpace(char c)
{
    return c == ' ' || c == '\t';
}
}

bool HeaderHelper::NameLess::operator()(const std::string& a, const std::string& b) const
{
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i)
    {
        const unsigned char left = LowerASCII(static_cast<unsigned char>(a[i]));
        const unsigned char right = LowerASCII(static_cast<unsigned char>(b[i]));
        if (left != right)
            return left < right;
    }
    // With equal common parts the shorter name sorts first. "Content-Type" and "content-type" are
    // then neither less than the other, so the map treats them as one key.
    return a.size() < b.size();
}

const std::string* HeaderHelper::Get(const std::string& name) const
{
    const auto found = m_Entries.find(name);
    return found != m_Entries.end() ? &found->second : nullptr;
}

void HeaderHelper::SetUnchecked(const std::string& name, const std::string& value)
{
    // emplace leaves an existing entry alone, so only its value is replaced and its first spelling
    // stays.
    const auto [place, inserted] = m_Entries.emplace(name, value);
    if (!inserted)
        place->second = value;
}

void HeaderHelper::ParseHeaders(const char* text, size_t length)
{
    size_t position = 0;
    while (position < length)
    {
        while (position < length && (text[position] == '\r' || text[position] == '\n'))
            ++position;
        const size_t lineStart = position;
        while (position < length && text[position] != '\r' && text[position] != '\n')
            ++position;
        const std::string line(text + lineStart, position - lineStart);
        const size_t colon = line.find(':');
        // This also discards the empty line left after trailing line breaks.
        if (colon == std::string::npos)
            continue;
        size_t valueStart = colon + 1;
        while (valueStart < line.size() && IsWhiteSpace(line[valueStart]))
            ++valueStart;
        // "Host:  a" gives "Host" and "a". Blanks after the value are kept, and a line ending at
        // its colon gives an empty value.
        SetUnchecked(line.substr(0, colon), line.substr(valueStart));
    }
}

std::string HeaderHelper::ToString() const
{
    std::string text;
    for (const auto& [name, value] : m_Entries)
        text.append(name).append(": ").append(value).append("\r\n");
    return text;
}

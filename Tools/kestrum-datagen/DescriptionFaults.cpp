#include "Tools/kestrum-datagen/DescriptionFaults.h"

namespace
{
// The line with its control characters written as escapes ("\\n"), so that a quoted name or text
// with a line break stays on its one line.
std::string OnOneLine(const std::string& line)
{
    std::string written;
    written.reserve(line.size());
    for (const char c : line)
    {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '\n')
            written += "\\n";
        else if (c == '\r')
            written += "\\r";
        else if (c == '\t')
            written += "\\t";
        else if (byte < 0x20 || byte == 0x7F)
        {
            static const char kHex[] = "0123456789abcdef";
            written += "\\x";
            written += kHex[byte >> 4];
            written += kHex[byte & 15];
        }
        else
            written += c;
    }
    return written;
}
}

bool DescriptionFaults::Add(const std::string& path, const std::string& what)
{
    m_Lines.push_back(OnOneLine(m_File + ": " + (path.empty() ? std::string("(top)") : path) + ": " + what));
    return false;
}

std::string JsonMemberPath(const std::string& path, const std::string& key)
{
    return path.empty() ? key : path + "." + key;
}

std::string JsonElementPath(const std::string& path, size_t index)
{
    return path + "[" + std::to_string(index) + "]";
}

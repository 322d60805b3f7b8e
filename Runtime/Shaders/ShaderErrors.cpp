/*
 * Keeps one shader's messages in an ordered set, so inserting both sorts and drops duplicates, and
 * the presence of errors shows from the first entry.
 */
#include "Runtime/Shaders/ShaderErrors.h"

#include <tuple>

// Details and the keep flag are not compared: of two entries differing only there, the one added
// first stays.
bool ShaderErrors::Order::operator()(const ShaderError& a, const ShaderError& b) const
{
    // std::string orders byte-wise with a prefix first.
    return std::tie(a.warning, a.file, a.line, a.platform, a.message) <
           std::tie(b.warning, b.file, b.line, b.platform, b.message);
}

void ShaderErrors::AddError(const std::string& message, int32_t line, bool warning, bool keep)
{
    ShaderError error;
    error.message = message;
    error.line = line;
    error.warning = warning;
    error.keep = keep;
    Add(error);
}

void ShaderErrors::Add(const ShaderError& error)
{
    m_Entries.insert(error);
}

void ShaderErrors::ClearNonPersistent()
{
    std::erase_if(m_Entries, [](const ShaderError& error) { return !error.keep; });
}

bool ShaderErrors::HasErrors() const
{
    // Errors sort before warnings.
    return !m_Entries.empty() && !m_Entries.begin()->warning;
}

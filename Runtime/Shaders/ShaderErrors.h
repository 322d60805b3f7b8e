#pragma once

#include <cstdint>
#include <set>
#include <string>

// A problem found while parsing or building a shader.
struct ShaderError
{
    std::string message;
    std::string details;
    std::string file;
    int32_t platform = -1;
    int32_t line = 0;
    bool warning = false;
    // Survives ClearNonPersistent.
    bool keep = false;
};

// The messages of one shader's parse and build, owned by the shader asset: errors before warnings,
// then by file, line, platform and message; an entry equal to a listed one in those is dropped.
class ShaderErrors
{
public:
    struct Order
    {
        bool operator()(const ShaderError& a, const ShaderError& b) const;
    };
    typedef std::set<ShaderError, Order> Entries;

    void AddError(const std::string& message, int32_t line, bool warning, bool keep = false);
    void Add(const ShaderError& error);
    // Removes every entry without the keep flag (before each parse).
    void ClearNonPersistent();
    // True when an entry that is not a warning is present.
    bool HasErrors() const;

    const Entries& GetEntries() const { return m_Entries; }

private:
    Entries m_Entries;
};

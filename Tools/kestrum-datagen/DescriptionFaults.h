#pragma once

#include <string>
#include <vector>

// The faults found in one description file, one line each: "FILE: JSON-PATH: what is wrong", its
// control characters escaped. A build with any fault writes nothing.
class DescriptionFaults
{
public:
    explicit DescriptionFaults(std::string file) : m_File(std::move(file)) {}

    // Records the fault; always false, so a check can return it.
    bool Add(const std::string& path, const std::string& what);
    bool Empty() const { return m_Lines.empty(); }
    const std::vector<std::string>& Lines() const { return m_Lines; }
    const std::string& File() const { return m_File; }
    // The file for the faults recorded from here on (a scene's own file, a prefab's).
    void SetFile(std::string file) { m_File = std::move(file); }

private:
    std::string m_File;
    std::vector<std::string> m_Lines;
};

// "path.key", or key alone at the root.
std::string JsonMemberPath(const std::string& path, const std::string& key);
// "path[index]".
std::string JsonElementPath(const std::string& path, size_t index);

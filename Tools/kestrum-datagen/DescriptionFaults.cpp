#include "Tools/kestrum-datagen/DescriptionFaults.h"

bool DescriptionFaults::Add(const std::string& path, const std::string& what)
{
    m_Lines.push_back(m_File + ": " + (path.empty() ? std::string("(top)") : path) + ": " + what);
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

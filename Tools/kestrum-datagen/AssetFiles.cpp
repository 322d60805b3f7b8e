#include "Tools/kestrum-datagen/AssetFiles.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

bool ReadAssetFile(const std::string& path, std::string& bytes, std::string& reason)
{
    std::ifstream input(path, std::ios::binary);
    if (!input)
    {
        reason = std::string("cannot be read: ") + std::strerror(errno);
        return false;
    }
    std::ostringstream read;
    read << input.rdbuf();
    bytes = read.str();
    return true;
}

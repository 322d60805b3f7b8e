#pragma once

#include <string>

// The whole file an asset is made from (a shader's text, a clip's samples); false with the reason
// ("cannot be read: No such file or directory") when it cannot be read.
bool ReadAssetFile(const std::string& path, std::string& bytes, std::string& reason);

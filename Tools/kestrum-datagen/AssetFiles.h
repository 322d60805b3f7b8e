#pragma once

#include <string>

// The whole file an asset is made from (a shader's text, a clip's samples, art); false with the
// reason ("cannot be read: No such file or directory", "is not a regular file") when it cannot be
// read or passes the limits of the files a description names.
bool ReadAssetFile(const std::string& path, std::string& bytes, std::string& reason);

/*
 * Reads an asset's whole file through ReadNamedFile, with kMaxNamedFileBytes as the limit.
 */
#include "Tools/kestrum-datagen/AssetFiles.h"

#include "Tools/kestrum-datagen/DescriptionFiles.h"

bool ReadAssetFile(const std::string& path, std::string& bytes, std::string& reason)
{
    return ReadNamedFile(path, kMaxNamedFileBytes, bytes, reason);
}

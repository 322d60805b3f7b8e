#pragma once

#include <string>
#include <vector>

class ArchiveStorageReader;

// The folder a bundle's nodes are served under, from the path of the archive's first directory
// node: "CustomAssetBundle..." and "CAB..." give the whole path and "/", "BuildPlayer..." the last
// component without extension and "/", anything else "".
std::string GetAssetBundleFolderName(const std::string& firstNodePath);
// "archive:/" followed by the folder name.
std::string GetAssetBundleArchivePrefix(const std::string& firstNodePath);
// The prefix joined with the node path by exactly one "/".
std::string GetAssetBundleNodePath(const std::string& prefix, const std::string& nodePath);
// The paths of the archive's serialized-file nodes, in directory order; none while the directory
// is unknown or empty.
std::vector<std::string> GetAssetBundleSerializedFilePaths(const ArchiveStorageReader& archive);
// The path of the archive's first directory node, or "" while there is none.
std::string GetAssetBundleFirstNodePath(const ArchiveStorageReader& archive);

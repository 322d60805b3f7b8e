/*
 * Turns the paths stored in a bundle's archive into the paths its nodes are served under. The
 * archive's first node alone decides the folder, which then applies to every node, so all callers
 * must derive the prefix from that same node.
 */
#include "Runtime/AssetBundles/AssetBundlePaths.h"

#include "Runtime/AssetBundles/AssetBundleFileSystem.h"
#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Runtime/FileSystems/Archive/ArchiveStorageReader.h"

namespace
{
// compare clips to the text's length, so a text shorter than the prefix, such as "CA" against
// "CAB", is unequal and needs no length check.
bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}
}

std::string GetAssetBundleFolderName(const std::string& firstNodePath)
{
    if (StartsWith(firstNodePath, "CustomAssetBundle") || StartsWith(firstNodePath, "CAB"))
        return firstNodePath + "/";
    // For example, "BuildPlayer-Town.x" gives "BuildPlayer-Town/".
    if (StartsWith(firstNodePath, "BuildPlayer"))
        return DeletePathNameExtension(GetLastPathNameComponent(firstNodePath)) + "/";
    return std::string();
}

std::string GetAssetBundleArchivePrefix(const std::string& firstNodePath)
{
    return std::string(AssetBundleFileSystem::kRoot) + GetAssetBundleFolderName(firstNodePath);
}

std::string GetAssetBundleNodePath(const std::string& prefix, const std::string& nodePath)
{
    std::string path = prefix;
    // Slashes are stripped on both sides and one is put back: "archive:/" and "/a" become
    // "archive:", "a" and finally "archive:/a". An empty node path leaves a trailing slash.
    while (!path.empty() && path.back() == '/')
        path.pop_back();
    size_t start = 0;
    while (start < nodePath.size() && nodePath[start] == '/')
        ++start;
    path += '/';
    path.append(nodePath, start, std::string::npos);
    return path;
}

std::vector<std::string> GetAssetBundleSerializedFilePaths(const ArchiveStorageReader& archive)
{
    std::vector<std::string> paths;
    if (!archive.IsDirectoryKnown())
        return paths;
    const ArchiveDirectory& directory = archive.GetDirectory();
    if (directory.empty())
        return paths;
    // front() needs the empty check above.
    const std::string prefix = GetAssetBundleArchivePrefix(directory.front().path);
    for (const ArchiveNode& node : directory)
    {
        if ((node.flags & kArchiveNodeSerializedFile) != 0)
            paths.push_back(GetAssetBundleNodePath(prefix, node.path));
    }
    return paths;
}

std::string GetAssetBundleFirstNodePath(const ArchiveStorageReader& archive)
{
    if (!archive.IsDirectoryKnown() || archive.GetDirectory().empty())
        return std::string();
    return archive.GetDirectory().front().path;
}

/*
 * Writes a data folder by way of a temporary sibling folder. Begin makes the parents and the
 * staging folder, the caller then fills that folder, and Commit renames its contents into place.
 * The member m_Staging carries the state: while it is set, the destructor removes that folder, and
 * Commit empties it once the folder itself has become the data folder.
 */
#include "Tools/kestrum-datagen/OutputFolder.h"

#include "Runtime/CoreServices/Utilities/PathNameUtility.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
constexpr const char kBundleInfoName[] = "Info.plist";

// Reads errno, so it must follow the failed system call before another one can change it.
bool Fail(std::string& error, const std::string& what)
{
    error = what + ": " + std::strerror(errno);
    return false;
}

bool IsFolder(const std::string& path)
{
    struct stat status
    {
    };
    return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
}

// Uses lstat, so a symbolic link whose target is gone still counts as existing, while IsFolder
// follows links to their target.
bool Exists(const std::string& path)
{
    struct stat status
    {
    };
    return lstat(path.c_str(), &status) == 0;
}

// The names in the folder, "." and ".." left out; false when it cannot be listed.
bool ListFolder(const std::string& folder, std::vector<std::string>& names)
{
    DIR* directory = opendir(folder.c_str());
    if (directory == nullptr)
        return false;
    while (const dirent* entry = readdir(directory))
    {
        if (std::strcmp(entry->d_name, ".") != 0 && std::strcmp(entry->d_name, "..") != 0)
            names.emplace_back(entry->d_name);
    }
    closedir(directory);
    return true;
}
}

bool CreateFolderWithParents(const std::string& folder, std::string& error)
{
    // An empty path ends the recursion: for "a/b/c" the folders are made in the order a, a/b,
    // a/b/c.
    if (folder.empty() || IsFolder(folder))
        return true;
    const std::string parent = GetParentFolder(folder);
    if (parent != folder && !CreateFolderWithParents(parent, error))
        return false;
    if (Exists(folder))
    {
        error = folder + " exists and is not a folder";
        return false;
    }
    // Another process may make the folder between the check and this call, which is as good as
    // making it here.
    if (mkdir(folder.c_str(), 0777) != 0 && !(errno == EEXIST && IsFolder(folder)))
        return Fail(error, "cannot create the folder " + folder);
    return true;
}

StagedOutput::StagedOutput(std::string dataFolder) : m_DataFolder(std::move(dataFolder))
{
    // A trailing slash would leave the last path component empty; the root "/" itself is kept.
    while (m_DataFolder.size() > 1 && m_DataFolder.back() == '/')
        m_DataFolder.pop_back();
}

StagedOutput::~StagedOutput()
{
    if (m_Staging.empty())
        return;
    std::vector<std::string> names;
    ListFolder(m_Staging, names);
    // Only plain files are unlinked, so the staging folder has to stay flat for rmdir to succeed.
    for (const std::string& name : names)
        unlink(AppendPathName(m_Staging, name).c_str());
    rmdir(m_Staging.c_str());
}

bool StagedOutput::Begin(std::string& error)
{
    const std::string parent = GetParentFolder(m_DataFolder);
    if (!CreateFolderWithParents(parent, error))
        return false;
    if (Exists(m_DataFolder) && !IsFolder(m_DataFolder))
    {
        error = m_DataFolder + " exists and is not a folder";
        return false;
    }
    // Beside the data folder, because rename cannot cross file systems: "out/Data" stages in
    // "out/.Data.staging-" plus six characters that mkdtemp fills in.
    std::string pattern = AppendPathName(parent.empty() ? std::string(".") : parent,
                                         "." + GetLastPathNameComponent(m_DataFolder) + ".staging-XXXXXX");
    if (mkdtemp(pattern.data()) == nullptr)
        return Fail(error, "cannot create a staging folder beside " + m_DataFolder);
    // Set before chmod, so that the destructor removes the folder even if chmod fails.
    m_Staging = pattern;
    // The folder becomes the data folder: it gets a folder's usual mode, not the private one of a
    // temporary folder.
    const mode_t mask = umask(0);
    umask(mask);
    if (chmod(m_Staging.c_str(), 0777 & ~mask) != 0)
        return Fail(error, "cannot set the mode of the staging folder " + m_Staging);
    return true;
}

std::string StagedOutput::StagedBundleInfoPath() const
{
    return AppendPathName(m_Staging, kBundleInfoName);
}

bool StagedOutput::Commit(std::string& error)
{
    const std::string stagedInfo = StagedBundleInfoPath();
    // Moved first, so that it does not travel into the data folder with the rest.
    if (Exists(stagedInfo))
    {
        const std::string info = AppendPathName(GetParentFolder(m_DataFolder), kBundleInfoName);
        if (rename(stagedInfo.c_str(), info.c_str()) != 0)
            return Fail(error, "cannot move the bundle information to " + info);
    }
    if (!Exists(m_DataFolder))
    {
        if (rename(m_Staging.c_str(), m_DataFolder.c_str()) != 0)
            return Fail(error, "cannot move the data folder to " + m_DataFolder);
        // The staging path no longer exists, so the destructor must have nothing to remove.
        m_Staging.clear();
        return true;
    }
    std::vector<std::string> names;
    if (!ListFolder(m_Staging, names))
        return Fail(error, "cannot list the staging folder " + m_Staging);
    // Each rename replaces the file of the same name; files that were not staged again stay as
    // they are.
    for (const std::string& name : names)
    {
        const std::string target = AppendPathName(m_DataFolder, name);
        if (rename(AppendPathName(m_Staging, name).c_str(), target.c_str()) != 0)
            return Fail(error, "cannot move " + target + " into place");
    }
    return true;
}

/*
 * Picks a data root from the environment and makes the group's folder beneath it, answering with
 * an empty optional when any step fails.
 */
#include "Platform/Services/AppGroupContainer.h"

#include <cerrno>
#include <cstdlib>
#include <sys/stat.h>

namespace services
{
namespace
{
// The first absolute path wins; unset, empty or relative values are passed over. Empty when none
// qualifies.
std::string AppDataRoot()
{
    const char* root = std::getenv(kAppDataRootVariable);
    if (root != nullptr && root[0] == '/')
        return root;
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/')
        return std::string(data) + "/Kestrum";
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] != '/')
        return std::string();
    return std::string(home) + "/.local/share/Kestrum";
}

// Makes each missing folder of the path with the mode; true when the path is a folder at the end.
bool MakeFolders(const std::string& path, mode_t mode)
{
    // Starting at 1 skips the leading slash: "/a/b" makes "/a", then the whole path once no slash
    // is left.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1))
    {
        const std::string part = path.substr(0, slash);
        // EEXIST also covers a plain file of that name, which is why the finished path is checked
        // below.
        if (!part.empty() && ::mkdir(part.c_str(), mode) != 0 && errno != EEXIST)
            return false;
        if (slash == std::string::npos)
            break;
    }
    struct stat info
    {
    };
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}
}

std::optional<std::string> ContainerPathForGroup(const std::string& groupId)
{
    // The dots are looked for anywhere, so "a..b" is refused too.
    if (groupId.empty() || groupId.find('/') != std::string::npos || groupId.find("..") != std::string::npos)
        return std::nullopt;
    const std::string root = AppDataRoot();
    if (root.empty())
        return std::nullopt;
    const std::string container = root + "/Groups/" + groupId;
    if (!MakeFolders(container, 0700))
        return std::nullopt;
    return container + "/";
}
}

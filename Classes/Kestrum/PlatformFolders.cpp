/*
 * Builds per-application folder paths from the XDG environment variables, $HOME and the bundle
 * identifier. The Find functions only compose text and create no folder; the Get functions keep
 * the first result.
 */
#include "Classes/Kestrum/PlatformFolders.h"

#include "Classes/Kestrum/PlatformIdentifiers.h"

#include <cstdlib>

namespace
{
// An XDG base folder: the variable when it holds an absolute path, else the fallback below $HOME.
std::string BaseFolder(const char* variable, const char* homeFallback)
{
    const char* value = getenv(variable);
    // The XDG specification requires relative paths to be ignored, so "data" falls through to
    // $HOME.
    if (value != nullptr && value[0] == '/')
        return value;
    const char* home = getenv("HOME");
    if (home == nullptr || home[0] != '/')
        return std::string();
    return std::string(home) + "/" + homeFallback;
}

}

std::string FindApplicationFolder(const char* variable, const char* homeFallback)
{
    const std::string base = BaseFolder(variable, homeFallback);
    // Appending to an empty base would give a folder directly below the root, such as
    // "/com.kestrum.player".
    if (base.empty())
        return base;
    return base + "/" + GetConfiguredBundleIdentifier();
}

std::string FindDocumentsFolder()
{
    return FindApplicationFolder("XDG_DATA_HOME", ".local/share");
}

std::string FindCachesFolder()
{
    return FindApplicationFolder("XDG_CACHE_HOME", ".cache");
}

const std::string& GetDocumentsFolder()
{
    // Later changes to the environment are not seen here.
    static const std::string folder = FindDocumentsFolder();
    return folder;
}

const std::string& GetCachesFolder()
{
    static const std::string folder = FindCachesFolder();
    return folder;
}

#include "Tools/kestrum-player/PlayerOptions.h"

#include "Runtime/CoreServices/Utilities/PathNameUtility.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <strings.h>
#include <unistd.h>

namespace
{
std::string ExecutableFolder()
{
    char path[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0)
        return ".";
    path[length] = '\0';
    return GetParentFolder(path);
}

std::string AbsolutePath(const std::string& path)
{
    char resolved[PATH_MAX];
    return realpath(path.c_str(), resolved) != nullptr ? std::string(resolved) : path;
}

bool ReadEventScript(const char* path, std::string& text)
{
    std::ifstream file(path);
    if (!file)
    {
        std::fprintf(stderr, "kestrum-player: cannot read the event script '%s'\n", path);
        return false;
    }
    std::ostringstream contents;
    contents << file.rdbuf();
    text = contents.str();
    return true;
}
}

bool ParsePlayerOptions(int argc, const char* const* argv, PlayerOptions& options)
{
    options.dataFolder = AppendPathName(ExecutableFolder(), "Data");
    for (int i = 1; i < argc; ++i)
    {
        const bool hasValue = i + 1 < argc;
        if (strcasecmp(argv[i], "-dataFolder") == 0 && hasValue)
        {
            options.dataFolder = argv[++i];
        }
        else if (strcasecmp(argv[i], "-frames") == 0 && hasValue)
        {
            char* end = nullptr;
            options.frames = std::strtol(argv[++i], &end, 10);
            if (end == argv[i] || *end != '\0' || options.frames < 0)
            {
                std::fprintf(stderr, "kestrum-player: -frames takes a count of 0 or more, not '%s'\n", argv[i]);
                return false;
            }
        }
        else if (strcasecmp(argv[i], "-events") == 0 && hasValue)
        {
            if (!ReadEventScript(argv[++i], options.eventScript))
                return false;
        }
        else if (strcasecmp(argv[i], "-batchmode") == 0 || strcasecmp(argv[i], "-headless") == 0)
        {
            options.windowed = false;
        }
    }
    options.dataFolder = AbsolutePath(options.dataFolder);
    return true;
}

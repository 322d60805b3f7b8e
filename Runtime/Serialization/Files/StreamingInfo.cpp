/*
 * Turns a stored path into one below its owning file's folder, or refuses it. The folder is first
 * cut from the front of the stored text, the rest is tested for a root and for parent components,
 * and what passes is joined to the folder again.
 */
#include "Runtime/Serialization/Files/StreamingInfo.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Utilities/PathNameUtility.h"

#include <string>
#include <string_view>

namespace
{
bool IsSeparator(char character)
{
    return character == '/' || character == '\\';
}

// "/x", "\x", "C:..." or "scheme:/..." all name something outside a relative folder.
bool NamesARoot(std::string_view path)
{
    if (path.empty())
        return false;
    if (IsSeparator(path[0]))
        return true;
    for (char character : path)
    {
        // Only a colon before the first separator marks a root: "C:x" does, "a/b:c" does not.
        if (IsSeparator(character))
            break;
        if (character == ':')
            return true;
    }
    return false;
}

bool HasParentComponent(std::string_view path)
{
    size_t start = 0;
    // Start may equal the size, where substr still yields an empty component. "a/.." gives "a",
    // then "..", which is found; "a..b" is a single component and passes.
    while (start <= path.size())
    {
        size_t end = start;
        while (end < path.size() && !IsSeparator(path[end]))
            ++end;
        if (path.substr(start, end - start) == "..")
            return true;
        start = end + 1;
    }
    return false;
}
}

bool ResolveStreamedDataPath(const char* owningFilePath, const char* storedPath, CoreString& resolved)
{
    resolved.clear();
    if (storedPath == nullptr || storedPath[0] == '\0')
        return false;

    const std::string folder = GetParentFolder(owningFilePath != nullptr ? owningFilePath : "");
    std::string_view relative(storedPath);
    // A path written with the owning folder in front of it (archives store "archive:/ARC-.../name").
    if (!folder.empty() && relative.size() > folder.size() && relative.compare(0, folder.size(), folder) == 0 &&
        (IsSeparator(relative[folder.size()]) || folder.back() == '/'))
    {
        // With the folder "archive:/A", "archive:/A/b" becomes "b"; left whole, its colon would
        // get it refused.
        relative.remove_prefix(folder.size());
        while (!relative.empty() && IsSeparator(relative[0]))
            relative.remove_prefix(1);
    }

    KS_ERROR_RETURN_IF(relative.empty() || NamesARoot(relative) || HasParentComponent(relative), false,
                       "The streamed data path '%s' of '%s' leaves the file's folder and is ignored", storedPath,
                       owningFilePath != nullptr ? owningFilePath : "");
    const std::string path = AppendPathName(folder, relative);
    resolved.assign(path.data(), path.size());
    return true;
}

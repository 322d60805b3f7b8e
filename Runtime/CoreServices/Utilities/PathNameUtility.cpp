#include "Runtime/CoreServices/Utilities/PathNameUtility.h"

#include <cstring>

std::string AppendPathName(std::string_view a, std::string_view b)
{
    if (a.empty())
        return std::string(b);
    if (b.empty())
        return std::string(a);
    const bool aEndsWithSlash = a.back() == '/';
    const bool bStartsWithSlash = b.front() == '/';
    std::string result;
    result.reserve(a.size() + b.size() + 1);
    result.append(a);
    if (aEndsWithSlash && bStartsWithSlash)
        result.append(b.substr(1));
    else
    {
        if (!aEndsWithSlash && !bStartsWithSlash)
            result.push_back('/');
        result.append(b);
    }
    return result;
}

std::string AppendPathNameExtension(std::string_view name, std::string_view extension)
{
    std::string result(name);
    if (!extension.empty())
    {
        result.push_back('.');
        result.append(extension);
    }
    return result;
}

std::string DeletePathNameExtension(std::string_view path)
{
    const size_t dot = path.rfind('.');
    if (dot == std::string_view::npos)
        return std::string(path);
    const size_t slash = path.rfind('/');
    if (slash != std::string_view::npos && slash >= dot)
        return std::string(path);
    return std::string(path.substr(0, dot));
}

std::string GetPathExtension(std::string_view path)
{
    for (size_t i = path.size(); i > 0; --i)
    {
        const char character = path[i - 1];
        if (character == '/')
            break;
        if (character == '.')
            return std::string(path.substr(i));
    }
    return std::string();
}

std::string GetLastPathNameComponent(std::string_view path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string_view::npos)
        return std::string(path);
    return std::string(path.substr(slash + 1));
}

std::string GetParentFolder(std::string_view path)
{
    size_t end = path.size();
    while (end > 0 && path[end - 1] == '/')
        --end;
    if (end == 0)
        return std::string();
    const size_t slash = path.substr(0, end).rfind('/');
    if (slash == std::string_view::npos)
        return std::string();
    end = slash;
    while (end > 0 && path[end - 1] == '/')
        --end;
    if (end == 0)
        return std::string("/");
    return std::string(path.substr(0, end));
}

std::string StripFirstPathComponent(std::string_view path)
{
    const size_t slash = path.find('/');
    if (slash == std::string_view::npos)
        return std::string();
    return std::string(path.substr(slash + 1));
}

std::string StripLeadingSlash(std::string_view path)
{
    if (path.size() > 1 && path[0] == '/' && path[1] != '/')
        return std::string(path.substr(1));
    return std::string(path);
}

void ConvertBackslashes(std::string& text)
{
    for (char& character : text)
    {
        if (character == '\\')
            character = '/';
    }
}

void ConvertBackslashes(char* text)
{
    if (text == nullptr)
        return;
    for (; *text != '\0'; ++text)
    {
        if (*text == '\\')
            *text = '/';
    }
}

const char* SkipPathPrefix(const char* path, const char* prefix, size_t prefixLength, PrefixPosition position)
{
    if (path == nullptr)
        return path;
    const char* cursor = path;
    if (prefix != nullptr && prefixLength != 0)
    {
        if (position == PrefixPosition::kAtStartOnly)
        {
            if (strncmp(path, prefix, prefixLength) == 0 && strnlen(path, prefixLength) == prefixLength)
                cursor = path + prefixLength;
        }
        else
        {
            const std::string_view text(path);
            const size_t found = text.find(std::string_view(prefix, prefixLength));
            if (found != std::string_view::npos)
                cursor = path + found + prefixLength;
        }
    }
    while (*cursor == '/')
        ++cursor;
    return cursor;
}

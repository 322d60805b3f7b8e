#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Slash-separated path texts. Nothing here touches the file system; "/" is the only separator.

// a + "/" + b with exactly one separator at the joint (one of two adjacent separators is dropped);
// an empty side gives the other.
std::string AppendPathName(std::string_view a, std::string_view b);
// name + "." + extension; the name unchanged when the extension is empty.
std::string AppendPathNameExtension(std::string_view name, std::string_view extension);
// The path cut before its last "."; unchanged when there is none or the last "/" comes after it.
std::string DeletePathNameExtension(std::string_view path);
// The text after the last "." of the last component; empty when that component has none.
std::string GetPathExtension(std::string_view path);
// The text after the last "/"; the whole path when there is none.
std::string GetLastPathNameComponent(std::string_view path);
// The path without its last component and the separators before it: "a/b/c/" gives "a/b",
// "/abc" gives "/", "a//b" gives "a", "abc" gives "".
std::string GetParentFolder(std::string_view path);
// The text after the first "/"; empty when there is none.
std::string StripFirstPathComponent(std::string_view path);
// Drops one leading "/" when the path is longer than one character and its second character is
// not "/"; otherwise the path is unchanged.
std::string StripLeadingSlash(std::string_view path);
// Replaces every "\" by "/", in place.
void ConvertBackslashes(std::string& text);
void ConvertBackslashes(char* text);
// Where SkipPathPrefix looks for the prefix.
enum class PrefixPosition
{
    kAtStartOnly,
    // Up to the end of its first occurrence anywhere in the path.
    kAnywhere,
};
// Skips the prefix, then any number of "/". Returns a pointer into path; path itself when the
// prefix is not found.
const char* SkipPathPrefix(const char* path, const char* prefix, size_t prefixLength, PrefixPosition position);

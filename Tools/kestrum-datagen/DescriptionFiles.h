#pragma once

#include <cstdint>
#include <string>

// The limits on the files a description names (scene files, game data, configuration layers,
// shared asset files, shaders, clips, art): each must be a regular file of at most this many bytes,
// so that a name such as "../../../dev/zero", a folder or a pipe is refused instead of read without end.
inline constexpr uint64_t kMaxNamedFileBytes = 32ull << 20;

// A folder holding a file of this name is the top of a tree of descriptions: a description anywhere
// below it may name any file inside it (the samples keep their shared art beside their scenes).
inline constexpr char kDescriptionTreeMarker[] = "data-root.txt";

// The folder whose tree a description and the files it names must lie in, with links and ".."
// followed: `given` when it is not empty, else the nearest folder at or above the description's own
// that holds the marker, else the description's own folder. False with the reason when the folder
// cannot be found.
bool FindDescriptionTree(const std::string& descriptionPath, const std::string& given, std::string& tree,
                         std::string& reason);

// From now on ReadNamedFile refuses a file outside the tree, a link that leads out of it included.
// Until then any path is read (the readers' own tests read what they made).
void KeepNamedFilesInside(const std::string& tree);

// The whole regular file; false with the reason ("is not a regular file", "is N bytes, more than
// ...", "lies outside ...", "cannot be read: No such file or directory") otherwise.
bool ReadNamedFile(const std::string& path, uint64_t limit, std::string& bytes, std::string& reason);

// A description's text is UTF-8 without NUL bytes: a leading byte-order mark is dropped, a partial
// one (some of its bytes only) or a NUL byte is refused with the byte's offset in the reason.
bool CheckDescriptionText(std::string& text, std::string& reason);

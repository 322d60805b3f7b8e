#pragma once

#include <cstdint>
#include <string>

// The limits on the files a description names (scene files, game data, configuration layers,
// shared asset files, shaders, clips, art): each must be a regular file of at most this many bytes,
// so that a name such as "../../../dev/zero", a folder or a pipe is refused instead of read without end.
inline constexpr uint64_t kMaxNamedFileBytes = 32ull << 20;

// The whole regular file; false with the reason ("is not a regular file", "is N bytes, more than
// ...", "cannot be read: No such file or directory") otherwise.
bool ReadNamedFile(const std::string& path, uint64_t limit, std::string& bytes, std::string& reason);

// A description's text is UTF-8 without NUL bytes: a leading byte-order mark is dropped, a partial
// one (some of its bytes only) or a NUL byte is refused with the byte's offset in the reason.
bool CheckDescriptionText(std::string& text, std::string& reason);

#pragma once

#include "Runtime/FileSystems/FileEntry.h"

#include <cstdint>
#include <set>
#include <string>

// Path-level file operations. Paths are used as passed in, except where "absolute" is said: then
// the file system's absolute form comes first.

// Absolute; a directory exists at the path.
bool DirectoryExists(const char* path);
// Absolute; something that is not a directory exists at the path.
bool FileExists(const char* path);
bool IsAbsolutePath(const char* path);
std::string PathToAbsolutePath(const char* path);
// Absolute; when something exists there, whether it is a directory (no message); else creates one
// folder (missing parents make it fail) and prints "CreateDirectory '%s' failed: %s\n" on failure.
bool CreateDirectory(const char* path);
// Recursive delete through the file system.
bool DeleteFileOrDirectory(const char* path);
uint64_t GetFileLength(const char* path);
bool SetFileFlags(const char* path, uint32_t mask, uint32_t value);
bool IsFileLocked(const char* path);
// Inserts the path of every item of the folder (not recursive, filtered) into the set; false when
// the folder cannot be listed.
bool GetFolderContentsAtPath(const char* path, uint32_t flags, std::set<std::string>& paths);
// Reads the whole file into the text: false with the text untouched when the file cannot be
// opened, false with the text emptied when fewer bytes than the file's size could be read.
bool ReadTextFile(std::string& text, const char* path);
// Creates or truncates the file and writes the bytes in one write.
bool WriteBytesToFile(const void* data, uint64_t size, const char* path);
// One read of up to size bytes at the position.
bool ReadFromFile(const char* path, void* buffer, uint64_t position, uint64_t size);

// Options of copies and moves.
enum FileMoveOptions : uint32_t
{
    // An existing destination is replaced. The data goes to a temporary sibling first, which then
    // takes the destination's place, so a failed copy leaves the destination as it was.
    kMoveOverwrite = 0x1,
    // Only without kMoveOverwrite: a copying move first moves an existing destination aside to
    // "<destination>.bak" and moves it back when the move fails.
    kMoveKeepBackup = 0x2,
};

// Copies the file's bytes through two accessors (source read, destination created or truncated)
// in chunks of at most 64 KiB. A read that brings nothing before the source's size is reached
// fails the copy. The result is the destination's close result.
bool CopyFileContents(const FileEntry& from, const FileEntry& to);
// Copies a file, or a folder tree, between entries of any handlers.
bool CopyFileOrDirectory(FileEntry& from, FileEntry& to, uint32_t options);
// Moves a file or folder: by rename when both entries have the same handler and it can, else by
// copy and delete (with the backup rules of the options).
bool MoveFileOrDirectory(FileEntry& from, FileEntry& to, uint32_t options);
// The copying half of a move: copy, then delete the source (a folder is first moved aside to
// "<source>.tmp" where the handler allows it).
bool MoveByCopy(FileEntry& from, FileEntry& to, uint32_t options);

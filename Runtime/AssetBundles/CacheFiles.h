#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The folders and small text files of the asset-bundle cache.

// The Library folder joined with "KestrumCache"; empty when the platform gives no Library folder,
// and the cache is then off: nothing is written, evicted or cleaned relative to the current folder.
std::string GetCachingRootPath();
// The root joined with the name (the root itself for an empty name). With create, a missing
// folder is made with its parents; "" when that fails, or when there is no root.
std::string GetCachingFolderPath(const std::string& name, bool create);
// A new folder in the root's "Temp" folder, named by 32 hexadecimal digits of a new UUID; "" when
// none could be made.
std::string CreateCachingTempFolder();

// The folder's "__info": "-1", the last-use time, the count of names and the names, one a line.
// False when it cannot be read or its first line is not negative; the names are asked for only
// when the list is given.
bool ReadFolderInfo(const std::string& folder, int64_t* time, std::vector<std::string>* names);
// Writes the folder's "__info" (excluded from device backups); the bytes written, 0 on failure.
uint64_t WriteFolderInfo(const std::string& folder, const std::vector<std::string>& names, int64_t time);
// Moves a folder into place; an existing destination is an error.
bool MoveCacheFolder(const std::string& from, const std::string& to);
// The bytes of the files below the path; 0 when it is not a directory.
int64_t GetFolderSizeRecursive(const std::string& path);

// Seconds since 1970.
int64_t GetCacheTimeNow();
// Decimal lines of a cache text file, blank lines dropped.
std::vector<std::string> SplitCacheLines(const std::string& text);
// A line as a decimal number (leading blanks and a sign allowed); 0 when it holds none.
int64_t ParseCacheNumber(const std::string& line);

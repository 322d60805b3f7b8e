#pragma once

#include <string>

// Small files read and replaced as a whole, for stores that must never be torn or silently lost.

enum class WholeFileRead
{
    kRead,
    kMissing,
    // Something is at the path but could not be read as a regular file; the reason is given.
    kRefused,
};

// Reads the regular file at the path. A link at the path is not followed and a FIFO or device is
// not waited on: both are refused, like a directory, a file without permission or an I/O error.
WholeFileRead ReadWholeFile(const std::string& path, std::string& bytes, std::string& problem);

// Replaces the file with the bytes (mode 0600): a temporary file of this call's own (a unique name,
// made exclusively) is written and synced beside it, renamed over it, and the folder is synced.
// Another process replacing the same file at the same time never mixes its bytes in; the last
// rename wins. False when a step fails; the file then holds what it held before, or the new bytes
// without the promise that they survive a crash when only the folder could not be synced.
bool ReplaceWholeFile(const std::string& path, const std::string& bytes);

// Publishes the bytes at the path only when nothing is there yet (mode 0600), written and synced
// in full before the path appears, the folder synced after. When another writer published first,
// false with errno EEXIST and the file left as that writer made it.
bool CreateWholeFile(const std::string& path, const std::string& bytes);

// Removes the temporary files that writes of the file left behind when their process was killed.
// Only for a caller that knows no other process is writing the file now.
void RemoveAbandonedTemporaries(const std::string& path);

#pragma once

#include "Runtime/CoreServices/Hashing/GUID.h"

#include <string>

// The application folders the scripts ask for, and folder creation on top of the file system.

// The application contents folder as the local file system reports it, joined with "Data".
std::string GetDataPath();
// The data folder joined with "Raw".
std::string GetStreamingAssetsPath();
// The platform's documents folder, created when missing; empty when there is none or it cannot be
// created.
std::string GetPersistentDataPath();
// The platform's caches folder, created when missing; empty likewise.
std::string GetTemporaryCachePath();

// True when the path is a directory afterwards: missing parents are created first. A path without
// a parent folder is created in the current directory. False when a regular file is in the way or
// a creation fails.
bool CreateDirectoryRecursive(const std::string& path);

typedef KestrumGUID (*GUIDSource)();

// Up to the given number of attempts: base followed directly by 32 hexadecimal digits of a new
// GUID from the source; an existing path logs the warning "Temporary cache directory '%s' exists",
// a failed creation "Failed to create temporary cache directory '%s'". Returns the created folder,
// or "" after the last attempt.
std::string CreateUniqueTemporaryFolder(const std::string& base, int attempts, GUIDSource createGUID = &CreateGUID);

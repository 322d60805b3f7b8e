#pragma once

#include "Runtime/FileSystems/FileAccessor.h"

#include <string>

class ArchiveStorageConverter;
class CachingManager;

// What a bundle download keeps while it writes its bundle: where the converter writes, the lock
// that keeps the folder from being cleaned away meanwhile, and whether it is a cache folder.
struct CachedBundleWrite
{
    // The download's URL and version hash name the cache folder; an empty name is never cached.
    std::string cacheFolderName;
    std::string url;
    // The folder the converter writes "__data" into: a temporary cache folder, or the download's
    // memory folder when it is not cached.
    std::string outputPath;
    bool cached = false;
    File lockFile;
    // Why the commit failed.
    std::string error;
};

// Makes room and a temporary cache folder for the download and makes it the output path. False,
// with a warning where something failed, when the bundle is not to be cached: the caller then
// writes into memory. A folder of the same name whose bundle is loaded now is never replaced.
bool BeginCachedBundleWrite(CachingManager& manager, CachedBundleWrite& write,
                            const ArchiveStorageConverter& converter);

enum class CachedBundleOutputResult
{
    kOpened,
    kLockFailed,
    kOutputFailed,
};

// On the output path: excluded from backups, "__lock" held, the converter's output opened on
// "__data" (LZ4 in 131072-byte blocks when compression is on, else stored).
CachedBundleOutputResult OpenCachedBundleOutput(CachingManager& manager, CachedBundleWrite& write,
                                                ArchiveStorageConverter& converter);

// After the converter finished and the CRC matched: writes the folder info, lets go of the lock,
// moves the folder into the cache under its name, marks it in use and indexes it; the output path
// is then the final folder. False with the error set when any of that fails. Nothing to do for a
// download that is not cached.
bool CommitCachedBundle(CachingManager& manager, CachedBundleWrite& write);

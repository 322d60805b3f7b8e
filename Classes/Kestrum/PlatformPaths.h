#pragma once

#include <cstdint>
#include <string>

// The application's folders as the file system asks the platform for them, and the exclusion of
// files from device backups.

// The application bundle's folder: $KESTRUM_BUNDLE_PATH when it holds an absolute path, else the
// folder of the running program. Looked up on the first call and kept for the process.
const std::string& GetBundlePath();
// Makes the bundle another folder (the player's data folder lies in it); called at start-up, before
// any thread reads the bundle path.
void SetBundlePath(std::string path);
std::string FindBundlePath();

// The user's caches folder: the same folder as GetCachesFolder.
const std::string& GetCachesFolderPath();

// The user's Library folder: $XDG_STATE_HOME (else $HOME/.local/state) followed by the bundle
// identifier. Looked up once and kept; null when there is none.
const char* GetLibraryFolderPath();
std::string FindLibraryFolderPath();

// When the mask has neither bit 0x1 nor 0x8: true without effect. When the mask has bit 0x8, or
// the value has bit 0x1 or 0x8: SetExcludedFromBackup (path, value has 0x1 or 0x8) and its
// result. Otherwise true without effect.
bool SetPlatformFileFlags(const char* path, uint32_t mask, uint32_t value);

// There are no device backups on this host: the exclusion is recorded for the process and, where
// the file system supports extended user attributes, kept in the attribute
// "user.kestrum.excluded-from-backup" (a single byte 1) so that it stays with the file. False only
// when the path does not exist.
bool SetExcludedFromBackup(const char* path, bool exclude);
// Whether the path is recorded or marked as excluded.
bool IsExcludedFromBackup(const char* path);

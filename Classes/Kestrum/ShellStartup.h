#pragma once

#include <string>

class AssetCatalogFileSystemHandler;
class PlayerSettings;
class ScreenManager;

// The start-up failures of the engine, each printed as one line before the process ends.
inline constexpr const char* kScriptingStartupFailure = "CORVANE initialization failed";
inline constexpr const char* kEngineStartupFailure = "engine initialization failed";
inline constexpr const char* kGfxDeviceStartupFailure = "gfx device initialization failed";
inline constexpr const char* kGfxStartupFailure = "gfx initialization failed";
inline constexpr const char* kFirstSceneStartupFailure = "first scene loading failed";

// Prints "   <text>\n" through the engine console, flushes every output stream so that the line
// is never lost, and exits with status 1.
[[noreturn]] void ExitWithStartupFailure(const char* failure);

// The data folder "<bundle>/Data" and the managed-code folder "<bundle>/Data/Managed".
std::string PlayerDataFolder(const std::string& bundlePath);
std::string PlayerManagedFolder(const std::string& bundlePath);

// The asset-catalog handler mounted for "res:" on the engine's file system; null before
// MountAssetCatalogHandler and after UnmountAssetCatalogHandler.
extern AssetCatalogFileSystemHandler* AssetCatalogHandler;
// Creates the handler (label Permanent, alignment 16) and mounts it; false without a file system.
bool MountAssetCatalogHandler();
// Unmounts and frees the handler when there is one; a second call does nothing.
void UnmountAssetCatalogHandler();

// The screen manager's autorotation permissions and requested orientation from the player
// settings: default orientation 4 requests automatic rotation, 0 to 3 request 1, 2, 4 and 3.
void ApplyPlayerOrientationSettings(ScreenManager& screen, const PlayerSettings& settings);

// Pause and resume announced ahead of the frame that delivers them: the announcement raises the
// platform event, and the next pause change sends nothing itself.
void PlayerWillPause();
void PlayerWillResume();
// The first step of a pause change: sends "OnApplicationPause" to every active game object now
// unless the change was announced, and clears the announcement. True when it sent.
bool DeliverUnannouncedPauseChange(bool paused);

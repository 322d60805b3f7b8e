/*
 * Start-up and pause helpers for the shell: fatal exit, data paths, the "res:" asset handler, the
 * initial orientation and the pause message. The handler pointer doubles as the record of whether
 * it is mounted. One flag links the announcing functions to DeliverUnannouncedPauseChange, which
 * consumes it.
 */
#include "Classes/Kestrum/ShellStartup.h"

#include "Classes/AssetCatalogFileSystemHandler.h"
#include "Classes/PlatformEventFlags.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/CoreServices/Utilities/PathNameUtility.h"
#include "Runtime/FileSystems/FileSystem.h"
#include "Runtime/ObjectModel/GameObjects/FindGameObjects.h"
#include "Runtime/ObjectModel/Messaging/MessageHandler.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/ScreenManager.h"

#include <cstdio>
#include <cstdlib>

AssetCatalogFileSystemHandler* AssetCatalogHandler = nullptr;

namespace
{
constexpr size_t kAssetCatalogHandlerAlignment = 16;
constexpr int32_t kDefaultOrientationAutoRotation = 4;

// Set by an announcement, consumed by the next pause change.
bool s_PauseAnnounced = false;
}

void ExitWithStartupFailure(const char* failure)
{
    PrintConsoleError("   %s\n", failure);
    // A null argument flushes all open output streams, not just the one the message went to.
    std::fflush(nullptr);
    std::exit(1);
}

std::string PlayerDataFolder(const std::string& bundlePath)
{
    return AppendPathName(bundlePath, "Data");
}

std::string PlayerManagedFolder(const std::string& bundlePath)
{
    return AppendPathName(PlayerDataFolder(bundlePath), "Managed");
}

bool MountAssetCatalogHandler()
{
    FileSystem* fileSystem = GetFileSystem();
    // A repeated call must not mount a second handler, so an existing one simply yields true, even
    // if the file system has since gone.
    if (fileSystem == nullptr || AssetCatalogHandler != nullptr)
        return AssetCatalogHandler != nullptr;
    AssetCatalogHandler =
        KS_NEW_ALIGNED(AssetCatalogFileSystemHandler, MemoryLabel::Permanent, kAssetCatalogHandlerAlignment)("res:");
    fileSystem->Mount(AssetCatalogHandler);
    return true;
}

void UnmountAssetCatalogHandler()
{
    if (AssetCatalogHandler == nullptr)
        return;
    // Unmounting comes before the delete so that the file system is not left with a pointer to
    // freed memory. The handler is freed even when there is no file system any more.
    if (FileSystem* fileSystem = GetFileSystem())
        fileSystem->Unmount(AssetCatalogHandler);
    // The label must match the one used for the allocation.
    KS_DELETE(AssetCatalogHandler, MemoryLabel::Permanent);
    AssetCatalogHandler = nullptr;
}

void ApplyPlayerOrientationSettings(ScreenManager& screen, const PlayerSettings& settings)
{
    screen.InitAllowedAutorotation(settings);
    // Only the value 4 means automatic rotation; other values go on unchanged, and
    // RequestDefaultOrientation interprets them.
    if (settings.defaultScreenOrientation == kDefaultOrientationAutoRotation)
        screen.RequestOrientation(kAutoRotation);
    else
        screen.RequestDefaultOrientation(settings.defaultScreenOrientation);
}

void PlayerWillPause()
{
    // Pause and resume share this flag and it does not count: two announcements before a delivery
    // silence only one change.
    s_PauseAnnounced = true;
    MarkPendingPauseEvent();
}

void PlayerWillResume()
{
    s_PauseAnnounced = true;
    MarkPendingResumeEvent();
}

bool DeliverUnannouncedPauseChange(bool paused)
{
    // The flag is read and cleared in one go, so an announcement covers exactly one change. After
    // PlayerWillPause, a call with true sends nothing and returns false; a following call with
    // false, not announced, sends the message and returns true.
    const bool announced = s_PauseAnnounced;
    s_PauseAnnounced = false;
    if (announced)
        return false;
    MessageData data;
    data.parameterType = kBoolMessageParameter;
    data.value.boolValue = paused;
    SendMessageToAllActiveGameObjects(kOnApplicationPause, data);
    return true;
}

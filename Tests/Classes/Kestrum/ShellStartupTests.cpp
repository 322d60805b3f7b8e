// The engine start-up steps of the shell: failure exits, data folders, the asset-catalog mount,
// orientation settings, pause announcements and the process-level start-up.

#include "Classes/AssetCatalogFileSystemHandler.h"
#include "Classes/Kestrum/ProcessEntry.h"
#include "Classes/Kestrum/ShellStartup.h"
#include "Classes/Kestrum/ShellState.h"
#include "Classes/PlatformEventFlags.h"
#include "Classes/ScreenManagerIPhone.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/FileSystems/FileSystem.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Tests/Runtime/Settings/SettingsTestSupport.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <sys/wait.h>
#include <unistd.h>

namespace
{
TEST(ShellStartupDeathTest, EachFailurePrintsItsLineAndExitsWithStatusOne)
{
    // The child's output goes to /dev/null and the pattern is empty, so only the exit status is
    // checked for each message. The text that arrives is checked in the next test.
    for (const char* failure :
         {kScriptingStartupFailure, kEngineStartupFailure, kGfxDeviceStartupFailure, kGfxStartupFailure})
    {
        SCOPED_TRACE(failure);
        // The line is written to a pipe (fully buffered) and still arrives before the exit.
        EXPECT_EXIT(
            {
                std::freopen("/dev/null", "w", stderr);
                std::freopen("/dev/null", "w", stdout);
                ExitWithStartupFailure(failure);
            },
            testing::ExitedWithCode(1), "");
    }
    EXPECT_STREQ(kScriptingStartupFailure, "CORVANE initialization failed");
    EXPECT_STREQ(kEngineStartupFailure, "engine initialization failed");
}

TEST(ShellStartupDeathTest, TheFailureLineReachesAPipeBeforeTheExit)
{
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        // Standard output and standard error in one place: the failure line follows what came before.
        dup2(fds[1], STDOUT_FILENO);
        dup2(fds[1], STDERR_FILENO);
        close(fds[0]);
        // Fully buffered, as standard output is when it is not a terminal.
        setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
        std::fputs("before\n", stdout);
        // This does not return, so the child never reaches the parent's checks below. The buffered
        // "before" must be flushed on the way out, or it would be lost with the process.
        ExitWithStartupFailure(kEngineStartupFailure);
    }
    // The parent has to close its own writing end, or the read below would never see the end of
    // the pipe and would wait forever.
    close(fds[1]);
    std::string output;
    char buffer[256];
    // A read may return only part of the output, so the pieces are joined until 0 marks the end or
    // a negative result an error.
    for (ssize_t got; (got = read(fds[0], buffer, sizeof(buffer))) > 0;)
        output.append(buffer, static_cast<size_t>(got));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // The exit status has a meaning only if the child exited normally and was not ended by a
    // signal.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    // The order shows that the buffered text came out ahead of the failure line, which is indented
    // by three spaces.
    EXPECT_EQ(output, "before\n   engine initialization failed\n");
}

TEST(ShellStartup, DataFoldersJoinWithOneSeparator)
{
    EXPECT_EQ(PlayerDataFolder("/app/Tapper.app"), "/app/Tapper.app/Data");
    // A trailing slash on the bundle path must not be doubled.
    EXPECT_EQ(PlayerDataFolder("/app/Tapper.app/"), "/app/Tapper.app/Data");
    EXPECT_EQ(PlayerManagedFolder("/app"), "/app/Data/Managed");
}

TEST(ShellStartup, TheCatalogHandlerIsMountedOnceAndFreedOnce)
{
    // The file system is shared by the whole process and may exist already. The test creates one
    // only if there is none, and destroys only what it created.
    const bool ownFileSystem = GetFileSystem() == nullptr;
    if (ownFileSystem)
        CreateFileSystem();
    ASSERT_TRUE(MountAssetCatalogHandler());
    ASSERT_NE(AssetCatalogHandler, nullptr);
    EXPECT_EQ(GetFileSystem()->FindHandler("res:a/b"), AssetCatalogHandler);
    EXPECT_STREQ(AssetCatalogHandler->GetPrefix().c_str(), "res:");
    // The handler's address has to be a multiple of 16.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(AssetCatalogHandler) % 16, 0u);
    UnmountAssetCatalogHandler();
    EXPECT_EQ(AssetCatalogHandler, nullptr);
    // Some other handler still answers for the path after the unmount, so the result can be asked
    // for its name; it just must not be the catalog any more.
    EXPECT_NE(GetFileSystem()->FindHandler("res:a/b")->GetName(), std::string("AssetCatalog"));
    // A second unmount finds the pointer already null and has to do nothing.
    UnmountAssetCatalogHandler();
    if (ownFileSystem)
        DestroyFileSystem();
}

TEST(ShellStartup, OrientationSettingsBecomeRequestsAndPermissions)
{
    // The object model has to run before a PlayerSettings object can be produced.
    kestrum::test::EnsureObjectModelStarted();
    // Pairs of a stored setting and the orientation requested for it. The numbers are not simply
    // shifted: 0 becomes 1 and 2 becomes 4, but 3 stays 3, and 7 gives 0.
    const struct
    {
        int32_t setting;
        int32_t requested;
    } rows[] = {{0, 1}, {1, 2}, {2, 4}, {3, 3}, {4, 5}, {7, 0}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.setting);
        ScreenManagerIPhone screen;
        kestrum::test::Produced<PlayerSettings> produced;
        PlayerSettings& settings = *produced;
        settings.defaultScreenOrientation = row.setting;
        settings.allowedAutorotateToPortrait = true;
        settings.allowedAutorotateToPortraitUpsideDown = false;
        settings.allowedAutorotateToLandscapeRight = true;
        settings.allowedAutorotateToLandscapeLeft = false;
        ApplyPlayerOrientationSettings(screen, settings);
        EXPECT_EQ(screen.GetRequestedOrientation(), row.requested);
        // The two permissions that are granted give 1 | 8, which is 9. The result is the same in
        // each row, so the default orientation does not affect it.
        EXPECT_EQ(screen.GetAllowedAutorotation(), 1 | 8);
    }
}

TEST(ShellStartup, AnAnnouncedPauseIsDeliveredByTheNextFrameOnly)
{
    // The event flags are process-wide, so any that an earlier test left raised are processed
    // first.
    ProcessPlatformEventFlags();
    PlayerWillPause();
    EXPECT_TRUE(IsPlatformEventRaised(PlatformEvent::kPendingPause));
    // False tells the caller not to deliver the change itself, because the announcement already
    // covers it. That holds for one change in the announced direction: the opposite change, and a
    // later pause, return true even before a frame has run.
    EXPECT_FALSE(DeliverUnannouncedPauseChange(true));
    // Unannounced changes are delivered at once, every time.
    EXPECT_TRUE(DeliverUnannouncedPauseChange(false));
    EXPECT_TRUE(DeliverUnannouncedPauseChange(true));
    PlayerWillResume();
    EXPECT_TRUE(IsPlatformEventRaised(PlatformEvent::kPendingResume));
    EXPECT_FALSE(DeliverUnannouncedPauseChange(false));
    ProcessPlatformEventFlags();
    EXPECT_FALSE(IsPlatformEventRaised(PlatformEvent::kPendingPause));
    EXPECT_FALSE(IsPlatformEventRaised(PlatformEvent::kPendingResume));
}

TEST(ProcessEntryDeathTest, AnUncaughtExceptionIsLoggedBeforeTheProcessEnds)
{
    // Calling std::terminate inside the catch block keeps the exception current, so the handler
    // can still read its type and message. Installing the handler twice must not disturb the
    // report. The pattern leaves room around runtime_error for however the type name is spelled.
    EXPECT_DEATH(
        {
            // The console prints to standard output; the death test reads standard error.
            dup2(STDERR_FILENO, STDOUT_FILENO);
            ShellInstallExceptionHandler();
            ShellInstallExceptionHandler();
            try
            {
                throw std::runtime_error("lost the level");
            }
            catch (...)
            {
                std::terminate();
            }
        },
        "Uncaught exception: .*runtime_error.*: lost the level");
}

TEST(ProcessEntry, ShellInitSetsTheVersionFlagsFromTheProfile)
{
    // Reset first, so that a flag left by another test cannot satisfy the check below.
    OSVersionFlags = OSVersionFlagsRecord();
    testing::internal::CaptureStdout();
    ShellInit();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n");
    // The profile's default version is 10.0.
    if (getenv("KESTRUM_SYSTEM_VERSION") == nullptr)
    {
        // Checked only while the variable is unset, since it could name another version.
        EXPECT_TRUE(OSVersionFlags.atLeast10_0);
    }
    // The console hook and the terminate handler belong to the whole process, so they are removed
    // here and do not reach later tests.
    SetConsoleHook(nullptr);
    std::set_terminate(nullptr);
}
}

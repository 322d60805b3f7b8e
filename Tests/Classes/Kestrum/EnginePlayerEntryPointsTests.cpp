// The engine's entry points for the shell, before the engine has started: preferences written out
// at every pause and resume, the display link's frame rate, the frame's input step and the
// keyboard's deferred re-show.

#include "Classes/Kestrum/EnginePlayerEntryPoints.h"
#include "Classes/Kestrum/UserDefaults.h"
#include "Classes/PlayerPrefs.h"
#include "Runtime/Player/Lifecycle/PlayerLoop.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ScopedFileSizeLimit.h"
#include "Tests/Support/TemporaryFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
using kestrum::test::LogEntryRecorder;
using kestrum::test::ScopedEnvironment;
using kestrum::test::TemporaryFolder;

// Counts log entries, not occurrences: a message that holds the text twice still adds one.
int CountErrorsContaining(const LogEntryRecorder& log, const std::string& text)
{
    int count = 0;
    for (const LogEntryRecorder::Entry& entry : log.Entries())
        count += entry.message.find(text) != std::string::npos ? 1 : 0;
    return count;
}

TEST(EnginePlayerEntryPoints, PauseResumeAndFocusLossWriteThePreferencesOut)
{
    TemporaryFolder folder;
    ScopedEnvironment config{"XDG_CONFIG_HOME", folder.Path().c_str()};
    ScopedEnvironment bundle{"KESTRUM_BUNDLE_IDENTIFIER", "com.example.tapper"};
    EnginePlayerEntryPoints player;
    const struct
    {
        const char* name;
        // The lambdas in the rows capture nothing, so they convert to a plain function pointer.
        void (*event)(EnginePlayerEntryPoints&);
    } rows[] = {
        {"pause", [](EnginePlayerEntryPoints& p) { p.PlayerSetPaused(true); }},
        {"resume", [](EnginePlayerEntryPoints& p) { p.PlayerSetPaused(false); }},
        {"focus loss", [](EnginePlayerEntryPoints& p) { p.PlayerSetFocus(false); }},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Gives the event a change to write out. The reload at the end of the row follows the
        // removal of the file, so the next row starts with nothing stored.
        ASSERT_TRUE(PlayerPrefs::SetInt("coins", 1));
        {
            // The new file cannot be written in full: the write-out fails with a logged error.
            const kestrum::test::ScopedFileSizeLimit limit(8);
            LogEntryRecorder failing;
            row.event(player);
            EXPECT_EQ(CountErrorsContaining(failing, "Could not write the preferences out"), 1);
        }
        LogEntryRecorder log;
        // The same event again, with no new SetInt: the failed write must have kept the change
        // pending, or no file would appear here.
        row.event(player);
        EXPECT_EQ(CountErrorsContaining(log, "Could not write the preferences out"), 0);
        std::ifstream stored(GetUserDefaultsPath());
        EXPECT_TRUE(stored.good()) << "the change is on disk";
        // Without the removal, the next row's check for a file would pass on this row's file.
        std::remove(GetUserDefaultsPath().c_str());
        ASSERT_TRUE(ReloadUserDefaults());
    }
}

TEST(EnginePlayerEntryPoints, TheDisplayLinkRunsAtTheClampedTargetRate)
{
    EnginePlayerEntryPoints player;
    const struct
    {
        int32_t target;
        // Zero and below give 30, values over 60 are cut to 60, and the rates between, such as 45
        // and 1, pass unchanged.
        int32_t displayRate;
    } rows[] = {{-1, 30}, {0, 30}, {120, 60}, {60, 60}, {45, 45}, {1, 1}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.target);
        SetTargetFrameRate(row.target);
        EXPECT_EQ(player.PlayerGetTargetFrameRate(), row.displayRate);
    }
    // The target is set through a free function and outlives the player, so -1 is put back for the
    // tests that follow.
    SetTargetFrameRate(-1);
}

// Lives outside the test so that lambdas without captures can change it.
int s_Steps = 0;

TEST(EnginePlayerEntryPoints, TheInstalledInputStepAndKeyboardReShowRunWhenAsked)
{
    EnginePlayerEntryPoints player;
    s_Steps = 0;
    player.PlayerUpdateInput();
    player.PlayerRunDeferredKeyboardShow();
    // With no step installed both calls do nothing.
    EXPECT_EQ(s_Steps, 0);
    SetFrameInputStep([] { s_Steps += 1; });
    // Adds 10 where the input step adds 1, so the final 11 shows that each ran once.
    SetDeferredKeyboardShow([] { s_Steps += 10; });
    player.PlayerUpdateInput();
    player.PlayerRunDeferredKeyboardShow();
    SetFrameInputStep(nullptr);
    SetDeferredKeyboardShow(nullptr);
    EXPECT_EQ(s_Steps, 11);
}
}

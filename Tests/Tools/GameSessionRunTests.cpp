/*
 * Plays the sample game twice without a window, on the same event script and preferences folder,
 * and judges it by what it saved. The first run must save its stores and the time it went to the
 * background; the second must start its session at a time that fits the real pause between them.
 * The folder is the only state the runs share, so the script must be written before the first.
 */
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace
{
using kestrum::test::BuildSampleData;
using kestrum::test::CountOccurrences;
using kestrum::test::ProgramRun;
using kestrum::test::RunCommand;
using kestrum::test::TemporaryFolder;
using kestrum::test::WriteWholeFile;
using kestrum::test::game_runs::SavedPreferences;

// A headless run of the sample game that keeps its preferences in a folder of its own.
ProgramRun RunGame(const TemporaryFolder& folder, const std::string& data)
{
    return RunCommand("XDG_CONFIG_HOME='" + folder.Path() + "/config' " + KESTRUM_PLAYER_PROGRAM + " -dataFolder '" +
                      data + "' -batchmode -events '" + folder.Path() + "/events.txt'");
}

// The whole Unix seconds saved under the key; -1 when it is not saved.
double SavedSeconds(const std::string& saved, const std::string& key)
{
    // The newline and "=" around the key keep it from matching part of a longer one. The number
    // starts past both: for "clockSessionStart", 17 letters, that is 19 characters after the
    // match.
    const size_t at = saved.find("\n" + key + "=");
    return at == std::string::npos ? -1.0 : std::strtod(saved.c_str() + at + key.size() + 2, nullptr);
}

TEST(GameSessionRunTest, TheSampleGameStartsItsSessionOnceAndKeepsItsTimesAcrossRuns)
{
    TemporaryFolder folder;
    const std::string data = BuildSampleData(folder);
    WriteWholeFile(folder.Path() + "/events.txt", "refresh 120\nbackground\nforeground\nrefresh 60\nterminate\n");

    const ProgramRun first = RunGame(folder, data);
    ASSERT_EQ(first.exitStatus, 0) << first.output;
    EXPECT_EQ(first.output.find("Exception"), std::string::npos) << first.output;
    const std::string saved = SavedPreferences(folder);
    EXPECT_NE(saved.find("\nsaveDataVersion=1.0"), std::string::npos) << "the session started and migrated";
    EXPECT_NE(saved.find("\n{}stageProgress="), std::string::npos) << "every store was saved";
    EXPECT_EQ(kestrum::test::CountOccurrences(saved, "\n{}stageProgress="), 1u);
    // Taken before the second run, which replays the same script and goes to the background
    // itself.
    const double background = SavedSeconds(saved, "clockBackgroundTime");
    ASSERT_GT(background, 0.0) << "the background time was kept";

    const auto between = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const ProgramRun second = RunGame(folder, data);
    ASSERT_EQ(second.exitStatus, 0) << second.output;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - between).count();
    // The clock's away time is its session start less the last background time, both kept in whole
    // seconds.
    const double away = SavedSeconds(SavedPreferences(folder), "clockSessionStart") - background;
    // A session start that was not saved reads as -1 and fails here, since the background time is
    // above zero.
    EXPECT_GE(away, 0.0) << second.output;
    // Cutting both times to whole seconds can lengthen the gap by almost one: 10.9 and 12.6 become
    // 10 and 12, so 1.7 seconds read as 2.
    EXPECT_LE(away, wall + 1.0) << second.output;
}
}

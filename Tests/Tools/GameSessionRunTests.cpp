#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace
{
using kestrum::test::ReadWholeFile;
using kestrum::test::WriteWholeFile;

// A headless run of the sample game that keeps its preferences in a folder of its own.
ProgramRun RunGame(const TemporaryFolder& folder, const std::string& data)
{
    return RunCommand("XDG_CONFIG_HOME='" + folder.Path() + "/config' " + KESTRUM_PLAYER_PROGRAM + " -dataFolder '" +
                      data + "' -batchmode -events '" + folder.Path() + "/events.txt'");
}

size_t Occurrences(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

// The away seconds the game clock logged when the game started; -1 when it logged none.
double AwaySeconds(const std::string& output)
{
    const std::string mark = "The game starts after seconds away: ";
    const size_t at = output.find(mark);
    return at == std::string::npos ? -1.0 : std::strtod(output.c_str() + at + mark.size(), nullptr);
}

TEST(GameSessionRunTest, TheSampleGameStartsItsSessionOnceAndKeepsItsTimesAcrossRuns)
{
    TemporaryFolder folder;
    const std::string data = BuildSampleData(folder);
    WriteWholeFile(folder.Path() + "/events.txt", "refresh 120\nbackground\nforeground\nrefresh 60\nterminate\n");

    const ProgramRun first = RunGame(folder, data);
    ASSERT_EQ(first.exitStatus, 0) << first.output;
    EXPECT_EQ(Occurrences(first.output, "Analytics: session started"), 1u) << first.output;
    EXPECT_EQ(first.output.find("Exception"), std::string::npos) << first.output;
    const std::string saved = ReadWholeFile(folder.Path() + "/config/com.kestrum.player/UserDefaults.txt");
    EXPECT_NE(saved.find("clockBackgroundTime="), std::string::npos) << "the background time was kept";
    EXPECT_NE(saved.find("{}stageProgress="), std::string::npos) << "every store was saved";
    EXPECT_EQ(saved.find("Exception"), std::string::npos);

    const auto between = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    const ProgramRun second = RunGame(folder, data);
    ASSERT_EQ(second.exitStatus, 0) << second.output;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - between).count();
    const double away = AwaySeconds(second.output);
    // Times are kept in whole seconds.
    EXPECT_GE(away, 0.0) << second.output;
    EXPECT_LE(away, wall + 1.0) << second.output;
}
}

#include "Tests/Tools/GameRuns.h"

#include "Tests/Support/FileSystemTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

namespace kestrum::test::game_runs
{
std::string BuildGame(const TemporaryFolder& folder)
{
    const std::string data = DataFolderOf(folder);
    const ProgramRun run = RunCommand(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + KESTRUM_SAMPLES_DIR +
                                      "/Game/Game.json' '" + data + "'");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    return data;
}

ProgramRun RunGame(const TemporaryFolder& folder, const std::string& data, const std::string& events,
                   const std::string& arguments, const std::string& environment)
{
    WriteWholeFile(folder.Path() + "/events.txt", events);
    return RunPlayer(data, "-headless -events '" + folder.Path() + "/events.txt' " + arguments,
                     environment + "XDG_CONFIG_HOME='" + folder.Path() + "/config'");
}

std::string SavedPreferences(const TemporaryFolder& folder)
{
    return ReadWholeFile(folder.Path() + "/config/com.kestrum.player/UserDefaults.txt");
}

std::vector<int> PixelOf(const RGBA8Image& frame, int32_t x, int32_t y)
{
    const uint8_t* p = &frame.pixels[(static_cast<size_t>(y) * frame.width + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
}

bool HasNoDevice(const ProgramRun& run)
{
    return run.output.find("No graphics device") != std::string::npos;
}

std::vector<std::string> LinesAfter(const std::string& output, const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream all(output);
    for (std::string line; std::getline(all, line);)
    {
        if (line.rfind(text, 0) == 0)
            lines.push_back(line.substr(text.size()));
    }
    return lines;
}

size_t IndexOf(const std::vector<std::string>& lines, const std::string& line)
{
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (lines[i] == line)
            return i;
    }
    return lines.size();
}
}

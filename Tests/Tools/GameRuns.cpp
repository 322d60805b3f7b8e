#include "Tests/Tools/GameRuns.h"

#include "Classes/Kestrum/UserDefaults.h"
#include "Classes/Kestrum/UserDefaultsFile.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Tools/SampleArt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace kestrum::test::game_runs
{
std::string ToTheStage()
{
    return std::string("refresh 30\n") + kTapOnNotice +
           "refresh 100\ntouch-down 1 512 668\nrefresh 2\ntouch-up 1 512 668\nrefresh 100\n" + kThroughTheWelcome;
}

std::string TenTaps()
{
    std::string taps;
    for (int tap = 0; tap < 10; ++tap)
        taps += "touch-down 1 512 420\nrefresh 2\ntouch-up 1 512 420\nrefresh 2\n";
    return taps + "refresh 30\n";
}

std::string BuildGame(const TemporaryFolder& folder)
{
    return BuildDataFolder(folder, std::string(KESTRUM_SAMPLES_DIR) + "/Game/Game.json");
}

std::string BuildGameWithStageObjects(const TemporaryFolder& folder, const std::string& objects)
{
    namespace fs = std::filesystem;
    const fs::path samples = fs::path(folder.Path()) / "Samples";
    fs::create_directories(samples);
    for (const fs::directory_entry& entry : fs::directory_iterator(KESTRUM_SAMPLES_DIR))
    {
        if (entry.path().filename() != "Game")
            fs::create_directory_symlink(entry.path(), samples / entry.path().filename());
    }
    fs::copy(fs::path(KESTRUM_SAMPLES_DIR) / "Game", samples / "Game", fs::copy_options::recursive);
    const std::string stagePath = (samples / "Game" / "Stage.json").string();
    std::string stage = ReadWholeFile(stagePath);
    const std::string opening = "{\"objects\": [";
    EXPECT_EQ(stage.rfind(opening, 0), 0u) << "the battle scene opens with its object list";
    stage.insert(opening.size(), objects);
    WriteWholeFile(stagePath, stage);
    const std::string data = DataFolderOf(folder);
    const ProgramRun run = RunCommand(DataGenReachingSamples(folder.Path()) + " '" +
                                      (samples / "Game" / "Game.json").string() + "' '" + data + "'");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    return data;
}

namespace
{
// Three refreshes a frame and the script's own events stay within the player's bound on a
// script (an hour of refreshes).
constexpr long kMaxUnpacedFrames = 60 * 60 * 60 / 4;

// The frame limit the player's arguments give ("-frames N"); 0 when they give none.
long FrameLimitOf(const std::string& arguments)
{
    const std::string option = "-frames ";
    const size_t at = arguments.find(option);
    return at == std::string::npos ? 0 : std::strtol(arguments.c_str() + at + option.size(), nullptr, 10);
}

// Once its script is done the player refreshes at the display's pace (60 a second of wall time)
// until its frame limit, while scripted refreshes follow each other as fast as it draws. A
// scripted run's clocks count refreshes, not wall time, so the frames are the same either way:
// the script goes on refreshing to the limit (three refreshes a frame, where the game draws every
// second one), and the player drops what is left when it stops. A longer run ends at the
// display's pace.
std::string RefreshedToTheLimit(const std::string& events, const std::string& arguments)
{
    const long frames = std::min(FrameLimitOf(arguments), kMaxUnpacedFrames);
    return frames > 0 ? events + "refresh " + std::to_string(3 * frames) + "\n" : events;
}
}

ProgramRun RunGame(const TemporaryFolder& folder, const std::string& data, const std::string& events,
                   const std::string& arguments, const std::string& environment)
{
    WriteWholeFile(folder.Path() + "/events.txt", RefreshedToTheLimit(events, arguments));
    // The first start chooses the game's language from the device's: English unless the caller's
    // environment names another, so that no run depends on the host's locale.
    // A run draws every frame when it asks to (kDrawnRun); else one that writes frames draws those
    // alone, as no check looks at the others, and the rest draws nothing.
    std::string mode = "-batchmode ";
    if (arguments.find(kDrawnRun) != std::string::npos)
        mode.clear();
    else if (arguments.find("-screenshot") != std::string::npos || events.find("screenshot ") != std::string::npos)
        mode = kDrawnRun + std::string("-drawOnlyShots ");
    return RunPlayer(data, mode + "-events '" + folder.Path() + "/events.txt' " + arguments,
                     "KESTRUM_LANGUAGES=en " + environment + PreferencesIn(folder));
}

ProgramRun RunForFrame(const TemporaryFolder& folder, const std::string& data, const std::string& events, int frames,
                       const DeviceKind& device, const std::string& name, RGBA8Image& frame,
                       const std::string& arguments)
{
    const std::string path = folder.Path() + "/" + name + ".png";
    const ProgramRun run =
        RunGame(folder, data, events,
                "-frames " + std::to_string(frames) + " -screenshot '" + path + "'" + kFixedClock + arguments,
                device.environment);
    if (HasNoDevice(run))
        return run;
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_NE(run.output.find(device.versionLine), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("OpenGLES error"), std::string::npos) << run.output;
    EXPECT_TRUE(ReadPNGImage(path, frame)) << run.output;
    EXPECT_EQ(frame.width, 1024);
    EXPECT_EQ(frame.height, 768);
    return run;
}

std::string PreferencesFile(const TemporaryFolder& folder)
{
    return folder.Path() + "/config/com.kestrum.player/UserDefaults.txt";
}

std::string SavedPreferences(const TemporaryFolder& folder)
{
    return ReadWholeFile(PreferencesFile(folder));
}

StoredUserDefault StoredInteger(int64_t value)
{
    StoredUserDefault entry;
    entry.value = UserDefaultValue::Integer('q', value);
    return entry;
}

StoredUserDefault StoredText(const std::string& text)
{
    StoredUserDefault entry;
    entry.value = UserDefaultValue::Text(text);
    return entry;
}

void WritePreferences(const TemporaryFolder& folder, const StoredUserDefaults& entries)
{
    const std::string path = PreferencesFile(folder);
    EXPECT_TRUE(CanWriteUserDefaultsFile(path) && WriteUserDefaultsFile(path, entries)) << path;
}

void EditPreferences(const TemporaryFolder& folder, const std::function<void(StoredUserDefaults&)>& edit)
{
    UserDefaultsFileContents contents = ReadUserDefaultsFile(PreferencesFile(folder));
    ASSERT_TRUE(contents.state == UserDefaultsFileState::kRead || contents.state == UserDefaultsFileState::kMissing)
        << PreferencesFile(folder) << " is not a save the player wrote: " << contents.bytes << contents.problem;
    edit(contents.entries);
    WritePreferences(folder, contents.entries);
}

StoredUserDefaults AtStage(int stage)
{
    StoredUserDefaults entries{{"{}stageProgress", StoredInteger(1)}};
    for (const char* key : {"currentStage", "stageNumber", "highestStage"})
        entries[std::string("{}stageProgress.") + key] = StoredInteger(stage);
    return entries;
}

void StandAtStage(const TemporaryFolder& folder, int stage, int markedStage)
{
    StoredUserDefaults entries = AtStage(stage);
    entries["{}stageProgress.markedStage"] = StoredInteger(markedStage);
    WritePreferences(folder, entries);
}

void HireHeroes(StoredUserDefaults& entries, const std::vector<std::string>& heroes, int level)
{
    std::string heroKeys;
    for (const std::string& hero : heroes)
    {
        heroKeys += hero + ";";
        const std::string entry = "{}heroes/" + hero;
        entries[entry] = StoredInteger(1);
        entries[entry + ".level"] = StoredInteger(level);
        entries[entry + ".highestLevel"] = StoredInteger(level);
    }
    entries["heroes#keys"] = StoredText(heroKeys);
}

void CompleteGuidedSteps(StoredUserDefaults& entries, bool withTheWarpTutorial)
{
    for (const char* step : {"BossReadiness", "Challenge", "EntryGuide", "FirstRunGuide", "QuestIntro", "RouteGuide",
                             "Tutorial", "WarpTutorial"})
    {
        if (withTheWarpTutorial || std::string(step) != "WarpTutorial")
            entries[std::string("stepCompletion/") + step] = StoredInteger(1);
    }
}

void SwitchMusicOff(const TemporaryFolder& folder)
{
    EditPreferences(folder, [](StoredUserDefaults& entries) { entries["MusicOff"] = StoredInteger(1); });
}

std::vector<int> PixelOf(const RGBA8Image& frame, int32_t x, int32_t y)
{
    const uint8_t* p = &frame.pixels[(static_cast<size_t>(y) * frame.width + static_cast<size_t>(x)) * 4];
    return {p[0], p[1], p[2]};
}

int LightPixelsIn(const RGBA8Image& frame, int32_t left, int32_t top, int32_t right, int32_t bottom)
{
    int light = 0;
    for (int32_t y = top; y < bottom; ++y)
        for (int32_t x = left; x < right; ++x)
            light += PixelOf(frame, x, y)[1] > 150 ? 1 : 0;
    return light;
}

bool WithinSteps(const std::vector<int>& pixel, const std::vector<int>& colour, int steps)
{
    for (size_t i = 0; i < colour.size(); ++i)
        if (std::abs(pixel[i] - colour[i]) > steps)
            return false;
    return true;
}

::testing::AssertionResult MatchesPlayerGolden(const RGBA8Image& frame, const std::string& name)
{
    return MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered);
}

std::string TapAt(int32_t x, int32_t y)
{
    const std::string at = std::to_string(x) + " " + std::to_string(y) + "\n";
    return "touch-down 1 " + at + "refresh 2\ntouch-up 1 " + at;
}

std::string SwipePageLeft()
{
    std::string events = "touch-down 1 800 600\nrefresh 1\n";
    for (int step = 1; step <= 6; ++step)
        events += "touch-move 1 " + std::to_string(800 - 50 * step) + " 600\nrefresh 1\n";
    return events + "touch-up 1 500 600\nrefresh 120\n";
}

bool HasNoDevice(const ProgramRun& run)
{
    // A batch run never looks for a device, so it cannot lack one.
    return !run.batchmode && run.output.find("No graphics device") != std::string::npos;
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

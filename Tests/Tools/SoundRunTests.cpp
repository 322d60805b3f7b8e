// The player's sound, heard through its audio capture: the run's mix written as a WAV file on the
// frame clock. A touch that a behaviour answers with a one-shot on a source beside the listener is
// heard from the frame it was played in, in the channel on the source's side; a button's click in
// the German sample screen plays its sound once on the game's effect source; two runs of the same
// data and events give the same bytes.

#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Tools/AudioCaptures.h"
#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace sound_run_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using namespace kestrum::test::audio_captures;

// The first sample frame that is not silent in either channel; the count when all are.
size_t FirstSound(const Capture& capture)
{
    for (size_t i = 0; i < capture.left.size(); ++i)
    {
        if (capture.left[i] != 0 || capture.right[i] != 0)
            return i;
    }
    return capture.left.size();
}

// How often the sound starts after a silent frame's worth of samples (both channels quiet).
int CountBursts(const Capture& capture)
{
    constexpr int kQuiet = 64;
    int bursts = 0;
    bool sounding = false;
    for (size_t start = 0; start < capture.left.size(); start += kFrameSamples)
    {
        int loudest = 0;
        for (size_t i = start; i < std::min(start + kFrameSamples, capture.left.size()); ++i)
            loudest = std::max({loudest, std::abs(capture.left[i]), std::abs(capture.right[i])});
        const bool loud = loudest > kQuiet;
        if (loud && !sounding)
            ++bursts;
        sounding = loud;
    }
    return bursts;
}

// The sample's description copied into the folder with its clip, the text replaced (none for an
// empty one), and built.
std::string BuildSoundSample(const TemporaryFolder& folder, const std::string& description, const std::string& from,
                             const std::string& to)
{
    const std::string samples = std::string(KESTRUM_SAMPLES_DIR) + "/Sound/";
    std::string text = kestrum::test::ReadWholeFile(samples + description);
    if (!from.empty())
    {
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos)
            text.replace(at, from.size(), to);
    }
    std::filesystem::copy(samples + "Chime.wav", folder.Path() + "/Chime.wav");
    std::filesystem::copy(samples + "Texts", folder.Path() + "/Texts");
    // The further scenes a description names beside its first one.
    for (const auto& entry : std::filesystem::directory_iterator(samples))
        if (entry.path().extension() == ".json" && entry.path().filename() != description)
            std::filesystem::copy(entry.path(), folder.Path() + "/" + entry.path().filename().string());
    kestrum::test::WriteWholeFile(folder.Path() + "/" + description, text);
    const std::string data = kestrum::test::DataFolderOf(folder);
    const ProgramRun run = kestrum::test::RunCommand(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + folder.Path() + "/" +
                                                     description + "' '" + data + "'");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    return data;
}

// A tap of the touch script: the finger comes down at frame 10.
const char kTouch[] = "refresh 10\ntouch-down 1 160 240\nrefresh 2\ntouch-up 1 160 240\nrefresh 30\nterminate\n";

ProgramRun RunCapturing(const TemporaryFolder& folder, const std::string& data, const std::string& events,
                        const std::string& mode, const std::string& capture, const std::string& arguments = "")
{
    kestrum::test::WriteWholeFile(folder.Path() + "/events.txt", events);
    return kestrum::test::RunPlayer(
        data, mode + " -events '" + folder.Path() + "/events.txt' -audioCapture '" + capture + "' " + arguments,
        "XDG_CONFIG_HOME='" + folder.Path() + "/config'");
}

TEST(SoundRunTest, ATouchsOneShotIsHeardFromItsFrameOnLouderOnTheSourcesSide)
{
    const struct
    {
        const char* name;
        const char* position;
        bool right;
    } rows[] = {{"the source right of the listener", "\"position\": [3, 0, -10]", true},
                {"the source left of the listener", "\"position\": [-3, 0, -10]", false}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        TemporaryFolder folder;
        const std::string data = BuildSoundSample(folder, "TouchSound.json", "\"position\": [3, 0, -10]", row.position);
        const std::string path = folder.Path() + "/touch.wav";
        const ProgramRun run = RunCapturing(folder, data, kTouch, "-batchmode", path);
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        const std::vector<std::string> plays = LinesAfter(run.output, "TouchSound: one-shot at frame ");
        ASSERT_EQ(plays.size(), 1u) << run.output;
        const size_t frame = std::strtoul(plays[0].c_str(), nullptr, 10);
        ASSERT_GT(frame, 1u);

        const Capture capture = ReadCapture(path);
        ASSERT_GT(capture.left.size(), (frame + 10) * kFrameSamples) << "the run's frames are all in the file";
        // Nothing before the frame that played it; the sound from that frame's mix on.
        const size_t first = FirstSound(capture);
        EXPECT_GE(first, (frame - 1) * kFrameSamples);
        EXPECT_LT(first, frame * kFrameSamples + kMixBlock);
        EXPECT_EQ(CountBursts(capture), 1);
        const double near = Energy(row.right ? capture.right : capture.left);
        const double far = Energy(row.right ? capture.left : capture.right);
        EXPECT_GT(near, 0.0);
        EXPECT_GT(near, 4.0 * far) << "near " << near << ", far " << far;
    }
}

TEST(SoundRunTest, TwoRunsOfTheSameDataAndEventsCaptureTheSameBytes)
{
    TemporaryFolder folder;
    const std::string data = BuildSoundSample(folder, "TouchSound.json", "", "");
    const std::string first = folder.Path() + "/first.wav";
    const std::string second = folder.Path() + "/second.wav";
    ASSERT_EQ(RunCapturing(folder, data, kTouch, "-batchmode", first).exitStatus, 0);
    ASSERT_EQ(RunCapturing(folder, data, kTouch, "-batchmode", second).exitStatus, 0);
    const std::string bytes = kestrum::test::ReadWholeFile(first);
    EXPECT_GT(bytes.size(), 44u);
    EXPECT_TRUE(bytes == kestrum::test::ReadWholeFile(second));
}

// The preferences file of the folder's configuration holding only the language choice.
void StoreLanguage(const TemporaryFolder& folder, const char* language)
{
    std::filesystem::create_directories(folder.Path() + "/config/com.kestrum.player");
    kestrum::test::WriteWholeFile(folder.Path() + "/config/com.kestrum.player/UserDefaults.txt",
                                  std::string("\\#format 2\nLanguage=") + language + "\n\\#end 1\n");
}

// The button at the centre of the screen, 40 points below it.
const char kClick[] = "refresh 10\ntouch-down 1 512 424\nrefresh 5\ntouch-up 1 512 424\nrefresh 40\n";

TEST(SoundRunTest, TheGermanScreensButtonPlaysItsClickOnceOnTheEffectSource)
{
    TemporaryFolder folder;
    const std::string data = BuildSoundSample(folder, "ClickSound.json", "", "");
    StoreLanguage(folder, "Deutsch");
    const std::string shot = folder.Path() + "/german.png";
    const std::string path = folder.Path() + "/click.wav";
    const ProgramRun run =
        RunCapturing(folder, data, kClick, "-headless", path, "-frames 50 -screenshot '" + shot + "'");
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(LinesAfter(run.output, "ClickSound: played ").size(), 1u) << run.output;
    EXPECT_EQ(run.output.find("No localization data"), std::string::npos) << run.output;
    RGBA8Image german;
    ASSERT_TRUE(kestrum::test::ReadPNGImage(shot, german));
    EXPECT_TRUE(MatchesGolden(german, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + "sound-click-german.png",
                              "sound-click-german", GoldenRule::kFiltered));

    const Capture capture = ReadCapture(path);
    EXPECT_EQ(CountBursts(capture), 1) << "one click, one sound";
    // The effect source stands where the listener looks: both channels alike.
    EXPECT_GT(Energy(capture.left), 0.0);
    EXPECT_EQ(Energy(capture.left), Energy(capture.right));
    // The sound comes with the click (the finger lifted at frame 15), not at the start.
    EXPECT_GE(FirstSound(capture), 10 * kFrameSamples);

    const std::string quiet = folder.Path() + "/quiet.wav";
    ASSERT_EQ(RunCapturing(folder, data, "refresh 55\n", "-headless", quiet, "-frames 50").exitStatus, 0);
    const Capture silence = ReadCapture(quiet);
    EXPECT_EQ(FirstSound(silence), silence.left.size()) << "without a click nothing plays";

    std::remove((folder.Path() + "/config/com.kestrum.player/UserDefaults.txt").c_str());
    const std::string english = folder.Path() + "/english.png";
    ASSERT_EQ(RunCapturing(folder, data, "refresh 55\n", "-headless", quiet, "-frames 50 -screenshot '" + english + "'")
                  .exitStatus,
              0);
    RGBA8Image defaultFrame;
    ASSERT_TRUE(kestrum::test::ReadPNGImage(english, defaultFrame));
    EXPECT_TRUE(MatchesGolden(defaultFrame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + "sound-click-default.png",
                              "sound-click-default", GoldenRule::kFiltered));
}

// A press on the menu button plays the click on the opener's own source and loads the settings
// menu scene on top of the open one: its panel shows above the button after the press, and no
// sound and no panel come without it.
TEST(SoundRunTest, TheMenuButtonClicksOnceAndOpensTheSettingsMenuOverTheScene)
{
    TemporaryFolder folder;
    const std::string data = BuildSoundSample(folder, "MenuClick.json", "", "");
    const struct
    {
        const char* name;
        const char* events;
        bool pressed;
    } rows[] = {{"pressed", kClick, true}, {"left alone", "refresh 55\n", false}};
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.name);
        const std::string shot = folder.Path() + "/menu.png";
        const std::string path = folder.Path() + "/menu.wav";
        const ProgramRun run =
            RunCapturing(folder, data, row.events, "-headless", path, "-frames 50 -screenshot '" + shot + "'");
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(run.output.find("rror"), std::string::npos) << run.output;
        RGBA8Image frame;
        ASSERT_TRUE(kestrum::test::ReadPNGImage(shot, frame));
        EXPECT_EQ(PixelOf(frame, 512, 184) == (std::vector<int>{216, 153, 51}), row.pressed) << "the settings panel";
        EXPECT_EQ(PixelOf(frame, 512, 424), (std::vector<int>{76, 140, 216})) << "the menu button";
        if (row.pressed)
        {
            EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + "sound-menu-opened.png",
                                      "sound-menu-opened", GoldenRule::kExact));
        }
        const Capture capture = ReadCapture(path);
        EXPECT_EQ(CountBursts(capture), row.pressed ? 1 : 0);
        if (row.pressed)
        {
            EXPECT_GE(FirstSound(capture), 10 * kFrameSamples) << "the click comes with the press";
        }
    }
}

TEST(SoundRunTest, ACaptureThatCannotBeWrittenFailsTheRun)
{
    TemporaryFolder folder;
    const std::string data = BuildSoundSample(folder, "TouchSound.json", "", "");
    const ProgramRun run =
        RunCapturing(folder, data, kTouch, "-batchmode", folder.Path() + "/no such folder/touch.wav");
    EXPECT_EQ(run.exitStatus, 1) << run.output;
    EXPECT_NE(run.output.find("kestrum-player: cannot write the audio capture "), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("No such file or directory"), std::string::npos) << run.output;
}
}

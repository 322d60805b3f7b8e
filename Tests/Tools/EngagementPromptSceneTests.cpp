// The engagement prompt sample (Game/EngagementPromptSample.json) in the headless player: the
// scene's trigger brings the prompt up when the battle reports stage 13, its two buttons close it,
// only the first tells that the prompt was accepted, and a second run over the same save does not
// ask again without a fresh tapping streak.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engagement_prompt_scene_tests
{
using kestrum::test::CountOccurrences;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::HasNoDevice;
using kestrum::test::game_runs::PixelOf;
using kestrum::test::game_runs::RunForFrame;
using kestrum::test::game_runs::RunGame;
using kestrum::test::sample_runs::BuildSample;

const char kDescription[] = "Game/EngagementPromptSample.json";
// This and the next two are lines the sample's probe writes to the player's output. The tests
// count them as substrings, and none of the three contains another.
const char kOpen[] = "EngagementPromptProbe: screen open";
const char kAccepted[] = "EngagementPromptProbe: accepted";
const char kClosed[] = "EngagementPromptProbe: screen closed";

// The 20 refreshes before the touch give the prompt time to open, the 2 between down and up let
// the press be seen before its release, and the last 20 leave time for the closing to be logged.
// The coordinates are touch coordinates, and the line break is already part of the shared text.
std::string TapAt(int x, int y)
{
    const std::string at = std::to_string(x) + " " + std::to_string(y) + "\n";
    return "refresh 20\ntouch-down 1 " + at + "refresh 2\ntouch-up 1 " + at + "refresh 20\nterminate\n";
}

TEST(EngagementPromptSceneTest, ThePromptIsDrawnOnBothDeviceKinds)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, kDescription);
    for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        // A save of its own for each device kind: over a shared one the second run would not bring
        // the prompt up again, as the last test shows.
        TemporaryFolder save;
        const std::string name = std::string("engagement-prompt-") + device.name;
        RGBA8Image frame;
        const ProgramRun run = RunForFrame(save, data, "refresh 60\nterminate\n", 20, device, name, frame);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        // Fatal, so that the pixel checks below only read a frame of the expected width.
        ASSERT_EQ(frame.width, 1024) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, kOpen), 1u) << run.output;
        // The clear, the panel, the "Not really" and the "Yes!" buttons.
        EXPECT_EQ(PixelOf(frame, 10, 10), (std::vector<int>{18, 23, 36}));
        EXPECT_EQ(PixelOf(frame, 300, 250), (std::vector<int>{51, 40, 81}));
        EXPECT_EQ(PixelOf(frame, 290, 520), (std::vector<int>{107, 102, 122}));
        EXPECT_EQ(PixelOf(frame, 735, 520), (std::vector<int>{63, 158, 86}));
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
    }
}

TEST(EngagementPromptSceneTest, EachButtonClosesThePromptAndOnlyYesAccepts)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, kDescription);
    // Accepting closes the prompt as well, so "yes" expects both lines and "no" only the closing
    // one. The tap at (100, 100) expects neither, which shows that the buttons close the prompt
    // and not just any touch.
    const struct
    {
        const char* button;
        int x, y;
        size_t accepted, closed;
    } cases[] = {{"yes", 632, 502, 1, 1}, {"no", 392, 502, 0, 1}, {"beside the panel", 100, 100, 0, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.button);
        // With a new save each case starts with the prompt open, whatever the case before it did.
        TemporaryFolder save;
        const ProgramRun run = RunGame(save, data, TapAt(c.x, c.y), "");
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, kOpen), 1u) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, kAccepted), c.accepted) << run.output;
        EXPECT_EQ(CountOccurrences(run.output, kClosed), c.closed) << run.output;
    }
}

TEST(EngagementPromptSceneTest, ASecondRunOverTheSameSaveDoesNotAskAgainWithoutAStreak)
{
    TemporaryFolder folder;
    const std::string data = BuildSample(folder, kDescription);
    // Here one save serves both runs on purpose, since what the first run leaves in it is what
    // keeps the second quiet.
    TemporaryFolder save;
    const ProgramRun first = RunGame(save, data, "refresh 30\nterminate\n", "");
    // Asked only of the first run, as the second takes place on the same machine.
    if (HasNoDevice(first))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(first.exitStatus, 0) << first.output;
    // Without this the zero expected of the second run would prove nothing: a prompt that never
    // opens would pass too.
    EXPECT_EQ(CountOccurrences(first.output, kOpen), 1u) << first.output;
    // The same events as in the first run, so the save is the only thing that differs. No tap is
    // scripted, which means no streak can bring the prompt back.
    const ProgramRun second = RunGame(save, data, "refresh 30\nterminate\n", "");
    ASSERT_EQ(second.exitStatus, 0) << second.output;
    EXPECT_EQ(CountOccurrences(second.output, kOpen), 0u) << second.output;
}
}

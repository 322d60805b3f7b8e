// The kit's screens of the game shown in the headless player, each from its sample:
// - the message dialog (Game/MessageDialogSample.json): the host shows a dialog asking to leave the
//   run, its body filled with one argument, and its two buttons in the row the dialog lays out
//   (created from the last, so "Leave" sits left of "Stay"); a tap on a button answers its index to
//   the callback and the scene, and "Leave", the last, closes the dialog; "Stay" leaves it open;
//   the close control closes it without an answer;
// - the pausing screen (Game/PausingScreenSample.json): opened under the name the settings give, it
//   stops the game's time and shows a bar drawn over the part the settings' region names (60 %);
//   its resume button and its close control close it and the time runs again.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace kit_screen_sample_tests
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
using KitScreenLineCounts = std::vector<std::pair<const char*, size_t>>;

struct KitScreenProbe
{
    int32_t x;
    int32_t y;
    std::vector<int> rgb;
};

// A tap (touch coordinates, rows down) and how often each log line shows in the run.
struct KitScreenTap
{
    const char* name;
    int32_t x;
    int32_t y;
    KitScreenLineCounts lines;
};

struct KitScreenSample
{
    const char* description;
    const char* golden;
    const char* shownLine;
    std::vector<KitScreenProbe> probes;
    std::vector<KitScreenTap> taps;
};

const char kAnsweredStay[] = "MessageDialogProbe: answered 0";
const char kAnsweredLeave[] = "MessageDialogProbe: answered 1";
const char kHeardLeave[] = "MessageDialogProbe: heard 1";
const char kDialogClosed[] = "MessageDialogProbe: dialog closed";
const char kResumed[] = "PausingScreenProbe: resumed, time scale 1";

const KitScreenSample kKitScreenSamples[] = {
    {"Game/MessageDialogSample.json",
     "message-dialog",
     "MessageDialogProbe: dialog open",
     // The clear, the panel, the two buttons and the close control.
     {{10, 10, {26, 31, 46}},
      {260, 420, {60, 82, 131}},
      {290, 494, {63, 158, 86}},
      {700, 494, {63, 158, 86}},
      {794, 206, {201, 74, 74}}},
     {{"on-leave", 387, 494, {{kAnsweredLeave, 1}, {kHeardLeave, 1}, {kDialogClosed, 1}}},
      {"on-stay", 637, 494, {{kAnsweredStay, 1}, {kAnsweredLeave, 0}, {kDialogClosed, 0}}},
      {"on-close", 794, 222, {{kAnsweredStay, 0}, {kAnsweredLeave, 0}, {kDialogClosed, 1}}},
      {"beside-the-dialog", 100, 100, {{kAnsweredStay, 0}, {kAnsweredLeave, 0}, {kDialogClosed, 0}}}}},
    {"Game/PausingScreenSample.json",
     "pausing-screen",
     "PausingScreenProbe: paused, time scale 0",
     // The clear, the bar drawn to 60 % of its track (filled at 540, track at 566), the resume
     // button and the close control.
     {{10, 10, {26, 31, 46}},
      {330, 354, {246, 211, 106}},
      {540, 354, {246, 211, 106}},
      {566, 354, {73, 67, 42}},
      {690, 354, {73, 67, 42}},
      {430, 494, {63, 158, 86}},
      {794, 206, {201, 74, 74}}},
     {{"on-resume", 512, 494, {{kResumed, 1}}},
      {"on-close", 794, 222, {{kResumed, 1}}},
      {"beside-the-screen", 100, 100, {{kResumed, 0}}}}},
};

TEST(KitScreenSampleTest, EachScreenIsDrawnOnBothDeviceKinds)
{
    for (const KitScreenSample& sample : kKitScreenSamples)
    {
        SCOPED_TRACE(sample.description);
        TemporaryFolder folder;
        const std::string data = BuildSample(folder, sample.description);
        for (const auto& device : kestrum::test::game_runs::kDeviceKinds)
        {
            SCOPED_TRACE(device.name);
            const std::string name = std::string(sample.golden) + "-" + device.name;
            RGBA8Image frame;
            const ProgramRun run = RunForFrame(folder, data, "refresh 60\nterminate\n", 20, device, name, frame);
            if (HasNoDevice(run))
                GTEST_SKIP() << "no OpenGL ES context on this machine";
            ASSERT_EQ(frame.width, 1024) << run.output;
            for (const char* unwanted : {"Exception", "rror"})
                EXPECT_EQ(run.output.find(unwanted), std::string::npos) << unwanted << "\n" << run.output;
            EXPECT_EQ(CountOccurrences(run.output, sample.shownLine), 1u) << run.output;
            for (const KitScreenProbe& probe : sample.probes)
                EXPECT_EQ(PixelOf(frame, probe.x, probe.y), probe.rgb) << probe.x << ", " << probe.y;
            EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name,
                                      GoldenRule::kFiltered));
        }
    }
}

TEST(KitScreenSampleTest, EachScreenAnswersATapOnItsButtonsAndNoneElsewhere)
{
    for (const KitScreenSample& sample : kKitScreenSamples)
    {
        SCOPED_TRACE(sample.description);
        TemporaryFolder folder;
        const std::string data = BuildSample(folder, sample.description);
        for (const KitScreenTap& tap : sample.taps)
        {
            SCOPED_TRACE(tap.name);
            const std::string at = std::to_string(tap.x) + " " + std::to_string(tap.y) + "\n";
            const ProgramRun run = RunGame(
                folder, data,
                "refresh 20\ntouch-down 1 " + at + "refresh 2\ntouch-up 1 " + at + "refresh 20\nterminate\n", "");
            if (HasNoDevice(run))
                GTEST_SKIP() << "no OpenGL ES context on this machine";
            ASSERT_EQ(run.exitStatus, 0) << run.output;
            EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
            EXPECT_EQ(CountOccurrences(run.output, sample.shownLine), 1u) << run.output;
            for (const auto& [line, count] : tap.lines)
                EXPECT_EQ(CountOccurrences(run.output, line), count) << line << "\n" << run.output;
        }
    }
}
}

// The stage's boss in the headless player has a time limit on the game's clock: a player who taps it
// too slowly sees it leave once its time is up, and the stage's repeat run follows. The clock is the
// script's virtual time, so the run is the same on a loaded machine.

#include "Tests/Tools/AudioCaptures.h"
#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace boss_time_limit_run_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using namespace kestrum::test::audio_captures;

// 2026-01-01 00:00 UTC: the game's clock starts there and follows the script's refreshes.
const char kVirtualClock[] = " -startTime 1767225600";

// The stage panel's boss control, in touch coordinates: shown beside the heroes' button in the
// repeat run.
const char kBossControl[] = "touch-down 1 745 116\nrefresh 2\ntouch-up 1 745 116\nrefresh 60\n";

// The play lines of the stage run ("Stage run: stage N in mode M"), its boss lines and the boss
// control's lines, in order.
std::vector<std::string> PlayAndBossLines(const std::string& output)
{
    std::vector<std::string> lines;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);)
    {
        if (line.rfind("Stage run: stage ", 0) == 0)
            lines.push_back(line);
        else if (line.rfind("Stage run: the boss", 0) == 0)
            lines.push_back(line.substr(0, line.find(" of health")));
        else if (line.rfind("Boss control: ", 0) == 0)
            lines.push_back(line);
    }
    return lines;
}

// Twenty taps fell the first stage's three enemies as they walk in (taps while the location walks on
// from a fallen one hit nothing) and the boss comes; then half a minute passes (the first boss
// allows 30 seconds) and the boss leaves for the repeat run of stage 1. The
// script's 2356 refreshes are 1178 frames (the game draws every second refresh); the run ends soon after.
TEST(BossTimeLimitRunTest, ABossTappedTooSlowlyLeavesWhenItsTimeIsUpAndTheRepeatRunFollows)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    const std::string events = ToTheStage() + TenTaps() + TenTaps() + "refresh 1900\n" + TenTaps();
    const ProgramRun run = RunGame(folder, data, events, std::string("-frames 1320") + kVirtualClock);
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;

    const std::vector<std::string> expected = {"Stage run: stage 1 in mode 1", "Stage run: stage 1 in mode 3",
                                               "Stage run: the boss",          "Stage run: the boss's time is up",
                                               "Stage run: stage 1 in mode 2", "Boss control: shown in the repeat run"};
    EXPECT_EQ(PlayAndBossLines(run.output), expected) << run.output;
    EXPECT_NE(SavedPreferences(folder).find("{}stageProgress.currentStage=\\#q1\n"), std::string::npos)
        << "the player stays on the first stage";
}

// The same slow player is not stuck: the repeat run shows the boss control, its tap brings the boss
// back, twenty taps defeat it and the second stage's waves begin. The run's sound follows each step
// at its frame: silence until the first tap, then the taps and the enemies' hits and falls; the
// coins of the first enemy credited in a quiet moment; the tones of the time that ran out; the
// boss's horn as the control brings it back; its fanfare rings on in the pause between the taps.
TEST(BossTimeLimitRunTest, AfterTheBossLeftTheBossControlBringsItBackAndItsDefeatLeadsToTheNextStage)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    const std::string slow = ToTheStage() + TenTaps() + TenTaps() + "refresh 1900\n" + TenTaps();
    const std::string events = slow + "refresh 200\n" + kBossControl + TenTaps() + TenTaps() + "refresh 200\n";
    const std::string capturePath = folder.Path() + "/battle.wav";
    // The battle's music would fill the quiet stretches: the windows are the effects'.
    SwitchMusicOff(folder);
    // A run of a player on a screen: its frames, and so the sounds' frames, are those of one. It draws
    // none of them, as none is looked at.
    const ProgramRun run = RunGame(folder, data, events,
                                   std::string(kDrawnRun) + "-drawOnlyShots -frames 1800 -audioCapture '" +
                                       capturePath + "'" + kVirtualClock);
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;

    const std::vector<std::string> expected = {"Stage run: stage 1 in mode 1",
                                               "Stage run: stage 1 in mode 3",
                                               "Stage run: the boss",
                                               "Stage run: the boss's time is up",
                                               "Stage run: stage 1 in mode 2",
                                               "Boss control: shown in the repeat run",
                                               "Boss control: the boss is called back",
                                               "Stage run: stage 1 in mode 3",
                                               "Stage run: the boss",
                                               "Stage run: the boss is defeated",
                                               "Stage run: stage 2 in mode 1"};
    EXPECT_EQ(PlayAndBossLines(run.output), expected) << run.output;
    EXPECT_NE(SavedPreferences(folder).find("{}stageProgress.currentStage=\\#q2\n"), std::string::npos)
        << "the player stands at the second stage";

    // Frames of the frame clock: a quiet stretch (none when it starts where the sound does), then
    // the step's sound from its frame on.
    const struct
    {
        const char* step;
        size_t quietFrom;
        size_t soundFrom;
        size_t soundEnd;
    } steps[] = {
        {"the first taps hit the first enemy", 200, 244, 249},
        {"the first enemy's coins are credited", 385, 398, 404},
        {"the boss's time runs out", 1210, 1231, 1238},
        {"the boss comes back", 1390, 1406, 1412},
        // No silence before it: the last taps' sounds run into the fanfare's first note, which
        // ends at frame 1457; its next note goes on from 1459.
        {"the boss's fanfare after its defeat", 1459, 1459, 1466},
    };
    const Capture capture = ReadCapture(capturePath);
    ASSERT_GE(capture.left.size(), 1790 * kFrameSamples) << "the run's frames are all in the file";
    constexpr double kHeard = 1.0e9;
    for (const auto& step : steps)
    {
        SCOPED_TRACE(step.step);
        if (step.quietFrom < step.soundFrom)
        {
            EXPECT_EQ(EnergyOfFrames(capture, step.quietFrom, step.soundFrom - 1), 0.0) << "silence before it";
        }
        for (size_t frame = step.soundFrom; frame < step.soundEnd; ++frame)
            EXPECT_GT(EnergyOfFrames(capture, frame, frame + 1), kHeard) << "heard at frame " << frame;
    }
}

// A player who quits in the repeat run comes back to it, and to its boss control.
TEST(BossTimeLimitRunTest, ARestartInTheRepeatRunShowsTheBossControlAgain)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    const std::string slow = ToTheStage() + TenTaps() + TenTaps() + "refresh 1900\n";
    ASSERT_EQ(RunGame(folder, data, slow, std::string("-frames 1200") + kVirtualClock).exitStatus, 0);
    const ProgramRun again = RunGame(folder, data, ToTheStage(), std::string("-frames 500") + kVirtualClock);
    ASSERT_EQ(again.exitStatus, 0) << again.output;
    const std::vector<std::string> expected = {"Stage run: stage 1 in mode 2", "Boss control: shown in the repeat run"};
    EXPECT_EQ(PlayAndBossLines(again.output), expected) << again.output;
}

// The boss as it comes: its own crowned body, the banner with its name and difficulty, the time
// bar with its label over the health bar, clear of the screen buttons below; and half a minute on,
// the banner that says the time is up over the repeat run, with the stage panel's boss control and
// no time bar. Each frame on both device kinds.
TEST(BossTimeLimitRunTest, TheBossComesWithItsBannerAndTimeBarAndLeavesWithTheTimeUpBannerAndTheBossControl)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    const struct
    {
        const char* name;
        std::string events;
        int frames;
        const char* line;
        // The time bar's fill at its left end (400, 32): the boss's full time, or the sky above the
        // health bar once the boss has left (within a step: the rasterizer's fast path for
        // vertex colours rounds the sky's gradient its own way).
        std::vector<int> timeBar;
    } cases[] = {
        {"battle-boss-banner-",
         ToTheStage() + TenTaps() + TenTaps(),
         360,
         "Stage run: the boss of health 5",
         {249, 198, 56}},
        {"battle-boss-time-up-",
         ToTheStage() + TenTaps() + TenTaps() + "refresh 1900\n",
         1270,
         "Boss control: shown in the repeat run",
         {118, 165, 222}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const bool ran = CheckDeviceFrames(
            data, c.events, c.frames, c.name,
            [&c](const std::string& name, const ProgramRun& run, const RGBA8Image& frame, const TemporaryFolder&) {
                EXPECT_NE(run.output.find(c.line), std::string::npos) << run.output;
                EXPECT_TRUE(WithinSteps(PixelOf(frame, 400, 32), c.timeBar, 1))
                    << testing::PrintToString(PixelOf(frame, 400, 32));
                EXPECT_TRUE(MatchesPlayerGolden(frame, name));
            });
        if (!ran)
            GTEST_SKIP() << "no OpenGL ES context on this machine";
    }
}
}

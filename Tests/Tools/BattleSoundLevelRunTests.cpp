// The battle's sound as a player hears it: a new player taps the first stage's enemies as fast as a
// finger can, so that taps, crits, the enemies' hits and falls and their coins sound together, and
// the mix stays within full scale (a device would clip anything beyond it into harsh distortion).

#include "Tests/Tools/AudioCaptures.h"
#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

namespace battle_sound_level_run_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::ProgramRun;
using kestrum::test::TemporaryFolder;
using namespace kestrum::test::audio_captures;

// The capture's loudest sample of either channel, as a share of full scale.
double LoudestOf(const Capture& capture)
{
    int loudest = 0;
    for (size_t i = 0; i < capture.left.size(); ++i)
        loudest = std::max({loudest, std::abs(int(capture.left[i])), std::abs(int(capture.right[i]))});
    return loudest / 32767.0;
}

TEST(BattleSoundLevelRunTest, ATappedBattleStaysWithinFullScale)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    std::string events = ToTheStage();
    for (int round = 0; round < 8; ++round)
        events += TenTaps();
    const std::string capturePath = folder.Path() + "/battle.wav";
    const ProgramRun run = RunGame(folder, data, events,
                                   std::string(kDrawnRun) + "-drawOnlyShots -frames 900 -audioCapture '" + capturePath +
                                       "'" + kFixedClock);
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_NE(run.output.find("Stage run: the boss"), std::string::npos)
        << "the taps felled the stage's enemies and brought its boss: " << run.output;

    const Capture capture = ReadCapture(capturePath);
    ASSERT_GE(capture.left.size(), 890 * kFrameSamples) << "the run's frames are all in the file";
    const double loudest = LoudestOf(capture);
    // The capture saturates at full scale, so a mix beyond it reads as 1. A margin below it keeps a
    // louder moment than this run's (a crit on a falling enemy) from clipping either.
    EXPECT_LT(loudest, 0.9) << "the battle's mix peaks at " << loudest << " of full scale";
    EXPECT_GT(loudest, 0.2) << "the taps are heard";
}
}

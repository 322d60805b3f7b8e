// The enemies' reactions in the headless player: the frame right after a tap shows the current
// enemy squashed by the blow (its hit reaction, played by the animator of its body), and the frame
// right after its fifth tap shows it gone in a puff of particles where it stood, the next enemy
// already on its walk in. Each is compared with its golden on both device kinds.

#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

#include <string>

namespace battle_reaction_run_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;

// Taps on the first enemy's body, at the spot where the enemies are fought, two frames apart.
std::string TapsOnTheFirstEnemy(int taps)
{
    std::string events = ToTheStage();
    for (int tap = 0; tap < taps; ++tap)
        events += TapAt(512, 300) + "refresh 2\n";
    return events;
}

TEST(BattleReactionRunTest, AHitEnemyIsSquashedByTheBlowAndADefeatedOneGoesInAPuff)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    const struct
    {
        const char* name;
        int taps;
        int frames;
        const char* line;
    } cases[] = {
        {"battle-hit-reaction-", 1, 247, "Stage run: the enemy's health is 4 of 5"},
        {"battle-defeat-puff-", 5, 262, "Stage run: the enemy is defeated"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const bool ran = CheckDeviceFrames(
            data, TapsOnTheFirstEnemy(c.taps), c.frames, c.name,
            [&c](const std::string& name, const ProgramRun& run, const RGBA8Image& frame, const TemporaryFolder&) {
                EXPECT_NE(run.output.find(c.line), std::string::npos) << run.output;
                EXPECT_TRUE(MatchesPlayerGolden(frame, name));
            },
            kVerboseRun);
        if (!ran)
            GTEST_SKIP() << "no OpenGL ES context on this machine";
    }
}
}

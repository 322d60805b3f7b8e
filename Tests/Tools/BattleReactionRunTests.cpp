// The enemies' reactions in the headless player: the frame right after a tap shows the current
// enemy squashed by the blow (its hit reaction, played by the animator of its body), and the frame
// right after its fifth tap shows it gone in a puff of particles where it stood, the next enemy (the
// slime) already on its walk in. The first enemy, the crab, is a bone body whose wounds show: three
// frames after its fourth tap it is squashed by the blow at its third wound level (cracked and
// patched), the wound sparks flying. Each is compared with its golden on both device kinds.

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

// The first enemy, the crab, tapped a few times, off its body so that the tap's own burst leaves it
// in view.
std::string TapsOnTheCrab(int taps)
{
    std::string events = ToTheStage();
    for (int tap = 1; tap < taps; ++tap)
        events += TapAt(760, 400) + "refresh 40\n";
    return events + TapAt(760, 400);
}

TEST(BattleReactionRunTest, AHitEnemyIsSquashedByTheBlowItsWoundsShowAndADefeatedOneGoesInAPuff)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    const struct
    {
        const char* name;
        std::string events;
        int frames;
        const char* line;
    } cases[] = {
        {"battle-hit-reaction-", TapsOnTheFirstEnemy(1), 247, "Stage run: the enemy's health is 4 of 5"},
        {"battle-defeat-puff-", TapsOnTheFirstEnemy(5), 262, "Stage run: the enemy is defeated"},
        {"battle-crab-wounded-", TapsOnTheCrab(4), 310, "Stage run: the enemy's health is 1 of 5"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const bool ran = CheckDeviceFrames(
            data, c.events, c.frames, c.name,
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

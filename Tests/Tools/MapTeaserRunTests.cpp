// The world map's teaser slot in the game's own player: a player with a quest done and not yet
// claimed finds the quests' teaser at the map's top right with the number to claim, and a tap on it
// opens the quests screen over the map.

#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace map_teaser_run_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;

// A player at the second zone's start whose one quest, opening two chests, is done.
void WithAQuestToClaim(const TemporaryFolder& folder)
{
    StoredUserDefaults entries = AtStage(11);
    entries["{}stageProgress.markedStage"] = StoredInteger(11);
    entries["[]taskBoardEntries#count"] = StoredInteger(1);
    entries["{}[]taskBoardEntries#0"] = StoredInteger(1);
    entries["{}[]taskBoardEntries#0.Key"] = StoredText("OpenChest");
    entries["{}[]taskBoardEntries#0.Counter"] = StoredInteger(2);
    WritePreferences(folder, entries);
}

// The teaser's frame at the top right, in touch coordinates.
constexpr char kTapOnTeaser[] = "touch-down 1 850 62\nrefresh 2\ntouch-up 1 850 62\n";

TEST(MapTeaserRunTest, AQuestToClaimIsTeasedOnTheMapAndTheTeaserOpensTheQuests)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    // The welcome notice, then the map settles.
    const std::string toTheMap = std::string("refresh 30\n") + kTapOnNotice + "refresh 100\n";
    for (const auto& device : kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        WithAQuestToClaim(folder);
        const std::string name = std::string("map-quest-teaser-") + device.name;
        RGBA8Image frame;
        const ProgramRun run = RunForFrame(folder, data, toTheMap, 140, device, name, frame);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(frame.width, 1024) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("of the preferences file"), std::string::npos) << "the save reads whole";
        EXPECT_EQ(PixelOf(frame, 975, 50), (std::vector<int>{227, 177, 75})) << "the teaser's golden frame";
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
    }

    WithAQuestToClaim(folder);
    RGBA8Image frame;
    const ProgramRun run =
        RunForFrame(folder, data, toTheMap + kTapOnTeaser, 220, kDeviceKinds[0], "map-quest-teaser-pressed", frame);
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(frame.width, 1024) << run.output;
    EXPECT_EQ(PixelOf(frame, 730, 190), (std::vector<int>{62, 157, 86})) << "the quests screen's claim button";
}
}

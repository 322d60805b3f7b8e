// The game's own world map in the headless player: a new player's taps on the first zone's node
// select it and then open that zone's details screen over the map.

#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game_map_scene_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;

// The first zone's node, in touch coordinates.
constexpr char kTapOnFirstZone[] = "touch-down 1 512 330\nrefresh 2\ntouch-up 1 512 330\nrefresh 30\n";

TEST(GameMapSceneTest, TwoTapsOnTheFirstZoneOpenItsDetailsOverTheMap)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    const std::string shot = folder.Path() + "/details.png";
    const ProgramRun run = RunGame(folder, data,
                                   std::string("refresh 30\n") + kTapOnNotice + "refresh 400\n" + kTapOnFirstZone +
                                       kTapOnFirstZone + "refresh 120\n",
                                   "-frames 300 -screenshot '" + shot + "'");
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("is not in the build"), std::string::npos) << run.output;
    RGBA8Image frame;
    ASSERT_TRUE(kestrum::test::ReadPNGImage(shot, frame)) << run.output;
    // The details panel covers the middle of the frame; the map and its stage path still show
    // beside it.
    EXPECT_EQ(PixelOf(frame, 300, 400), (std::vector<int>{40, 56, 86})) << "the details panel";
    EXPECT_EQ(PixelOf(frame, 632, 720), (std::vector<int>{63, 158, 86})) << "its start button";
    EXPECT_EQ(PixelOf(frame, 900, 500), (std::vector<int>{46, 107, 76})) << "the map around it";
}

// The map's Play button sits on the map's overlay panel: it stays shown on the map (the panel does
// not fade out at start), is hidden while the zone details screen is open over it, leaves the tap on
// the screen's close button where the two overlap to that button, and shows again once the screen
// has closed.
TEST(GameMapSceneTest, TheMapsPlayButtonShowsOnTheMapAndHidesUnderTheZoneDetails)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    const std::string onTheMap = std::string("refresh 30\n") + kTapOnNotice + "refresh 400\n";
    const std::string details = onTheMap + kTapOnFirstZone + kTapOnFirstZone + "refresh 120\n";
    const std::vector<int> play = {242, 191, 51};
    const std::vector<int> panel = {40, 56, 86};
    const struct
    {
        const char* name;
        std::string events;
        std::vector<int> atThePlayButton;
    } runs[] = {
        {"map", onTheMap, play},
        {"details", details, panel},
        {"closed", details + "refresh 300\ntouch-down 1 440 690\nrefresh 2\ntouch-up 1 440 690\nrefresh 120\n", play}};
    for (const auto& r : runs)
    {
        SCOPED_TRACE(r.name);
        const std::string shot = folder.Path() + "/" + r.name + ".png";
        const ProgramRun run = RunGame(folder, data, r.events, "-frames 500 -screenshot '" + shot + "'");
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        RGBA8Image frame;
        ASSERT_TRUE(kestrum::test::ReadPNGImage(shot, frame)) << run.output;
        // Beside the details screen's two buttons, inside the Play button's rectangle.
        EXPECT_EQ(PixelOf(frame, 512, 650), r.atThePlayButton);
        EXPECT_EQ(PixelOf(frame, 420, 640), r.atThePlayButton);
    }
}
}

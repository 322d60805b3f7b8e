// The game's own world map in the headless player: a new player's taps on the first zone's node
// select it and then open that zone's details screen over the map; a player who has just finished
// the first zone gets the intro flight, the travel to the next zone and that zone's details, seen
// in the game's frames and, through the map's state, in Samples/Game/WorldMapVisitSample.json.

#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/SampleRuns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace game_map_scene_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;

// The first zone's node, in touch coordinates.
constexpr char kTapOnFirstZone[] = "touch-down 1 512 330\nrefresh 2\ntouch-up 1 512 330\nrefresh 30\n";
// The zone details' friends button, and the friends' ranking's Close.
constexpr char kTapOnFriends[] = "touch-down 1 512 634\nrefresh 2\ntouch-up 1 512 634\n";
constexpr char kTapOnRankingClose[] = "touch-down 1 512 687\nrefresh 2\ntouch-up 1 512 687\n";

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
    EXPECT_EQ(PixelOf(frame, 300, 400), (std::vector<int>{45, 49, 78})) << "the details panel";
    EXPECT_EQ(PixelOf(frame, 632, 720), (std::vector<int>{60, 152, 84})) << "its start button";
    EXPECT_EQ(PixelOf(frame, 900, 500), (std::vector<int>{78, 154, 69})) << "the map around it";
}

// The zone details' go button takes the player from the map into the battle at the current stage,

// The map's pointer to the player's zone stands above the map's panels: dragged so that the first
// zone lies behind the free-coins panel at the top right, the map shows the pointer over that panel
// instead of hiding it there.
TEST(GameMapSceneTest, ThePointerToTheZoneBehindTheFreeCoinsPanelIsDrawnOverThePanel)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    std::string drag = "touch-down 1 250 700\n";
    for (int step = 1; step <= 15; ++step)
        drag +=
            "touch-move 1 " + std::to_string(250 + 50 * step) + " " + std::to_string(700 - 30 * step) + "\nrefresh 2\n";
    drag += "refresh 10\ntouch-up 1 1000 250\nrefresh 90\n";
    const std::string shot = folder.Path() + "/pointer.png";
    const ProgramRun run = RunGame(folder, data, std::string("refresh 30\n") + kTapOnNotice + "refresh 400\n" + drag,
                                   std::string("-frames 600 -screenshot '") + shot + "'" + kFixedClock);
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    RGBA8Image frame;
    ASSERT_TRUE(kestrum::test::ReadPNGImage(shot, frame)) << run.output;
    // Over the panel's countdown: the pointer's blue face (drawn almost opaque at the view's edge),
    // not the panel's dark one, whose blue is some 35 above its red.
    const std::vector<int> pointer = PixelOf(frame, 900, 170);
    EXPECT_GT(pointer[2] - pointer[0], 60) << pointer[0] << " " << pointer[1] << " " << pointer[2];
    EXPECT_EQ(PixelOf(frame, 975, 150), (std::vector<int>{47, 55, 78})) << "the panel beside it";
}

// The mean difference of the band's pixels (rows top to bottom, columns left to right) in the
// second frame from those of the first frame `shift` columns to their left.
double BandDifference(const RGBA8Image& first, const RGBA8Image& second, int top, int bottom, int left, int right,
                      int shift)
{
    double sum = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
        {
            const std::vector<int> a = PixelOf(first, x - shift, y), b = PixelOf(second, x, y);
            for (int c = 0; c < 3; ++c)
                sum += std::abs(a[c] - b[c]);
        }
    return sum / ((bottom - top) * (right - left) * 3);
}

// The map's ground is part of the map the camera pans: dragged to the left, the ground along the
// bottom of the view (below Play, where no pin or path lies) moves left with the zones, its grass
// and flowers showing again further left, instead of staying where it was.
TEST(GameMapSceneTest, TheGroundMovesWithTheMapWhenTheMapIsDragged)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    const std::string before = folder.Path() + "/before.png";
    const std::string after = folder.Path() + "/after.png";
    std::string drag = "touch-down 1 800 500\n";
    for (int step = 1; step <= 8; ++step)
        drag += "touch-move 1 " + std::to_string(800 - 40 * step) + " 500\nrefresh 2\n";
    drag += "refresh 10\ntouch-up 1 480 500\nrefresh 120\n";
    const ProgramRun run = RunGame(
        folder, data, std::string("refresh 30\n") + kTapOnNotice + "refresh 400\nscreenshot " + before + "\n" + drag,
        std::string("-frames 700 -screenshot '") + after + "'" + kFixedClock);
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    RGBA8Image first, second;
    ASSERT_TRUE(kestrum::test::ReadPNGImage(before, first)) << run.output;
    ASSERT_TRUE(kestrum::test::ReadPNGImage(after, second)) << run.output;
    constexpr int kTop = 715, kBottom = 760, kLeft = 100, kRight = 400;
    EXPECT_GT(BandDifference(first, second, kTop, kBottom, kLeft, kRight, 0), 8.0) << "the ground moved";
    double best = 1e9;
    int bestShift = 0;
    for (int shift = kRight - 1023; shift <= 0; ++shift)
    {
        const double difference = BandDifference(first, second, kTop, kBottom, kLeft, kRight, shift);
        if (difference < best)
        {
            best = difference;
            bestShift = shift;
        }
    }
    EXPECT_LT(best, 3.0) << "the same ground, " << -bestShift << " pixels further left";
    EXPECT_LT(bestShift, -20);
}

// as the map's Play button does.
TEST(GameMapSceneTest, TheZoneDetailsGoButtonOpensTheBattleAtTheCurrentStage)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    const ProgramRun run = RunGame(folder, data,
                                   std::string("refresh 30\n") + kTapOnNotice + "refresh 400\n" + kTapOnFirstZone +
                                       kTapOnFirstZone + "refresh 60\n" + TapAt(632, 707) + "refresh 200\n",
                                   "-frames 500");
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Loading the scene 'Stage'"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Stage run: stage 1 in mode 1"), std::string::npos) << run.output;
}

// The zone details' friends button opens the friends' ranking over them: a new player, signed in
// nowhere, stands alone in the first zone's group above the ranking's sign-in line; the ranking's
// Close brings the details back.
TEST(GameMapSceneTest, TheZoneDetailsFriendsButtonOpensTheFriendsRanking)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    const std::string ranking = folder.Path() + "/ranking.png";
    const std::string details = folder.Path() + "/details.png";
    const ProgramRun run = RunGame(folder, data,
                                   std::string("refresh 30\n") + kTapOnNotice + "refresh 400\n" + kTapOnFirstZone +
                                       kTapOnFirstZone + "refresh 60\n" + kTapOnFriends + "refresh 60\nscreenshot " +
                                       ranking + "\n" + kTapOnRankingClose + "refresh 60\n",
                                   "-frames 400 -screenshot '" + details + "'");
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
    RGBA8Image frame;
    ASSERT_TRUE(kestrum::test::ReadPNGImage(ranking, frame)) << run.output;
    EXPECT_EQ(PixelOf(frame, 512, 170), (std::vector<int>{53, 73, 111})) << "the player's own row";
    EXPECT_EQ(PixelOf(frame, 512, 634), (std::vector<int>{45, 49, 78})) << "the ranking over the details' button";
    EXPECT_EQ(PixelOf(frame, 512, 687), (std::vector<int>{121, 121, 133})) << "the ranking's Close";
    ASSERT_TRUE(kestrum::test::ReadPNGImage(details, frame)) << run.output;
    EXPECT_EQ(PixelOf(frame, 512, 634), (std::vector<int>{73, 110, 174})) << "the details' friends button again";
    EXPECT_EQ(PixelOf(frame, 632, 720), (std::vector<int>{60, 152, 84})) << "their go button";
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
    const std::vector<int> play = {108, 192, 74};
    const std::vector<int> panel = {45, 49, 78};
    // Each run stops some thirty frames after its picture has settled: the map is still from about
    // frame 120, the details are open from about 240 (right after the second tap) and the map is back
    // from about 475, a few frames after the close tap.
    const struct
    {
        const char* name;
        std::string events;
        std::vector<int> atThePlayButton;
        int frames;
    } runs[] = {{"map", onTheMap, play, 250},
                {"details", details, panel, 270},
                {"closed", details + "refresh 300\ntouch-down 1 440 690\nrefresh 2\ntouch-up 1 440 690\nrefresh 120\n",
                 play, 500}};
    for (const auto& r : runs)
    {
        SCOPED_TRACE(r.name);
        const std::string shot = folder.Path() + "/" + r.name + ".png";
        const ProgramRun run =
            RunGame(folder, data, r.events, "-frames " + std::to_string(r.frames) + " -screenshot '" + shot + "'");
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        RGBA8Image frame;
        ASSERT_TRUE(kestrum::test::ReadPNGImage(shot, frame)) << run.output;
        // Beside the details screen's two buttons, inside the Play button's rectangle: its green
        // face between the arrow and the label.
        EXPECT_EQ(PixelOf(frame, 470, 660), r.atThePlayButton);
        EXPECT_EQ(PixelOf(frame, 450, 670), r.atThePlayButton);
    }
}

// A player's save just after a zone: standing at the stage that starts the next zone, with the map
// last shown at the stage before and no progress reset yet.
void StandAtAZonesStart(const TemporaryFolder& folder, int stage)
{
    StandAtStage(folder, stage, stage - 1);
}

// Just after the first zone: at stage 11, the start of the second.
void StandAtTheSecondZonesStart(const TemporaryFolder& folder)
{
    StandAtAZonesStart(folder, 11);
}

// The first map visit after the first zone: the camera flies in from beyond the farthest zone for
// 5.5 s with the heads-up panel hidden, the finished zone shows "Zone cleared!" above its node for a
// moment, the player travels on from it, and the new zone's details open by themselves. Frames are drawn at 30 a second of the virtual clock; the map
// comes up about 25 frames in, after the welcome notice, and the details are open and still from
// about frame 300 on.
TEST(GameMapSceneTest, AfterTheFirstZoneTheIntroFlightAndTheTravelEndOnTheNextZonesDetails)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    const std::string events = std::string("refresh 30\n") + kTapOnNotice;
    const std::vector<int> play = {108, 192, 74};
    const std::vector<int> panel = {45, 49, 78};
    // Mid-flight the heads-up panel (and its Play button) is hidden; the flight over, it shows
    // again, the finished zone's gold label rises above its node and is gone before the camera
    // travels to the next zone; at the end the details cover it.
    const std::vector<int> cleared = {255, 219, 77};
    const struct
    {
        int frames;
        std::vector<int> atThePlayButton;
        bool clearedShown;
    } moments[] = {{119, {78, 154, 69}, false}, {214, play, true}, {239, play, false}, {329, panel, false}};
    for (const auto& moment : moments)
    {
        SCOPED_TRACE(moment.frames);
        StandAtTheSecondZonesStart(folder);
        const std::string shot = folder.Path() + "/intro-" + std::to_string(moment.frames) + ".png";
        const ProgramRun run =
            RunGame(folder, data, events,
                    "-frames " + std::to_string(moment.frames) + " -screenshot '" + shot + "'" + kFixedClock);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("has no node"), std::string::npos) << run.output;
        RGBA8Image frame;
        ASSERT_TRUE(kestrum::test::ReadPNGImage(shot, frame)) << run.output;
        EXPECT_EQ(PixelOf(frame, 512, 690), moment.atThePlayButton);
        EXPECT_EQ(PixelOf(frame, 450, 165) == cleared, moment.clearedShown) << "the zone-cleared label";
    }
    // The last run's save: the map has shown the new stage, so a later visit flies no more.
    EXPECT_NE(SavedPreferences(folder).find("{}stageProgress.markedStage=\\#q11\n"), std::string::npos)
        << SavedPreferences(folder);

    for (const auto& device : kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        StandAtTheSecondZonesStart(folder);
        const std::string name = std::string("world-map-next-zone-details-") + device.name;
        RGBA8Image frame;
        const ProgramRun run = RunForFrame(folder, data, events, 330, device, name, frame);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(frame.width, 1024) << run.output;
        EXPECT_EQ(PixelOf(frame, 300, 400), panel) << "the second zone's details";
        EXPECT_EQ(PixelOf(frame, 632, 720), (std::vector<int>{60, 152, 84})) << "its go button";
        EXPECT_TRUE(
            MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name, GoldenRule::kFiltered));
    }
}

// On the first map visit after the first zone: the next zone's details, open and still from about
// frame 300 (two refreshes a frame), then their Close, and the map at rest on that zone.
constexpr char kCloseTheNextZonesDetails[] =
    "refresh 640\ntouch-down 1 391 707\nrefresh 2\ntouch-up 1 391 707\nrefresh 120\n";

// The player's pin travels with the player: the first map visit after the first zone ends with the
// next zone's details, and closed, they show the pin standing on that zone (the centre of the view),
// not on the finished one at the left; so does the next visit.
TEST(GameMapSceneTest, AfterTheTravelToTheNextZoneThePinStandsOnIt)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    const std::vector<int> pinRed = {226, 87, 59};
    StandAtTheSecondZonesStart(folder);
    const struct
    {
        const char* visit;
        std::string events;
    } visits[] = {{"first", kCloseTheNextZonesDetails}, {"second", "refresh 360\n"}};
    for (const auto& v : visits)
    {
        SCOPED_TRACE(v.visit);
        const std::string shot = folder.Path() + "/pin-" + v.visit + ".png";
        const ProgramRun run = RunGame(folder, data, std::string("refresh 30\n") + kTapOnNotice + v.events,
                                       "-frames 460 -screenshot '" + shot + "'" + kFixedClock);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        RGBA8Image frame;
        ASSERT_TRUE(kestrum::test::ReadPNGImage(shot, frame)) << run.output;
        long sumX = 0, count = 0;
        for (int y = 0; y < static_cast<int>(frame.height); ++y)
            for (int x = 0; x < static_cast<int>(frame.width); ++x)
                if (PixelOf(frame, x, y) == pinRed)
                {
                    sumX += x;
                    ++count;
                }
        ASSERT_GT(count, 100) << "the pin shows";
        EXPECT_NEAR(sumX / count, 512, 80) << "on the zone at the centre of the view";
    }
}

// The portal's pixels (its stone, its outline, its purple door: all redder than green, unlike the
// grass and flowers of the ground) in the box, left and top included.
int PortalPixelsIn(const RGBA8Image& frame, int left, int top, int right, int bottom)
{
    int count = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
        {
            const std::vector<int> pixel = PixelOf(frame, x, y);
            count += pixel[0] > pixel[1] + 5 ? 1 : 0;
        }
    return count;
}

// With the map at rest on the second zone (the travel's details closed), the reset portal behind
// the first zone stands clear of the Play button below the view's middle: the strip of ground
// beside Play's left edge (its outline starts at x 386) shows no part of it, while the portal
// itself shows at the view's left edge.
TEST(GameMapSceneTest, AtTheNextZoneTheResetPortalStandsClearOfThePlayButton)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    StandAtTheSecondZonesStart(folder);
    const std::string shot = folder.Path() + "/woods.png";
    const ProgramRun run = RunGame(folder, data, std::string("refresh 30\n") + kTapOnNotice + kCloseTheNextZonesDetails,
                                   "-frames 460 -screenshot '" + shot + "'" + kFixedClock);
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    RGBA8Image frame;
    ASSERT_TRUE(kestrum::test::ReadPNGImage(shot, frame)) << run.output;
    EXPECT_EQ(PixelOf(frame, 512, 690), (std::vector<int>{108, 192, 74})) << "Play";
    EXPECT_EQ(PortalPixelsIn(frame, 358, 600, 386, 705), 0) << "beside Play";
    EXPECT_GT(PortalPixelsIn(frame, 0, 240, 100, 380), 5000) << "the portal";

    // Selected by a new player's tap, the portal comes to rest in the view's middle; the community
    // link then stands clear of Play too: no blue of its diamond below Play.
    TemporaryFolder newPlayer;
    const std::string selected = newPlayer.Path() + "/portal.png";
    const ProgramRun tapped =
        RunGame(newPlayer, data, std::string("refresh 30\n") + kTapOnNotice + "refresh 400\n" + TapAt(337, 215),
                "-frames 600 -screenshot '" + selected + "'" + kFixedClock);
    ASSERT_EQ(tapped.exitStatus, 0) << tapped.output;
    ASSERT_TRUE(kestrum::test::ReadPNGImage(selected, frame)) << tapped.output;
    EXPECT_GT(PortalPixelsIn(frame, 462, 290, 562, 400), 5000) << "the portal in the middle";
    int blue = 0;
    for (int y = 700; y < 768; ++y)
        for (int x = 388; x < 636; ++x)
        {
            const std::vector<int> pixel = PixelOf(frame, x, y);
            blue += pixel[2] > pixel[1] + 40 && pixel[2] > pixel[0] + 80 ? 1 : 0;
        }
    EXPECT_EQ(blue, 0) << "the community link below Play";
}

// Map objects open their screens: the community link beside the first zone opens the link reward
// screen at the first tap; a link to the portal opened while the map is shown turns the camera to
// the reset portal, which tells a new player where resets unlock; arriving at the zone that unlocks
// the progress reset (stage 31, the fourth zone), the camera turns to the portal, its message tells
// of the fresh start, and its OK opens the reset screen with the reward of that stage.
TEST(GameMapSceneTest, TheCommunityLinkAndTheResetPortalOpenTheirScreensOnTheMap)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    const std::string onTheMap = std::string("refresh 30\n") + kTapOnNotice;
    const std::vector<int> green = {60, 152, 84};
    const std::vector<int> panel = {45, 49, 78};
    const struct
    {
        const char* name;
        int stage;
        std::string events;
        int frames;
        int buttonX, buttonY;
    } runs[] = {
        {"community link", 0, onTheMap + "refresh 170\ntouch-down 1 80 410\nrefresh 2\ntouch-up 1 80 410\n", 330, 633,
         520},
        {"link to the portal", 0, onTheMap + "refresh 170\nopen-url kestrum://Map/Portal/\n", 330, 545, 490},
        {"reset portal", 31, onTheMap + "refresh 230\n" + kTapOnNotice, 380, 700, 545},
    };
    for (const auto& r : runs)
    {
        SCOPED_TRACE(r.name);
        TemporaryFolder save;
        if (r.stage > 0)
            StandAtAZonesStart(save, r.stage);
        const std::string shot = save.Path() + "/screen.png";
        const ProgramRun run = RunGame(
            save, data, r.events, "-frames " + std::to_string(r.frames) + " -screenshot '" + shot + "'" + kFixedClock);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("is not in the build"), std::string::npos) << run.output;
        RGBA8Image frame;
        ASSERT_TRUE(kestrum::test::ReadPNGImage(shot, frame)) << run.output;
        EXPECT_EQ(PixelOf(frame, 400, 300), panel) << "the screen's panel";
        EXPECT_EQ(PixelOf(frame, r.buttonX, r.buttonY), green) << "its green button";
    }
}

// The community link's screen takes its presses: Follow opens the link, and Close takes the screen
// away, leaving the map (a screen whose canvas had no raycaster drew both buttons and kept a new
// player there for good).
TEST(GameMapSceneTest, TheCommunityLinksScreenFollowsTheLinkAndCloses)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    const std::string press = "refresh 2\ntouch-up 1 ";
    const std::string events = std::string("refresh 30\n") + kTapOnNotice +
                               "refresh 170\ntouch-down 1 80 410\nrefresh 2\ntouch-up 1 80 410\n" +
                               "refresh 40\ntouch-down 1 633 520\n" + press + "633 520\n" +
                               "refresh 30\ntouch-down 1 390 508\n" + press + "390 508\n";
    TemporaryFolder save;
    const std::string shot = save.Path() + "/screen.png";
    const ProgramRun run = RunGame(save, data, events, "-frames 380 -screenshot '" + shot + "'" + kFixedClock);
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_NE(run.output.find("OpenURL"), std::string::npos) << "Follow opens the link: " << run.output;
    RGBA8Image frame;
    ASSERT_TRUE(kestrum::test::ReadPNGImage(shot, frame)) << run.output;
    EXPECT_NE(PixelOf(frame, 400, 300), (std::vector<int>{45, 49, 78})) << "the screen is closed";
}

struct MapVisitState
{
    float x = 0.0f;
    float z = 0.0f;
    int hud = -1;
    int locked = -1;
};

// The visit probe's state lines by frame counted from the map's first.
std::map<int, MapVisitState> MapVisitStatesOf(const std::string& output)
{
    std::map<int, MapVisitState> states;
    for (const std::string& line : LinesAfter(output, "WorldMapVisitProbe: frame "))
    {
        int frame = 0;
        MapVisitState state;
        if (std::sscanf(line.c_str(), "%d offset %f %f hud %d locked %d", &frame, &state.x, &state.z, &state.hud,
                        &state.locked) == 5)
            states[frame] = state;
    }
    return states;
}

// The same visit through the map's state, every 15 frames (half a second): the camera jumps 4 units
// beyond the farthest zone's node (zone 6 at x 18) and flies straight to the finished zone's node
// for 5.5 s with the map's input locked and the heads-up panel hidden; the panel shows again, and
// the travel to the next zone's node (3, 1.5) takes 1.0 s (the progress reset opens further on, so
// this arrival does not turn to the portal); the next zone's details then open with the map's input
// free.
TEST(GameMapSceneTest, TheIntroFlightAndTheTravelFollowTheirDurationsOnTheMapsState)
{
    TemporaryFolder folder;
    const std::string data = kestrum::test::sample_runs::BuildSample(folder, "Game/WorldMapVisitSample.json");
    const ProgramRun run = RunGame(folder, data, "", "-frames 330" + std::string(kFixedClock));
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
    const std::map<int, MapVisitState> states = MapVisitStatesOf(run.output);
    ASSERT_TRUE(states.count(0) && states.count(165) && states.count(180) && states.count(270)) << run.output;

    const MapVisitState& start = states.at(0);
    EXPECT_FLOAT_EQ(start.x, -18.0f);
    EXPECT_FLOAT_EQ(start.z, -4.0f);
    // The flight: 18 units in 165 frames, so 15 frames move it 18 / 11 units, along the line to the
    // first node.
    for (int frame = 15; frame <= 165; frame += 15)
    {
        SCOPED_TRACE(frame);
        const MapVisitState& now = states.at(frame);
        EXPECT_EQ(now.hud, 0) << "hidden during the flight";
        EXPECT_EQ(now.locked, 1);
        EXPECT_NEAR(now.z, now.x * 4.0f / 18.0f, 1e-3f) << "straight to the first node";
        if (frame > 15)
        {
            EXPECT_NEAR(now.x - states.at(frame - 15).x, 18.0f / 11.0f, 0.01f);
        }
    }
    EXPECT_FLOAT_EQ(states.at(180).x, 0.0f) << "settled on the first node";
    EXPECT_FLOAT_EQ(states.at(180).z, 0.0f);
    EXPECT_EQ(states.at(180).hud, 1) << "shown once the flight is over";
    // The travel: 3 units in 30 frames.
    EXPECT_NEAR(states.at(240).x - states.at(225).x, -1.5f, 0.01f);
    EXPECT_NEAR(states.at(240).z - states.at(225).z, -0.75f, 0.01f);
    const MapVisitState& end = states.at(270);
    EXPECT_FLOAT_EQ(end.x, -3.0f) << "on the next zone's node";
    EXPECT_FLOAT_EQ(end.z, -1.5f);
    EXPECT_EQ(end.locked, 0);
    EXPECT_EQ(kestrum::test::CountOccurrences(run.output, "WorldMapVisitProbe: details open"), 1u) << run.output;
    EXPECT_LT(run.output.find("WorldMapVisitProbe: frame 240 "), run.output.find("WorldMapVisitProbe: details open"))
        << "the details open once the travel is over";
}
}

namespace game_map_scene_tests
{
struct MapLooks
{
    std::string preset;
    int shown = -1;
    int inside = -1;
    float alpha = -1.0f;
    float r = -1.0f;
    float g = -1.0f;
    float b = -1.0f;
};

// The visit probe's look lines by frame counted from the map's first.
std::map<int, MapLooks> MapLooksOf(const std::string& output)
{
    std::map<int, MapLooks> looks;
    for (const std::string& line : LinesAfter(output, "WorldMapVisitProbe: looks frame "))
    {
        int frame = 0;
        char preset[64] = {};
        MapLooks now;
        if (std::sscanf(line.c_str(), "%d preset %63s fog shown %d inside %d alpha %f colour %f %f %f", &frame, preset,
                        &now.shown, &now.inside, &now.alpha, &now.r, &now.g, &now.b) == 8)
        {
            now.preset = preset;
            looks[frame] = now;
        }
    }
    return looks;
}

// The map's look follows the number of progress resets: its presets cycle Meadow, Dusk, and their
// fog colours are the render settings' (0.72, 0.8, 0.86) and (0.56, 0.42, 0.6). The fog bank over
// the last zone shows only once the player has reset; it lies within the entering distance of the
// map's zoom, so it fades in at one alpha unit a second (30 frames) and stays.
TEST(GameMapSceneTest, TheMapsLookAndFogFollowTheNumberOfResets)
{
    const struct
    {
        const char* name;
        const char* save;
        const char* preset;
        float r, g, b;
        bool fog;
    } players[] = {
        {"never reset", "", "Meadow", 0.72f, 0.8f, 0.86f, false},
        {"reset once", "keyedCounts#keys=0;\nkeyedCounts/0=\\#q1\n", "Dusk", 0.56f, 0.42f, 0.6f, true},
    };
    TemporaryFolder build;
    const std::string data = kestrum::test::sample_runs::BuildSample(build, "Game/WorldMapVisitSample.json");
    for (const auto& player : players)
    {
        SCOPED_TRACE(player.name);
        TemporaryFolder folder;
        const std::string preferences = folder.Path() + "/config/com.kestrum.player";
        std::filesystem::create_directories(preferences);
        kestrum::test::WriteWholeFile(preferences + "/UserDefaults.txt", player.save);
        const ProgramRun run = RunGame(folder, data, "", "-frames 120" + std::string(kFixedClock));
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Environment presets:"), std::string::npos) << run.output;
        const std::map<int, MapLooks> looks = MapLooksOf(run.output);
        ASSERT_TRUE(looks.count(0) && looks.count(15) && looks.count(30) && looks.count(45) && looks.count(90))
            << run.output;
        for (const auto& [frame, now] : looks)
        {
            SCOPED_TRACE(frame);
            EXPECT_EQ(now.preset, player.preset);
            EXPECT_NEAR(now.r, player.r, 1e-3f);
            EXPECT_NEAR(now.g, player.g, 1e-3f);
            EXPECT_NEAR(now.b, player.b, 1e-3f);
            if (frame == 0)
                continue; // the map's first frame, before the zone's first refresh
            EXPECT_EQ(now.shown, player.fog ? 1 : 0);
            EXPECT_EQ(now.inside, player.fog ? 1 : 0);
        }
        if (player.fog)
        {
            EXPECT_EQ(looks.at(0).alpha, 0.0f) << "fading in from the map's first frame";
            EXPECT_GT(looks.at(15).alpha, 0.4f);
            EXPECT_NEAR(looks.at(30).alpha - looks.at(15).alpha, 0.5f, 1e-3f) << "half a second, half the fade";
            EXPECT_FLOAT_EQ(looks.at(45).alpha, 1.0f);
            EXPECT_FLOAT_EQ(looks.at(90).alpha, 1.0f);
        }
        else
        {
            EXPECT_FLOAT_EQ(looks.at(90).alpha, 0.0f);
        }
    }
}
}

namespace game_map_scene_tests
{
struct MarkerState
{
    std::string at;
    int shown = -1;
    float figure = -1.0f;
    int departing = -1;
    int arriving = -1;
};

// The visit probe's marker lines by frame counted from the map's first.
std::map<int, MarkerState> MarkerStatesOf(const std::string& output)
{
    std::map<int, MarkerState> states;
    for (const std::string& line : LinesAfter(output, "WorldMapVisitProbe: marker frame "))
    {
        int frame = 0;
        char at[64] = {};
        MarkerState now;
        if (std::sscanf(line.c_str(), "%d at \"%63[^\"]\" shown %d figure %f departing %d arriving %d", &frame, at,
                        &now.shown, &now.figure, &now.departing, &now.arriving) == 6)
        {
            now.at = at;
            states[frame] = now;
        }
    }
    return states;
}

// The player's marker on the same visit: it stands on the finished zone's node through the intro
// flight; the travel starts with its depart clip (the figure hops up from 0.9 to 1.5 over 0.4 s)
// while the camera waits, and the camera moves only once the clip's end event has come; at the
// next zone's node the arrive clip sets it down again, and the details open after that.
TEST(GameMapSceneTest, ThePlayersMarkerDepartsBeforeTheTravelAndArrivesAtTheNextZone)
{
    TemporaryFolder folder;
    const std::string data = kestrum::test::sample_runs::BuildSample(folder, "Game/WorldMapVisitSample.json");
    const ProgramRun run = RunGame(folder, data, "", "-frames 330" + std::string(kFixedClock));
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
    const std::map<int, MarkerState> markers = MarkerStatesOf(run.output);
    const std::map<int, MapVisitState> camera = MapVisitStatesOf(run.output);
    ASSERT_TRUE(markers.count(0) && markers.count(180) && markers.count(300)) << run.output;

    for (int frame = 0; frame <= 180; frame += 15)
    {
        SCOPED_TRACE(frame);
        EXPECT_EQ(markers.at(frame).at, "Zone 0") << "on the finished zone's node during the flight";
        EXPECT_EQ(markers.at(frame).shown, 1);
        EXPECT_FLOAT_EQ(markers.at(frame).figure, 0.9f);
        EXPECT_EQ(markers.at(frame).departing, 0);
    }
    // The first sample taken while the depart clip runs: the figure is on its way up and the
    // camera has not moved off the finished zone yet.
    auto departing =
        std::find_if(markers.begin(), markers.end(), [](const auto& m) { return m.second.departing == 1; });
    ASSERT_NE(departing, markers.end()) << run.output;
    const int during = departing->first;
    EXPECT_GT(departing->second.figure, 0.9f);
    EXPECT_LT(departing->second.figure, 1.5f);
    EXPECT_EQ(departing->second.at, "Zone 0");
    ASSERT_TRUE(camera.count(during));
    EXPECT_FLOAT_EQ(camera.at(during).x, 0.0f) << "the camera waits for the clip";
    EXPECT_FLOAT_EQ(camera.at(during).z, 0.0f);
    // Half a second later the clip is over (its end event cleared the flag) and the figure is up.
    ASSERT_TRUE(markers.count(during + 15));
    EXPECT_EQ(markers.at(during + 15).departing, 0);
    EXPECT_FLOAT_EQ(markers.at(during + 15).figure, 1.5f);

    const MarkerState& end = markers.at(300);
    EXPECT_EQ(end.at, "Zone 1") << "attached to the next zone's node";
    EXPECT_EQ(end.shown, 1);
    EXPECT_FLOAT_EQ(end.figure, 0.9f) << "set down by the arrive clip";
    EXPECT_EQ(end.arriving, 0);
    for (const auto& [frame, now] : markers)
    {
        if (now.arriving == 1)
        {
            SCOPED_TRACE(frame);
            EXPECT_EQ(now.at, "Zone 1") << "the arrive clip plays on the new node";
            EXPECT_LT(now.figure, 1.5f);
        }
    }
}
}

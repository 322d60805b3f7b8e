// Each zone's battle in the game's own player shows the location its zone row names: a player
// standing at a zone's first stage plays it from the world map, the stage flow loads that zone's
// location scene and the battle shows its backdrop, sky and props, whose frames are compared with
// golden frames on both device kinds. The meadow's stage is the control: the probes of the other
// zones' backdrops differ from what it shows there. A zone's stage whose row names one kind of enemy
// brings that zone's enemy, wearing its own body.

#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace zone_location_run_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;

// The welcome notice, the map's Play button, time for the stage and its location to load, then
// the battle's welcome dialog confirmed and time for it to go.
const std::string kIntoTheBattle = std::string("refresh 30\n") + kTapOnNotice +
                                   "refresh 100\ntouch-down 1 512 668\nrefresh 2\ntouch-up 1 512 668\nrefresh 200\n" +
                                   kTapOnNotice + "refresh 60\n";

enum class StageFrame
{
    kDrawn,
    kNoDevice,
    kMissing,
};

// A player standing at the stage plays into its battle on the device kind (the map last shown at
// the stage itself opens on its zone without a flight or a travel): the battle's frame, named, of a
// run that printed no exception and began the stage.
StageFrame PlayIntoStage(const TemporaryFolder& folder, const std::string& data, int stage,
                         const kestrum::test::game_runs::DeviceKind& device, const std::string& name, RGBA8Image& frame)
{
    StandAtStage(folder, stage, stage);
    const ProgramRun run = RunForFrame(folder, data, kIntoTheBattle, 300, device, name, frame);
    std::filesystem::remove_all(folder.Path() + "/config");
    if (HasNoDevice(run))
        return StageFrame::kNoDevice;
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Stage run: stage " + std::to_string(stage) + " in mode 1"), std::string::npos)
        << run.output;
    EXPECT_EQ(frame.width, 1024) << run.output;
    return frame.width == 1024 ? StageFrame::kDrawn : StageFrame::kMissing;
}

struct ZoneCase
{
    const char* name;
    int stage;
    // Probes of the location (rows top-down): its sky above the backdrop's band, the band at the
    // left and the ground below it between the enemy and the props.
    std::vector<int> sky;
    std::vector<int> band;
    std::vector<int> ground;
};

const ZoneCase kZones[] = {
    {"meadows", 2, {133, 177, 227}, {140, 196, 106}, {87, 152, 59}},
    {"woods", 11, {73, 95, 101}, {31, 59, 44}, {34, 62, 30}},
    {"hills", 21, {162, 192, 220}, {165, 154, 130}, {100, 112, 58}},
    {"marsh", 31, {160, 178, 160}, {143, 165, 146}, {62, 83, 44}},
    {"caves", 41, {43, 39, 55}, {50, 45, 63}, {45, 42, 54}},
    {"desert", 51, {180, 197, 199}, {214, 170, 130}, {194, 150, 86}},
    {"glacier", 61, {160, 188, 219}, {198, 222, 240}, {189, 214, 230}},
};

TEST(ZoneLocationRunTest, EachZonesBattleShowsTheLocationItsZoneNames)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    for (const kestrum::test::game_runs::DeviceKind& device : kestrum::test::game_runs::kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        for (const ZoneCase& zone : kZones)
        {
            SCOPED_TRACE(zone.name);
            const std::string name = std::string("zone-battle-") + zone.name + "-" + device.name;
            RGBA8Image frame;
            const StageFrame played = PlayIntoStage(folder, data, zone.stage, device, name, frame);
            if (played == StageFrame::kNoDevice)
                GTEST_SKIP() << "no OpenGL ES context on this machine";
            ASSERT_EQ(played, StageFrame::kDrawn);
            EXPECT_TRUE(WithinSteps(PixelOf(frame, 700, 145), zone.sky, 2)) << "the sky";
            EXPECT_TRUE(WithinSteps(PixelOf(frame, 100, 250), zone.band, 2)) << "the backdrop's band";
            EXPECT_TRUE(WithinSteps(PixelOf(frame, 580, 440), zone.ground, 2)) << "the ground";
            // The backdrop's band meets the sky's band above it and the ground's below it without a
            // seam: the rows on either side of each edge differ as little as a gradient's rows.
            for (int32_t lowerRow : {154, 370})
            {
                const std::vector<int> above = PixelOf(frame, 20, lowerRow - 1);
                const std::vector<int> below = PixelOf(frame, 20, lowerRow);
                for (size_t channel = 0; channel < 3; ++channel)
                    EXPECT_LE(std::abs(above[channel] - below[channel]), 1) << lowerRow << " " << channel;
            }
            if (std::string(zone.name) != "meadows")
            {
                EXPECT_TRUE(MatchesPlayerGolden(frame, name));
            }
        }
    }
}

struct ZoneEnemyCase
{
    const char* enemy;
    // A stage of its zone whose row names this one kind only, so every enemy of the stage is one.
    int stage;
    // A probe of the enemy's body, standing where it is fought, in the main colour of its drawing.
    int32_t x;
    int32_t y;
    std::vector<int> colour;
};

const ZoneEnemyCase kZoneEnemies[] = {
    {"owl", 20, 518, 324, {232, 210, 168}},     {"golem", 25, 512, 320, {185, 174, 148}},
    {"knight", 30, 512, 320, {201, 211, 222}},  {"eel", 40, 514, 280, {63, 154, 138}},
    {"spider", 45, 498, 306, {91, 58, 142}},    {"shade", 50, 512, 314, {58, 63, 99}},
    {"scorpion", 55, 512, 346, {217, 160, 78}}, {"yeti", 65, 538, 320, {238, 243, 248}},
    {"wisp", 70, 494, 302, {189, 239, 255}},
};

TEST(ZoneLocationRunTest, AZonesOneKindStageBringsThatEnemyInItsOwnBody)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    for (const kestrum::test::game_runs::DeviceKind& device : kestrum::test::game_runs::kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        for (const ZoneEnemyCase& enemy : kZoneEnemies)
        {
            SCOPED_TRACE(enemy.enemy);
            const std::string name = std::string("zone-enemy-") + enemy.enemy + "-" + device.name;
            RGBA8Image frame;
            const StageFrame played = PlayIntoStage(folder, data, enemy.stage, device, name, frame);
            if (played == StageFrame::kNoDevice)
                GTEST_SKIP() << "no OpenGL ES context on this machine";
            ASSERT_EQ(played, StageFrame::kDrawn);
            EXPECT_TRUE(WithinSteps(PixelOf(frame, enemy.x, enemy.y), enemy.colour, 2)) << "the enemy's body";
            EXPECT_TRUE(MatchesPlayerGolden(frame, name));
        }
    }
}
}

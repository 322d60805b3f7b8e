// The game's start scene in the headless player, laid out by the data builder from Samples/Game:
// a new player taps the one-time notice away and reaches the world map with the session started; a
// returning player passes the notice and sees the boot screen as its golden frame before it fades.

#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace boot_scene_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;

TEST(BootSceneTest, ANewPlayerAcceptsTheNoticeAndReachesTheWorldMapWithTheSessionStarted)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    const std::string last = folder.Path() + "/last.png";
    const ProgramRun run =
        RunGame(folder, data, std::string("refresh 30\n") + kTapOnNotice + "refresh 400\nterminate\n",
                "-frames 120 -screenshot '" + last + "'" + kFixedClock);
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("is not in the build"), std::string::npos) << run.output;
    EXPECT_EQ(CountOccurrences(run.output, "The game started in "), 1u) << run.output;
    const std::string saved = SavedPreferences(folder);
    EXPECT_NE(saved.find("\nnoticeAccepted=\\#q1"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\nsaveDataVersion="), std::string::npos) << "the session started: " << saved;
    RGBA8Image frame;
    ASSERT_TRUE(kestrum::test::ReadPNGImage(last, frame)) << run.output;
    // The boot screen is gone: the world map's meadow lies around the zone nodes, and the new
    // player's zone, the first, rests open in the middle with the arrow of the current zone above it
    // and the player's marker standing on it.
    for (const auto& [x, y, rgb] : std::vector<std::tuple<int32_t, int32_t, std::vector<int>>>{
             {10, 10, {78, 154, 69}}, {1000, 700, {77, 153, 68}}})
        EXPECT_EQ(PixelOf(frame, x, y), rgb) << x << ", " << y;
    EXPECT_EQ(PixelOf(frame, 470, 365), (std::vector<int>{108, 192, 74})) << "the first zone's node, open";
    EXPECT_EQ(PixelOf(frame, 512, 300), (std::vector<int>{226, 87, 59})) << "the player's marker";
    EXPECT_EQ(PixelOf(frame, 512, 270), (std::vector<int>{201, 211, 222})) << "the helmet on the marker";
    EXPECT_EQ(PixelOf(frame, 512, 150), (std::vector<int>{242, 182, 50})) << "the current zone's arrow";
    // The stage path's stones lie on the ground between the first two zones, small and in place.
    EXPECT_EQ(PixelOf(frame, 620, 336), (std::vector<int>{213, 206, 191})) << "a stone of the stage path";
    EXPECT_EQ(PixelOf(frame, 750, 420), (std::vector<int>{78, 154, 69})) << "nothing drawn near the camera";
    if (run.output.find("GLES:     3") == std::string::npos)
        GTEST_SKIP() << "the golden frame is drawn on OpenGL ES 3, which the context does not offer";
    EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + "world-map-new-player.png",
                              "world-map-new-player", GoldenRule::kFiltered));
}

TEST(BootSceneTest, WithoutATapTheNoticeWaitsAndNothingIsStored)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    const ProgramRun run = RunGame(folder, data, "refresh 200\nterminate\n", "");
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("The game started in "), std::string::npos) << "the start-up waits for the notice";
    EXPECT_EQ(SavedPreferences(folder).find("noticeAccepted"), std::string::npos);
}

TEST(BootSceneTest, AReturningPlayerSeesTheBootScreenWithoutTheNoticeThenTheWorldMap)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    const ProgramRun first =
        RunGame(folder, data, std::string("refresh 30\n") + kTapOnNotice + "refresh 100\nterminate\n", "");
    ASSERT_EQ(first.exitStatus, 0) << first.output;

    const std::string boot = folder.Path() + "/boot-screen.png";
    const ProgramRun second = RunGame(folder, data, "refresh 100\nterminate\n", "-frames 3 -screenshot '" + boot + "'");
    if (HasNoDevice(second))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(second.exitStatus, 0) << second.output;
    RGBA8Image frame;
    ASSERT_TRUE(kestrum::test::ReadPNGImage(boot, frame)) << second.output;
    // Probes: the backdrop's night sky, the emblem's gold wing; the new player's hint below is hidden
    // on every start, so the backdrop's hills show there.
    EXPECT_EQ(PixelOf(frame, 10, 10), (std::vector<int>{21, 26, 47}));
    EXPECT_EQ(PixelOf(frame, 512, 300), (std::vector<int>{242, 182, 50}));
    EXPECT_EQ(PixelOf(frame, 512, 700), (std::vector<int>{22, 41, 31}));
    if (second.output.find("GLES:     3") == std::string::npos)
        GTEST_SKIP() << "the golden frame is drawn on OpenGL ES 3, which the context does not offer";
    EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + "boot-screen.png", "boot-screen",
                              GoldenRule::kFiltered));

    const ProgramRun third = RunGame(folder, data, "refresh 60\nterminate\n", "");
    ASSERT_EQ(third.exitStatus, 0) << third.output;
    EXPECT_EQ(CountOccurrences(third.output, "The game started in "), 1u) << "no notice held it: " << third.output;
}

// The notice is the game's message screen, opened by the boot through the screen registry in a scene
// of its own: drawn by the one UI camera on both device kinds, and closed by a tap on its confirm
// button, which the boot hears as the acceptance.
TEST(BootSceneTest, TheNoticeScreenIsDrawnOnBothDeviceKindsAndItsConfirmButtonAcceptsIt)
{
    const struct
    {
        const char* golden;
        const char* environment;
        const char* versionLine;
    } devices[] = {{"message-screen-es3", "", "GLES:     3"},
                   {"message-screen-es2", "MESA_GLES_VERSION_OVERRIDE=2.0 ", "GLES:     2"}};
    for (const auto& device : devices)
    {
        SCOPED_TRACE(device.golden);
        TemporaryFolder folder;
        const std::string data = BuildGame(folder);
        const std::string shot = folder.Path() + "/" + device.golden + ".png";
        // The run ends with its screenshot, before the notice is tapped.
        const ProgramRun run = RunGame(folder, data, "refresh 30\nterminate\n", "-frames 15 -screenshot '" + shot + "'",
                                       device.environment);
        if (HasNoDevice(run))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(run.exitStatus, 0) << run.output;
        ASSERT_NE(run.output.find(device.versionLine), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("OpenGLES error"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;

        RGBA8Image frame;
        ASSERT_TRUE(kestrum::test::ReadPNGImage(shot, frame)) << run.output;
        ASSERT_EQ(frame.width, 1024);
        ASSERT_EQ(frame.height, 768);
        // Probes: the boot's backdrop around the panel, the panel, where a cancel button would be
        // (the notice is only taken note of: it has its confirm button alone), and the confirm
        // button in its own colour (not painted in the panel's).
        EXPECT_EQ(PixelOf(frame, 10, 10), (std::vector<int>{13, 18, 31}));
        EXPECT_EQ(PixelOf(frame, 270, 220), (std::vector<int>{45, 49, 78}));
        EXPECT_EQ(PixelOf(frame, 310, 520), (std::vector<int>{45, 49, 78}));
        EXPECT_EQ(PixelOf(frame, 530, 520), (std::vector<int>{60, 152, 84}));
        EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + device.golden + ".png", device.golden,
                                  GoldenRule::kFiltered));

        const ProgramRun tapped =
            RunGame(folder, data, std::string("refresh 30\n") + kTapOnNotice + "refresh 100\nterminate\n", "",
                    device.environment);
        ASSERT_EQ(tapped.exitStatus, 0) << tapped.output;
        EXPECT_NE(SavedPreferences(folder).find("\nnoticeAccepted=\\#q1"), std::string::npos)
            << "the confirm button closed the notice with true: " << tapped.output;
        EXPECT_EQ(CountOccurrences(tapped.output, "The game started in "), 1u) << tapped.output;
    }
}
}

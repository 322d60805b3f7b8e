// The hero tier screen in the headless player over the game of Samples/Game: a player whose first
// hero stands one level below its next tier levels it up from the heroes panel, and the tier screen
// announces the hero over the panel, its figure of the new tier shown; its confirm button closes it and
// gives the panel back. The announcement is compared with its golden frames on both device kinds.

#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace hero_tier_screen_run_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;

// Touch points on the 1024 x 768 screen (rows down): the world map's play button, the HUD's heroes
// button, the first hero's level-up button in the heroes panel and the tier screen's confirm button.
const char kPlay[] = "512 668";
const char kHeroesButton[] = "920 116";
const char kFirstHeroLevelUp[] = "104 259";
const char kConfirm[] = "512 535";

std::string TapAt(const char* point, int settle)
{
    return std::string("touch-down 1 ") + point + "\nrefresh 2\ntouch-up 1 " + point + "\nrefresh " +
           std::to_string(settle) + "\n";
}

// A new player reaches the stage once, which saves the whole progress; the save then gets the first
// hero at level 99 (its tier ends at 100), coins for its next level and the first-run guide done.
void StandBelowTheFirstTier(const TemporaryFolder& folder, const std::string& data)
{
    const ProgramRun first =
        RunGame(folder, data,
                std::string("refresh 30\n") + kTapOnNotice + "refresh 100\n" + TapAt(kPlay, 100) + kThroughTheWelcome,
                "-frames 420");
    ASSERT_EQ(first.exitStatus, 0) << first.output;
    EditPreferences(folder, [](StoredUserDefaults& entries) {
        for (const char* key : {"heroes#keys", "{}walletCoins.amount", "stepCompletion/FirstRunGuide"})
            ASSERT_EQ(entries.count(key), 1u) << key << " is saved by the first run";
        HireHeroes(entries, {"Aldric"}, 99);
        entries["{}walletCoins.amount"] = StoredText("10000000");
        entries["stepCompletion/FirstRunGuide"] = StoredInteger(1);
    });
}

// Into the battle from the map, the heroes panel opened and the first hero levelled up.
std::string ToTheTierUp()
{
    return "refresh 130\n" + TapAt(kPlay, 200) + TapAt(kHeroesButton, 40) + TapAt(kFirstHeroLevelUp, 120);
}

TEST(HeroTierScreenRunTest, ALevelIntoANewTierAnnouncesTheHeroAndTheConfirmButtonClosesTheScreen)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    for (const DeviceKind& device : kDeviceKinds)
    {
        SCOPED_TRACE(device.name);
        TemporaryFolder player;
        StandBelowTheFirstTier(player, data);
        if (HasFatalFailure())
            return;
        const std::filesystem::path saved = std::filesystem::path(player.Path()) / "config";
        const std::filesystem::path kept = std::filesystem::path(player.Path()) / "kept-config";
        std::filesystem::copy(saved, kept, std::filesystem::copy_options::recursive);

        const std::string name = std::string("hero-tier-screen-") + device.name;
        RGBA8Image frame;
        const ProgramRun shown = RunForFrame(player, data, ToTheTierUp(), 300, device, name, frame);
        if (HasNoDevice(shown))
            GTEST_SKIP() << "no OpenGL ES context on this machine";
        ASSERT_EQ(shown.exitStatus, 0) << shown.output;
        EXPECT_EQ(shown.output.find("Exception"), std::string::npos) << shown.output;
        ASSERT_EQ(frame.width, 1024);
        EXPECT_TRUE(MatchesPlayerGolden(frame, name));
        // The hero of its new tier stands between its name and the multiplier (its helmet).
        EXPECT_EQ(PixelOf(frame, 512, 330), (std::vector<int>{201, 211, 222}));

        // The same save again, the confirm button pressed: the heroes panel is back, undimmed.
        std::filesystem::remove_all(saved);
        std::filesystem::copy(kept, saved, std::filesystem::copy_options::recursive);
        RGBA8Image closed;
        const ProgramRun confirmed =
            RunForFrame(player, data, ToTheTierUp() + TapAt(kConfirm, 30), 330, device, name + "-closed", closed);
        ASSERT_EQ(confirmed.exitStatus, 0) << confirmed.output;
        ASSERT_EQ(closed.width, 1024);
        // Beside the screen's panel the heroes panel was dimmed by its backdrop; now it is not.
        const auto brightness = [](const std::vector<int>& rgb) { return rgb[0] + rgb[1] + rgb[2]; };
        EXPECT_GT(brightness(PixelOf(closed, 900, 400)), brightness(PixelOf(frame, 900, 400)) + 30);
    }
}
}

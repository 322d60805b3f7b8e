// The kit's toggles, texture widget and tooltip in the player (Samples/UI/kit-toggles.json): a
// group of three toggles whose change callbacks log through KitToggleReporter, a texture widget
// keeping its 2:1 texture's aspect in a square, and a tooltip target that shows the scene's
// tooltip while pressed. Touches come from the player's event script on the virtual clock, where a
// frame is two display refreshes (1/30 s): the tooltip's fade speed of 15 moves it half way a
// frame, so its widgets show alpha 0.25 in the first frame it is shown.

#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/UISceneShots.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace kestrum::test;

namespace kit_toggles
{
using ui_shots::ColourProbe;

// Toggle B is 100 x 100 at (-150, 150) from the centre: touch (362, 234). The tooltip target is
// 120 x 120 at (-150, -150): touch (362, 534).
constexpr const char* kTapSecondToggle = "refresh 10\ntouch-down 1 362 234\nrefresh 2\ntouch-up 1 362 234\n";
constexpr const char* kPressTooltipTarget = "refresh 10\ntouch-down 1 362 534\n";
constexpr const char* kFixedClock = " -startTime 1700000000";

size_t LineAt(const std::string& output, const std::string& line)
{
    return output.find(line + "\n");
}

TEST(KitTogglesScene, TappingTheSecondToggleSwitchesTheFirstOffAndItsNotificationComesFirst)
{
    TemporaryFolder folder;
    const std::string data = ui_shots::BuildUISample(folder, "kit-toggles.json");
    const std::string events =
        WriteEventScript(folder, "events.txt", std::string(kTapSecondToggle) + "refresh 10\nterminate\n");
    const ProgramRun run = RunPlayer(data, "-headless -events '" + events + "'" + kFixedClock);
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    // Each toggle's start notifies once, whatever its state; then the tap: A off, then B on.
    for (const char* line : {"KitToggle Toggle A: on", "KitToggle Toggle B: off", "KitToggle Toggle C: off"})
        EXPECT_EQ(CountOccurrences(run.output, std::string(line) + "\n"), 1u) << line << "\n" << run.output;
    EXPECT_EQ(CountOccurrences(run.output, "KitToggle Toggle A: off\n"), 1u) << run.output;
    EXPECT_EQ(CountOccurrences(run.output, "KitToggle Toggle B: on\n"), 1u) << run.output;
    EXPECT_EQ(CountOccurrences(run.output, "KitToggle Toggle C: on\n"), 0u) << run.output;
    EXPECT_LT(LineAt(run.output, "KitToggle Toggle A: on"), LineAt(run.output, "KitToggle Toggle A: off"));
    EXPECT_LT(LineAt(run.output, "KitToggle Toggle A: off"), LineAt(run.output, "KitToggle Toggle B: on"));
    for (const char* unwanted : {"rror", "xception", "could not be loaded"})
        EXPECT_EQ(run.output.find(unwanted), std::string::npos) << unwanted << "\n" << run.output;
}

TEST(KitTogglesScene, TheTogglesWithTheTextureWidgetAndTheFadingTooltipMatchTheirGoldenFrames)
{
    TemporaryFolder folder;
    const std::string data = ui_shots::BuildUISample(folder, "kit-toggles.json");
    const std::string tapped = WriteEventScript(folder, "tapped.txt", kTapSecondToggle);
    const std::string pressed =
        WriteEventScript(folder, "pressed.txt", std::string(kTapSecondToggle) + kPressTooltipTarget);
    const struct
    {
        const char* name;
        std::string arguments;
        std::vector<ColourProbe> probes;
    } shots[] = {
        {"kit-toggles",
         "-frames 30 -events '" + tapped + "'" + kFixedClock,
         {{"toggle A's check mark, faded out", 212, 234, {255, 242, 192}},
          {"toggle B's check mark, on", 362, 234, {77, 230, 102}},
          {"toggle C's check mark, off", 512, 234, {255, 242, 192}},
          {"the banner's letterbox: clear above it", 762, 165, {38, 51, 76}},
          {"the banner's own border, at the top of its 240 x 120", 762, 180, {42, 111, 151}},
          {"the banner's sky", 700, 200, {97, 165, 194}},
          {"clear where the tooltip will be", 500, 545, {38, 51, 76}}}},
        {"kit-toggles-tooltip",
         "-frames 15 -events '" + pressed + "'" + kFixedClock,
         {{"the tooltip's backdrop at a quarter over the clear", 500, 545, {89, 95, 101}},
          {"the backdrop at a quarter over the target", 380, 560, {241, 177, 80}},
          {"toggle B still on", 362, 234, {77, 230, 102}}}},
    };
    for (const ui_shots::DeviceKind& device : ui_shots::kDeviceKinds)
    {
        for (const auto& shot : shots)
        {
            const std::string name = std::string(shot.name) + "-" + device.suffix;
            SCOPED_TRACE(name);
            const ui_shots::Shot taken = ui_shots::Shoot(folder, data, name, shot.arguments, device);
            if (taken.noDevice)
                GTEST_SKIP() << "no OpenGL ES context on this machine";
            if (taken.frame.width != 1024)
                continue;
            ui_shots::ExpectColours(taken.frame, shot.probes);
            EXPECT_TRUE(MatchesGolden(taken.frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + name + ".png", name,
                                      GoldenRule::kFiltered));
        }
    }
}
}

// The language popup in the player (Samples/UI/language-popup.json): a scene load trigger opens
// the popup scene through the popup scene loader after the first frame; a tap on the French entry
// switches the language once, which the preferences keep, and colours the entries; its OK button
// closes the popup, whose scene is unloaded at the end of the frame. The taps only reach the
// entries when the loader's input block was released, so they show the busy counts balanced.

#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/GoldenImage.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/ProgramRuns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace language_popup_scene
{
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;
using kestrum::test::game_runs::PixelOf;

// The entries are 360 x 96 points at the screen's centre line; rows down in touch coordinates.
constexpr char kTapOnFrench[] = "touch-down 1 512 354\nrefresh 2\ntouch-up 1 512 354\n";
constexpr char kTapOnClose[] = "touch-down 1 512 624\nrefresh 2\ntouch-up 1 512 624\n";

std::string BuildPopupScene(const TemporaryFolder& folder)
{
    const std::string data = kestrum::test::DataFolderOf(folder);
    const ProgramRun run = kestrum::test::RunCommand(std::string(KESTRUM_DATAGEN_PROGRAM) + " '" + KESTRUM_SAMPLES_DIR +
                                                     "/UI/language-popup.json' '" + data + "'");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    return data;
}

ProgramRun RunPopup(const TemporaryFolder& folder, const std::string& data, const std::string& events,
                    const std::string& arguments)
{
    const std::string script = kestrum::test::WriteEventScript(folder, "events.txt", events);
    return kestrum::test::RunPlayer(data, "-headless -events '" + script + "' " + arguments,
                                    "XDG_CONFIG_HOME='" + folder.Path() + "/config'");
}

std::string SavedPopupPreferences(const TemporaryFolder& folder)
{
    return kestrum::test::ReadWholeFile(folder.Path() + "/config/com.kestrum.player/UserDefaults.txt");
}

TEST(LanguagePopupScene, ATapOnTheFrenchEntrySwitchesTheLanguageOnceAndOkClosesThePopup)
{
    TemporaryFolder folder;
    const std::string data = BuildPopupScene(folder);
    const std::string shot = folder.Path() + "/language-popup.png";
    const ProgramRun chosen = RunPopup(folder, data, std::string("refresh 10\n") + kTapOnFrench + "refresh 10\n",
                                       "-frames 30 -screenshot '" + shot + "'");
    if (chosen.output.find("No graphics device") != std::string::npos)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(chosen.exitStatus, 0) << chosen.output;
    EXPECT_EQ(kestrum::test::CountOccurrences(chosen.output, "Opening popup scene 'LanguagePopup'"), 1u)
        << chosen.output;
    EXPECT_EQ(kestrum::test::CountOccurrences(chosen.output, "Loading scene additively 'LanguagePopup'"), 1u)
        << chosen.output;
    for (const char* unwanted : {"rror", "xception", "a pop without its push"})
        EXPECT_EQ(chosen.output.find(unwanted), std::string::npos) << unwanted << "\n" << chosen.output;
    EXPECT_NE(SavedPopupPreferences(folder).find("\nLanguage=Français\n"), std::string::npos)
        << SavedPopupPreferences(folder);

    RGBA8Image frame;
    ASSERT_TRUE(kestrum::test::ReadPNGImage(shot, frame)) << chosen.output;
    ASSERT_EQ(frame.width, 1024);
    ASSERT_EQ(frame.height, 768);
    // Probes: the clear beside the entries, and the centre of each entry's button.
    EXPECT_EQ(PixelOf(frame, 100, 100), (std::vector<int>{31, 36, 51}));
    EXPECT_EQ(PixelOf(frame, 360, 354), PixelOf(frame, 360, 234)) << "every entry draws the same button";
    if (chosen.output.find("GLES:     3") != std::string::npos)
    {
        EXPECT_TRUE(MatchesGolden(frame, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + "language-popup.png",
                                  "language-popup", GoldenRule::kFiltered));
    }

    const std::string closedShot = folder.Path() + "/language-popup-closed.png";
    const ProgramRun closed = RunPopup(
        folder, data, std::string("refresh 10\n") + kTapOnFrench + "refresh 10\n" + kTapOnClose + "refresh 10\n",
        "-frames 45 -screenshot '" + closedShot + "'");
    ASSERT_EQ(closed.exitStatus, 0) << closed.output;
    for (const char* unwanted : {"rror", "xception", "a pop without its push"})
        EXPECT_EQ(closed.output.find(unwanted), std::string::npos) << unwanted << "\n" << closed.output;
    RGBA8Image after;
    ASSERT_TRUE(kestrum::test::ReadPNGImage(closedShot, after)) << closed.output;
    for (const auto& [x, y] : std::vector<std::pair<int32_t, int32_t>>{{360, 354}, {512, 624}, {100, 100}})
        EXPECT_EQ(PixelOf(after, x, y), (std::vector<int>{31, 36, 51}))
            << "the popup's scene is gone: " << x << ", " << y;
}
}

// The game's texts in the player come from the packaged language table: the first screen a new
// player sees, the notice, shows the stored language's texts, and the default language's once the
// stored choice is gone.

#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Tools/GameRuns.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace localized_game_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::GoldenRule;
using kestrum::test::ProgramRun;
using kestrum::test::RGBA8Image;
using kestrum::test::TemporaryFolder;

// The preferences file of the folder's configuration holding only the language choice, made as a
// returning player's is: the first start's choice is done, so the device language does not apply.
void StoreLanguage(const TemporaryFolder& folder, const char* language)
{
    std::filesystem::create_directories(folder.Path() + "/config/com.kestrum.player");
    kestrum::test::WriteWholeFile(folder.Path() + "/config/com.kestrum.player/UserDefaults.txt",
                                  std::string("\\#format 2\nLanguage=") + language +
                                      "\nlanguageChosen=\\#q1\n\\#end 2\n");
}

RGBA8Image NoticeFrame(const TemporaryFolder& folder, const std::string& data, const std::string& name)
{
    const std::string shot = folder.Path() + "/" + name + ".png";
    const ProgramRun run = RunGame(folder, data, "refresh 30\nterminate\n", "-frames 15 -screenshot '" + shot + "'");
    RGBA8Image frame;
    if (HasNoDevice(run))
        return frame;
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("No localization data"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
    EXPECT_TRUE(kestrum::test::ReadPNGImage(shot, frame)) << run.output;
    return frame;
}

TEST(LocalizedGameTest, TheNoticeShowsTheStoredLanguageAndTheDefaultOnceTheChoiceIsDeleted)
{
    TemporaryFolder folder;
    const std::string data = BuildGame(folder);
    StoreLanguage(folder, "Deutsch");
    const RGBA8Image german = NoticeFrame(folder, data, "notice-german");
    if (german.width == 0)
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(german.width, 1024);
    EXPECT_TRUE(MatchesGolden(german, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + "message-screen-german.png",
                              "message-screen-german", GoldenRule::kFiltered));
    EXPECT_NE(SavedPreferences(folder).find("Language=Deutsch"), std::string::npos) << "the choice is kept";

    std::remove((folder.Path() + "/config/com.kestrum.player/UserDefaults.txt").c_str());
    const RGBA8Image english = NoticeFrame(folder, data, "notice-default");
    EXPECT_TRUE(MatchesGolden(english, std::string(KESTRUM_PLAYER_GOLDEN_DIR) + "message-screen-es3.png",
                              "message-screen-default", GoldenRule::kFiltered));
}
}

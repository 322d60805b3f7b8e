// The battle HUD's coin counter in the headless player over the game of Samples/Game: a new player
// defeats the first enemy, its coin is collected into the wallet, and the counter rolls for the
// label's 1.5 s before it shows the wallet's amount in the coin type's units. A witness put into
// the battle scene logs the wallet and the label with the game time whenever either changes.

#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Tools/GameRuns.h"
#include "Tests/Tools/SampleArt.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace coin_counter_scene_tests
{
using namespace kestrum::test::game_runs;
using kestrum::test::ProgramRun;
using kestrum::test::TemporaryFolder;

const char kRollWitness[] =
    R"({"name": "Coin Roll Probe", "components": [{"script": "Showcase.CoinRollProbe",
       "coinLabel": {"ref": "/Battle HUD/Coins/Amount", "component": "Text"}}]},
)";

// The game's samples copied into the folder (the other sample folders linked), the witness put
// first in the battle scene, and the game laid out from them.
std::string BuildGameWithRollWitness(const TemporaryFolder& folder)
{
    namespace fs = std::filesystem;
    const fs::path samples = fs::path(folder.Path()) / "Samples";
    fs::create_directories(samples);
    for (const fs::directory_entry& entry : fs::directory_iterator(KESTRUM_SAMPLES_DIR))
    {
        if (entry.path().filename() != "Game")
            fs::create_directory_symlink(entry.path(), samples / entry.path().filename());
    }
    fs::copy(fs::path(KESTRUM_SAMPLES_DIR) / "Game", samples / "Game", fs::copy_options::recursive);
    const std::string stagePath = (samples / "Game" / "Stage.json").string();
    std::string stage = kestrum::test::ReadWholeFile(stagePath);
    const std::string opening = "{\"objects\": [";
    EXPECT_EQ(stage.rfind(opening, 0), 0u) << "the battle scene opens with its object list";
    stage.insert(opening.size(), kRollWitness);
    kestrum::test::WriteWholeFile(stagePath, stage);
    const std::string data = kestrum::test::DataFolderOf(folder);
    const ProgramRun run = kestrum::test::RunCommand(kestrum::test::DataGenReachingSamples(folder.Path()) + " '" +
                                                     (samples / "Game" / "Game.json").string() + "' '" + data + "'");
    EXPECT_EQ(run.exitStatus, 0) << run.output;
    return data;
}

// One witnessed moment: "at SECONDS wallet C label TEXT".
struct RollMoment
{
    double seconds = 0.0;
    double wallet = 0.0;
    std::string label;
};

std::vector<RollMoment> MomentsOf(const std::string& output)
{
    std::vector<RollMoment> moments;
    for (const std::string& line : LinesAfter(output, "CoinRollProbe: "))
    {
        RollMoment moment;
        char* end = nullptr;
        moment.seconds = std::strtod(line.c_str() + 3, &end);
        const std::string rest(end);
        moment.wallet = std::strtod(rest.c_str() + std::string(" wallet ").size(), &end);
        const std::string label = " label ";
        const std::string tail(end);
        moment.label = tail.rfind(label, 0) == 0 ? tail.substr(label.size()) : "?";
        moments.push_back(moment);
    }
    return moments;
}

TEST(CoinCounterSceneTest, AfterTheKillTheCounterRollsForItsTimeAndEndsOnTheWalletsCoinsInTheirUnits)
{
    TemporaryFolder folder;
    const std::string data = BuildGameWithRollWitness(folder);
    const ProgramRun run = RunGame(folder, data, ToTheStage() + TenTaps(), std::string("-frames 450") + kVerboseRun);
    if (HasNoDevice(run))
        GTEST_SKIP() << "no OpenGL ES context on this machine";
    ASSERT_EQ(run.exitStatus, 0) << run.output;
    EXPECT_EQ(run.output.find("Exception"), std::string::npos) << run.output;
    ASSERT_EQ(run.output.find("Stage run: the enemy is defeated") != std::string::npos, true) << run.output;

    const std::vector<RollMoment> moments = MomentsOf(run.output);
    ASSERT_GE(moments.size(), 3u) << run.output;
    EXPECT_EQ(moments.front().wallet, 0.0);
    EXPECT_EQ(moments.front().label, "0") << "a new player's coins";
    size_t credited = 0;
    while (credited < moments.size() && moments[credited].wallet == 0.0)
        ++credited;
    ASSERT_LT(credited, moments.size()) << "the defeated enemy's coin reaches the wallet: " << run.output;
    EXPECT_EQ(moments[credited].wallet, 1.0);
    EXPECT_EQ(moments[credited].label, "0") << "the roll begins at the amount shown";
    size_t shown = credited;
    while (shown < moments.size() && moments[shown].label != "1")
        ++shown;
    ASSERT_LT(shown, moments.size()) << "the label reaches the wallet's amount: " << run.output;
    // One coin rolls below 1 (shown as 0) until the curve's end.
    EXPECT_NEAR(moments[shown].seconds - moments[credited].seconds, 1.5, 0.1) << run.output;
    EXPECT_EQ(shown, moments.size() - 1) << "nothing changes after the roll: " << run.output;
}
}

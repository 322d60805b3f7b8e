// The game's scene switcher over scenes the data builder lays out, loaded by the engine's own
// loading pipeline: the player starts on the first scene in a child process, a replacing load and
// an additive one queued behind it run over real frames of the player loop.

#include "Game/Base/GameAssembly.h"
#include "Game/Views/Screens/SceneSwitcher.h"
#include "Game/Views/Screens/SceneTransitionService.h"
#include "Platform/Corvane/String.h"
#include "Runtime/ObjectModel/GameObjects/FindGameObjects.h"
#include "Runtime/Player/Lifecycle/PlayerLoop.h"
#include "Runtime/Player/Lifecycle/PlayerStartup.h"
#include "Tests/Support/FileSystemTestSupport.h"
#include "Tests/Support/TemporaryFolder.h"
#include "Tests/Tools/LoadedDataFolder.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SceneLanguageBuilds.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace SceneSwitchingSceneProbe
{
// Counts the switcher's answers.
class LoadAnswers : public corvane::Object
{
    CORVANE_CLASS(LoadAnswers, corvane::Object)
    static void OnDone(bool loaded) { loaded ? ++s_Loaded : ++s_Refused; }
    // Both counts start at zero and are never reset, while SwitchScenes compares them with exact
    // values, so it can run only once per process.
    static inline int s_Loaded = 0;
    static inline int s_Refused = 0;
};
}

CORVANE_DEFINE_CLASS(SceneSwitchingSceneProbe::LoadAnswers, GameAssembly, "Tests", "LoadAnswers", corvane::kClassPublic,
                     CORVANE_METHOD(OnDone))

namespace
{
using SceneSwitchingSceneProbe::LoadAnswers;

// WorldMap names no file and the objects here are its own; Stage and Popup point to files that
// must be written before the build. The root names are what SwitchScenes later looks up by path.
const char kMainScenes[] = R"({"scenes": ["WorldMap", {"name": "Stage", "file": "Stage.json"},
                                 {"name": "Popup", "file": "Popup.json"}],
  "objects": [{"name": "Map Root"}]})";
const char kStageScene[] = R"({"objects": [{"name": "Stage Root"}]})";
const char kPopupScene[] = R"({"objects": [{"name": "Popup Root"}]})";
// Far longer than the loads take on a loaded machine (they run on the loading thread, whatever the
// frames do); a switch that never ends fails within it.
constexpr std::chrono::seconds kLoadBound{60};

// The target is null because OnDone is static. The lookup goes by name and parameter count, so a
// change to OnDone's name or signature has to be matched here.
SceneLoadCompleted* Answer()
{
    return static_cast<SceneLoadCompleted*>(System::MulticastDelegate::New(
        corvane::ClassOf<SceneLoadCompleted>(), nullptr, *corvane::ClassOf<LoadAnswers>().FindMethod("OnDone", 1)));
}

// Returns an empty string on success. Failures that make the later checks pointless return at
// once; the others add one line each, so a single run reports them all.
std::string SwitchScenes(const std::string& dataFolder)
{
    kestrum::test::LoadedDataFolder player(dataFolder);
    if (!player.Started() || !PlayerStartFirstScene())
        return "the player did not start on the data folder";
    std::string failures;
    SceneSwitcher* switcher = SceneSwitcher::get_Instance();
    if (!switcher->LoadScene(corvane::String::New(SceneTransitionService::SecondSceneName), Answer()))
        return "the first switch was refused";
    switcher->EnqueueAdditive(corvane::String::New("Popup"));
    // No frame has run since the first LoadScene, so this call meets it still in progress. The
    // refusal must show twice: as a false return and as an OnDone(false) made before LoadScene
    // returns, which is why the count is read right after the call.
    if (switcher->LoadScene(corvane::String::New(SceneTransitionService::FirstSceneName), Answer()) ||
        LoadAnswers::s_Refused != 1)
        failures += "a second switch while the first runs was not refused at once\n";
    if (SceneTransitionService::IsSecondSceneLoaded())
        failures += "the second scene counts as loaded while it only loads\n";
    const auto deadline = std::chrono::steady_clock::now() + kLoadBound;
    bool ended = false;
    // The switcher is asked before the clock, so loads that finish just as the time runs out still
    // count as ended.
    while (!(ended = !switcher->get_IsBusy() && !switcher->get_IsLoading()) &&
           std::chrono::steady_clock::now() < deadline)
    {
        PlayerLoop(true, false);
        // Yields to the loading thread between frames; with 1 ms per pass the bound allows at most
        // about 60000 frames.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (!ended)
        return failures + "the loads did not end within the bound\n";
    // Exactly one: the refused call went to s_Refused, and the additive load was queued without a
    // delegate.
    if (LoadAnswers::s_Loaded != 1)
        failures += "the switch was not reported as loaded once\n";
    if (!SceneTransitionService::IsSecondSceneLoaded())
        failures += "the second scene is not loaded\n";
    if (FindGameObjectByPath("/Stage Root") == nullptr)
        failures += "the second scene's objects are missing\n";
    if (FindGameObjectByPath("/Map Root") != nullptr)
        failures += "the replaced scene's objects are still there\n";
    if (FindGameObjectByPath("/Popup Root") == nullptr)
        failures += "the additive scene queued behind the switch did not load beside it\n";
    return failures;
}

// GoogleTest runs suites whose name ends in DeathTest ahead of the others.
TEST(SceneSwitchingSceneDeathTest, ASwitchReplacesTheBuiltSceneAndTheQueuedSceneLoadsBesideIt)
{
    kestrum::test::TemporaryFolder folder;
    kestrum::test::WriteWholeFile(folder.Path() + "/Stage.json", kStageScene);
    kestrum::test::WriteWholeFile(folder.Path() + "/Popup.json", kPopupScene);
    const kestrum::test::Built built = kestrum::test::BuildDescription(folder, kMainScenes);
    ASSERT_EQ(built.run.exitStatus, 0) << built.run.errors;
    const std::string dataFolder = built.dataFolder;
    // The child reports through its exit code and stderr, both of which must match. _Exit skips
    // destructors and exit handlers, so the child leaves the parent's folder object alone; stderr
    // is unbuffered, so the message still gets out.
    EXPECT_EXIT(
        {
            const std::string failures = SwitchScenes(dataFolder);
            std::fprintf(stderr, "%s\n", failures.empty() ? "the scenes switched" : failures.c_str());
            std::_Exit(failures.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "the scenes switched");
}
}

// The game's screen scenes as the data builder lays them out from their descriptions, opened and
// closed through the screen registry with the real scene manager: additive loads in the frame
// after the open, unloads at the end of the frame of the close, the one UI camera on every screen.

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Game/Model/Screens/ScreenEntry.h"
#include "Game/Model/Screens/ScreenLoader.h"
#include "Game/Views/Screens/MessageScreen.h"
#include "Game/Views/Screens/NotificationPromptScreen.h"
#include "Game/Views/Screens/UiCameraHolder.h"
#include "Platform/Corvane/String.h"
#include "Runtime/Player/Lifecycle/PlayerLoop.h"
#include "Runtime/Player/Lifecycle/PlayerStartup.h"
#include "Runtime/Settings/ScreenManager.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/SceneManagement/SceneManager.h"
#include "ScriptAPI/UI/Canvas.h"
#include "Tests/Support/FixedScreen.h"
#include "Tests/Tools/LoadedDataFolder.h"
#include "Tests/Tools/ProgramRuns.h"
#include "Tests/Tools/SampleArt.h"
#include "Tests/Tools/SceneLanguageBuilds.h"
#include "UISystem/Controls/Button.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace screen_scene_tests
{
using kestrum::test::Built;
using kestrum::test::LoadedDataFolder;
using kestrum::test::TemporaryFolder;
using KestrumEngine::Object;
using KestrumEngine::SceneManagement::SceneManager;

// The first scene holds the UI camera; the screens' scenes are the game's own descriptions.
const char kScreens[] = R"({"scenes": ["Main",
    {"name": "MessageScreen", "file": "Game/Screens/MessageScreen.json"},
    {"name": "NotificationPromptScreen", "file": "Game/Screens/NotificationPromptScreen.json"},
    {"name": "LinkRewardScreen", "file": "Game/Screens/LinkRewardScreen.json"}],
  "objects": [{"name": "UI Camera", "camera": {"depth": 5, "clearFlags": 3},
               "components": [{"script": "UiCameraHolder"}]}],
  "assets": {"Fonts/Screen": {"class": "Font", "dejavu": "DejaVuSans.ttf", "m_FontSize": 24}}})";

// Copies the three screen descriptions from the samples into the temporary folder under the same
// relative paths that kScreens names, adds the shared art to the description and builds it. The
// caller must check the returned run's exit status before using the data folder.
Built BuildScreens(const TemporaryFolder& folder)
{
    // mkdir makes a single level, so the parent folder comes first; the copies below need both.
    mkdir((folder.Path() + "/Game").c_str(), 0755);
    mkdir((folder.Path() + "/Game/Screens").c_str(), 0755);
    for (const char* screen : {"MessageScreen", "NotificationPromptScreen", "LinkRewardScreen"})
    {
        const std::string file = std::string("/Game/Screens/") + screen + ".json";
        kestrum::test::WriteWholeFile(folder.Path() + file,
                                      kestrum::test::ReadWholeFile(std::string(KESTRUM_SAMPLES_DIR) + file));
    }
    // The screens draw the game's sprites, which its shared art describes.
    std::string description = kScreens;
    // The new key goes in just before "assets" and ends with a comma, so the object stays valid
    // JSON. This needs the quoted word "assets" to stay in kScreens: without it find gives npos
    // and insert throws.
    description.insert(description.find("\"assets\""), "\"assetFiles\": [\"" +
                                                           kestrum::test::SamplesSeenFrom(folder.Path()) +
                                                           "/Art/GameArt.json\"], ");
    return kestrum::test::BuildDescriptionReachingSamples(folder, description);
}

corvane::String* Words(const char* text)
{
    return corvane::String::New(text);
}

// One player frame, with the game clock's late tick after it.
void Frame()
{
    PlayerLoop(true, true);
    if (SessionClock::LateTicked != nullptr)
        SessionClock::LateTicked->Invoke(0.0f);
}

// Asks the scene manager and not the screen registry, so a check sees whether the scene itself is
// there whatever the registry says.
bool IsLoaded(const char* sceneName)
{
    return SceneManager::GetSceneByName(Words(sceneName)).get_isLoaded();
}

// Collects the answers the screens give to their openers. One static list serves both screens, so
// the expected contents grow during the run: {true} after the message screen, {true, false} after
// the prompt.
class Heard : public corvane::Object
{
    CORVANE_CLASS(Heard, corvane::Object)

public:
    static void Result(bool result) { s_Results.push_back(result); }
    static ScreenClosedCallback* Callback()
    {
        // Result is static, so the delegate has no target object. The method is found by its name
        // and its one parameter, which depends on the registration at the end of the file.
        return static_cast<ScreenClosedCallback*>(System::MulticastDelegate::New(
            corvane::ClassOf<ScreenClosedCallback>(), nullptr, *corvane::ClassOf<Heard>().FindMethod("Result", 1)));
    }
    // Never cleared: the check runs once, in the child process of the death test, and so starts
    // with an empty list.
    static inline std::vector<bool> s_Results;
};

// What the run of the message screen fails to show, one line each.
std::string CheckMessageScreen(const std::string& dataFolder)
{
    // An empty result means success. A missing object that later lines would dereference ends the
    // run at once with what was gathered so far; other failed checks add a line and the run goes
    // on.
    LoadedDataFolder player(dataFolder);
    if (!player.Started() || !PlayerStartFirstScene())
        return "the player did not start on the data folder";
    // The player's screen (the prompt scales its texts to its height), taken back before the
    // engine's clean-up.
    struct InstalledScreen
    {
        // Locals are destroyed in reverse order, so being declared after the player makes this one
        // take the screen back first, on the early returns too.
        InstalledScreen() { SetScreenManager(&screen); }
        ~InstalledScreen() { SetScreenManager(nullptr); }
        kestrum::test::FixedScreen screen{640, 960};
    } installedScreen;
    std::string failures;
    // The first argument is the condition that must hold; the text is added only when it is false.
    auto fail = [&failures](bool ok, const char* what) { failures += ok ? "" : std::string(what) + "\n"; };
    Frame();
    UiCameraHolder* holder = UiCameraHolder::get_Instance();
    fail(Object::op_Implicit(holder), "the first scene's UI camera holder is not registered");

    // Later counts are compared with this one, so the check does not depend on how many scenes the
    // start leaves loaded.
    const int32_t scenesBefore = SceneManager::get_sceneCount();
    // Replaced by the second open before any frame runs. Both share the callback, so an answer to
    // this one as well would show up as an extra entry in the results.
    MessageScreen::Open(MessageScreen::Args::New(Words("first"), Words("never shown"), Heard::Callback()));
    MessageScreen::Args* second =
        MessageScreen::Args::New(Words("Saved"), Words("Your progress is safe."), Heard::Callback());
    second->confirmLabel = Words("Fine");
    MessageScreen::Open(second);
    fail(ScreenLoader::IsAnySceneLoading(), "the open does not wait for the load");
    Frame();
    Frame();
    // A load for each open would give scenesBefore + 2.
    fail(SceneManager::get_sceneCount() == scenesBefore + 1, "two opens in one frame did not load one scene");
    auto* screen = dynamic_cast<MessageScreen*>(ScreenLoader::GetScreen(MessageScreen::get_StaticSceneName()));
    if (!Object::op_Implicit(screen))
        return failures + "the loaded message screen did not register\n";
    fail(ScreenLoader::IsOpen(screen) && !ScreenLoader::IsAnySceneLoading(), "the loaded screen is not open");
    auto* args = dynamic_cast<MessageScreen::Args*>(
        ScreenLoader::GetEntry(MessageScreen::get_StaticSceneName(), false)->currentArgs);
    // Compares pointers: the registry's entry and the screen must both hold the very object passed
    // to the second open, not one with equal texts.
    fail(args == second && screen->args == second, "the second open's arguments did not reach the screen");
    // Null when the screen has no canvas, so the next check reports it instead of indexing an
    // empty array.
    auto* canvas = screen->GetComponentsInChildren<KestrumEngine::Canvas>()->get_Length() > 0
                       ? (*screen->GetComponentsInChildren<KestrumEngine::Canvas>())[0]
                       : nullptr;
    // The order matters: a missing canvas or holder stops the condition before either is
    // dereferenced.
    fail(canvas != nullptr && Object::op_Implicit(holder) &&
             Object::op_Equality(canvas->get_worldCamera(), holder->GetComponent<KestrumEngine::Camera>()),
         "the screen's canvas does not draw with the UI camera");
    KestrumEngine::GameObject* ownCamera = KestrumEngine::GameObject::Find(Words("Message Screen/Screen Camera"));
    fail(!Object::op_Implicit(ownCamera), "the screen scene's own camera is still on");

    // The described click calls the screen's confirm.
    KestrumEngine::GameObject* confirmObject =
        KestrumEngine::GameObject::Find(Words("Message Screen/Canvas/Panel/Confirm"));
    // A missing object and an object without a button both end as null and share one message.
    auto* confirm = Object::op_Implicit(confirmObject) ? confirmObject->GetComponent<Button>() : nullptr;
    if (confirm == nullptr)
        return failures + "the confirm button is missing\n";
    // Clicked twice with no frame between, while the scene is still loaded: the second click must
    // not give a second answer.
    confirm->get_onClick()->Invoke();
    confirm->get_onClick()->Invoke();
    // Comparing the whole list catches no answer, a wrong one and a repeated one: {}, {false} and
    // {true, true} all fail.
    fail(Heard::s_Results == std::vector<bool>{true}, "the opener did not hear true once");
    // No frame has run since the clicks, and the unload belongs to the end of a frame.
    fail(IsLoaded("MessageScreen"), "the scene went before the end of the frame");
    Frame();
    fail(!IsLoaded("MessageScreen") && SceneManager::get_sceneCount() == scenesBefore,
         "the closed screen's scene was not unloaded");
    fail(ScreenLoader::GetEntry(MessageScreen::get_StaticSceneName(), false) == nullptr, "the entry was kept");
    fail(!ScreenLoader::IsAnyScreenOpen(), "a screen is still listed as open");

    // A screen that keeps its scene loaded is hidden and shown again without a load.
    NotificationPromptScreen::Open(NotificationPromptScreen::Args::New(Heard::Callback()));
    Frame();
    Frame();
    auto* prompt = static_cast<SceneScreen*>(ScreenLoader::GetScreen(NotificationPromptScreen::get_StaticSceneName()));
    if (!Object::op_Implicit(prompt))
        return failures + "the notification prompt did not register\n";
    // Must be set before the dismissal, which would otherwise let the scene unload while prompt is
    // still used below.
    prompt->keepSceneLoaded = true;
    prompt->Dismiss();
    Frame();
    fail(IsLoaded("NotificationPromptScreen") && !prompt->get_IsVisible(), "the kept screen is not only hidden");
    const int32_t scenesWithPrompt = SceneManager::get_sceneCount();
    // Opened without a callback, so this second showing adds nothing to the results compared at
    // the end. The check after it runs before any frame, which is what proves that no load was
    // waited for.
    NotificationPromptScreen::Open(NotificationPromptScreen::Args::New(nullptr));
    fail(prompt->get_IsVisible() && !prompt->get_WasOpen() && ScreenLoader::IsOpen(prompt),
         "the kept screen is not shown again at once");
    // A load would only show in the frame after the open, so the count is compared after one.
    Frame();
    fail(SceneManager::get_sceneCount() == scenesWithPrompt, "the kept screen was loaded again");
    // The true is the message screen's confirm, the false the prompt's dismissal.
    fail(Heard::s_Results == std::vector<bool>{true, false}, "the prompt's opener did not hear false once");
    return failures;
}

// The build runs in the test process, while the player starts in the child that EXPECT_EXIT makes,
// so engine state and the static results stay out of other tests.
TEST(ScreenSceneDeathTest, TheMessageScreenOpensInItsOwnSceneWithTheUiCameraAndUnloadsWhenConfirmed)
{
    TemporaryFolder folder;
    const Built built = BuildScreens(folder);
    ASSERT_EQ(built.run.exitStatus, 0) << built.run.output << built.run.errors;
    const std::string dataFolder = built.dataFolder;
    // The child reports through its exit code and standard error, which must match the marker
    // text; on failure the gathered lines appear there instead. _Exit ends it without running
    // static destructors or exit handlers.
    EXPECT_EXIT(
        {
            const std::string failures = CheckMessageScreen(dataFolder);
            std::fprintf(stderr, "%s\n", failures.empty() ? "the screens hold" : failures.c_str());
            std::_Exit(failures.empty() ? 0 : 1);
        },
        testing::ExitedWithCode(0), "the screens hold");
}
}

// Result has to be listed here for Heard::Callback to find it by name.
CORVANE_DEFINE_CLASS(screen_scene_tests::Heard, GameAssembly, "Tests", "ScreenSceneHeard", corvane::kClassPublic,
                     CORVANE_METHOD(Result))

#pragma once

#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Views/Screens/SceneScreen.h"
#include "Runtime/CoreServices/Threads/AsyncOperation.h"
#include "Runtime/ObjectModel/Scenes/SceneManagerServices.h"
#include "Runtime/Settings/Input/InputManager.h"
#include "Tests/ScriptAPI/EngineManagerScope.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/SceneManagerTestSupport.h"

#include <optional>
#include <string>
#include <vector>

namespace KestrumEngine
{
class GameObject;
}

namespace kestrum::test
{
// A screen whose scene name, answer to CanClose and camera choice are the test's, noting each
// hook it runs as "<scene>: <hook>".
class NotingScreen : public SceneScreen
{
    CORVANE_CLASS(NotingScreen, SceneScreen)

public:
    corvane::String* get_SceneName() override { return sceneName; }
    bool CanClose() override { return !refuses; }
    bool KeepsOwnCamera() override { return keepsOwnCamera; }
    void OnShown() override { Note("shown"); }
    void SetArgs(ScreenArgs* args) override;
    void OnClose(bool result) override { Note(result ? "close true" : "close false"); }
    void OnClosed() override { Note("closed"); }

    void Note(const std::string& what);

    static inline std::vector<std::string> s_Notes;
    corvane::String* sceneName = nullptr;
    bool refuses = false;
    bool keepsOwnCamera = false;
    // SetArgs raises the null-reference exception.
    bool raisesOnArgs = false;
};

// Arguments with a tag whose close callback notes "<tag> <result>".
class TaggedArgs : public ScreenArgs
{
    CORVANE_CLASS(TaggedArgs, ScreenArgs)

public:
    static TaggedArgs* New(const char* tag);
    void OnClosedCallback(bool result);

    static inline std::vector<std::string> s_Heard;
    corvane::String* tag = nullptr;
};

// A scene load that is done as soon as it is queued.
class FinishedSceneLoad : public AsyncOperation
{
public:
    bool IsDone() override { return true; }
    float GetProgress() override { return 1.0f; }
};

// While it lives, every scene name counts as built (its own path, data file "level<index>"), and a
// load of one is only noted: the scene stays unloaded, and the test plays its screen's arrival.
class NotedSceneLoads : public SceneBuildList, public InstalledSceneLoader
{
public:
    NotedSceneLoads();
    ~NotedSceneLoads() override;
    NotedSceneLoads(const NotedSceneLoads&) = delete;
    NotedSceneLoads& operator=(const NotedSceneLoads&) = delete;

    // The build has room for every name a test asks for: the count is asked before the name.
    int32_t GetSceneCount() override { return kCapacity; }
    CoreString GetScenePath(int32_t buildIndex) override;
    CoreString GetSceneDataFile(int32_t buildIndex) override;
    int32_t GetSceneIndex(const char* pathOrName) override;
    AsyncOperation* QueueSceneLoad(Scene& scene, const char* dataFile, SceneLoadMode mode,
                                   bool mustCompleteNextFrame) override;
    void WaitForAllAsyncOperationsToComplete() override {}

    int LoadsOf(const std::string& sceneName) const;

private:
    static constexpr int32_t kCapacity = 1024;
    // The list installed before, given back at the end: the player's own serves the tests of
    // other folders in the same program.
    SceneBuildList* m_PreviousBuildList = nullptr;
    std::vector<std::string> m_Names;
    std::vector<std::string> m_Loaded;
    std::vector<FinishedSceneLoad*> m_Loads;
};

// The game's engine with the screen registry emptied before and after each test, and frames that
// end with the game clock's late tick. An input manager answers the screens' back key (no key is
// pressed unless a test sets one).
class ScreenFixture : public GameFixture
{
protected:
    void SetUp() override;
    void TearDown() override;
    static void ResetRegistry();

    // One frame of the loop, with the late tick after the frame's updates.
    void Frame();
    // The screen of the scene arriving as its loaded scene's behaviour: it starts in the next frame.
    static NotingScreen* Arrive(const char* sceneName, bool keepSceneLoaded = false, bool refuses = false);
    // Opens the scene and lets its screen arrive and start.
    NotingScreen* OpenAndArrive(const char* sceneName, ScreenArgs* args, bool keepSceneLoaded = false,
                                bool refuses = false);
    // The names of the open screens, the topmost last.
    static std::vector<std::string> OpenNames();
    // A screen's game object, destroyed with its hierarchy at tear-down as a scene unload destroys
    // it (so its texts release their generators).
    KestrumEngine::GameObject* DestroyedAtTearDown(KestrumEngine::GameObject* host);

    // Installed first, so a test's own build list or scene loader replaces them.
    NotedSceneLoads m_SceneLoads;
    std::optional<EngineManagerScope<InputManager>> m_Input;

private:
    std::vector<int32_t> m_Hosts;
};
}

#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class SceneLoadCompleted;
namespace corvane
{
class Enumerator;
}
namespace System
{
class Action;
}

// The game's way between its two main scenes: the transition overlay covers the screen, the scene
// loads through the scene switcher, the overlay uncovers the screen and the caller hears whether
// the scene loaded. The overlay is uncovered whatever the outcome. A persistent component made on
// first use.
class SceneTransitionService : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SceneTransitionService, KestrumEngine::CorvaneBehaviour)

public:
    // The live service; a missing or destroyed one is replaced by a new one kept across loads.
    static SceneTransitionService* get_Instance();

    // Raises OpeningFirst, covers the screen and opens the first main scene; the callback may be
    // null.
    void OpenFirst(SceneLoadCompleted* callback);
    // Covers the screen and opens the second main scene one frame later.
    void OpenSecond(SceneLoadCompleted* callback);
    void LoadFirstScene(SceneLoadCompleted* callback);
    // Raises the screen events' SecondSceneLoading, then loads the second main scene in the next frame.
    void LoadSecondSceneNextFrame(SceneLoadCompleted* callback);
    corvane::Enumerator LoadSceneNextFrame(corvane::String* sceneName, SceneLoadCompleted* callback);
    // Loads through the switcher; the callback hears the result first, then a loaded scene raises
    // SceneLoaded. Makes the game's sound service when it does not exist yet.
    static void LoadSceneWithSwitcher(corvane::String* sceneName, SceneLoadCompleted* callback);
    // Whether the first or the second main scene is loaded (not only loading).
    static bool IsFirstSceneLoaded();
    static bool IsSecondSceneLoaded();

    static constexpr char kGameObjectName[] = "SceneTransitionService";
    static constexpr char FirstSceneName[] = "WorldMap";
    static constexpr char SecondSceneName[] = "Stage";

    static inline SceneTransitionService* s_Instance = nullptr;
    static inline System::Action* OpeningFirst = nullptr;
    static inline System::Action* SceneLoaded = nullptr;

private:
    // Covers the screen, then loads the first or the second main scene.
    void Open(bool second, SceneLoadCompleted* callback);
};

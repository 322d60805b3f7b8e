#pragma once

#include "Game/Model/Screens/SceneLoadCompleted.h"
#include "Platform/Corvane/System/GenericQueueStack.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace corvane
{
class Enumerator;
}
namespace KestrumEngine
{
class AsyncOperation;
}

// Loads the game's scenes: at most one replacing load at a time (a second one while it runs is
// refused), and additive scenes one after the other from a queue whenever no replacing load runs.
// A persistent component made on first use.
class SceneSwitcher : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(SceneSwitcher, KestrumEngine::CorvaneBehaviour)

public:
    using NameQueue = System::Collections::Generic::Queue<corvane::String*>;

    // The live switcher; a missing or destroyed one is replaced by a new one kept across loads.
    static SceneSwitcher* get_Instance();
    void Init();

    // Starts the replacing load of the scene (after a running additive load), dropping the additive
    // scenes still queued; the callback hears whether it loaded. Refused while another replacing
    // load runs: the callback gets false at once and so does the caller.
    bool LoadScene(corvane::String* sceneName, SceneLoadCompleted* callback);
    // Loads the scene additively now, or after the loads before it.
    bool EnqueueAdditive(corvane::String* sceneName);
    void StopAll() { StopAllCoroutines(); }

    bool get_IsBusy() { return busy; }
    bool get_IsLoading() { return currentOperation != nullptr; }

    static constexpr char kGameObjectName[] = "SceneSwitcher";
    static constexpr char kLoadingSingle[] = "Loading the scene '";
    static constexpr char kLoadingAdditive[] = "Adding the scene '";
    static constexpr char kLoadingEnd[] = "'";
    static constexpr char kLoadFailed[] = "The scene cannot be loaded: '";

    static inline SceneSwitcher* s_Instance = nullptr;

    bool busy = false;
    KestrumEngine::AsyncOperation* currentOperation = nullptr;
    NameQueue* additiveQueue = nullptr;

private:
    void LoadSingle(corvane::String* sceneName, SceneLoadCompleted* callback);
    void LoadAdditive(corvane::String* sceneName);
    void ProcessQueue();
    // Forgets the operation as the current one, unless another has taken its place.
    void Finished(KestrumEngine::AsyncOperation* operation);
    // Whether the load could start; a scene that cannot be loaded is logged.
    bool Started(KestrumEngine::AsyncOperation* operation, corvane::String* sceneName);
    corvane::Enumerator SingleAfter(KestrumEngine::AsyncOperation* running, corvane::String* sceneName,
                                    SceneLoadCompleted* callback);
    corvane::Enumerator FinishSingle(KestrumEngine::AsyncOperation* operation, SceneLoadCompleted* callback);
    corvane::Enumerator FinishAdditive(KestrumEngine::AsyncOperation* operation);
};

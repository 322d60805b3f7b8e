/*
 * Keeps scene loads from running into each other. busy is set from the moment a replacing load is
 * accepted until it ends, currentOperation holds the load in flight, and additive scene names wait
 * in a queue while one is set. A load that starts gets a coroutine that looks at it once a frame;
 * when it is done, the coroutine clears the shared state, starts the next queued name and, for a
 * replacing load, tells the caller. A load that cannot start goes through the same steps at once,
 * without a coroutine.
 */
#include "Game/Views/Screens/SceneSwitcher.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Screens/ViewRequests.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Coroutines/AsyncOperation.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/SceneManagement/SceneManager.h"

using KestrumEngine::AsyncOperation;
using KestrumEngine::SceneManagement::LoadSceneMode;
using KestrumEngine::SceneManagement::SceneManager;

namespace
{
// Puts a scene name between two fixed pieces, the first of which opens the quote: kLoadingSingle,
// Stage and kLoadingEnd give: Loading the scene 'Stage'.
corvane::String* SwitchText(const char* before, corvane::String* sceneName, const char* after)
{
    return corvane::String::Concat(corvane::String::Concat(corvane::String::New(before), sceneName),
                                   corvane::String::New(after));
}

void Report(SceneLoadCompleted* callback, bool loaded)
{
    if (callback != nullptr)
        callback->Invoke(loaded);
}

// A null operation counts as finished, so a wait on it ends at once.
bool Running(AsyncOperation* operation)
{
    return operation != nullptr && !operation->get_isDone();
}
}

SceneSwitcher* SceneSwitcher::get_Instance()
{
    if (!KestrumEngine::Object::op_Implicit(s_Instance))
    {
        auto* host = KestrumEngine::GameObject::New(corvane::String::New(kGameObjectName));
        s_Instance = host->AddComponent<SceneSwitcher>();
        // Init makes the queue, which LoadScene and EnqueueAdditive use without a null check, so
        // it has to run before the switcher is handed out.
        s_Instance->Init();
        KestrumEngine::Object::DontDestroyOnLoad(host);
    }
    return s_Instance;
}

void SceneSwitcher::Init()
{
    additiveQueue = NameQueue::New();
    currentOperation = nullptr;
    busy = false;
}

bool SceneSwitcher::LoadScene(corvane::String* sceneName, SceneLoadCompleted* callback)
{
    // busy is already set while SingleAfter waits for an additive load, so a second replacing
    // request is refused then too, not only once the first one is really loading.
    if (busy)
    {
        Report(callback, false);
        return false;
    }
    busy = true;
    // Only names queued before this request are dropped; those added while the replacing load is
    // in flight stay and load after it.
    additiveQueue->Clear();
    // busy was false, so an operation still in flight here is an additive load, and the replacing
    // one has to wait for it.
    if (currentOperation == nullptr)
        LoadSingle(sceneName, callback);
    else
        StartCoroutine(SingleAfter(currentOperation, sceneName, callback));
    // True says that the request was accepted, not that the scene loaded: a load that fails to
    // start at once has already given the callback false by now.
    return true;
}

// With A in flight, B and C are queued; the end of A starts B and the end of B starts C, unless a
// LoadScene in between clears them.
bool SceneSwitcher::EnqueueAdditive(corvane::String* sceneName)
{
    if (currentOperation != nullptr)
        additiveQueue->Enqueue(sceneName);
    else
        LoadAdditive(sceneName);
    return true;
}

void SceneSwitcher::LoadSingle(corvane::String* sceneName, SceneLoadCompleted* callback)
{
    GameLog::Info(SwitchText(kLoadingSingle, sceneName, kLoadingEnd));
    AsyncOperation* operation = SceneManager::LoadSceneAsync(sceneName, LoadSceneMode::Single);
    if (!Started(operation, sceneName))
    {
        // A load that never started is no switch: the switcher is free again and says so.
        busy = false;
        // Names may have been queued while SingleAfter waited. No finishing coroutine runs for
        // this load, so they are started here, after busy is cleared, since ProcessQueue does
        // nothing while it is set.
        ProcessQueue();
        Report(callback, false);
        return;
    }
    currentOperation = operation;
    StartCoroutine(FinishSingle(operation, callback));
}

void SceneSwitcher::LoadAdditive(corvane::String* sceneName)
{
    AsyncOperation* operation = SceneManager::LoadSceneAsync(sceneName, LoadSceneMode::Additive);
    GameLog::Verbose(SwitchText(kLoadingAdditive, sceneName, kLoadingEnd));
    if (!Started(operation, sceneName))
    {
        // Moves on to the next name, so one scene that cannot load does not hold up those behind
        // it. The two methods call each other until a load starts or the queue is empty.
        ProcessQueue();
        return;
    }
    currentOperation = operation;
    StartCoroutine(FinishAdditive(operation));
}

bool SceneSwitcher::Started(AsyncOperation* operation, corvane::String* sceneName)
{
    if (operation != nullptr)
        return true;
    GameLog::Error(SwitchText(kLoadFailed, sceneName, kLoadingEnd));
    return false;
}

void SceneSwitcher::ProcessQueue()
{
    if (busy || currentOperation != nullptr || additiveQueue->get_Count() == 0)
        return;
    LoadAdditive(additiveQueue->Dequeue());
}

corvane::Enumerator SceneSwitcher::SingleAfter(AsyncOperation* running, corvane::String* sceneName,
                                               SceneLoadCompleted* callback)
{
    while (Running(running))
        co_yield nullptr;
    Finished(running);
    LoadSingle(sceneName, callback);
}

corvane::Enumerator SceneSwitcher::FinishSingle(AsyncOperation* operation, SceneLoadCompleted* callback)
{
    while (Running(operation))
        co_yield nullptr;
    // Both marks are cleared before ProcessQueue, which starts nothing while either is set, and
    // before the callback, so that a LoadScene made from the callback is accepted.
    busy = false;
    Finished(operation);
    ProcessQueue();
    Report(callback, true);
}

corvane::Enumerator SceneSwitcher::FinishAdditive(AsyncOperation* operation)
{
    while (Running(operation))
        co_yield nullptr;
    Finished(operation);
    ProcessQueue();
}

void SceneSwitcher::Finished(AsyncOperation* operation)
{
    // The waits on one finished load resume in either order in the same frame: the one that starts
    // the next load must not have it forgotten by the other.
    if (currentOperation == operation)
        currentOperation = nullptr;
}

namespace
{
// The locations the game's content asks for are loaded here. Installed before main: the game is linked whole, so
// every program with the request has this answer too.
struct AdditiveSceneRequestsRegistrar
{
    AdditiveSceneRequestsRegistrar()
    {
        // The switcher is looked up on each request, so installing the answer before main creates
        // no game object.
        ViewRequests::answers.enqueueAdditiveScene = [](corvane::String* sceneName) {
            return SceneSwitcher::get_Instance()->EnqueueAdditive(sceneName);
        };
    }
} s_AdditiveSceneRequestsRegistrar;
}

CORVANE_DEFINE_CLASS(SceneSwitcher, GameAssembly, "", "SceneSwitcher", corvane::kClassPublic,
                     CORVANE_FIELD(busy, corvane::kFieldPrivate),
                     CORVANE_FIELD(currentOperation, corvane::kFieldPrivate),
                     CORVANE_FIELD(additiveQueue, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(s_Instance, corvane::kFieldPrivate), CORVANE_METHOD(Init),
                     CORVANE_METHOD(LoadScene), CORVANE_METHOD(EnqueueAdditive), CORVANE_METHOD(StopAll))

/*
 * Turns a scene name into an engine load by way of a small request object. Request pushes the
 * input block, wraps the request's Complete in a delegate and hands it to WhenLoadable, which
 * invokes it at once; Complete pops the block and starts the load. Push and pop therefore sit in
 * two classes and must stay paired. Unloading and the one-frame delay run as coroutines on the
 * loader instead.
 */
#include "Game/Model/Screens/PopupSceneLoader.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Screens/BusyKind.h"
#include "Game/Model/Screens/ViewRequests.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Coroutines/Coroutine.h"
#include "ScriptAPI/Coroutines/YieldInstructions.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/SceneManagement/SceneManager.h"

using KestrumEngine::SceneManagement::LoadSceneMode;
using KestrumEngine::SceneManagement::SceneManager;

namespace
{
// The text before the name brings the opening quote, so a scene called Map gives: Scene load
// requested: 'Map'.
corvane::String* Quoted(const char* before, corvane::String* name)
{
    return corvane::String::Concat(corvane::String::New(before), name, corvane::String::New("'"));
}
}

void PopupSceneLoader::LoadScene(corvane::String* sceneName)
{
    Request(sceneName, false);
}

void PopupSceneLoader::LoadSceneAdditive(corvane::String* sceneName)
{
    Request(sceneName, true);
}

void PopupSceneLoader::Request(corvane::String* sceneName, bool additive)
{
    // Left before anything else happens, so the trail names the scene even if a later step fails.
    GameLog::Breadcrumb(Quoted(additive ? kAdditiveBreadcrumb : kLoadBreadcrumb, sceneName));
    ViewRequests::PushBusy(BusyKind::BlockInput);
    PopupSceneLoadRequest* request = PopupSceneLoadRequest::New(sceneName, additive);
    // Looked up once by name and argument count, then kept for later requests. Complete must stay
    // in the class definition below, since Required does not accept a missing method.
    static const corvane::Method* complete = corvane::ClassOf<PopupSceneLoadRequest>().FindMethod("Complete", 1);
    // The delegate's target is the request, which carries the name and the mode through to
    // Complete.
    WhenLoadable(sceneName, static_cast<SceneAction*>(System::MulticastDelegate::New(
                                corvane::ClassOf<SceneAction>(), request, corvane::Required(complete))));
}

void PopupSceneLoader::UnloadSceneAtEndOfFrame(corvane::String* sceneName)
{
    StartCoroutine(UnloadAfterFrame(sceneName));
}

corvane::Enumerator PopupSceneLoader::UnloadAfterFrame(corvane::String* sceneName)
{
    // Unloading waits until the frame has been rendered, so the scene's objects are still there
    // for the rest of it.
    co_yield KestrumEngine::WaitForEndOfFrame::New();
    SceneManager::UnloadScene(sceneName);
}

void PopupSceneLoader::WhenLoadable(corvane::String* sceneName, SceneAction* action)
{
    // Runs within the caller's stack: when Request returns, Complete has already run.
    corvane::Required(action).Invoke(sceneName);
}

corvane::Enumerator PopupSceneLoader::WaitOneFrame()
{
    co_yield nullptr;
}

corvane::Enumerator PopupSceneLoader::InvokeNextFrame(corvane::String* sceneName, SceneAction* action)
{
    // Yielding the started coroutine holds this one until the inner wait has finished.
    co_yield StartCoroutine(WaitOneFrame());
    corvane::Required(action).Invoke(sceneName);
}

PopupSceneLoadRequest* PopupSceneLoadRequest::New(corvane::String* sceneName, bool additive)
{
    auto* request = static_cast<PopupSceneLoadRequest*>(corvane::NewObject(CorvaneStaticClass()));
    request->sceneName = sceneName;
    request->additive = additive;
    return request;
}

void PopupSceneLoadRequest::Complete(corvane::String* loadableName)
{
    KestrumEngine::Debug::Log(
        Quoted(additive ? PopupSceneLoader::kLoadingAdditiveLine : PopupSceneLoader::kLoadingLine, sceneName));
    // Released before the load begins: a load that fails leaves no block behind.
    ViewRequests::PopBusy(BusyKind::BlockInput);
    // Uses the name handed in by WhenLoadable, while the log line above uses the stored one; at
    // present both are the same string.
    SceneManager::LoadScene(loadableName, additive ? LoadSceneMode::Additive : LoadSceneMode::Single);
}

CORVANE_DEFINE_CLASS(PopupSceneLoader, GameAssembly, "", "PopupSceneLoader", corvane::kClassPublic,
                     CORVANE_METHOD(LoadScene), CORVANE_METHOD(LoadSceneAdditive),
                     CORVANE_METHOD(UnloadSceneAtEndOfFrame), CORVANE_METHOD(WhenLoadable),
                     CORVANE_METHOD(WaitOneFrame), CORVANE_METHOD(InvokeNextFrame))
CORVANE_DEFINE_CLASS(PopupSceneLoadRequest, GameAssembly, "", "PopupSceneLoadRequest", corvane::kClassPublic,
                     CORVANE_FIELD(sceneName, corvane::kFieldPublic), CORVANE_FIELD(additive, corvane::kFieldPublic),
                     CORVANE_METHOD(Complete))

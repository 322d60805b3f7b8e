/*
 * Opens the two main scenes behind an overlay through a chain of callbacks. Open makes a
 * SceneOpening that waits for the overlay to cover the screen, then asks the service to load; the
 * service wraps the callback in a SceneLoadAnnouncement and hands it to SceneSwitcher. The result
 * travels back the other way: the announcement calls the opening, which uncovers the screen and
 * calls the caller, and only then is SceneLoaded raised. The state of one opening lives in its own
 * object, so the service itself keeps none.
 */
#include "Game/Views/Screens/SceneTransitionService.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Screens/ScreenEvents.h"
#include "Game/Model/Screens/ViewRequests.h"
#include "Game/Views/Presentation/GameAudio.h"
#include "Game/Views/SceneFlow/TransitionOverlay.h"
#include "Game/Views/Screens/SceneSwitcher.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Resources/Resources.h"
#include "ScriptAPI/SceneManagement/SceneManager.h"

namespace
{
// Makes a delegate that calls a method of the target, found by its name and number of arguments.
// The found method is used without a check, so the name and count must match a method registered
// for the target's class.
template<class Delegate>
Delegate* Calling(corvane::Object* target, const char* method, int32_t arguments)
{
    return static_cast<Delegate*>(System::MulticastDelegate::New(corvane::ClassOf<Delegate>(), target,
                                                                 *target->GetClass().FindMethod(method, arguments)));
}

void Raise(System::Action* event)
{
    if (event != nullptr)
        event->Invoke();
}
}

// A load through the switcher: the caller's callback hears the result, then a loaded scene is
// announced.
class SceneLoadAnnouncement : public corvane::Object
{
    CORVANE_CLASS(SceneLoadAnnouncement, corvane::Object)

    void OnLoaded(bool loaded)
    {
        if (callback != nullptr)
            callback->Invoke(loaded);
        // The event is read when the load ends, so handlers added while the scene was loading are
        // called too. A refused or failed load raises nothing.
        if (loaded)
            Raise(SceneTransitionService::SceneLoaded);
    }

    SceneLoadCompleted* callback = nullptr;
};

// One opening of a main scene behind the overlay: once the overlay covers the screen the scene
// loads; whatever the result, the unused assets are released, the overlay uncovers the screen and
// the caller hears it.
class SceneOpening : public corvane::Object
{
    CORVANE_CLASS(SceneOpening, corvane::Object)

    void OnCovered(TransitionOverlay* covering)
    {
        // Null when Open found no overlay and called this itself; OnLoaded then has nothing to
        // uncover.
        overlay = covering;
        // The opening puts its own OnLoaded between the load and the caller, so the cleanup and
        // the uncovering come before the caller hears the result.
        auto* completion = Calling<SceneLoadCompleted>(this, "OnLoaded", 1);
        if (second)
            service->LoadSecondSceneNextFrame(completion);
        else
            service->LoadFirstScene(completion);
    }

    void OnLoaded(bool loaded)
    {
        // Asked for before Finish, while the overlay, if there is one, has not yet been told to
        // uncover the screen.
        KestrumEngine::Resources::UnloadUnusedAssets();
        // The overlay may be null, or may have been destroyed by the time the load ends.
        if (KestrumEngine::Object::op_Implicit(overlay))
            overlay->Finish();
        if (callback != nullptr)
            callback->Invoke(loaded);
    }

    SceneTransitionService* service = nullptr;
    SceneLoadCompleted* callback = nullptr;
    TransitionOverlay* overlay = nullptr;
    bool second = false;
};

SceneTransitionService* SceneTransitionService::get_Instance()
{
    if (!KestrumEngine::Object::op_Implicit(s_Instance))
    {
        auto* host = KestrumEngine::GameObject::New(corvane::String::New(kGameObjectName));
        // No Init call is needed here, unlike in SceneSwitcher: the service has no instance fields
        // to set up.
        s_Instance = host->AddComponent<SceneTransitionService>();
        KestrumEngine::Object::DontDestroyOnLoad(host);
    }
    return s_Instance;
}

void SceneTransitionService::OpenFirst(SceneLoadCompleted* callback)
{
    // Raised before the overlay is asked to show, so handlers run ahead of the whole opening.
    // OpenSecond has no such event; its counterpart is raised in LoadSecondSceneNextFrame, after
    // the screen is covered.
    Raise(OpeningFirst);
    Open(false, callback);
}

void SceneTransitionService::OpenSecond(SceneLoadCompleted* callback)
{
    Open(true, callback);
}

void SceneTransitionService::Open(bool second, SceneLoadCompleted* callback)
{
    // A new object for each call, so two openings that overlap do not overwrite each other's
    // callback or overlay.
    auto* opening = static_cast<SceneOpening*>(corvane::NewObject(corvane::ClassOf<SceneOpening>()));
    opening->service = this;
    opening->callback = callback;
    opening->second = second;
    // Without an overlay to cover the screen the scene still opens, uncovered.
    if (TransitionOverlay::Show(second, true, Calling<TransitionCovered>(opening, "OnCovered", 1)) == nullptr)
        opening->OnCovered(nullptr);
}

void SceneTransitionService::LoadFirstScene(SceneLoadCompleted* callback)
{
    LoadSceneWithSwitcher(corvane::String::New(FirstSceneName), callback);
}

void SceneTransitionService::LoadSecondSceneNextFrame(SceneLoadCompleted* callback)
{
    // Handlers run in the frame before the load is asked for, so they can finish work that must
    // precede it.
    Raise(ScreenEvents::SecondSceneLoading);
    StartCoroutine(LoadSceneNextFrame(corvane::String::New(SecondSceneName), callback));
}

corvane::Enumerator SceneTransitionService::LoadSceneNextFrame(corvane::String* sceneName, SceneLoadCompleted* callback)
{
    // One yield puts the load off to the next frame; the arguments are kept in the coroutine until
    // then.
    co_yield nullptr;
    LoadSceneWithSwitcher(sceneName, callback);
}

void SceneTransitionService::LoadSceneWithSwitcher(corvane::String* sceneName, SceneLoadCompleted* callback)
{
    auto* announcement =
        static_cast<SceneLoadAnnouncement*>(corvane::NewObject(corvane::ClassOf<SceneLoadAnnouncement>()));
    announcement->callback = callback;
    // The callback can run before this call returns: when another replacing load is running, the
    // switcher answers false at once, and an opening then uncovers the screen without a new scene.
    SceneSwitcher::get_Instance()->LoadScene(sceneName, Calling<SceneLoadCompleted>(announcement, "OnLoaded", 1));
    // Checked whatever became of the load, as the answer of LoadScene is not used here.
    if (!GameAudio::get_IsInitialized())
        GameAudio::Initialize();
}

namespace
{
bool IsSceneLoaded(const char* sceneName)
{
    using KestrumEngine::SceneManagement::SceneManager;
    return SceneManager::GetSceneByName(corvane::String::New(sceneName)).get_isLoaded();
}
}

bool SceneTransitionService::IsFirstSceneLoaded()
{
    return IsSceneLoaded(FirstSceneName);
}

bool SceneTransitionService::IsSecondSceneLoaded()
{
    return IsSceneLoaded(SecondSceneName);
}

namespace
{
// The game's rules (the links the routes follow, the popup service) open the main scenes here.
// Installed before main: the game is linked whole, so every program with the request has this
// answer too.
struct MainSceneRequestsRegistrar
{
    MainSceneRequestsRegistrar()
    {
        // The loaded check is static and is installed directly. The two openings need the service,
        // so they get it when they are called, which keeps it from being created before main.
        ViewRequests::answers.isFirstSceneLoaded = &SceneTransitionService::IsFirstSceneLoaded;
        ViewRequests::answers.openFirstScene = [](SceneLoadCompleted* callback) {
            SceneTransitionService::get_Instance()->OpenFirst(callback);
        };
        ViewRequests::answers.openSecondScene = [](SceneLoadCompleted* callback) {
            SceneTransitionService::get_Instance()->OpenSecond(callback);
        };
    }
} s_MainSceneRequestsRegistrar;
}

// OnLoaded and OnCovered are looked up by these names in Calling, so renaming either method means
// changing its entry here and the text at the call as well.
CORVANE_DEFINE_CLASS(SceneLoadAnnouncement, GameAssembly, "", "SceneLoadAnnouncement", corvane::kClassSealed,
                     CORVANE_FIELD(callback, corvane::kFieldPrivate), CORVANE_METHOD(OnLoaded))
CORVANE_DEFINE_CLASS(SceneOpening, GameAssembly, "", "SceneOpening", corvane::kClassSealed,
                     CORVANE_FIELD(service, corvane::kFieldPrivate), CORVANE_FIELD(callback, corvane::kFieldPrivate),
                     CORVANE_FIELD(overlay, corvane::kFieldPrivate), CORVANE_FIELD(second, corvane::kFieldPrivate),
                     CORVANE_METHOD(OnCovered), CORVANE_METHOD(OnLoaded))
CORVANE_DEFINE_CLASS(SceneTransitionService, GameAssembly, "", "SceneTransitionService", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(s_Instance, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(OpeningFirst, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(SceneLoaded, corvane::kFieldPublic), CORVANE_METHOD(OpenFirst),
                     CORVANE_METHOD(OpenSecond), CORVANE_METHOD(LoadFirstScene),
                     CORVANE_METHOD(LoadSecondSceneNextFrame), CORVANE_METHOD(IsFirstSceneLoaded),
                     CORVANE_METHOD(IsSecondSceneLoaded))

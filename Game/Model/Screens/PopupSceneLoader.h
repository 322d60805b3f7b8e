#pragma once

#include "Game/Base/Generics/Singleton.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/System/GenericDelegates.h"

// The one place that starts scene loads by name: the input is blocked from the request until the
// load begins (the block is released first, so a failing load leaves none behind), a breadcrumb
// is left for crash reports, and popup scenes are unloaded once the frame that closed them has
// been drawn. Reached through Singleton<T>::get_Instance, which makes it on first use.
class PopupSceneLoader : public Singleton<PopupSceneLoader>
{
    CORVANE_CLASS(PopupSceneLoader, Singleton<PopupSceneLoader>)

public:
    using SceneAction = System::Action1<corvane::String*>;

    // Replaces the open scenes.
    void LoadScene(corvane::String* sceneName);
    // On top of the open scenes; popups open this way.
    void LoadSceneAdditive(corvane::String* sceneName);
    void UnloadSceneAtEndOfFrame(corvane::String* sceneName);
    // Calls the action with the name at once: every scene is loadable when asked.
    static void WhenLoadable(corvane::String* sceneName, SceneAction* action);
    // One frame.
    static corvane::Enumerator WaitOneFrame();
    // Waits one frame, then calls the action with the name.
    corvane::Enumerator InvokeNextFrame(corvane::String* sceneName, SceneAction* action);

    // Each is followed by the scene's name and a closing quote.
    static constexpr char kLoadBreadcrumb[] = "Scene load requested: '";
    static constexpr char kAdditiveBreadcrumb[] = "Additive scene load requested: '";
    static constexpr char kLoadingLine[] = "Loading scene '";
    static constexpr char kLoadingAdditiveLine[] = "Loading scene additively '";

private:
    void Request(corvane::String* sceneName, bool additive);
    corvane::Enumerator UnloadAfterFrame(corvane::String* sceneName);
};

// One pending load: the scene's name and how it opens. Its completion pops the input block and
// starts the engine's load.
class PopupSceneLoadRequest : public corvane::Object
{
    CORVANE_CLASS(PopupSceneLoadRequest, corvane::Object)

    static PopupSceneLoadRequest* New(corvane::String* sceneName, bool additive);
    void Complete(corvane::String* sceneName);

    corvane::String* sceneName = nullptr;
    bool additive = false;
};

/*
 * Tracks one location scene from the load request to its unloading. RequestLoad moves the entry to
 * loading, Attach takes the view and leaves it hidden, SetShown switches between hidden and shown,
 * and Unload returns it to not loaded. The state and the view are checked together, so most steps
 * do nothing when called out of turn.
 */
#include "Game/Model/Screens/Locations/LocationEntry.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/FieldOfGameClass.h"
#include "Game/Model/Screens/Locations/StageLocation.h"
#include "Game/Model/Screens/ViewRequests.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/SceneManagement/SceneManager.h"

using EngineObject = KestrumEngine::Object;

void LocationEntryEvent::Invoke(LocationEntry* entry)
{
    void* arguments[] = {entry};
    MulticastDelegate::Invoke(arguments);
}

LocationEntry* LocationEntry::New(corvane::String* key)
{
    auto* entry = static_cast<LocationEntry*>(corvane::NewObject(corvane::ClassOf<LocationEntry>()));
    entry->key = key;
    return entry;
}

bool LocationEntry::IsLoaded()
{
    // Both are needed: the state alone would still say loaded after the view's object was
    // destroyed.
    return EngineObject::op_Implicit(view) && (state == kHidden || state == kShown);
}

bool LocationEntry::IsLoadingOrLoaded()
{
    return state == kLoading || IsLoaded();
}

void LocationEntry::RequestLoad()
{
    if (state != kNotLoaded || corvane::String::IsNullOrEmpty(key))
        return;
    // Set before the request is queued, so a repeated call stops at the check above.
    state = kLoading;
    ViewRequests::EnqueueAdditiveScene(key);
}

void LocationEntry::Attach(KestrumEngine::CorvaneBehaviour* adopted)
{
    if (!EngineObject::op_Implicit(adopted))
        return;
    if (IsLoaded())
    {
        KestrumEngine::Debug::LogError(corvane::String::Concat(corvane::String::New(kAttachRefused), key,
                                                               corvane::String::New(kAttachRefusedEnd)));
        return;
    }
    view = adopted;
    // Shown is only a stepping stone: SetShown ignores an entry that is not loaded, so the state
    // must count as loaded first. The call then deactivates the root, turns the camera off and
    // leaves the state hidden.
    state = kShown;
    SetShown(false, true);
}

void LocationEntry::SetShown(bool show, bool cameraOn)
{
    if (!IsLoaded())
        return;
    state = show ? kShown : kHidden;
    KestrumEngine::GameObject* root = view->get_gameObject();
    if (root->get_activeSelf() != show)
        root->SetActive(show);
    // Runs even when the root's activity did not change, so a shown location can have just its
    // camera switched. With show false the camera goes off whatever cameraOn says.
    StageLocation::Of(view).SetVisible(cameraOn && show);
}

bool LocationEntry::Unload(bool onlyHidden)
{
    if (!EngineObject::op_Implicit(view))
        return false;
    if (state != kHidden && state != kShown)
        return false;
    // Unload() on a shown location returns false here, while Unload(false) goes on and unloads it.
    if (onlyHidden && state == kShown)
        return false;
    // The scene name comes from the view, so it must be read before the view is cleared.
    KestrumEngine::SceneManagement::SceneManager::UnloadScene(StageLocation::Of(view).get_SceneName());
    // Back at not loaded, the entry can be requested again.
    state = kNotLoaded;
    view = nullptr;
    return true;
}

bool LocationEntry::SameLocation(LocationEntry* other)
{
    return other != nullptr && corvane::String::op_Equality(other->key, key);
}

CORVANE_DEFINE_CLASS(LocationEntryEvent, GameAssembly, "", "LocationEntryEvent",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(LocationEntry*)>("Invoke"))
CORVANE_DEFINE_CLASS(LocationEntry, GameAssembly, "", "LocationEntry", corvane::kClassPublic,
                     CORVANE_FIELD(key, corvane::kFieldPublic), CORVANE_FIELD(state, corvane::kFieldPublic),
                     FieldOfGameClass<"LocationView">(CORVANE_FIELD(view, corvane::kFieldPublic)),
                     CORVANE_METHOD(IsLoaded), CORVANE_METHOD(RequestLoad), CORVANE_METHOD(SetShown),
                     CORVANE_METHOD(SameLocation))

/*
 * Keeps a map from scene name to location entry and moves the shown location from one entry to
 * another. A request goes through Prepare, which finds or makes the entry and asks for its load;
 * the Switch coroutine then waits until the entry is loaded and hands it to SetCurrent. From the
 * other side, a waking view reaches OnViewAwakened through the LocationView::Awakened event and is
 * attached to the entry of its scene name. The camera, trigger, pause and resume calls go to the
 * view of the current entry and do nothing while there is none. The event is connected only
 * between OnEnable and OnDisable, so views that wake outside that span are not adopted.
 */
#include "Game/Views/Screens/Locations/LocationCache.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Screens/Locations/LocationEntry.h"
#include "Game/Model/Screens/StagePlay.h"
#include "Game/Views/Screens/Locations/LocationCameraRig.h"
#include "Game/Views/Screens/Locations/LocationView.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/GenericHashSet.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"

using EngineObject = KestrumEngine::Object;

namespace LocationCacheParts
{
// Reads the view's game object and scene name without a test, so the caller must have checked the
// view first, as OnViewAwakened does.
void WarnAbout(LocationView* view, const char* middle, const char* end)
{
    corvane::String* text = corvane::String::Concat(corvane::String::New(LocationCache::kLogPrefix),
                                                    view->get_gameObject()->get_name(), corvane::String::New(middle));
    KestrumEngine::Debug::LogWarning(corvane::String::Concat(text, view->sceneName, corvane::String::New(end)));
}
}

// Starts with a new, empty map and does not unload what an older map held. Prepare calls it when
// the map is null, which is the state UnloadAll leaves behind.
void LocationCache::Initialize()
{
    current = nullptr;
    switching = false;
    cameraHidden = false;
    entries = EntryMap::New();
}

void LocationCache::OnEnable()
{
    // The delegate is kept in a field so that OnDisable can disconnect the same object that was
    // connected here.
    awakenedHandler =
        System::MulticastDelegate::New(corvane::ClassOf<LocationViewEvent>(), this,
                                       *corvane::ClassOf<LocationCache>().FindMethod("OnViewAwakened", 1));
    EventSubscription::Connect(LocationView::Awakened, awakenedHandler);
}

void LocationCache::OnDisable()
{
    EventSubscription::Disconnect(LocationView::Awakened, awakenedHandler);
    // A stopped Switch never reaches its own last line, so the flag is cleared here. It is static,
    // and left set it would make SwitchTo drop each later request.
    StopAllCoroutines();
    switching = false;
}

LocationEntry* LocationCache::Prepare(corvane::String* sceneName)
{
    if (entries == nullptr)
        Initialize();
    LocationEntry* entry = nullptr;
    if (sceneName == nullptr || !entries->TryGetValue(sceneName, &entry))
    {
        entry = LocationEntry::New(sceneName);
        // A play without a location gets an entry that never loads; only named ones are kept.
        if (sceneName != nullptr)
            entries->Add(sceneName, entry);
    }
    // The load is asked for on a found entry as well as on a new one. A new named entry is in the
    // map by now, so a view that wakes for it is found by name and not reported as unknown.
    entry->RequestLoad();
    return entry;
}

LocationEntry* LocationCache::PrepareFor(StagePlay* play)
{
    return play != nullptr ? Prepare(play->LocationScene) : nullptr;
}

void LocationCache::SwitchTo(StagePlay* play)
{
    if (switching || play == nullptr)
        return;
    StartCoroutine(Switch(play));
}

corvane::Enumerator LocationCache::Switch(StagePlay* play)
{
    // Tested again because the coroutine body may start later than the test in SwitchTo.
    if (switching)
        co_return;
    // A play without a location would hold every later switch for ever, waiting for a scene that
    // is never asked for.
    if (corvane::String::IsNullOrEmpty(play->LocationScene))
    {
        KestrumEngine::Debug::LogError(corvane::String::New(kNoLocationError));
        co_return;
    }
    switching = true;
    LocationEntry* entry = Prepare(play->LocationScene);
    // Yields once before the first test, so even a location that is already loaded is shown no
    // earlier than the next resume.
    co_yield nullptr;
    while (!entry->IsLoaded())
        co_yield nullptr;
    SetCurrent(entry);
    switching = false;
}

// Hides the old entry before showing the new one. Null just hides the old one and leaves nothing
// current, without raising CurrentChanged.
void LocationCache::SetCurrent(LocationEntry* entry)
{
    if (current != nullptr)
    {
        current->SetShown(false, true);
        current = nullptr;
    }
    if (entry == nullptr)
        return;
    current = entry;
    // The hidden camera state outlives a switch: after SetCameraVisible(false) the new location
    // gets SetShown(true, false).
    current->SetShown(true, !cameraHidden);
    // Raised last, so listeners find the new entry already current and shown.
    if (LocationSwitcher::CurrentChanged != nullptr)
        LocationSwitcher::CurrentChanged->Invoke(current);
}

void LocationCache::UnloadAll()
{
    if (entries != nullptr)
    {
        for (LocationEntry* entry : entries->get_Values())
        {
            // An entry whose scene has not woken has no view and so nothing to destroy.
            if (EngineObject::op_Implicit(entry->view))
                EngineObject::Destroy(entry->view->get_gameObject());
        }
    }
    // The null map makes OnViewAwakened ignore waking views until Prepare builds a new one.
    entries = nullptr;
    current = nullptr;
    switching = false;
}

void LocationCache::UnloadExcept(NameSet* keep)
{
    if (entries == nullptr)
        return;
    // Collected first: the walk may not see the dictionary change.
    auto* doomed = System::Collections::Generic::List<corvane::String*>::New();
    for (auto pair : *entries)
    {
        // A null set keeps only the current entry. With cave, lake and ruin in the map, cave
        // current and lake in the set, only ruin is collected.
        if (pair.get_Value() != current && (keep == nullptr || !keep->Contains(pair.get_Key())))
            doomed->Add(pair.get_Key());
    }
    for (int32_t i = 0; i < doomed->get_Count(); ++i)
        Unload(doomed->get_Item(i));
}

void LocationCache::Unload(corvane::String* sceneName)
{
    LocationEntry* entry = nullptr;
    if (entries == nullptr || sceneName == nullptr || !entries->TryGetValue(sceneName, &entry))
        return;
    // When the entry refuses to unload it stays in the map under its name, so a later call can try
    // again.
    if (entry == current || !entry->Unload(true))
        return;
    entries->Remove(sceneName);
    KestrumEngine::Debug::Log(
        corvane::String::Concat(corvane::String::New(kUnloaded), sceneName, corvane::String::New(kUnloadedEnd)));
}

// Gives null when nothing is current or when the entry has no live view, so callers need only one
// null test.
LocationView* LocationCache::CurrentView()
{
    if (current == nullptr || !EngineObject::op_Implicit(current->view))
        return nullptr;
    return LocationView::Of(current->view);
}

KestrumEngine::Camera* LocationCache::CurrentCamera()
{
    LocationView* view = CurrentView();
    return view != nullptr ? view->get_Camera() : nullptr;
}

void LocationCache::TriggerCurrent(corvane::String* triggerName)
{
    LocationView* view = CurrentView();
    if (view != nullptr && EngineObject::op_Implicit(view->cameraRig))
        view->cameraRig->SetTrigger(triggerName);
}

void LocationCache::SetCameraVisible(bool visible)
{
    // Stored before the view is looked up, so a call made with no location on screen still counts
    // when SetCurrent shows the next one.
    cameraHidden = !visible;
    LocationView* view = CurrentView();
    if (view != nullptr)
        view->SetVisible(visible);
}

void LocationCache::PauseCurrent()
{
    LocationView* view = CurrentView();
    if (view != nullptr)
        view->Pause();
}

void LocationCache::ResumeCurrent()
{
    LocationView* view = CurrentView();
    if (view != nullptr)
        view->Resume();
}

// The cache adopts each location as its scene wakes: the view is set up and hidden until shown.
void LocationCache::OnViewAwakened(LocationView* view)
{
    if (entries == nullptr || !EngineObject::op_Implicit(view) || corvane::String::IsNullOrEmpty(view->sceneName))
        return;
    LocationEntry* entry = nullptr;
    if (!entries->TryGetValue(view->sceneName, &entry))
    {
        LocationCacheParts::WarnAbout(view, kUnknownSceneWarning, kUnknownSceneEnd);
        entry = LocationEntry::New(view->sceneName);
        // The unexpected scene is kept under its name, so a later Prepare finds this entry and
        // does not make a second one.
        entries->Add(view->sceneName, entry);
    }
    if (entry->IsLoaded())
    {
        LocationCacheParts::WarnAbout(view, kUnknownSceneWarning, kReplacedSceneEnd);
        // The old view has to go before Attach below gives the entry its new one.
        entry->Unload(false);
    }
    // This runs inside the view's Awake, before its ResetLocation, so the lists filled here are
    // the ones that reset rolls and clears.
    view->Initialize();
    entry->Attach(view);
    entry->SetShown(false, true);
}

// OnEnable looks up OnViewAwakened by name and with one parameter, so a rename or a changed
// signature has to be made in both places.
CORVANE_DEFINE_CLASS(LocationCache, GameAssembly, "", "LocationCache", corvane::kClassPublic,
                     CORVANE_FIELD(current, corvane::kFieldPrivate),
                     CORVANE_FIELD(cameraHidden, corvane::kFieldPrivate),
                     CORVANE_FIELD(entries, corvane::kFieldPrivate),
                     CORVANE_FIELD(awakenedHandler, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(switching, corvane::kFieldPublic), CORVANE_METHOD(Initialize),
                     CORVANE_METHOD(OnEnable), CORVANE_METHOD(OnDisable), CORVANE_METHOD(OnViewAwakened),
                     CORVANE_METHOD(SwitchTo), CORVANE_METHOD(SetCurrent), CORVANE_METHOD(UnloadAll),
                     CORVANE_METHOD(SetCameraVisible))

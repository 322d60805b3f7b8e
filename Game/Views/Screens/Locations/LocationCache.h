#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericHashSet.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class LocationEntry;
class LocationView;
class StagePlay;
namespace corvane
{
class Enumerator;
}
namespace KestrumEngine
{
class Camera;
}

// Takes (the location shown now).
class LocationEntryEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(LocationEntryEvent, System::MulticastDelegate)
    void Invoke(LocationEntry* entry);
};

// Keeps every location visited as an additively loaded scene, shows the current one and hides the
// others. A location's view is adopted as its scene wakes; locations no longer wanted are unloaded.
// One switch runs at a time: a switch asked for while one runs is dropped.
class LocationCache : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(LocationCache, KestrumEngine::CorvaneBehaviour)

public:
    using EntryMap = System::Collections::Generic::Dictionary<corvane::String*, LocationEntry*>;
    using NameSet = System::Collections::Generic::HashSet<corvane::String*>;

    void Initialize();
    void OnEnable();
    void OnDisable();
    // The location's entry, made when new, with its load asked for.
    LocationEntry* Prepare(corvane::String* sceneName);
    // The play's location; null without a play.
    LocationEntry* PrepareFor(StagePlay* play);
    // Shows the play's location once it is loaded.
    void SwitchTo(StagePlay* play);
    void SetCurrent(LocationEntry* entry);
    // Destroys every location's objects and forgets them all.
    void UnloadAll();
    // Unloads every hidden location that is neither current nor named.
    void UnloadExcept(NameSet* keep);
    // Unloads the hidden location of that name; the current one stays.
    void Unload(corvane::String* sceneName);
    KestrumEngine::Camera* CurrentCamera();
    void TriggerCurrent(corvane::String* triggerName);
    void SetCameraVisible(bool visible);
    void PauseCurrent();
    void ResumeCurrent();
    void OnViewAwakened(LocationView* view);

    LocationEntry* get_Current() { return current; }
    EntryMap* get_Entries() { return entries; }

    static constexpr char kLogPrefix[] = "Locations: ";
    static constexpr char kUnknownSceneWarning[] = "' woke for the scene '";
    static constexpr char kUnknownSceneEnd[] = "', which was never asked for";
    static constexpr char kReplacedSceneEnd[] = "', which was loaded already; the old one is unloaded";
    static constexpr char kNoLocationError[] = "Locations: the play names no location scene; nothing is shown for it";
    static constexpr char kUnloaded[] = "Locations: unloaded '";
    static constexpr char kUnloadedEnd[] = "'";

    LocationEntry* current = nullptr;
    bool cameraHidden = false;
    EntryMap* entries = nullptr;
    System::MulticastDelegate* awakenedHandler = nullptr;

    static inline bool switching = false;
    static inline LocationEntryEvent* CurrentChanged = nullptr;

private:
    LocationView* CurrentView();
    corvane::Enumerator Switch(StagePlay* play);
};

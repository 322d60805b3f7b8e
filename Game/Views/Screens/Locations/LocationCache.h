#pragma once

#include "Game/Model/Screens/Locations/LocationSwitcher.h"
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

// Keeps every location visited as an additively loaded scene, shows the current one and hides the
// others. A location's view is adopted as its scene wakes; locations no longer wanted are unloaded.
// One switch runs at a time: a switch asked for while one runs is dropped. The content on screen
// reaches it as its ILocationSwitcher.
class LocationCache : public KestrumEngine::CorvaneBehaviour, public ILocationSwitcher
{
    CORVANE_CLASS(LocationCache, KestrumEngine::CorvaneBehaviour)

public:
    using EntryMap = System::Collections::Generic::Dictionary<corvane::String*, LocationEntry*>;

    void Initialize() override;
    void OnEnable();
    void OnDisable();
    // The location's entry, made when new, with its load asked for.
    LocationEntry* Prepare(corvane::String* sceneName);
    // The play's location; null without a play.
    LocationEntry* PrepareFor(StagePlay* play) override;
    // Shows the play's location once it is loaded.
    void SwitchTo(StagePlay* play) override;
    void SetCurrent(LocationEntry* entry);
    // Destroys every location's objects and forgets them all.
    void UnloadAll() override;
    // Unloads every hidden location that is neither current nor named.
    void UnloadExcept(NameSet* keep) override;
    // Unloads the hidden location of that name; the current one stays.
    void Unload(corvane::String* sceneName);
    KestrumEngine::Camera* CurrentCamera() override;
    void TriggerCurrent(corvane::String* triggerName) override;
    void SetCameraVisible(bool visible) override;
    void PauseCurrent() override;
    void ResumeCurrent() override;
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

private:
    LocationView* CurrentView();
    corvane::Enumerator Switch(StagePlay* play);
};

#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericHashSet.h"

class LocationEntry;
class LocationEntryEvent;
class StagePlay;
namespace corvane
{
class String;
}
namespace KestrumEngine
{
class Camera;
class CorvaneBehaviour;
}

// What the content on screen asks of the behaviour that keeps the visited location scenes
// (LocationCache), which it makes and holds as a behaviour and reaches through this.
class ILocationSwitcher
{
public:
    using NameSet = System::Collections::Generic::HashSet<corvane::String*>;

    // No location known, none current.
    virtual void Initialize() = 0;
    // The play's location, made when new, with its load asked for; null without a play.
    virtual LocationEntry* PrepareFor(StagePlay* play) = 0;
    // Shows the play's location once it is loaded.
    virtual void SwitchTo(StagePlay* play) = 0;
    // Destroys every location's objects and forgets them all.
    virtual void UnloadAll() = 0;
    // Unloads every hidden location that is neither current nor named.
    virtual void UnloadExcept(NameSet* keep) = 0;
    // The current location's camera; null without a current location.
    virtual KestrumEngine::Camera* CurrentCamera() = 0;
    // Sets the trigger on the current location's animator.
    virtual void TriggerCurrent(corvane::String* triggerName) = 0;
    virtual void SetCameraVisible(bool visible) = 0;
    virtual void PauseCurrent() = 0;
    virtual void ResumeCurrent() = 0;

protected:
    ~ILocationSwitcher() = default;
};

// Makes the location cache and reaches it; raises the change of the location shown.
class LocationSwitcher : public corvane::Object
{
    CORVANE_CLASS(LocationSwitcher, corvane::Object)

public:
    // A fresh, empty location cache on a new object of that name, kept across scene loads.
    static KestrumEngine::CorvaneBehaviour* Create(corvane::String* hostName);
    // The behaviour as the location cache; a null or other behaviour is a fault of the caller.
    static ILocationSwitcher& Of(KestrumEngine::CorvaneBehaviour* cache);

    // Another location is shown now.
    static inline LocationEntryEvent* CurrentChanged = nullptr;
};

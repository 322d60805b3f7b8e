#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Delegate.h"

#include <cstdint>

namespace KestrumEngine
{
class CorvaneBehaviour;
}

class LocationEntry;

// Takes (the location shown now).
class LocationEntryEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(LocationEntryEvent, System::MulticastDelegate)
    void Invoke(LocationEntry* entry);
};

// One location the cache knows: its scene name, how far it is loaded and, once its scene woke, its
// view (the location behaviour at its scene's root, a LocationView).
class LocationEntry : public corvane::Object
{
    CORVANE_CLASS(LocationEntry, corvane::Object)

public:
    static LocationEntry* New(corvane::String* key);

    bool IsLoaded();
    bool IsLoadingOrLoaded();
    // Asks for the scene's additive load, once, and never for an entry without a name.
    void RequestLoad();
    // Takes the view of the freshly loaded scene, hidden; a loaded entry keeps its view.
    void Attach(KestrumEngine::CorvaneBehaviour* adopted);
    // Shows or hides a loaded location; its camera runs only while it is shown and cameraOn is set.
    void SetShown(bool show, bool cameraOn);
    // Unloads the location's scene; with onlyHidden a shown location stays. Whether it was unloaded.
    bool Unload(bool onlyHidden = true);
    bool SameLocation(LocationEntry* other);

    static constexpr int32_t kNotLoaded = 0;
    static constexpr int32_t kLoading = 1;
    static constexpr int32_t kHidden = 2;
    static constexpr int32_t kShown = 3;
    static constexpr char kAttachRefused[] = "The location '";
    static constexpr char kAttachRefusedEnd[] = "' is loaded already; the second view is not taken";

    corvane::String* key = nullptr;
    int32_t state = kNotLoaded;
    KestrumEngine::CorvaneBehaviour* view = nullptr;
};

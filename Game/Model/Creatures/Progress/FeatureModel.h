#pragma once

#include "Platform/Corvane/DeclarationKit.h"

class KeyValueStore;
class PlayerProgress;
namespace System
{
class WeakReference;
}

// A persistent piece of the player's progress, bound to one key-value store: it writes its fields
// into the store, reads them back and deletes them, and hooks itself into game events while it is
// initialised. Models save their own store, at once or after a short delay; the aggregate that owns
// them drives them as a group.
class FeatureModel : public corvane::Object
{
    CORVANE_CLASS(FeatureModel, corvane::Object)

public:
    // Every concrete model is made this way: the object, its own declared field values, then the
    // base construction with the store and the passive flag; the rest of its set-up follows.
    template<class T>
    static T* Create(KeyValueStore* store, bool passive)
    {
        auto* model = static_cast<T*>(corvane::NewObject(corvane::ClassOf<T>()));
        model->Construct(store, passive);
        return model;
    }
    // Binds the store (with the fallback of SetStore), takes the flag and initialises the model
    // when it asks for that on creation. A model made with NewObject alone has no store and no
    // owner and is never initialised.
    void Construct(KeyValueStore* store, bool passive);

    virtual void Write() = 0;
    virtual void Load() = 0;
    virtual void Delete() = 0;
    virtual bool InitialisesOnCreate() { return true; }
    // Connects the model's event handlers; runs at most once, through InitialiseOnce.
    virtual void Initialise() {}
    // Undoes Initialise when the model is finalized.
    virtual void Release() {}
    // Starts the model's part in a running game (and again after its store's content changed).
    virtual void Activate() {}
    virtual void Shutdown() {}
    // Default state without touching the store.
    virtual void Reset() {}
    // The model's part of a game restart.
    virtual void Restart() {}

    KeyValueStore* get_Store() { return store; }
    void set_Store(KeyValueStore* value) { store = value; }
    bool get_Passive() { return passive; }
    void set_Passive(bool value) { passive = value; }
    bool get_Initialised() { return initialised; }
    void set_Initialised(bool value) { initialised = value; }
    bool get_HasStore() { return store != nullptr; }
    bool IsBoundTo(KeyValueStore* other) { return other == store; }

    // A null store is logged and replaced by the store registered under the default name, which
    // may be null too (then the model cannot save, and says so once when it tries).
    void SetStore(KeyValueStore* value);
    // A null owner is logged and leaves the previous owner in place.
    void Attach(PlayerProgress* progress);
    // Null before Attach and once the owner has been collected: the link never keeps it alive.
    PlayerProgress* get_Progress();

    void InitialiseOnce();
    void SaveStore();
    void SaveStoreWithin(float delaySeconds);
    void Save();
    // Writes at once; the store's flush to its back ends follows within the delay.
    void MarkDirty(float delaySeconds);
    void DeleteSaved();

    // Release (when initialised) runs before the object's own finalization, which runs even when
    // Release raises; what Release raised passes on after it.
    void Finalize() override;

    static constexpr char kMissingStoreMessage[] = "A feature model was given no store; it uses the default store";
    static constexpr char kMissingOwnerMessage[] = "A feature model was attached to no progress; its owner stays";
    static constexpr char kNoStoreBefore[] = "The feature model ";
    static constexpr char kNoStoreAfter[] = " has no store: nothing of it is saved";

    System::WeakReference* owner = nullptr;
    KeyValueStore* store = nullptr;
    bool passive = false;
    bool initialised = false;
    // Set once the missing store has been reported for this model.
    bool missingStoreReported = false;

protected:
    // The store for an operation that needs one. Without a store the first call logs that this
    // model's progress is not saved and every call raises the null-reference exception, so no
    // caller takes a save for done that never happened.
    KeyValueStore* RequireStore();
};

#pragma once

#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericHashSet.h"

template<class TKey, class TValue>
class StoredDictionary;
namespace corvane
{
class Enumerator;
}
class HeroUnlockedArgs;
class PlayerProgress;

// Takes the id that was added.
class IdAddedEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(IdAddedEvent, System::MulticastDelegate)
    void Invoke(int32_t id);
};

// Notes when one id is added, for the wait of WaitUntilAdded.
class IdAddedWaiter : public corvane::Object
{
    CORVANE_CLASS(IdAddedWaiter, corvane::Object)

    // Listening from now on.
    static IdAddedWaiter* New(int32_t id);
    void OnIdAdded(int32_t added);
    void StopListening();

    int32_t id = 0;
    bool added = false;
    System::MulticastDelegate* handler = nullptr;
};

// The ids the model sets by itself.
enum class KnownIdFlag : int32_t
{
    FirstReset = 0,
    HeroHired = 10,
    ProgressStarted = 15,
};
CORVANE_DECLARE_ENUM(KnownIdFlag)

// The one-time things that have happened, each under an integer id: a set that only grows, saved
// at once when it grows, with named flags beside it that are saved with the next write. Sets ids
// 10 (a hero is hired) and 0 and 15 (the first reset) by itself when its own progress loads.
class IdFlagsModel : public FeatureModel
{
    CORVANE_CLASS(IdFlagsModel, FeatureModel)

public:
    using IdSet = StoredDictionary<int32_t, bool>;
    using NamedFlagTable = System::Collections::Generic::Dictionary<corvane::String*, bool>;

    void Write() override;
    void Load() override;
    void Delete() override;
    void Initialise() override;
    void Release() override;

    bool Contains(int32_t id);
    // False, saving nothing, when the id is present already.
    bool Add(int32_t id);
    void AddAll();
    void SetNamedFlag(corvane::String* name);
    bool GetNamedFlag(corvane::String* name);
    // A coroutine step that ends once the id is in the set: at once when it is already.
    corvane::Enumerator WaitUntilAdded(int32_t id);
    // False when the id is set or watched already.
    bool Watch(int32_t id);
    bool Unwatch(int32_t id);

    void OnProgressEvent(PlayerProgress* progress);
    void Evaluate(PlayerProgress* progress);
    void OnHeroesChanged(HeroUnlockedArgs* ignored);
    void OnProgressReset();

    // Bound to the model's store under kStoreKey on first use.
    IdSet* get_Ids();

    IdSet* ids = nullptr;
    NamedFlagTable* namedFlags = nullptr;
    System::Collections::Generic::HashSet<int32_t>* pendingWatches = nullptr;

    static inline IdAddedEvent* IdAdded = nullptr;
    static constexpr char kStoreKey[] = "id_flags";
    static constexpr char kNamedFlagsKey[] = "id_flags_named";

private:
    NamedFlagTable* Named();
    System::Collections::Generic::HashSet<int32_t>* Pending();

    System::MulticastDelegate* loadedHandler = nullptr;
    System::MulticastDelegate* heroesHandler = nullptr;
    System::MulticastDelegate* resetHandler = nullptr;
};

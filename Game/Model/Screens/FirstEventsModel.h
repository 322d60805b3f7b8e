#pragma once

#include "Game/Model/Generics/KeyedCounterModel.h"
#include "Platform/Corvane/System/Delegate.h"

class HeroUnlockedArgs;
class UpgradeItem;

// Takes (the key that was marked).
class FirstEventMarked : public System::MulticastDelegate
{
    CORVANE_CLASS(FirstEventMarked, System::MulticastDelegate)
    void Invoke(int32_t key);
};

// The first time each of a fixed set of game events happened, one mark per integer key kept in
// the progress store. Gameplay code marks keys 0 to 7 itself; the model marks keys 8 to 23 from
// the item, hero, prompt and id events it listens to while initialised. Marked hears of every new
// mark. A listener whose keys are all marked lets its event go.
class FirstEventsModel : public KeyedCounterModel<int32_t>
{
public:
    using CorvaneSelf = FirstEventsModel;
    using Super = KeyedCounterModel<int32_t>;
    static const corvane::Class& CorvaneStaticClass();

    static FirstEventsModel* New(KeyValueStore* store, bool passive);

    // Marks the key and raises Marked; false, raising nothing, when it was marked already.
    bool TryMark(int32_t key);
    bool IsMarked(int32_t key) { return GetOrDefault(key) > 0; }

    void Initialise() override { Bind(); }
    void Release() override { Unbind(); }
    void Bind();
    void Unbind();

    void OnItemUsed(UpgradeItem* item);
    void OnItemBought(UpgradeItem* item);
    void OnHeroUnlocked(HeroUnlockedArgs* args);
    void OnPromptAccepted();
    void OnIdAdded(int32_t id);

    static inline FirstEventMarked* Marked = nullptr;
    static constexpr char kStoreKey[] = "firstEvents";

    System::MulticastDelegate* itemUsedHandler = nullptr;
    System::MulticastDelegate* itemBoughtHandler = nullptr;
    System::MulticastDelegate* heroUnlockedHandler = nullptr;
    System::MulticastDelegate* promptAcceptedHandler = nullptr;
    System::MulticastDelegate* idAddedHandler = nullptr;

private:
    System::MulticastDelegate* Handler(const corvane::Class& eventClass, const char* method, int arguments);
};

#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericHashSet.h"

// Takes whether gameplay became locked (true) or free again (false).
class GameplayLocksChanged : public System::MulticastDelegate
{
    CORVANE_CLASS(GameplayLocksChanged, System::MulticastDelegate)
    void Invoke(bool locked);
};

// The named lock set of the running game: gameplay counts as locked while any key is held,
// whoever took it. A key is held once however often it was acquired. One set exists per progress
// aggregate and is never stored: every start of the game begins unlocked.
class GameplayLocks : public corvane::Object
{
    CORVANE_CLASS(GameplayLocks, corvane::Object)

    // Unlocked, no keys, not halted.
    static GameplayLocks* New();
    // Drops every key and the halted flag, raising nothing.
    void Reset();
    // Drops every key, raising nothing; the halted flag stays.
    void Clear();
    // Holds the key; the first key held raises Changed(true).
    void Acquire(corvane::String* key);
    void AcquireDefault();
    // Lets the key go; letting the last one go raises Changed(false).
    void Release(corvane::String* key);
    void ReleaseDefault();
    // Release of a named key: the default key cannot be let go this way (an error is logged).
    void TryRelease(corvane::String* key);
    bool IsHeld(corvane::String* key);
    bool IsHeldDefault();
    bool get_IsLocked() { return locked; }
    bool get_IsUnlocked() { return !locked; }
    // Whether time-limited gameplay may run: no key held and not halted.
    bool get_CanTick() { return !locked && !halted; }

    bool locked = false;
    System::Collections::Generic::HashSet<corvane::String*>* keys = nullptr;
    // A stop flag apart from the keys, which only construction and Reset clear here.
    bool halted = false;

    // Shared by every set.
    static inline GameplayLocksChanged* Changed = nullptr;

    static constexpr char kEmptyKeyMessage[] =
        "GameplayLocks.TryRelease needs a named key: the default key stays held.";

private:
    // A new empty key set: the old one is dropped, not emptied.
    void Initialize();
    static void RaiseChanged(bool nowLocked);
};

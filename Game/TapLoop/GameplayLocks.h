#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericHashSet.h"

// The named lock set of the running game: gameplay counts as locked while any key is held. One
// exists per progress aggregate and is never stored: every start of the game begins unlocked.
class GameplayLocks : public corvane::Object
{
    CORVANE_CLASS(GameplayLocks, corvane::Object)

    // Unlocked, no keys, not halted.
    static GameplayLocks* New();
    // Drops every key and the halted flag, raising nothing.
    void Reset();
    bool get_IsLocked() { return locked; }

    bool locked = false;
    System::Collections::Generic::HashSet<corvane::String*>* keys = nullptr;
    // A stop flag apart from the keys, which only construction and Reset clear here.
    bool halted = false;

private:
    // A new empty key set: the old one is dropped, not emptied.
    void Initialize();
};

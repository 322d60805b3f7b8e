#pragma once

#include "Platform/Corvane/DeclarationKit.h"

// Whether the scene object registered under a fixed name is in play: registered and active in the
// hierarchy. The entry guide waits on the levelled-entries view so.
class NamedObjectCheck : public corvane::Object
{
    CORVANE_CLASS(NamedObjectCheck, corvane::Object)

    static bool Holds();

    static constexpr char kName[] = "LevelledEntriesView";
};

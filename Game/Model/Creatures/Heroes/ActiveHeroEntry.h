#pragma once

#include "Game/Base/SaveData/PersistedFields.h"
#include "Game/Model/Creatures/Heroes/HeroKind.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/String.h"

// The hero that takes the battle line-up position of one kind; an empty id while none does.
class ActiveHeroEntry : public corvane::Object
{
    CORVANE_CLASS(ActiveHeroEntry, corvane::Object)

    static ActiveHeroEntry* New();
    static ActiveHeroEntry* New(HeroKind kind);

    HeroKind get_Kind() { return kind; }
    void set_Kind(HeroKind value) { kind = value; }

    // The kind comes back from the entry's key.
    static auto PersistedFields() { return std::tuple{Persist("activeHeroId", &ActiveHeroEntry::activeHeroId)}; }

    corvane::String* activeHeroId = nullptr;
    HeroKind kind = HeroKind::First;
};

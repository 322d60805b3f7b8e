/*
 * Creates line-up entries that hold no hero yet. The variant with a kind builds on the plain one,
 * so both start with the same empty id.
 */
#include "Game/Model/Creatures/Heroes/ActiveHeroEntry.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"

ActiveHeroEntry* ActiveHeroEntry::New()
{
    auto* entry = static_cast<ActiveHeroEntry*>(corvane::NewObject(corvane::ClassOf<ActiveHeroEntry>()));
    // The field starts as null; storing the empty text here lets readers of a new entry use the id
    // without a null test.
    entry->activeHeroId = corvane::String::Empty();
    return entry;
}

ActiveHeroEntry* ActiveHeroEntry::New(HeroKind kind)
{
    ActiveHeroEntry* entry = New();
    entry->kind = kind;
    return entry;
}

CORVANE_DEFINE_CLASS(ActiveHeroEntry, GameAssembly, "", "ActiveHeroEntry", corvane::kClassPublic,
                     CORVANE_FIELD(activeHeroId, corvane::kFieldPublic), CORVANE_FIELD(kind, corvane::kFieldPublic),
                     CORVANE_METHOD(get_Kind), CORVANE_METHOD(set_Kind))

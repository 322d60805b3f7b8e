/*
 * Creates and registers the per-kind hero figures.
 */
#include "Game/Model/Stats/HeroKindEntry.h"

#include "Game/Base/GameAssembly.h"

HeroKindEntry* HeroKindEntry::New(HeroKind kind)
{
    auto* entry = static_cast<HeroKindEntry*>(corvane::NewObject(corvane::ClassOf<HeroKindEntry>()));
    // Just the kind is set here; the interval and factors keep their starting values until a
    // caller changes them.
    entry->kind = kind;
    return entry;
}

CORVANE_DEFINE_CLASS(HeroKindEntry, GameAssembly, "", "HeroKindEntry", corvane::kClassPublic,
                     CORVANE_FIELD(kind, corvane::kFieldPublic), CORVANE_FIELD(attackInterval, corvane::kFieldPublic),
                     CORVANE_FIELD(secondFactor, corvane::kFieldPublic),
                     CORVANE_FIELD(damageMultiplier, corvane::kFieldPublic))

/*
 * Completes roster entries from their dictionary keys: a hero entry gets the catalogue definition
 * of its id, a line-up entry its kind. Both handlers are static and work on their arguments alone.
 */
#include "Game/Creatures/Heroes/HeroRoster.h"

#include "Game/Creatures/Heroes/ActiveHeroEntry.h"
#include "Game/Creatures/Heroes/HeroCatalog.h"
#include "Game/Creatures/Heroes/HeroState.h"
#include "Game/Creatures/Heroes/HeroUnlockedArgs.h"
#include "Game/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"

void HeroRoster::OnHeroEntryChanged(corvane::String* id, HeroState* hero)
{
    if (corvane::String::IsNullOrEmpty(id) || hero == nullptr)
        return;
    // Bound before the repair, so that RepairStoredValues runs on a hero whose definition is
    // already set.
    hero->set_Definition(HeroCatalog::FindById(id));
    hero->RepairStoredValues();
}

void HeroRoster::OnActiveEntryChanged(HeroKind kind, ActiveHeroEntry* entry)
{
    // The key decides: a different kind already in the entry is overwritten.
    if (entry != nullptr)
        entry->kind = kind;
}

CORVANE_DEFINE_CLASS(HeroRoster, GameAssembly, "", "HeroRoster", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(HeroUnlocked, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(HeroLevelBought, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(ActiveChanged, corvane::kFieldPublic), CORVANE_METHOD(OnHeroEntryChanged),
                     CORVANE_METHOD(OnActiveEntryChanged))

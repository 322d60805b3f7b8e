/*
 * Opens three screens from the battle HUD. The item list and the hero offer open directly, while
 * the levelled-entry screen first needs an entry chosen from the player's progress. When none can
 * be chosen, a warning is logged and no screen opens.
 */
#include "Game/TapLoop/BattleHudOpeners.h"

#include "Game/Creatures/Heroes/HeroOfferScreen.h"
#include "Game/Creatures/Progress/Game.h"
#include "Game/Creatures/Progress/PlayerProgress.h"
#include "Game/GameAssembly.h"
#include "Game/TapLoop/ItemListScreen.h"
#include "Game/TapLoop/LevelledEntriesModel.h"
#include "Game/TapLoop/LevelledEntry.h"
#include "Game/TapLoop/LevelledEntryScreen.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"

void BattleHudOpeners::OpenLevelledEntry()
{
    PlayerProgress* progress = Game::progress;
    // Missing progress is treated like having no entries: both lead to the warning below.
    LevelledEntry* entry = progress != nullptr ? EntryToShow(progress->get_LevelledEntries()) : nullptr;
    if (entry == nullptr)
    {
        KestrumEngine::Debug::LogWarning(corvane::String::New(kNoEntryMessage));
        return;
    }
    LevelledEntryScreen::Open(LevelledEntryRequest::New(entry));
}

void BattleHudOpeners::OpenItemList()
{
    ItemListScreen::Open();
}

void BattleHudOpeners::OpenHeroOffer()
{
    HeroOfferScreen::Open();
}

// Prefers the first entry that can still be levelled. With the first at its maximum and the second
// below it, the second is returned; with all at their maximum, the first is.
LevelledEntry* BattleHudOpeners::EntryToShow(LevelledEntriesModel* entries)
{
    if (entries == nullptr)
        return nullptr;
    LevelledEntriesModel::EntryList* byId = entries->EntriesById();
    // Ruling out an empty list here is what makes the get_Item(0) fallback valid.
    if (byId == nullptr || byId->get_Count() == 0)
        return nullptr;
    for (LevelledEntry* entry : *byId)
        if (entry != nullptr && !entry->IsAtMaximum())
            return entry;
    // This slot may itself hold null, which the caller handles as having no entry.
    return byId->get_Item(0);
}

CORVANE_DEFINE_CLASS(BattleHudOpeners, GameAssembly, "", "BattleHudOpeners", corvane::kClassPublic,
                     CORVANE_METHOD(OpenLevelledEntry), CORVANE_METHOD(OpenItemList), CORVANE_METHOD(OpenHeroOffer))

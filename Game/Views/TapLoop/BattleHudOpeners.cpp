#include "Game/Views/TapLoop/BattleHudOpeners.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/TapLoop/LevelledEntriesModel.h"
#include "Game/Model/TapLoop/LevelledEntry.h"
#include "Game/Views/Creatures/Heroes/HeroOfferScreen.h"
#include "Game/Views/TapLoop/ItemListScreen.h"
#include "Game/Views/TapLoop/LevelledEntryScreen.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"

void BattleHudOpeners::OpenLevelledEntry()
{
    PlayerProgress* progress = Game::progress;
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

LevelledEntry* BattleHudOpeners::EntryToShow(LevelledEntriesModel* entries)
{
    if (entries == nullptr)
        return nullptr;
    LevelledEntriesModel::EntryList* byId = entries->EntriesById();
    if (byId == nullptr || byId->get_Count() == 0)
        return nullptr;
    for (LevelledEntry* entry : *byId)
        if (entry != nullptr && !entry->IsAtMaximum())
            return entry;
    return byId->get_Item(0);
}

CORVANE_DEFINE_CLASS(BattleHudOpeners, GameAssembly, "", "BattleHudOpeners", corvane::kClassPublic,
                     CORVANE_METHOD(OpenLevelledEntry), CORVANE_METHOD(OpenItemList), CORVANE_METHOD(OpenHeroOffer))

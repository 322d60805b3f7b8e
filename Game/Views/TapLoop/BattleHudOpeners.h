#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class LevelledEntriesModel;
class LevelledEntry;

// The battle HUD's buttons for the screens beside the battle: the levelled entry screen, the item
// list and the hero offer panel, each opened through the screen loader.
class BattleHudOpeners : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(BattleHudOpeners, KestrumEngine::CorvaneBehaviour)

public:
    // The screen of the entry EntryToShow picks; nothing (with a warning) while no game runs or
    // the game has no entries.
    void OpenLevelledEntry();
    void OpenItemList();
    void OpenHeroOffer();

    // The first entry by id that has not reached its cap, so the screen offers something to do;
    // the first entry when every one has; null without entries.
    static LevelledEntry* EntryToShow(LevelledEntriesModel* entries);

    static constexpr char kNoEntryMessage[] = "The levelled entry screen was not opened: the game has no entries";
};
